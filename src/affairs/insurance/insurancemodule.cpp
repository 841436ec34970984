/*
 * Describes the insurance list and its edit window as data for the common record form, and
 * computes what employee and company pay. insuranceModule fills a RecordModule, fillEdit adds the
 * edit window, and registerInsurance hands both to a RecordListForm when the window is opened. In
 * the edit window, choosing a type or leaving the base box leads to applyType, which writes the
 * term and, through contribution, both shares into the row. surrender and restore hand a
 * StateChange for the list to changeState, while deriveRow sets the month and state of a saved
 * row.
 */
#include "insurancemodule.h"

#include "frame/records/monthrecords.h"
#include "frame/records/recordlistform.h"
#include "frame/records/statechange.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

using namespace Qt::StringLiterals;

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;

const QString kTable = u"保险管理"_s;
const QString kState = u"保险状态"_s;
const QString kInForce = u"投保中"_s;
const QString kSurrendered = u"退保中"_s;
// One string names three things: the policy's column, the table of types, and that table's name
// column. Renaming one of them in the database means splitting this constant.
const QString kType = u"保险类型"_s;
// The policy keeps its base in [保险金额], though operators see it titled 保险基数; the type table's own
// column really is called [保险基数].
const QString kBase = u"保险金额"_s;
const QString kTerm = u"保险周期"_s;
const QString kPersonal = u"个人支付金额"_s;
const QString kCompany = u"单位支付金额"_s;
const QString kMoney = u"￥,0.00;-￥,0.00"_s;

GridColumn money(GridColumn c, const QColor &text = {})
{
    c.format = kMoney;
    c.footer = GridColumn::Footer::Sum;
    // A default QColor is invalid, which is how a caller says "no colour"; black would count as a
    // colour and style the column.
    return text.isValid() ? styledColumn(c, text, true) : c;
}

// An amount box in bold, in the colour its list column has.
EditField amountBox(EditField f, const QColor &colour)
{
    f.textColor = colour;
    f.bold = true;
    return f;
}

// A module button with its hint.
ToolButton hinted(ToolButton b, const QString &hint)
{
    b.hint = hint;
    return b;
}

// The type row named `name`, if there is one.
std::optional<WrittenRow> typeNamed(Db &db, const QString &name)
{
    // The name goes in as a parameter, so quotes in a type's name cannot break the statement.
    // Should several rows share the name, the first one returned is taken, and no order is asked
    // for.
    const Rows found = db.query(u"select * from [保险类型] where [保险类型]=?"_s, {name}, u"read the insurance type"_s);
    if (found.isEmpty())
        return std::nullopt;
    return WrittenRow{found.columns, found.data.first()};
}

// Only the state is among the values to write, so dates, term and amounts stay as they were and
// restore can bring the policy back by setting the state alone.
void surrender(RecordListForm &list)
{
    StateChange change;
    change.refusal = [](const RecordSet &row) -> std::optional<QString> {
        if (row.value(kState).toString() == kSurrendered)
            return u"当前保险已处于退保中！"_s;
        return std::nullopt;
    };
    change.question = [](const RecordSet &) { return u"是否确定解除当前保险记录？"_s; };
    change.values = [](const RecordSet &) { return QList<std::pair<QString, QVariant>>{{kState, kSurrendered}}; };
    change.done = u"当前保险记录解除成功！"_s;
    changeState(list, change);
}

// A row of any state but '投保中' (an empty one too) is put back in force,
// as a re-hired employee's rows are.
void restore(RecordListForm &list)
{
    StateChange change;
    change.refusal = [](const RecordSet &row) -> std::optional<QString> {
        if (row.value(kState).toString() == kInForce)
            return u"当前保险正处于投保中！"_s;
        return std::nullopt;
    };
    change.question = [](const RecordSet &) { return u"是否确定恢复当前保险记录？"_s; };
    change.values = [](const RecordSet &) { return QList<std::pair<QString, QVariant>>{{kState, kInForce}}; };
    change.done = u"当前保险记录恢复成功！"_s;
    changeState(list, change);
}

void fillEdit(EditSpec &e)
{
    e.formName = u"TfrmAddBx"_s;
    e.windowCaption = u"添加保险"_s;
    e.recordWord = u"保险"_s;
    EditField type = requiredField(editField(u"保险类型"_s, u"保险类型："_s, K::Combo, u"DBComboBox1"_s), u"保险类型必须填写！"_s);
    type.dictionary = kType;
    // Choosing a type brings its term and base, and the shares of that base.
    type.lookupTable = kType;
    type.lookupColumn = kType;
    // Each pair runs from the type's column to the policy's column, so the type's [保险基数] lands in
    // [保险金额]. The lookupDone step reads the base back from the row and therefore counts on this
    // copy having been made.
    type.lookupCopied = {{kTerm, kTerm}, {u"保险基数"_s, kBase}};
    type.lookupDone = [](RecordEditForm &, RecordSet &row, const WrittenRow &chosen) {
        // When the base is not a number the shares and term are left alone rather than computed
        // from 0.
        if (const auto base = cellNumber(row.value(kBase)))
            Insurance::applyType(row, chosen, *base);
    };
    EditField base = amountBox(requiredField(editField(u"保险金额"_s, u"保险基数(元)："_s, K::Number, u"DBEdit5"_s),
                                             u"保险基数不能为空，没有填0！"_s),
                               Qt::blue);
    // The shares come from the ratios of the chosen type, so the base box refuses entry until
    // there is one and sends the operator to the type box.
    base.onEnter = [](const EditState &s) -> std::optional<EditRefusal> {
        if (s.text(kType).isEmpty())
            return EditRefusal{.message = u"请先选择保险类型！"_s, .focus = kType};
        return std::nullopt;
    };
    // Leaving the base recomputes the shares from what was typed there.
    base.onLeave = [](Db &db, RecordSet &row, const EditState &s) {
        // The text comes from the edit state, not from the row, and is passed on as the base. An
        // empty box, an unchosen type or text that is no number changes nothing.
        const QString typed = s.text(kBase);
        if (typed.isEmpty() || s.text(kType).isEmpty())
            return;
        const std::optional<double> number = cellNumber(typed);
        if (!number)
            return;
        // The type is read again from the database, so its present ratios count; a name no longer
        // found there leaves the row as it is. applyType also sets the term again, replacing one
        // typed by hand.
        if (const auto chosen = typeNamed(db, s.text(kType)))
            Insurance::applyType(row, *chosen, *number);
    };
    e.fields = {type,
                editField(u"保险单号"_s, u"保险单号："_s, K::Text, u"DBEdit3"_s),
                requiredField(editField(u"保险周期"_s, u"保险周期："_s, K::Number, u"DBEdit4"_s), u"保险周期不能为空，没有填0！"_s),
                base,
                amountBox(requiredField(editField(u"个人支付金额"_s, u"个人支付(元)："_s, K::Number, u"DBEdit6"_s),
                                        u"个人支付金额不能为空，没有填0！"_s),
                          Qt::red),
                amountBox(requiredField(editField(u"单位支付金额"_s, u"单位支付(元)："_s, K::Number, u"DBEdit7"_s),
                                        u"单位支付金额不能为空，没有填0！"_s),
                          Qt::blue),
                requiredField(editField(u"生效时间"_s, u"生效时间："_s, K::Date, u"DBDateTimeEditEh2"_s), u"生效时间必须填写！"_s),
                editField(u"失效时间"_s, u"失效时间："_s, K::Date, u"DBDateTimeEditEh3"_s),
                editField(u"登记时间"_s, u"登记时间："_s, K::Date, u"DBDateTimeEditEh1"_s),
                editField(u"备注"_s, u"保险备注："_s, K::Memo, u"DBMemo1"_s)};
    e.periods = {{u"生效时间"_s, u"失效时间"_s}};
    e.derive = Insurance::deriveRow;
    e.successMessage = u"操作成功！"_s;
}

} // namespace

namespace Insurance {

double contribution(double base, double ratio, double amount)
{
    // The ratio is divided in double and only then narrowed to float. With base 5000, ratio 8 and
    // amount 3, the share is about 0.0799999982 and the sum about 402.999991; four places make
    // that 403.0000, and the result is 403.00.
    const float share = static_cast<float>(ratio / 100.0);
    const float fixed = static_cast<float>(amount);
    const double exact = base * static_cast<double>(share) + static_cast<double>(fixed);
    // Beyond what a money value holds the amount is kept as computed (a
    // double has no cents there to round), never wrapped: the save then
    // refuses what its column cannot hold.
    if (!Currency::holds(exact))
        return exact;
    return roundCurr(Currency::fromDoubleHalfEven(exact), 2).toDouble();
}

void applyType(RecordSet &row, const WrittenRow &type, double base)
{
    // A cell that is empty or not a number counts as 0, so a type without a ratio yields just its
    // fixed amount.
    const auto number = [&](const char *column) { return cellNumber(type.value(QString::fromUtf8(column))).value_or(0); };
    row.setValue(kTerm, type.value(kTerm));
    // Both shares are taken from the same base, each with its own ratio and amount; nothing makes
    // them add up to the base.
    row.setValue(kPersonal, contribution(base, number("个人支付比例"), number("个人支付金额")));
    row.setValue(kCompany, contribution(base, number("单位支付比例"), number("单位支付金额")));
}

void deriveRow(RecordSet &row)
{
    MonthRecords::deriveMonth(row, u"生效时间"_s);
    // The old state is not looked at, so a surrendered policy that passes through here is in force
    // again.
    row.setValue(kState, kInForce);
}

} // namespace Insurance

RecordModule insuranceModule()
{
    RecordModule m;
    m.table = kTable;
    m.recordName = u"保险记录"_s;
    m.keyOrder = u" order by [员工编号]"_s;
    m.listOrder = u" order by [员工编号]"_s;
    m.categoryOrder = QString();
    // The column still reads [保险金额]; only its heading is changed, to match the label in the edit
    // window.
    GridColumn base = money(moduleColumn(u"保险金额"_s, 90));
    base.title = u"保险基数"_s;
    m.columns = {moduleColumn(u"保险状态"_s, 60)};
    m.columns << employeeColumns();
    m.columns << QList<GridColumn>{moduleColumn(u"所属部门"_s, 150), moduleColumn(u"保险单号"_s, 90), moduleColumn(u"保险类型"_s, 90),
                                   base, moduleColumn(u"保险周期"_s, 60), money(moduleColumn(u"个人支付金额"_s, 90), Qt::red),
                                   money(moduleColumn(u"单位支付金额"_s, 90), Qt::blue), moduleColumn(u"登记时间"_s, 80), moduleColumn(u"生效时间"_s, 80),
                                   moduleColumn(u"失效时间"_s, 80), moduleColumn(u"职称"_s, 70), moduleColumn(u"职务"_s, 70),
                                   moduleColumn(u"工种"_s, 70), moduleColumn(u"等级"_s, 60), moduleColumn(u"身份证号"_s, 130),
                                   moduleColumn(u"备注"_s, 200)};
    // The count goes by position and includes the state column put in front of the employee
    // columns, so reordering the front of the list changes which columns stay in place.
    m.frozenColumns = 4;
    // Surrendered policies light red on every row, policies in force striped.
    m.colorRules = {colourByValue(kState, {{kSurrendered, winColor(13290239)}}, kInForce)};
    m.departmentTabFirst = true;
    m.categoryTab = u"保险属性"_s;
    // The condition is a function, so today's date is read when the condition is asked for, not
    // when the module is built. A policy ending today is included, one without an end date is not,
    // and the state plays no part: surrendered policies can appear as well.
    CategoryNode due{.column = u"到期保险"_s, .fromDictionary = false};
    due.children = {{.text = u"到期保险"_s,
                     .condition = [] { return u"[失效时间]<="_s + sqlQuote(DateText::date(Clock::today())); }}};
    m.categories = {CategoryNode{.column = kType, .fromDictionary = true},
                    CategoryNode{.column = kState, .fixedValues = {kInForce, kSurrendered}, .fromDictionary = false},
                    due};
    m.queryFields.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"保险单号"_s, kType,     u"投保等级"_s, kState,
                          u"职称"_s,     u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    m.queryFields.number = {kTerm, kBase, kPersonal, kCompany};
    m.queryFields.date = {u"登记时间"_s, u"生效时间"_s, u"失效时间"_s};
    m.queryTitle = u"保险管理_高级查询"_s;
    m.addCaption = u"添加保险"_s;
    m.queryCaption = u"保险查询"_s;
    m.addEditCaption = u"添加保险"_s;
    m.editCaption = u"修改单个保险"_s;
    m.batchEditCaption = u"批量修改保险"_s;
    m.importCaption = u"导入数据_保险管理"_s;
    m.prints = {{.caption = u"打印保险报表"_s, .templateName = u"baoxian"_s, .objectName = u"N7"_s,
                 .designCaption = u"设计保险报表"_s, .designObjectName = u"N9"_s}};
    m.toolbar = {toolButton(A::Add, u"SpeedButton1"_s, u"添加保险"_s),
                 toolButton(A::Edit, u"SpeedButton2"_s, u"单个修改"_s),
                 toolButton(A::DeleteOne, u"SpeedButton3"_s, u"单个删除"_s),
                 toolButton(A::AdvancedQuery, u"SpeedButton4"_s, u"保险查询"_s),
                 toolButton(A::PrintMenu, u"SpeedButton6"_s, u"报表打印"_s),
                 toolButton(A::Export, u"SpeedButton7"_s, u"导出数据"_s),
                 hinted(moduleButton(u"SpeedButton13"_s, u"解除保险"_s, surrender), u"解除当前保险"_s),
                 hinted(moduleButton(u"SpeedButton12"_s, u"恢复保险"_s, restore), u"恢复解除的保险"_s),
                 toolButton(A::ToggleTree, u"SpeedButton11"_s, u"隐藏部门"_s),
                 toolButton(A::ShowAll, u"SpeedButton14"_s, u"全部保险"_s),
                 toolButton(A::Import, u"SpeedButton15"_s, u"导入数据"_s),
                 toolButton(A::DeleteMarked, u"SpeedButton16"_s, u"批量删除"_s),
                 toolButton(A::BatchEdit, u"SpeedButton17"_s, u"批量修改"_s),
                 toolButton(A::Close, u"SpeedButton8"_s, u"关闭窗口"_s)};
    // This set has no button that adds, changes, deletes or imports rows, nor the two that change
    // the state. The closing true marks print and export as guarded.
    m.reducedToolbar = {toolButton(A::AdvancedQuery, u"SpeedButton5"_s, u"保险查询"_s),
                        toolButton(A::ShowAll, u"SpeedButton9"_s, u"全部保险"_s),
                        toolButton(A::PrintMenu, u"SpeedButton10"_s, u"报表打印"_s, 0, true),
                        toolButton(A::Export, u"SpeedButton18"_s, u"导出数据"_s, 0, true),
                        toolButton(A::Close, u"SpeedButton19"_s, u"关闭窗口"_s)};
    m.newRowDefaults = startingRow(newInsuranceValues);
    fillEdit(m.edit);
    return m;
}

// The day is passed in instead of read from the clock, and the dates are stored as text made by
// DateText. Starting on 29 February 2024, the end date becomes 28 February 2025.
FieldValues newInsuranceValues(const QDate &today)
{
    const QString day = DateText::date(today);
    return {{kBase, 0},
            {kTerm, 0},
            {kPersonal, 0},
            {kCompany, 0},
            {u"登记时间"_s, day},
            {u"生效时间"_s, day},
            // A year on: the same day, or the month's last when it is shorter.
            {u"失效时间"_s, DateText::date(today.addMonths(12))}};
}

void registerInsurance(WindowRegistry &windows)
{
    // The module is built anew each time the window is created, so no two windows share one
    // description.
    windows.add(u"TfrmBaoXian"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, insuranceModule(), u"TfrmBaoXian"_s); });
}
