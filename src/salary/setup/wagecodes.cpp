#include "wagecodes.h"

#include "frame/shell/shellcontext.h"

namespace WageCodes {

namespace {

using S = QString;
using A = CodeTableButton::Action;

// A column titled `title` (the field's name when empty).
GridColumn column(const S &field, int width, const S &title = {})
{
    GridColumn c{.field = field, .title = title.isEmpty() ? field : title, .width = width};
    return c;
}

GridColumn totalLabel(GridColumn c)
{
    c.footer = GridColumn::Footer::Text;
    c.footerText = S("合计");
    return c;
}

GridColumn counted(GridColumn c)
{
    c.footer = GridColumn::Footer::Count;
    return c;
}

// A price or ratio: its format, blue and bold.
GridColumn valued(GridColumn c, const S &format)
{
    c.format = format;
    c.textColor = Qt::blue;
    c.bold = true;
    return c;
}

// The columns shared by an editor and its picker: the code ("合计" under
// it), the name (the row count under it), then the table's own columns.
QList<GridColumn> codeColumns(const S &code, const S &name, const S &nameTitle, const QList<GridColumn> &rest)
{
    QList<GridColumn> columns = {totalLabel(column(code, 100)), counted(column(name, 300, nameTitle))};
    columns << rest;
    return columns;
}

QList<GridColumn> productColumns()
{
    return codeColumns(S("产品编号"), S("计件产品"), S("产品名称"), {column(S("计量单位"), 80)});
}

QList<GridColumn> pieceProcessColumns()
{
    return codeColumns(S("工序编号"), S("计件工序"), S("工序名称"), {valued(column(S("工序单价"), 100), pieceFormat())});
}

QList<GridColumn> timeProcessColumns()
{
    return codeColumns(S("计时编号"), S("计时工序"), {},
                       {valued(column(S("计时单价"), 100), moneyFormat()), column(S("计时单位"), 60)});
}

QList<GridColumn> commissionColumns()
{
    return codeColumns(S("提成编号"), S("提成类型"), {}, {valued(column(S("提成比例"), 100), percentFormat())});
}

// An editor of the grid kind: the whole table edited in place, the rows
// without a name deleted when it closes.
CodeTableSpec gridEditor(const S &name, const S &caption, const S &table, const S &nameColumn)
{
    CodeTableSpec s;
    s.kind = CodeTableSpec::Kind::Grid;
    s.name = name;
    s.caption = caption;
    s.table = table;
    s.nameColumn = nameColumn;
    s.toolbar = {{A::Add, S("SpeedButton4"), S("添加")},
                 {A::Save, S("SpeedButton5"), S("保存")},
                 {A::Delete, S("SpeedButton9"), S("删除")},
                 {A::Print, S("SpeedButton10"), S("报表打印")},
                 {A::Close, S("SpeedButton12"), S("关闭窗口")}};
    s.purgeEmptyOnClose = true;
    s.size = QSize(640, 420);
    return s;
}

CodePickerSpec picker(const S &name, const S &caption, const S &table, const S &code, const S &nameColumn,
                      const S &codeLabel, const S &nameLabel, QList<GridColumn> columns)
{
    return CodePickerSpec{name, caption, table, code, nameColumn, codeLabel, nameLabel, std::move(columns)};
}

} // namespace

QString pieceFormat()
{
    return S("0.00000000;-0.00000000");
}

QString moneyFormat()
{
    return S("￥,0.00;-￥,0.00");
}

QString percentFormat()
{
    return S("0.0,%");
}

CodeTableSpec productsSpec()
{
    CodeTableSpec s = gridEditor(S("TfrmSetJjcp"), S("计件产品设置"), S("计件产品"), S("计件产品"));
    s.columns = productColumns();
    s.saveMessage = S("产品名称必须填写！");
    s.deleteQuestion = S("是否确定删除当前计件产品？");
    s.printHeader = S("计件产品");
    return s;
}

CodeTableSpec pieceProcessesSpec()
{
    CodeTableSpec s = gridEditor(S("TfrmSetjjGx"), S("计件工序设置"), S("计件工序"), S("计件工序"));
    s.columns = pieceProcessColumns();
    s.newRow = {{S("工序单价"), 0}};
    s.saveMessage = S("工序名称必须填写！");
    s.deleteQuestion = S("是否确定删除当前计件工序？");
    s.printHeader = S("计件工序");
    return s;
}

CodeTableSpec timeProcessesSpec()
{
    CodeTableSpec s = gridEditor(S("TfrmSetjsgx"), S("计时工序设置"), S("计时工序"), S("计时工序"));
    s.columns = timeProcessColumns();
    s.newRow = {{S("计时单价"), 0}};
    s.saveMessage = S("计时工序名称必须填写！");
    s.deleteQuestion = S("是否确定删除当前计时工序？");
    s.printHeader = S("计时工序");
    return s;
}

CodeTableSpec commissionTypesSpec()
{
    CodeTableSpec s = gridEditor(S("TfrmSetTctype"), S("提成类型设置"), S("提成类型"), S("提成类型"));
    s.columns = commissionColumns();
    s.newRow = {{S("提成比例"), 0}};
    s.saveMessage = S("提成类型必须填写！");
    s.deleteQuestion = S("是否确定删除当前提成类型？");
    s.printHeader = S("提成类型");
    return s;
}

CodePickerSpec productPicker()
{
    return picker(S("TfrmSeljjcp"), S("选择计件产品"), S("计件产品"), S("产品编号"), S("计件产品"), S("按产品编号查询："),
                  S("按产品名称查询："), productColumns());
}

CodePickerSpec pieceProcessPicker()
{
    return picker(S("TfrmSelJjgx"), S("选择计件工序"), S("计件工序"), S("工序编号"), S("计件工序"), S("按工序编号查询："),
                  S("按工序名称查询："), pieceProcessColumns());
}

CodePickerSpec timeProcessPicker()
{
    return picker(S("TfrmSeljsgx"), S("选择计时工序"), S("计时工序"), S("计时编号"), S("计时工序"), S("按计时编号查询："),
                  S("按计时工序查询："), timeProcessColumns());
}

CodePickerSpec commissionTypePicker()
{
    return picker(S("TfrmSeltctype"), S("选择提成项目类型"), S("提成类型"), S("提成编号"), S("提成类型"), S("按提成编号查询："),
                  S("按提成类型查询："), commissionColumns());
}

void registerWageCodes(WindowRegistry &windows)
{
    for (CodeTableSpec (*spec)() : {productsSpec, pieceProcessesSpec, timeProcessesSpec, commissionTypesSpec}) {
        const CodeTableSpec s = spec();
        windows.add(s.name, [spec](ShellContext &ctx) { return new CodeTableEditor(ctx, spec()); });
    }
    for (CodePickerSpec (*spec)() : {productPicker, pieceProcessPicker, timeProcessPicker, commissionTypePicker}) {
        const CodePickerSpec s = spec();
        windows.add(s.name, [spec](ShellContext &ctx) { return new CodePicker(ctx, spec()); });
    }
}

} // namespace WageCodes
