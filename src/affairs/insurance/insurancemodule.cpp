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

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;
using S = QString;

const S kTable = S("保险管理");
const S kState = S("保险状态");
const S kInForce = S("投保中");
const S kSurrendered = S("退保中");
const S kType = S("保险类型");
const S kBase = S("保险金额");
const S kTerm = S("保险周期");
const S kPersonal = S("个人支付金额");
const S kCompany = S("单位支付金额");
const S kMoney = S("￥,0.00;-￥,0.00");

GridColumn money(GridColumn c, const QColor &text = {})
{
    c.format = kMoney;
    c.footer = GridColumn::Footer::Sum;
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
ToolButton hinted(ToolButton b, const S &hint)
{
    b.hint = hint;
    return b;
}

// The type row named `name`, if there is one.
std::optional<WrittenRow> typeNamed(Db &db, const S &name)
{
    const Rows found = db.query(S("select * from [保险类型] where [保险类型]=?"), {name}, S("read the insurance type"));
    if (found.isEmpty())
        return std::nullopt;
    return WrittenRow{found.columns, found.data.first()};
}

void surrender(RecordListForm &list)
{
    StateChange change;
    change.refusal = [](const RecordSet &row) -> std::optional<S> {
        if (row.value(kState).toString() == kSurrendered)
            return S("当前保险已处于退保中！");
        return std::nullopt;
    };
    change.question = [](const RecordSet &) { return S("是否确定解除当前保险记录？"); };
    change.values = [](const RecordSet &) { return QList<std::pair<S, QVariant>>{{kState, kSurrendered}}; };
    change.done = S("当前保险记录解除成功！");
    changeState(list, change);
}

// A row of any state but '投保中' (an empty one too) is put back in force,
// as a re-hired employee's rows are.
void restore(RecordListForm &list)
{
    StateChange change;
    change.refusal = [](const RecordSet &row) -> std::optional<S> {
        if (row.value(kState).toString() == kInForce)
            return S("当前保险正处于投保中！");
        return std::nullopt;
    };
    change.question = [](const RecordSet &) { return S("是否确定恢复当前保险记录？"); };
    change.values = [](const RecordSet &) { return QList<std::pair<S, QVariant>>{{kState, kInForce}}; };
    change.done = S("当前保险记录恢复成功！");
    changeState(list, change);
}

void fillEdit(EditSpec &e)
{
    e.formName = S("TfrmAddBx");
    e.windowCaption = S("添加保险");
    e.recordWord = S("保险");
    EditField type = requiredField(editField(S("保险类型"), S("保险类型："), K::Combo, S("DBComboBox1")), S("保险类型必须填写！"));
    type.dictionary = kType;
    // Choosing a type brings its term and base, and the shares of that base.
    type.lookupTable = kType;
    type.lookupColumn = kType;
    type.lookupCopied = {{kTerm, kTerm}, {S("保险基数"), kBase}};
    type.lookupDone = [](RecordEditForm &, RecordSet &row, const WrittenRow &chosen) {
        if (const auto base = cellNumber(row.value(kBase)))
            Insurance::applyType(row, chosen, *base);
    };
    EditField base = amountBox(requiredField(editField(S("保险金额"), S("保险基数(元)："), K::Number, S("DBEdit5")),
                                             S("保险基数不能为空，没有填0！")),
                               Qt::blue);
    base.onEnter = [](const EditState &s) -> std::optional<EditRefusal> {
        if (s.text(kType).isEmpty())
            return EditRefusal{S("请先选择保险类型！"), kType};
        return std::nullopt;
    };
    // Leaving the base recomputes the shares from what was typed there.
    base.onLeave = [](Db &db, RecordSet &row, const EditState &s) {
        const S typed = s.text(kBase);
        if (typed.isEmpty() || s.text(kType).isEmpty())
            return;
        const std::optional<double> number = cellNumber(typed);
        if (!number)
            return;
        if (const auto chosen = typeNamed(db, s.text(kType)))
            Insurance::applyType(row, *chosen, *number);
    };
    e.fields = {type,
                editField(S("保险单号"), S("保险单号："), K::Text, S("DBEdit3")),
                requiredField(editField(S("保险周期"), S("保险周期："), K::Number, S("DBEdit4")), S("保险周期不能为空，没有填0！")),
                base,
                amountBox(requiredField(editField(S("个人支付金额"), S("个人支付(元)："), K::Number, S("DBEdit6")),
                                        S("个人支付金额不能为空，没有填0！")),
                          Qt::red),
                amountBox(requiredField(editField(S("单位支付金额"), S("单位支付(元)："), K::Number, S("DBEdit7")),
                                        S("单位支付金额不能为空，没有填0！")),
                          Qt::blue),
                requiredField(editField(S("生效时间"), S("生效时间："), K::Date, S("DBDateTimeEditEh2")), S("生效时间必须填写！")),
                editField(S("失效时间"), S("失效时间："), K::Date, S("DBDateTimeEditEh3")),
                editField(S("登记时间"), S("登记时间："), K::Date, S("DBDateTimeEditEh1")),
                editField(S("备注"), S("保险备注："), K::Memo, S("DBMemo1"))};
    // Numbers named as their boxes are labelled.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        const QList<std::pair<S, S>> numbers = {
            {kTerm, kTerm}, {kBase, S("保险基数")}, {kPersonal, kPersonal}, {kCompany, kCompany}};
        for (const auto &[field, label] : numbers) {
            if (!cellNumber(s.text(field)))
                return EditRefusal{S("【%1】必须输入数字！").arg(label), field};
        }
        return std::nullopt;
    };
    e.periods = {{S("生效时间"), S("失效时间")}};
    e.derive = Insurance::deriveRow;
    e.successMessage = S("操作成功！");
}

} // namespace

namespace Insurance {

Currency contribution(double base, double ratio, double amount)
{
    const float share = static_cast<float>(ratio / 100.0);
    const float fixed = static_cast<float>(amount);
    return roundCurr(Currency::fromDoubleHalfEven(base * static_cast<double>(share) + static_cast<double>(fixed)), 2);
}

void applyType(RecordSet &row, const WrittenRow &type, double base)
{
    const auto number = [&](const char *column) { return cellNumber(type.value(S::fromUtf8(column))).value_or(0); };
    row.setValue(kTerm, type.value(kTerm));
    row.setValue(kPersonal, contribution(base, number("个人支付比例"), number("个人支付金额")).toDouble());
    row.setValue(kCompany, contribution(base, number("单位支付比例"), number("单位支付金额")).toDouble());
}

void deriveRow(RecordSet &row)
{
    MonthRecords::deriveMonth(row, S("生效时间"));
    row.setValue(kState, kInForce);
}

} // namespace Insurance

RecordModule insuranceModule()
{
    RecordModule m;
    m.table = kTable;
    m.recordName = S("保险记录");
    m.keyOrder = S(" order by [员工编号]");
    m.listOrder = S(" order by [员工编号]");
    m.categoryOrder = S();
    GridColumn base = money(moduleColumn(S("保险金额"), 90));
    base.title = S("保险基数");
    m.columns = {moduleColumn(S("保险状态"), 60)};
    m.columns << employeeColumns();
    m.columns << QList<GridColumn>{moduleColumn(S("所属部门"), 150), moduleColumn(S("保险单号"), 90), moduleColumn(S("保险类型"), 90),
                                   base, moduleColumn(S("保险周期"), 60), money(moduleColumn(S("个人支付金额"), 90), Qt::red),
                                   money(moduleColumn(S("单位支付金额"), 90), Qt::blue), moduleColumn(S("登记时间"), 80), moduleColumn(S("生效时间"), 80),
                                   moduleColumn(S("失效时间"), 80), moduleColumn(S("职称"), 70), moduleColumn(S("职务"), 70),
                                   moduleColumn(S("工种"), 70), moduleColumn(S("等级"), 60), moduleColumn(S("身份证号"), 130),
                                   moduleColumn(S("备注"), 200)};
    m.frozenColumns = 4;
    // Surrendered policies light red on every row, policies in force striped.
    m.colorRules = {colourByValue(kState, {{kSurrendered, winColor(13290239)}}, kInForce)};
    m.departmentTabFirst = true;
    m.categoryTab = S("保险属性");
    CategoryNode due{S("到期保险"), {}, false};
    due.children = {{S("到期保险"), [] { return S("[失效时间]<=") + sqlQuote(DateText::date(Clock::today())); }}};
    m.categories = {CategoryNode{kType, {}, true}, CategoryNode{kState, {kInForce, kSurrendered}, false}, due};
    m.queryFields.text = {S("员工编号"), S("员工姓名"), S("所属部门"), S("保险单号"), kType,     S("投保等级"), kState,
                          S("职称"),     S("职务"),     S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    m.queryFields.number = {kTerm, kBase, kPersonal, kCompany};
    m.queryFields.date = {S("登记时间"), S("生效时间"), S("失效时间")};
    m.queryTitle = S("保险管理_高级查询");
    m.addCaption = S("添加保险");
    m.queryCaption = S("保险查询");
    m.addEditCaption = S("添加保险");
    m.editCaption = S("修改单个保险");
    m.batchEditCaption = S("批量修改保险");
    m.importCaption = S("导入数据_保险管理");
    m.prints = {{S("打印保险报表"), S("baoxian"), S("N7"), S("设计保险报表"), S("N9")}};
    m.toolbar = {toolButton(A::Add, S("SpeedButton1"), S("添加保险")),
                 toolButton(A::Edit, S("SpeedButton2"), S("单个修改")),
                 toolButton(A::DeleteOne, S("SpeedButton3"), S("单个删除")),
                 toolButton(A::AdvancedQuery, S("SpeedButton4"), S("保险查询")),
                 toolButton(A::PrintMenu, S("SpeedButton6"), S("报表打印")),
                 toolButton(A::Export, S("SpeedButton7"), S("导出数据")),
                 hinted(moduleButton(S("SpeedButton13"), S("解除保险"), surrender), S("解除当前保险")),
                 hinted(moduleButton(S("SpeedButton12"), S("恢复保险"), restore), S("恢复解除的保险")),
                 toolButton(A::ToggleTree, S("SpeedButton11"), S("隐藏部门")),
                 toolButton(A::ShowAll, S("SpeedButton14"), S("全部保险")),
                 toolButton(A::Import, S("SpeedButton15"), S("导入数据")),
                 toolButton(A::DeleteMarked, S("SpeedButton16"), S("批量删除")),
                 toolButton(A::BatchEdit, S("SpeedButton17"), S("批量修改")),
                 toolButton(A::Close, S("SpeedButton8"), S("关闭窗口"))};
    m.reducedToolbar = {toolButton(A::AdvancedQuery, S("SpeedButton5"), S("保险查询")),
                        toolButton(A::ShowAll, S("SpeedButton9"), S("全部保险")),
                        toolButton(A::PrintMenu, S("SpeedButton10"), S("报表打印"), 0, true),
                        toolButton(A::Export, S("SpeedButton18"), S("导出数据"), 0, true),
                        toolButton(A::Close, S("SpeedButton19"), S("关闭窗口"))};
    m.newRowDefaults = startingRow(newInsuranceValues);
    fillEdit(m.edit);
    return m;
}

FieldValues newInsuranceValues(const QDate &today)
{
    const QString day = DateText::date(today);
    return {{kBase, 0},
            {kTerm, 0},
            {kPersonal, 0},
            {kCompany, 0},
            {S("登记时间"), day},
            {S("生效时间"), day},
            // A year on: the same day, or the month's last when it is shorter.
            {S("失效时间"), DateText::date(today.addMonths(12))}};
}

void registerInsurance(WindowRegistry &windows)
{
    windows.add(S("TfrmBaoXian"), [](ShellContext &ctx) { return new RecordListForm(ctx, insuranceModule(), S("TfrmBaoXian")); });
}
