#include "wageentries.h"

#include "wagecodes.h"

#include "frame/dmtrees.h"
#include "frame/records/monthrecords.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

#include <QTreeWidget>

namespace WageEntries {

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;
using S = QString;

const S kOrder = S(" order by [所属月份] desc,[员工编号]");
const S kDate = S("日期");

// What tells the three kinds apart; everything else they share.
struct WageKind {
    S editName = {};   // "TfrmAddgzjj"
    S title = {};      // "计件工资": "计件工资管理", "添加计件工资", "计件工资_高级查询"
    S word = {};       // "计件": "计件查询"
    S addCaption = {}; // "添加计件"
    S table = {};      // "计件工资档案"
    S report = {};     // "gzjj"
    AmountRule amount = {};
    // The columns after 所属部门.
    QList<GridColumn> columns = {};
    // The work boxes between the identity and the date.
    QList<EditField> fields = {};
    // A save needs a name in one of these boxes (the first takes the focus
    // when none has one), else requiredMessage is said.
    QStringList required = {};
    S requiredMessage = {};
    QueryFields query = {};
};

GridColumn column(const S &field, int width, const S &title = {})
{
    return GridColumn{.field = field, .title = title.isEmpty() ? field : title, .width = width};
}

GridColumn formatted(GridColumn c, const S &format)
{
    c.format = format;
    return c;
}

GridColumn summed(GridColumn c, const QColor &colour)
{
    c.footer = GridColumn::Footer::Sum;
    return styledColumn(c, colour, true);
}

QList<GridColumn> eighty(const QStringList &fields)
{
    QList<GridColumn> columns;
    for (const S &f : fields)
        columns << column(f, f == S("所属月份") ? 60 : 80);
    return columns;
}

EditField box(const S &field, const S &label, const S &objectName, K kind = K::Text)
{
    return editField(field, label, kind, objectName);
}

EditField coloured(EditField f, const QColor &colour, const S &suffix = {})
{
    f.textColor = colour;
    f.bold = true;
    f.suffix = suffix;
    return f;
}

// A code box with the picker button beside it that copies the picked row's
// columns (picker column, entry column) into the entry.
EditField pickedCode(EditField f, const S &picker, const S &hint, QList<std::pair<S, S>> copied)
{
    f.picker = picker;
    f.pickerButton = S("SpeedButton5");
    f.pickerHint = hint;
    f.lookupCopied = std::move(copied);
    return f;
}

// The quantity box: leaving it recomputes the amount from the texts of the
// factor and the quantity boxes; text that is no number changes nothing.
EditField quantityBox(EditField f, const AmountRule &rule)
{
    f.onLeave = [rule](Db &, RecordSet &row, const EditState &s) {
        if (const auto amount = rule.of(s.text(rule.factor), s.text(rule.quantity)))
            row.setValue(rule.amount, *amount);
    };
    return f;
}

WageKind pieceKind()
{
    const AmountRule rule = pieceAmount();
    WageKind k{.editName = S("TfrmAddgzjj"), .title = S("计件工资"), .word = S("计件"), .addCaption = S("添加计件"),
               .table = S("计件工资档案"), .report = S("gzjj"), .amount = rule};
    k.columns = {column(S("产品编号"), 80),
                 column(S("计件产品"), 80, S("产品名称")),
                 column(S("工序编号"), 80),
                 column(S("计件工序"), 80, S("工序名称")),
                 formatted(column(S("单价"), 70), WageCodes::pieceFormat()),
                 summed(column(S("数量"), 60), Qt::blue),
                 formatted(summed(column(S("金额"), 90), Qt::red), WageCodes::pieceFormat())};
    k.columns << eighty({S("职称"), S("所属月份"), S("日期"), S("职务"), S("工种"), S("等级"), S("身份证号")});
    k.fields = {pickedCode(box(S("产品编号"), S("产品编号："), S("DBEdit3")), S("TfrmSeljjcp"), S("选择产品"),
                           {{S("产品编号"), S("产品编号")}, {S("计件产品"), S("计件产品")}}),
                box(S("计件产品"), S("产品名称："), S("DBEdit4")),
                pickedCode(box(S("工序编号"), S("工序编号："), S("DBEdit5")), S("TfrmSelJjgx"), S("选择工序"),
                           {{S("工序编号"), S("工序编号")}, {S("计件工序"), S("计件工序")}, {S("工序单价"), S("单价")}}),
                box(S("计件工序"), S("工序名称："), S("DBEdit7")),
                coloured(box(S("单价"), S("单价："), S("DBEdit6"), K::Number), Qt::blue, S("元")),
                quantityBox(coloured(box(S("数量"), S("数量："), S("DBEdit8"), K::Number), Qt::blue), rule),
                coloured(box(S("金额"), S("金额："), S("DBNumberEditEh1"), K::Number), Qt::red, S("元"))};
    // The process picker's button has a name of its own.
    k.fields[2].pickerButton = S("SpeedButton1");
    k.required = {S("计件产品"), S("计件工序")};
    k.requiredMessage = S("产品名称或工序名称必须填一项！");
    k.query.text = {S("员工编号"), S("员工姓名"), S("所属部门"), S("产品编号"), S("计件产品"), S("工序编号"), S("计件工序"),
                    S("所属月份"), S("职称"),     S("职务"),     S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    k.query.number = {S("单价"), S("数量"), S("金额")};
    return k;
}

WageKind timeKind()
{
    const AmountRule rule = pieceAmount();
    WageKind k{.editName = S("TfrmAddgzjs"), .title = S("计时工资"), .word = S("计时"), .addCaption = S("添加计时"),
               .table = S("计时工资档案"), .report = S("gzjs"), .amount = rule};
    k.columns = {column(S("计时编号"), 80),
                 column(S("计时工序"), 80),
                 column(S("计时单位"), 60),
                 formatted(column(S("单价"), 70), WageCodes::moneyFormat()),
                 summed(column(S("数量"), 60), Qt::blue),
                 formatted(summed(column(S("金额"), 90), Qt::red), WageCodes::moneyFormat())};
    k.columns << eighty({S("日期"), S("所属月份"), S("职务"), S("职称"), S("工种"), S("等级"), S("身份证号")});
    k.fields = {pickedCode(box(S("计时编号"), S("计时编号："), S("DBEdit3")), S("TfrmSeljsgx"), S("选择计时工序"),
                           {{S("计时编号"), S("计时编号")}, {S("计时工序"), S("计时工序")}, {S("计时单价"), S("单价")},
                            {S("计时单位"), S("计时单位")}}),
                box(S("计时工序"), S("计时工序："), S("DBEdit4")),
                box(S("计时单位"), S("计时单位："), S("DBEdit5")),
                coloured(box(S("单价"), S("单价："), S("DBEdit6"), K::Number), Qt::blue, S("元")),
                quantityBox(coloured(box(S("数量"), S("数量："), S("DBEdit8"), K::Number), Qt::blue), rule),
                coloured(box(S("金额"), S("金额："), S("DBNumberEditEh1"), K::Number), Qt::red, S("元"))};
    k.required = {S("计时工序")};
    k.requiredMessage = S("工序名称不能为空！");
    k.query.text = {S("员工编号"), S("员工姓名"), S("所属部门"), S("计时编号"), S("计时工序"), S("计时单位"), S("所属月份"),
                    S("职称"),     S("职务"),     S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    k.query.number = {S("单价"), S("数量"), S("金额")};
    return k;
}

WageKind commissionKind()
{
    const AmountRule rule = commissionAmount();
    WageKind k{.editName = S("TfrmAddgztc"), .title = S("提成工资"), .word = S("提成"), .addCaption = S("添加项目"),
               .table = S("提成工资档案"), .report = S("gztc"), .amount = rule};
    k.columns = {column(S("提成编号"), 80, S("项目编号")),
                 column(S("提成类型"), 80, S("项目类型")),
                 formatted(column(S("提成比例"), 60), WageCodes::percentFormat()),
                 summed(column(S("业务量"), 90), Qt::blue),
                 formatted(summed(column(S("提成金额"), 90), Qt::red), WageCodes::moneyFormat())};
    k.columns << eighty({S("职称"), S("日期"), S("所属月份"), S("职务"), S("工种"), S("等级"), S("身份证号")});
    k.fields = {pickedCode(box(S("提成编号"), S("项目编号："), S("DBEdit3")), S("TfrmSeltctype"), S("选择提成项目类型"),
                           {{S("提成编号"), S("提成编号")}, {S("提成类型"), S("提成类型")}, {S("提成比例"), S("提成比例")}}),
                box(S("提成类型"), S("项目类型："), S("DBEdit4")),
                coloured(box(S("提成比例"), S("提成比例："), S("DBEdit6"), K::Number), Qt::blue, S("%")),
                quantityBox(coloured(box(S("业务量"), S("业务量："), S("DBEdit8"), K::Number), Qt::blue), rule),
                coloured(box(S("提成金额"), S("提成金额："), S("DBNumberEditEh1"), K::Number), Qt::red, S("元"))};
    k.required = {S("提成类型")};
    k.requiredMessage = S("提成项目类型不能为空！");
    k.query.text = {S("员工编号"), S("员工姓名"), S("所属部门"), S("提成编号"), S("提成类型"), S("所属月份"), S("职称"),
                    S("职务"),     S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    k.query.number = {S("提成金额"), S("业务量"), S("提成比例")};
    return k;
}

// A save's checks after the name: a date that is there and is one, and
// numbers where numbers are kept.
std::optional<EditRefusal> checkEntry(const WageKind &k, const EditState &s)
{
    bool named = false;
    for (const S &f : k.required)
        named = named || !s.text(f).trimmed().isEmpty();
    if (!named)
        return EditRefusal{k.requiredMessage, k.required.first()};
    if (s.text(kDate).trimmed().isEmpty())
        return EditRefusal{S("录入日期必须填写！"), kDate};
    if (auto refusal = dateRefusal(s, kDate))
        return refusal;
    for (const S &f : {k.amount.factor, k.amount.quantity, k.amount.amount}) {
        if (auto refusal = numberRefusal(s, f))
            return refusal;
    }
    return std::nullopt;
}

QList<ToolButton> fullToolbar(const WageKind &k)
{
    ToolButton exporting = toolButton(A::Export, S("SpeedButton9"), S("导出数据"));
    exporting.hint = S("导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）");
    ToolButton importing = toolButton(A::Import, S("SpeedButton10"), S("导入数据"));
    importing.hint = S("从Excel导入数据到本系统");
    return {toolButton(A::Add, S("SpeedButton1"), k.addCaption),
            toolButton(A::Edit, S("SpeedButton2"), S("单个修改")),
            toolButton(A::BatchEdit, S("SpeedButton3"), S("批量修改")),
            toolButton(A::DeleteOne, S("SpeedButton4"), S("单个删除")),
            toolButton(A::DeleteMarked, S("SpeedButton5"), S("批量删除")),
            toolButton(A::AdvancedQuery, S("SpeedButton6"), k.word + S("查询")),
            toolButton(A::ShowAll, S("SpeedButton7"), S("全部记录")),
            toolButton(A::PrintMenu, S("SpeedButton8"), S("报表打印")),
            exporting,
            importing,
            toolButton(A::Close, S("SpeedButton11"), S("关闭窗口"))};
}

QList<ToolButton> reducedToolbar(const WageKind &k)
{
    return {toolButton(A::AdvancedQuery, S("SpeedButton12"), k.word + S("查询")),
            toolButton(A::ShowAll, S("SpeedButton13"), S("全部记录")),
            toolButton(A::Print, S("SpeedButton14"), S("报表打印"), 0, true),
            toolButton(A::Export, S("SpeedButton15"), S("导出数据"), 0, true),
            toolButton(A::Close, S("SpeedButton16"), S("关闭窗口"))};
}

void fillEdit(EditSpec &e, const WageKind &k, const QList<GridColumn> &listColumns)
{
    e.formName = k.editName;
    e.windowCaption = S("添加") + k.title;
    e.recordWord = S("记录");
    e.identityNames = {S("DBEdit1"),       S("DBEdit2"),       S("DBEdit21"),      S("DBComboBox24"),
                       S("DBComboBox22"), S("DBComboBox25"), S("DBComboBox23"), S("DBEdit25")};
    e.fields = k.fields;
    EditField date = box(kDate, S("录入日期："), S("DBDateTimeEditEh1"), K::Date);
    e.fields << date << box(S("备注"), S("备注："), S("DBMemo1"), K::Memo);
    e.check = [k](const EditState &s) { return checkEntry(k, s); };
    e.derive = [rule = k.amount](RecordSet &row) { deriveRow(rule, row); };
    e.successMessage = S("操作成功！");
    e.pickedColumns = {GridColumn{.field = S("员工编号"), .title = S("编号"), .width = 70, .footer = GridColumn::Footer::Text,
                                  .footerText = S("合计")},
                       GridColumn{.field = S("员工姓名"), .title = S("姓名"), .width = 70, .footer = GridColumn::Footer::Count},
                       column(S("所属部门"), 150)};
    for (const char *f : {"职务", "职称", "工种", "等级", "身份证号"})
        e.pickedColumns << column(S::fromUtf8(f), 100);
    // The batch panel shows the list's columns, the price and the amount in yuan.
    e.batchColumns = listColumns;
    for (GridColumn &c : e.batchColumns) {
        if (c.field == S("单价") || c.field == S("金额"))
            c.format = WageCodes::moneyFormat();
    }
}

RecordModule wageModule(const WageKind &k)
{
    RecordModule m;
    m.table = k.table;
    m.recordName = S("记录");
    m.keyOrder = kOrder;
    m.listOrder = kOrder;
    m.columns = {totalLabelColumn(S("员工编号"), 80), rowCountColumn(S("员工姓名"), 66), column(S("所属部门"), 200)};
    m.columns << k.columns;
    m.frozenColumns = 2;
    m.departmentTabFirst = true;
    m.categoryTab = S("其他属性");
    m.attributeCategories = true;
    m.queryFields = k.query;
    m.queryFields.date = {kDate};
    m.queryTitle = k.title + S("_高级查询");
    m.addCaption = k.addCaption;
    m.queryCaption = k.word + S("查询");
    m.addEditCaption = S("添加") + k.title;
    m.editCaption = S("修改") + k.title;
    m.batchEditCaption = S("批量修改信息");
    m.importCaption = S("导入数据_") + k.table;
    m.reportTemplate = k.report;
    m.prints = {{S("打印") + k.title + S("报表"), k.report, S("N1"), S("设计") + k.title + S("报表"), S("N2")}};
    m.toolbar = fullToolbar(k);
    m.reducedToolbar = reducedToolbar(k);
    m.newRowDefaults = [rule = k.amount](RecordSet &rs) {
        rs.setValue(kDate, DateText::date(Clock::today()));
        for (const S &f : {rule.factor, rule.quantity, rule.amount})
            rs.setValue(f, 0);
    };
    fillEdit(m.edit, k, m.columns);
    return m;
}

} // namespace

std::optional<double> AmountRule::of(const QVariant &factorValue, const QVariant &quantityValue) const
{
    const std::optional<double> f = cellNumber(factorValue);
    const std::optional<double> q = cellNumber(quantityValue);
    if (!f || !q)
        return std::nullopt;
    // The percentage is divided first, as the amount has always been computed.
    return percent ? *q * (*f / 100.0) : *f * *q;
}

AmountRule pieceAmount()
{
    return {S("单价"), S("数量"), S("金额"), false};
}

AmountRule commissionAmount()
{
    return {S("提成比例"), S("业务量"), S("提成金额"), true};
}

void deriveRow(const AmountRule &rule, RecordSet &row)
{
    if (const auto amount = rule.of(row.value(rule.factor), row.value(rule.quantity)))
        row.setValue(rule.amount, *amount);
    MonthRecords::deriveMonth(row, kDate);
}

RecordModule pieceModule()
{
    return wageModule(pieceKind());
}

RecordModule timeModule()
{
    return wageModule(timeKind());
}

RecordModule commissionModule()
{
    return wageModule(commissionKind());
}

} // namespace WageEntries

void registerWageWindows(WindowRegistry &windows)
{
    WageCodes::registerWageCodes(windows);
    struct Window {
        const char *name, *caption;
        RecordModule (*module)();
        bool treeBackground;
    };
    // The list windows carry their own caption until an opener sets one; the
    // commission list draws the picture behind both trees.
    const Window lists[] = {{"TfrmGzjj", "计件工资管理", WageEntries::pieceModule, false},
                            {"TfrmGzjs", "计时工资管理", WageEntries::timeModule, false},
                            {"TfrmGztc", "提成工资管理", WageEntries::commissionModule, true}};
    for (const Window &w : lists) {
        windows.add(QString::fromLatin1(w.name), [w](ShellContext &ctx) {
            auto *list = new RecordListForm(ctx, w.module(), QString::fromLatin1(w.name));
            list->setWindowTitle(QString::fromUtf8(w.caption));
            if (w.treeBackground) {
                for (QTreeWidget *tree : list->findChildren<QTreeWidget *>())
                    drawTreeBg(tree);
            }
            return list;
        });
    }
}
