/*
 * Turns three descriptions of wage entries into complete record modules and registers the windows
 * that show them. pieceKind, timeKind and commissionKind each fill a WageKind; wageModule builds
 * the list from it, and fillEdit adds the entry form with its checks and derived values. One
 * AmountRule runs through all of this: it names the columns a new row sets to zero, recomputes the
 * amount when the quantity box is left, names the numbers checked before a save and computes the
 * amount again on the row. Registration keeps a pointer to the module function, so a module is
 * built when its window is opened.
 */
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

using namespace Qt::StringLiterals;

namespace WageEntries {

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;

// The leading blank lets this be appended to a statement. Months are kept as 'yyyy-mm' text, so
// descending text order puts the newest month first: '2024-10' comes before '2024-09'.
const QString kOrder = u" order by [所属月份] desc,[员工编号]"_s;
const QString kDate = u"日期"_s;

// What tells the three kinds apart; everything else they share.
struct WageKind {
    QString editName = {};   // "TfrmAddgzjj"
    QString title = {};      // "计件工资": "计件工资管理", "添加计件工资", "计件工资_高级查询"
    QString word = {};       // "计件": "计件查询"
    QString addCaption = {}; // "添加计件"
    QString table = {};      // "计件工资档案"
    QString report = {};     // "gzjj"
    AmountRule amount = {};
    // The columns after 所属部门.
    QList<GridColumn> columns = {};
    // The work boxes between the identity and the date.
    QList<EditField> fields = {};
    // A save needs a name in one of these boxes (the first takes the focus
    // when none has one), else requiredMessage is said.
    QStringList required = {};
    QString requiredMessage = {};
    // Holds the text and number columns of the search; wageModule adds the date column, which the
    // three kinds have in common.
    QueryFields query = {};
};

// An empty title falls back to the field name, so a title is passed just where the heading differs
// from the database column.
GridColumn column(const QString &field, int width, const QString &title = {})
{
    return GridColumn{.field = field, .title = title.isEmpty() ? field : title, .width = width};
}

// Takes the column by value and returns the changed copy, so these helpers can be nested around
// column().
GridColumn formatted(GridColumn c, const QString &format)
{
    c.format = format;
    return c;
}

// Adds a total in the footer besides the colour; used for the quantity and the amount, not for the
// price or the ratio, whose sum would mean nothing.
GridColumn summed(GridColumn c, const QColor &colour)
{
    c.footer = GridColumn::Footer::Sum;
    return styledColumn(c, colour, true);
}

// The employee and date columns that close each list: 80 wide with the field name as heading,
// except the month at 60.
QList<GridColumn> eighty(const QStringList &fields)
{
    QList<GridColumn> columns;
    for (const QString &f : fields)
        columns << column(f, f == u"所属月份"_s ? 60 : 80);
    return columns;
}

EditField box(const QString &field, const QString &label, const QString &objectName, K kind = K::Text)
{
    return editField(field, label, kind, objectName);
}

// The suffix is the unit shown with the number, such as 元 or %; it stays empty for quantities,
// which have no fixed unit.
EditField coloured(EditField f, const QColor &colour, const QString &suffix = {})
{
    f.textColor = colour;
    f.bold = true;
    f.suffix = suffix;
    return f;
}

// A code box with the picker button beside it that copies the picked row's
// columns (picker column, entry column) into the entry.
EditField pickedCode(EditField f, const QString &picker, const QString &hint, QList<std::pair<QString, QString>> copied)
{
    f.picker = picker;
    // The button name for a form with one picker. A form with a second picker must give that one
    // another name afterwards, as pieceKind does.
    f.pickerButton = u"SpeedButton5"_s;
    f.pickerHint = hint;
    f.lookupCopied = std::move(copied);
    return f;
}

// The quantity box: leaving it recomputes the amount from the texts of the
// factor and the quantity boxes; text that is no number changes nothing.
EditField quantityBox(EditField f, const AmountRule &rule)
{
    // The rule is captured by value because the caller's rule is a local that is gone when the
    // form runs this. Just the quantity box has the hook: a price changed afterwards reaches the
    // amount at the next save, through deriveRow. With the texts "2.5" and "4" the amount becomes
    // 10.
    f.onLeave = [rule](Db &, RecordSet &row, const EditState &s) {
        if (const auto amount = rule.of(s.text(rule.factor), s.text(rule.quantity)))
            row.setValue(rule.amount, *amount);
    };
    return f;
}

// Piece-rate wages: price times quantity, with a product and a process that are each picked by
// code. Price and amount use the piece format with its eight decimals, so small unit prices stay
// visible in the list.
WageKind pieceKind()
{
    const AmountRule rule = pieceAmount();
    WageKind k{.editName = u"TfrmAddgzjj"_s, .title = u"计件工资"_s, .word = u"计件"_s, .addCaption = u"添加计件"_s,
               .table = u"计件工资档案"_s, .report = u"gzjj"_s, .amount = rule};
    k.columns = {column(u"产品编号"_s, 80),
                 column(u"计件产品"_s, 80, u"产品名称"_s),
                 column(u"工序编号"_s, 80),
                 column(u"计件工序"_s, 80, u"工序名称"_s),
                 formatted(column(u"单价"_s, 70), WageCodes::pieceFormat()),
                 summed(column(u"数量"_s, 60), Qt::blue),
                 formatted(summed(column(u"金额"_s, 90), Qt::red), WageCodes::pieceFormat())};
    k.columns << eighty({u"职称"_s, u"所属月份"_s, u"日期"_s, u"职务"_s, u"工种"_s, u"等级"_s, u"身份证号"_s});
    // The order of these boxes matters: the process code must stay third, since its button is
    // renamed below by index 2. The process picker's 工序单价 lands in the entry's 单价, while the
    // product picker brings no price.
    k.fields = {pickedCode(box(u"产品编号"_s, u"产品编号："_s, u"DBEdit3"_s), u"TfrmSeljjcp"_s, u"选择产品"_s,
                           {{u"产品编号"_s, u"产品编号"_s}, {u"计件产品"_s, u"计件产品"_s}}),
                box(u"计件产品"_s, u"产品名称："_s, u"DBEdit4"_s),
                pickedCode(box(u"工序编号"_s, u"工序编号："_s, u"DBEdit5"_s), u"TfrmSelJjgx"_s, u"选择工序"_s,
                           {{u"工序编号"_s, u"工序编号"_s}, {u"计件工序"_s, u"计件工序"_s}, {u"工序单价"_s, u"单价"_s}}),
                box(u"计件工序"_s, u"工序名称："_s, u"DBEdit7"_s),
                coloured(box(u"单价"_s, u"单价："_s, u"DBEdit6"_s, K::Number), Qt::blue, u"元"_s),
                quantityBox(coloured(box(u"数量"_s, u"数量："_s, u"DBEdit8"_s, K::Number), Qt::blue), rule),
                coloured(box(u"金额"_s, u"金额："_s, u"DBNumberEditEh1"_s, K::Number), Qt::red, u"元"_s)};
    // The process picker's button has a name of its own.
    k.fields[2].pickerButton = u"SpeedButton1"_s;
    // One of the two names is enough, so an entry with a process and no product passes.
    k.required = {u"计件产品"_s, u"计件工序"_s};
    k.requiredMessage = u"产品名称或工序名称必须填一项！"_s;
    k.query.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"产品编号"_s, u"计件产品"_s, u"工序编号"_s, u"计件工序"_s,
                    u"所属月份"_s, u"职称"_s,     u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    k.query.number = {u"单价"_s, u"数量"_s, u"金额"_s};
    return k;
}

// Time-rate wages share the piece-rate rule because their price, quantity and amount columns have
// the same names. Unlike the piece list, the numbers are shown as money.
WageKind timeKind()
{
    const AmountRule rule = pieceAmount();
    WageKind k{.editName = u"TfrmAddgzjs"_s, .title = u"计时工资"_s, .word = u"计时"_s, .addCaption = u"添加计时"_s,
               .table = u"计时工资档案"_s, .report = u"gzjs"_s, .amount = rule};
    k.columns = {column(u"计时编号"_s, 80),
                 column(u"计时工序"_s, 80),
                 column(u"计时单位"_s, 60),
                 formatted(column(u"单价"_s, 70), WageCodes::moneyFormat()),
                 summed(column(u"数量"_s, 60), Qt::blue),
                 formatted(summed(column(u"金额"_s, 90), Qt::red), WageCodes::moneyFormat())};
    k.columns << eighty({u"日期"_s, u"所属月份"_s, u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"身份证号"_s});
    // One pick fills four columns; the picker's 计时单价 is stored as 单价, the column the amount rule
    // reads.
    k.fields = {pickedCode(box(u"计时编号"_s, u"计时编号："_s, u"DBEdit3"_s), u"TfrmSeljsgx"_s, u"选择计时工序"_s,
                           {{u"计时编号"_s, u"计时编号"_s}, {u"计时工序"_s, u"计时工序"_s}, {u"计时单价"_s, u"单价"_s},
                            {u"计时单位"_s, u"计时单位"_s}}),
                box(u"计时工序"_s, u"计时工序："_s, u"DBEdit4"_s),
                box(u"计时单位"_s, u"计时单位："_s, u"DBEdit5"_s),
                coloured(box(u"单价"_s, u"单价："_s, u"DBEdit6"_s, K::Number), Qt::blue, u"元"_s),
                quantityBox(coloured(box(u"数量"_s, u"数量："_s, u"DBEdit8"_s, K::Number), Qt::blue), rule),
                coloured(box(u"金额"_s, u"金额："_s, u"DBNumberEditEh1"_s, K::Number), Qt::red, u"元"_s)};
    k.required = {u"计时工序"_s};
    k.requiredMessage = u"工序名称不能为空！"_s;
    k.query.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"计时编号"_s, u"计时工序"_s, u"计时单位"_s, u"所属月份"_s,
                    u"职称"_s,     u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    k.query.number = {u"单价"_s, u"数量"_s, u"金额"_s};
    return k;
}

// Commission wages: a percentage of the business volume. Headings and labels speak of 项目 while the
// fields keep their 提成 names, so queries and rules must use the field names.
WageKind commissionKind()
{
    const AmountRule rule = commissionAmount();
    WageKind k{.editName = u"TfrmAddgztc"_s, .title = u"提成工资"_s, .word = u"提成"_s, .addCaption = u"添加项目"_s,
               .table = u"提成工资档案"_s, .report = u"gztc"_s, .amount = rule};
    k.columns = {column(u"提成编号"_s, 80, u"项目编号"_s),
                 column(u"提成类型"_s, 80, u"项目类型"_s),
                 formatted(column(u"提成比例"_s, 60), WageCodes::percentFormat()),
                 summed(column(u"业务量"_s, 90), Qt::blue),
                 formatted(summed(column(u"提成金额"_s, 90), Qt::red), WageCodes::moneyFormat())};
    k.columns << eighty({u"职称"_s, u"日期"_s, u"所属月份"_s, u"职务"_s, u"工种"_s, u"等级"_s, u"身份证号"_s});
    // The ratio is copied under its own name and stays a percentage; the rule divides it by 100,
    // so it must not be stored as a fraction.
    k.fields = {pickedCode(box(u"提成编号"_s, u"项目编号："_s, u"DBEdit3"_s), u"TfrmSeltctype"_s, u"选择提成项目类型"_s,
                           {{u"提成编号"_s, u"提成编号"_s}, {u"提成类型"_s, u"提成类型"_s}, {u"提成比例"_s, u"提成比例"_s}}),
                box(u"提成类型"_s, u"项目类型："_s, u"DBEdit4"_s),
                coloured(box(u"提成比例"_s, u"提成比例："_s, u"DBEdit6"_s, K::Number), Qt::blue, u"%"_s),
                quantityBox(coloured(box(u"业务量"_s, u"业务量："_s, u"DBEdit8"_s, K::Number), Qt::blue), rule),
                coloured(box(u"提成金额"_s, u"提成金额："_s, u"DBNumberEditEh1"_s, K::Number), Qt::red, u"元"_s)};
    k.required = {u"提成类型"_s};
    k.requiredMessage = u"提成项目类型不能为空！"_s;
    k.query.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"提成编号"_s, u"提成类型"_s, u"所属月份"_s, u"职称"_s,
                    u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    k.query.number = {u"提成金额"_s, u"业务量"_s, u"提成比例"_s};
    return k;
}

// A save's checks after the name: a date that is there and is one, and
// numbers where numbers are kept.
std::optional<EditRefusal> checkEntry(const WageKind &k, const EditState &s)
{
    bool named = false;
    // Text made of blanks does not count as a name, and one filled box among the required ones is
    // enough.
    for (const QString &f : k.required)
        named = named || !s.text(f).trimmed().isEmpty();
    if (!named)
        return EditRefusal{.message = k.requiredMessage, .focus = k.required.first()};
    // Emptiness is tested before the date itself, so a missing date gets its own message.
    if (s.text(kDate).trimmed().isEmpty())
        return EditRefusal{.message = u"录入日期必须填写！"_s, .focus = kDate};
    if (auto refusal = dateRefusal(s, kDate))
        return refusal;
    // Taken in the order factor, quantity, amount; the first refusal ends the check, so one
    // problem is reported at a time.
    for (const QString &f : {k.amount.factor, k.amount.quantity, k.amount.amount}) {
        if (auto refusal = numberRefusal(s, f))
            return refusal;
    }
    return std::nullopt;
}

// The object names run from SpeedButton1 to SpeedButton11 and the reduced bar goes on from 12 to
// 16, so the two bars of one window never share a name.
QList<ToolButton> fullToolbar(const WageKind &k)
{
    ToolButton exporting = toolButton(A::Export, u"SpeedButton9"_s, u"导出数据"_s);
    exporting.hint = u"导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）"_s;
    ToolButton importing = toolButton(A::Import, u"SpeedButton10"_s, u"导入数据"_s);
    importing.hint = u"从Excel导入数据到本系统"_s;
    return {toolButton(A::Add, u"SpeedButton1"_s, k.addCaption),
            toolButton(A::Edit, u"SpeedButton2"_s, u"单个修改"_s),
            toolButton(A::BatchEdit, u"SpeedButton3"_s, u"批量修改"_s),
            toolButton(A::DeleteOne, u"SpeedButton4"_s, u"单个删除"_s),
            toolButton(A::DeleteMarked, u"SpeedButton5"_s, u"批量删除"_s),
            toolButton(A::AdvancedQuery, u"SpeedButton6"_s, k.word + u"查询"_s),
            toolButton(A::ShowAll, u"SpeedButton7"_s, u"全部记录"_s),
            toolButton(A::PrintMenu, u"SpeedButton8"_s, u"报表打印"_s),
            exporting,
            importing,
            toolButton(A::Close, u"SpeedButton11"_s, u"关闭窗口"_s)};
}

// Offers searching, showing, printing and exporting, with no button that adds, changes, imports or
// deletes entries.
QList<ToolButton> reducedToolbar(const WageKind &k)
{
    return {toolButton(A::AdvancedQuery, u"SpeedButton12"_s, k.word + u"查询"_s),
            toolButton(A::ShowAll, u"SpeedButton13"_s, u"全部记录"_s),
            toolButton(A::Print, u"SpeedButton14"_s, u"报表打印"_s, 0, true),
            toolButton(A::Export, u"SpeedButton15"_s, u"导出数据"_s, 0, true),
            toolButton(A::Close, u"SpeedButton16"_s, u"关闭窗口"_s)};
}

// Expects the finished column list of the module, because the batch panel copies it here; columns
// added to the module later would not appear there.
void fillEdit(EditSpec &e, const WageKind &k, const QList<GridColumn> &listColumns)
{
    e.formName = k.editName;
    e.windowCaption = u"添加"_s + k.title;
    e.recordWord = u"记录"_s;
    e.identityNames = {u"DBEdit1"_s,       u"DBEdit2"_s,       u"DBEdit21"_s,      u"DBComboBox24"_s,
                       u"DBComboBox22"_s, u"DBComboBox25"_s, u"DBComboBox23"_s, u"DBEdit25"_s};
    e.fields = k.fields;
    // Date and remark follow the kind's own boxes, so they come last in the form for each of the
    // three kinds.
    EditField date = box(kDate, u"录入日期："_s, u"DBDateTimeEditEh1"_s, K::Date);
    e.fields << date << box(u"备注"_s, u"备注："_s, u"DBMemo1"_s, K::Memo);
    // Both hooks hold copies: the WageKind is a temporary that ends once the module is built,
    // while the form calls them long after.
    e.check = [k](const EditState &s) { return checkEntry(k, s); };
    e.derive = [rule = k.amount](RecordSet &row) { deriveRow(rule, row); };
    e.successMessage = u"操作成功！"_s;
    e.pickedColumns = {GridColumn{.field = u"员工编号"_s, .title = u"编号"_s, .width = 70, .footer = GridColumn::Footer::Text,
                                  .footerText = u"合计"_s},
                       GridColumn{.field = u"员工姓名"_s, .title = u"姓名"_s, .width = 70, .footer = GridColumn::Footer::Count},
                       column(u"所属部门"_s, 150)};
    // The literals are UTF-8 bytes, so they must go through fromUtf8 to become the column names.
    for (const char *f : {"职务", "职称", "工种", "等级", "身份证号"})
        e.pickedColumns << column(QString::fromUtf8(f), 100);
    // The batch panel shows the list's columns, the price and the amount in yuan.
    e.batchColumns = listColumns;
    // Changes the copy alone, so the piece list keeps its eight decimals while the batch panel
    // shows money. The commission amount has another name and is not matched, but it already
    // carries the money format.
    for (GridColumn &c : e.batchColumns) {
        if (c.field == u"单价"_s || c.field == u"金额"_s)
            c.format = WageCodes::moneyFormat();
    }
}

// Builds a full module from one kind. Captions are put together from its title and word, for
// example 计件工资 gives 添加计件工资 and 计件工资_高级查询, so a change of title reaches the windows, the search
// and the print menu together.
RecordModule wageModule(const WageKind &k)
{
    RecordModule m;
    m.table = k.table;
    m.recordName = u"记录"_s;
    m.keyOrder = kOrder;
    m.listOrder = kOrder;
    m.columns = {totalLabelColumn(u"员工编号"_s, 80), rowCountColumn(u"员工姓名"_s, 66), column(u"所属部门"_s, 200)};
    m.columns << k.columns;
    // Counts the employee number and name at the front of the column list; keep it in step if
    // columns are put before them.
    m.frozenColumns = 2;
    m.departmentTabFirst = true;
    m.categoryTab = u"其他属性"_s;
    m.attributeCategories = true;
    m.queryFields = k.query;
    // Set after the whole query structure is assigned, which would otherwise overwrite it.
    m.queryFields.date = {kDate};
    m.queryTitle = k.title + u"_高级查询"_s;
    m.addCaption = k.addCaption;
    m.queryCaption = k.word + u"查询"_s;
    m.addEditCaption = u"添加"_s + k.title;
    m.editCaption = u"修改"_s + k.title;
    m.batchEditCaption = u"批量修改信息"_s;
    m.importCaption = u"导入数据_"_s + k.table;
    m.reportTemplate = k.report;
    m.prints = {{.caption = u"打印"_s + k.title + u"报表"_s, .templateName = k.report, .objectName = u"N1"_s,
                 .designCaption = u"设计"_s + k.title + u"报表"_s, .designObjectName = u"N2"_s}};
    m.toolbar = fullToolbar(k);
    m.reducedToolbar = reducedToolbar(k);
    // Starts a new row with today's date and zeros, so the rule finds two numbers and yields 0
    // instead of leaving the amount Null. The month is not set here; deriveRow takes it from the
    // date at the save.
    m.newRowDefaults = [rule = k.amount](RecordSet &rs) {
        rs.setValue(kDate, DateText::date(Clock::today()));
        for (const QString &f : {rule.factor, rule.quantity, rule.amount})
            rs.setValue(f, 0);
    };
    // Comes last because it needs the complete column list.
    fillEdit(m.edit, k, m.columns);
    return m;
}

} // namespace

std::optional<double> AmountRule::of(const QVariant &factorValue, const QVariant &quantityValue) const
{
    // Both callers meet here: the quantity box passes typed texts and deriveRow passes row values,
    // so the two compute alike.
    const std::optional<double> f = cellNumber(factorValue);
    const std::optional<double> q = cellNumber(quantityValue);
    // Zero is a number and gives an amount of 0; a missing value gives none, which tells the
    // callers to leave the stored amount alone. As examples, a price of 2.5 and a quantity of 40
    // give 100, and a ratio of 5 with a volume of 2000 gives 2000 × 0.05 = 100.
    if (!f || !q)
        return std::nullopt;
    // The percentage is divided first, as the amount has always been computed.
    return percent ? *q * (*f / 100.0) : *f * *q;
}

// Serves both piece-rate and time-rate wages; false means the factor is a plain price.
AmountRule pieceAmount()
{
    return {u"单价"_s, u"数量"_s, u"金额"_s, false};
}

// True makes the factor a percentage, so a ratio of 5 means five hundredths of the volume.
AmountRule commissionAmount()
{
    return {u"提成比例"_s, u"业务量"_s, u"提成金额"_s, true};
}

void deriveRow(const AmountRule &rule, RecordSet &row)
{
    if (const auto amount = rule.of(row.value(rule.factor), row.value(rule.quantity)))
        row.setValue(rule.amount, *amount);
    // Runs whether or not an amount was computed, so the month follows a changed date even when
    // the price is missing.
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

// Call it once while the program sets up its windows; it fills the registry and creates no window
// itself.
void registerWageWindows(WindowRegistry &windows)
{
    WageCodes::registerWageCodes(windows);
    // The module is held as a function pointer, which puts off building it until the window is
    // opened.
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
        // w is copied into the lambda because the local array is gone when the window is opened;
        // its name and caption are string literals, which live as long as the program.
        windows.add(QString::fromLatin1(w.name), [w](ShellContext &ctx) {
            auto *list = new RecordListForm(ctx, w.module(), QString::fromLatin1(w.name));
            list->setWindowTitle(QString::fromUtf8(w.caption));
            if (w.treeBackground) {
                // The trees are found as children of the form, so this must follow its
                // construction.
                for (QTreeWidget *tree : list->findChildren<QTreeWidget *>())
                    drawTreeBg(tree);
            }
            return list;
        });
    }
}
