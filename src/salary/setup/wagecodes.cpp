/*
 * Describes the code tables for wages (products, piece processes, time processes and commission
 * types), each of them twice: as a grid editor and as a picker. Both forms take their columns from
 * the same function, so a change to a column shows in both. Small helpers build the columns and
 * the common part of the specs, and each spec function adds what is its own. registerWageCodes
 * puts all of them into the window registry under the names the specs carry.
 */
#include "wagecodes.h"

#include "frame/shell/shellcontext.h"

using namespace Qt::StringLiterals;

namespace WageCodes {

namespace {

using A = CodeTableButton::Action;

// A column titled `title` (the field's name when empty).
GridColumn column(const QString &field, int width, const QString &title = {})
{
    GridColumn c{.field = field, .title = title.isEmpty() ? field : title, .width = width};
    return c;
}

// Like counted and valued, it takes the column by value and returns the changed copy, so the
// helpers can be nested around column().
GridColumn totalLabel(GridColumn c)
{
    c.footer = GridColumn::Footer::Text;
    c.footerText = u"合计"_s;
    return c;
}

GridColumn counted(GridColumn c)
{
    c.footer = GridColumn::Footer::Count;
    return c;
}

// A price or ratio: its format, blue and bold.
GridColumn valued(GridColumn c, const QString &format)
{
    c.format = format;
    c.textColor = Qt::blue;
    c.bold = true;
    return c;
}

// The columns shared by an editor and its picker: the code ("合计" under
// it), the name (the row count under it), then the table's own columns.
QList<GridColumn> codeColumns(const QString &code, const QString &name, const QString &nameTitle, const QList<GridColumn> &rest)
{
    // The order here is the order on screen. For the time processes this gives 计时编号, 计时工序, 计时单价
    // and 计时单位.
    QList<GridColumn> columns = {totalLabel(column(code, 100)), counted(column(name, 300, nameTitle))};
    columns << rest;
    return columns;
}

QList<GridColumn> productColumns()
{
    // The name column's field is 计件产品, but its title reads 产品名称. The tables that pass {} as the
    // title show the field's name instead.
    return codeColumns(u"产品编号"_s, u"计件产品"_s, u"产品名称"_s, {column(u"计量单位"_s, 80)});
}

QList<GridColumn> pieceProcessColumns()
{
    return codeColumns(u"工序编号"_s, u"计件工序"_s, u"工序名称"_s, {valued(column(u"工序单价"_s, 100), pieceFormat())});
}

QList<GridColumn> timeProcessColumns()
{
    return codeColumns(u"计时编号"_s, u"计时工序"_s, {},
                       {valued(column(u"计时单价"_s, 100), moneyFormat()), column(u"计时单位"_s, 60)});
}

QList<GridColumn> commissionColumns()
{
    return codeColumns(u"提成编号"_s, u"提成类型"_s, {}, {valued(column(u"提成比例"_s, 100), percentFormat())});
}

// An editor of the grid kind: the whole table edited in place, the rows
// without a name deleted when it closes.
CodeTableSpec gridEditor(const QString &name, const QString &caption, const QString &table, const QString &nameColumn)
{
    // Leaves the columns, the messages and the start values unset; each caller fills them in.
    CodeTableSpec s;
    s.kind = CodeTableSpec::Kind::Grid;
    s.name = name;
    s.caption = caption;
    s.table = table;
    // This column decides which rows count as nameless when purgeEmptyOnClose clears up, so it
    // must be the column the user fills with the name.
    s.nameColumn = nameColumn;
    s.toolbar = {{.action = A::Add, .objectName = u"SpeedButton4"_s, .caption = u"添加"_s},
                 {.action = A::Save, .objectName = u"SpeedButton5"_s, .caption = u"保存"_s},
                 {.action = A::Delete, .objectName = u"SpeedButton9"_s, .caption = u"删除"_s},
                 {.action = A::Print, .objectName = u"SpeedButton10"_s, .caption = u"报表打印"_s},
                 {.action = A::Close, .objectName = u"SpeedButton12"_s, .caption = u"关闭窗口"_s}};
    s.purgeEmptyOnClose = true;
    s.size = QSize(640, 420);
    return s;
}

CodePickerSpec picker(const QString &name, const QString &caption, const QString &table, const QString &code, const QString &nameColumn,
                      const QString &codeLabel, const QString &nameLabel, QList<GridColumn> columns)
{
    // Filled by position: seven strings stand in a row, and two of them swapped would still
    // compile. The order must follow the members of CodePickerSpec.
    return CodePickerSpec{name, caption, table, code, nameColumn, codeLabel, nameLabel, std::move(columns)};
}

} // namespace

QString pieceFormat()
{
    // Eight decimals, so small piece prices stay readable: 0.00125 shows as 0.00125000, where the
    // two decimals of moneyFormat would lose it.
    return u"0.00000000;-0.00000000"_s;
}

QString moneyFormat()
{
    return u"￥,0.00;-￥,0.00"_s;
}

QString percentFormat()
{
    return u"0.0,%"_s;
}

CodeTableSpec productsSpec()
{
    // The table and its name column are both called 计件产品, hence the repeated argument; the other
    // editors follow the same pattern. There is no newRow here, because this table has no price or
    // ratio to start at 0.
    CodeTableSpec s = gridEditor(u"TfrmSetJjcp"_s, u"计件产品设置"_s, u"计件产品"_s, u"计件产品"_s);
    s.columns = productColumns();
    s.saveMessage = u"产品名称必须填写！"_s;
    s.deleteQuestion = u"是否确定删除当前计件产品？"_s;
    s.printHeader = u"计件产品"_s;
    return s;
}

CodeTableSpec pieceProcessesSpec()
{
    CodeTableSpec s = gridEditor(u"TfrmSetjjGx"_s, u"计件工序设置"_s, u"计件工序"_s, u"计件工序"_s);
    s.columns = pieceProcessColumns();
    // A new row starts with the price 0 and not with Null. The time processes and commission types
    // do the same for their price and ratio.
    s.newRow = {{u"工序单价"_s, 0}};
    s.saveMessage = u"工序名称必须填写！"_s;
    s.deleteQuestion = u"是否确定删除当前计件工序？"_s;
    s.printHeader = u"计件工序"_s;
    return s;
}

CodeTableSpec timeProcessesSpec()
{
    CodeTableSpec s = gridEditor(u"TfrmSetjsgx"_s, u"计时工序设置"_s, u"计时工序"_s, u"计时工序"_s);
    s.columns = timeProcessColumns();
    s.newRow = {{u"计时单价"_s, 0}};
    s.saveMessage = u"计时工序名称必须填写！"_s;
    s.deleteQuestion = u"是否确定删除当前计时工序？"_s;
    s.printHeader = u"计时工序"_s;
    return s;
}

CodeTableSpec commissionTypesSpec()
{
    CodeTableSpec s = gridEditor(u"TfrmSetTctype"_s, u"提成类型设置"_s, u"提成类型"_s, u"提成类型"_s);
    s.columns = commissionColumns();
    s.newRow = {{u"提成比例"_s, 0}};
    s.saveMessage = u"提成类型必须填写！"_s;
    s.deleteQuestion = u"是否确定删除当前提成类型？"_s;
    s.printHeader = u"提成类型"_s;
    return s;
}

CodePickerSpec productPicker()
{
    // The search labels say 产品编号 and 产品名称 to match the column titles, while the code and name
    // arguments are the field names in the table.
    return picker(u"TfrmSeljjcp"_s, u"选择计件产品"_s, u"计件产品"_s, u"产品编号"_s, u"计件产品"_s, u"按产品编号查询："_s,
                  u"按产品名称查询："_s, productColumns());
}

CodePickerSpec pieceProcessPicker()
{
    return picker(u"TfrmSelJjgx"_s, u"选择计件工序"_s, u"计件工序"_s, u"工序编号"_s, u"计件工序"_s, u"按工序编号查询："_s,
                  u"按工序名称查询："_s, pieceProcessColumns());
}

CodePickerSpec timeProcessPicker()
{
    return picker(u"TfrmSeljsgx"_s, u"选择计时工序"_s, u"计时工序"_s, u"计时编号"_s, u"计时工序"_s, u"按计时编号查询："_s,
                  u"按计时工序查询："_s, timeProcessColumns());
}

CodePickerSpec commissionTypePicker()
{
    return picker(u"TfrmSeltctype"_s, u"选择提成项目类型"_s, u"提成类型"_s, u"提成编号"_s, u"提成类型"_s, u"按提成编号查询："_s,
                  u"按提成类型查询："_s, commissionColumns());
}

void registerWageCodes(WindowRegistry &windows)
{
    // Walks over function pointers and not over finished specs. The spec built here serves only to
    // give the name for the registration.
    for (CodeTableSpec (*spec)() : {productsSpec, pieceProcessesSpec, timeProcessesSpec, commissionTypesSpec}) {
        const CodeTableSpec s = spec();
        // Captures the pointer by value, since the loop variable is gone when the window is
        // created. The spec is built afresh for each window, so no two windows share one.
        windows.add(s.name, [spec](ShellContext &ctx) { return new CodeTableEditor(ctx, spec()); });
    }
    // The same scheme for the pickers. A further picker needs its function in this list, or the
    // registry will not know its name.
    for (CodePickerSpec (*spec)() : {productPicker, pieceProcessPicker, timeProcessPicker, commissionTypePicker}) {
        const CodePickerSpec s = spec();
        windows.add(s.name, [spec](ShellContext &ctx) { return new CodePicker(ctx, spec()); });
    }
}

} // namespace WageCodes
