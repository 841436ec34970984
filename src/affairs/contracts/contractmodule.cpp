#include "contractmodule.h"

#include "contractactions.h"
#include "contractterms.h"
#include "xqShiYDlg.h"

#include "frame/dm.h"
#include "frame/records/recordlistform.h"
#include "frame/records/statechange.h"
#include "frame/scope.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/shell/shell.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QMenu>
#include <QToolButton>

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;
using S = QString;

const S kTable = S("合同管理");
const S kState = S("合同状态");
const S kConfirmed = S("是否转正");
const S kMoney = S("￥,0.00;-￥,0.00");

// '试用' light yellow and '解除' light red on every row; the stripes fall
// on the '生效' rows only.
QList<RowColorRule> stateColours()
{
    return {colourByValue(kState, {{S("试用"), winColor(13039613)}, {S("解除"), winColor(13290239)}}, S("生效"))};
}

// The category tree of both contract lists: types, states and the due contracts.
QList<CategoryNode> contractCategories()
{
    CategoryNode types{S("合同类型"), {}, true};
    CategoryNode states{S("合同状态"), {S("生效"), S("试用"), S("解除")}, false};
    CategoryNode due{S("到期合同"), {}, false};
    due.children = {{S("试用到期"), [] { return Contracts::probationDue(Clock::today()); }},
                    {S("生效到期"), [] { return Contracts::contractDue(Clock::today()); }},
                    {S("全部到期"), [] { return Contracts::anyDue(Clock::today()); }}};
    return {types, states, due};
}

QueryFields contractQueryFields()
{
    QueryFields q;
    q.text = {S("员工编号"), S("员工姓名"), S("所属部门"), S("合同编号"), S("合同名称"), S("合同类型"), S("合同状态"),
              S("是否转正"), S("职称"),     S("职务"),     S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    q.number = {S("试用期限"), S("试用期基本工资"), S("合同期限"), S("转正后基本工资")};
    q.date = {S("签约时间"), S("试用生效时间"), S("试用到期时间"), S("生效时间"), S("到期时间")};
    return q;
}

// The columns both contract lists share after the first few; the pays in
// the display format `money`.
QList<GridColumn> contractTail(const S &money)
{
    GridColumn confirmed = moduleColumn(S("是否转正"), 60);
    confirmed.bold = true;
    const auto pay = [&money](const S &field) {
        GridColumn c = moduleColumn(field, 90);
        c.format = money;
        return c;
    };
    return {moduleColumn(S("所属部门"), 150),     confirmed,
            moduleColumn(S("签约时间"), 80),      moduleColumn(S("试用生效时间"), 80),
            moduleColumn(S("试用到期时间"), 80),  moduleColumn(S("试用期限"), 60),
            pay(S("试用期基本工资")),              moduleColumn(S("生效时间"), 80),
            moduleColumn(S("到期时间"), 80),      moduleColumn(S("合同期限"), 60),
            pay(S("转正后基本工资")),              moduleColumn(S("职称"), 70),
            moduleColumn(S("职务"), 70),          moduleColumn(S("工种"), 70),
            moduleColumn(S("等级"), 60),          moduleColumn(S("身份证号"), 130),
            moduleColumn(S("有无期限"), 60),      moduleColumn(S("备注"), 200)};
}

void say(const S &text)
{
    prompt().message(text, S("提示"), Prompt::Icon::Information);
}

using Refusal = std::optional<S> (*)(const S &state);
using Question = S (*)(const S &number, const S &name, const S &department);
using Values = QList<std::pair<S, QVariant>>;

// A state action on the current contract: refused by its state, asked with
// the employee's number, name and department.
StateChange contractChange(Refusal refusal, Question question, Prompt::Icon icon,
                           std::function<Values(const RecordSet &)> values = {}, const S &done = {})
{
    StateChange c;
    c.refusal = [refusal](const RecordSet &row) { return refusal(row.value(kState).toString()); };
    c.question = [question](const RecordSet &row) {
        return question(row.value(S("员工编号")).toString(), row.value(S("员工姓名")).toString(),
                        row.value(S("所属部门")).toString());
    };
    c.questionIcon = icon;
    c.values = std::move(values);
    c.done = done;
    return c;
}

void terminate(RecordListForm &list)
{
    changeState(list, contractChange(Contracts::terminateRefusal, Contracts::terminateQuestion, Prompt::Icon::Exclamation,
                                     [](const RecordSet &) { return Values{{kState, S("解除")}}; },
                                     S("当前员工合同解除成功！")));
}

void restore(RecordListForm &list)
{
    changeState(list, contractChange(Contracts::restoreRefusal, Contracts::restoreQuestion, Prompt::Icon::Exclamation,
                                     [](const RecordSet &row) {
                                         return Values{{kState, Contracts::restoredState(row.value(kConfirmed).toString())}};
                                     },
                                     S("当前员工合同恢复成功！")));
}

void backToProbation(RecordListForm &list)
{
    changeState(list, contractChange(Contracts::probationRefusal, Contracts::probationQuestion, Prompt::Icon::Information,
                                     [](const RecordSet &) { return Values{{kConfirmed, S("否")}, {kState, S("试用")}}; },
                                     S("当前员工转为试用成功！")));
}

void confirmCurrent(RecordListForm &list)
{
    if (!approveChange(list, contractChange(Contracts::confirmRefusal, Contracts::confirmQuestion, Prompt::Icon::Information)))
        return;
    RecordSet &rs = list.recordSet();
    try {
        Contracts::confirmContract(rs.db(), rs.value(S("编号")).toLongLong(), Clock::today());
        rs.refresh();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    say(S("当前员工转正成功！"));
}

// Confirms every contract of the scope meeting `condition`; the list then
// shows those contracts, confirmed.
void confirmSelection(RecordListForm &list, const S &question, const S &condition, const S &done)
{
    if (prompt().ask(question, S("确认"), Prompt::Buttons::YesNo, Prompt::Icon::Information) == Prompt::Answer::No)
        return;
    RecordSet &rs = list.recordSet();
    const S where = whereDep(list.context().dm.op.depRight) + S(" and ") + condition;
    try {
        list.openList(S("select * from [合同管理] ") + where);
        QStringList keys;
        for (int r = 0; r < rs.recordCount(); ++r)
            keys << S::number(rs.valueAt(r, S("编号")).toLongLong());
        Contracts::confirmAll(rs.db(), where, {}, Clock::today());
        if (!keys.isEmpty())
            list.openList(S("select * from [合同管理] where [编号] in (%1) order by [编号]").arg(keys.join(QLatin1Char(','))));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    say(done);
}

// The confirmation menu under 员工转正, made once per list window.
QMenu *confirmMenu(RecordListForm &list)
{
    if (auto *menu = list.findChild<QMenu *>(S("PopupMenu7")))
        return menu;
    auto *menu = new QMenu(&list);
    menu->setObjectName(S("PopupMenu7"));
    RecordListForm *form = &list;
    menu->addAction(S("转正【当前员工】"), form, [form] { confirmCurrent(*form); })->setObjectName(S("N21"));
    menu->addAction(S("转正【所有试用到期员工】"), form, [form] {
            confirmSelection(*form, S("是否确定给所有试用到期员工转正？"), Contracts::probationDue(Clock::today()),
                             S("所有试用到期员工转正成功！"));
        })->setObjectName(S("N22"));
    menu->addAction(S("转正【所有试用员工】"), form, [form] {
            confirmSelection(*form, S("是否确定给所有试用员工转正？"), S("[合同状态]='试用'"), S("所有试用员工转正成功！"));
        })->setObjectName(S("N23"));
    return menu;
}

void popConfirmMenu(RecordListForm &list)
{
    QMenu *menu = confirmMenu(list);
    if (auto *button = list.findChild<QToolButton *>(S("SpeedButton9")))
        popupUnder(button, menu);
}

void renew(RecordListForm &list)
{
    renewCurrent(list.recordSet(), &list);
}

void openContractFile(RecordListForm &list)
{
    RecordSet &rs = list.recordSet();
    if (!rs.isOpen() || rs.isEmpty())
        return;
    const S path = rs.value(S("合同文件位置")).toString().trimmed();
    if (!path.isEmpty())
        Shell::openFileOrSay(path);
}

// 试用到期时间 and 到期时间 follow their start and term while the row is edited.
std::function<void(RecordSet &)> endFollows(const char *start, const char *term, const char *end)
{
    return [start = S::fromUtf8(start), term = S::fromUtf8(term), end = S::fromUtf8(end)](RecordSet &rs) {
        const auto from = DateText::parseDate(DateText::fromVariant(rs.value(start)).toString());
        const auto months = Contracts::termMonths(rs.value(term).toString());
        if (from && months)
            rs.setValue(end, DateText::date(Contracts::termEnd(*from, *months)));
    };
}

void fillEdit(EditSpec &e)
{
    e.formName = S("TfrmAddht");
    e.windowCaption = S("新签合同");
    e.recordWord = S("合同");
    e.cancelCaption = S("取消(&C)");
    e.plainCancelCaption = e.cancelCaption;
    EditField type = editField(S("合同类型"), S("合同类型："), K::Combo, S("DBComboBox1"));
    type.dictionary = S("合同类型");
    type.requiredMessage = S("合同类型必须填写！");
    type.lookupTable = S("合同类型");
    type.lookupColumn = S("合同类型");
    type.lookupCopied = {{S("有无期限"), S("有无期限")}};
    EditField confirmed = editField(S("是否转正"), S("是否转正："), K::List, S("DBComboBox2"));
    confirmed.items = {S("否"), S("是")};
    confirmed.hint = S("【是】表示正式合同，【否】表示试用合同");
    EditField probationTerm = editField(S("试用期限"), S("试用期限(月)："), K::Number, S("DBEdit6"));
    probationTerm.onEdited = endFollows("试用生效时间", "试用期限", "试用到期时间");
    EditField probationStart = editField(S("试用生效时间"), S("试用生效时间："), K::Date);
    probationStart.onEdited = probationTerm.onEdited;
    EditField term = editField(S("合同期限"), S("合同期限(月)："), K::Number, S("DBEdit8"));
    term.onEdited = endFollows("生效时间", "合同期限", "到期时间");
    EditField start = editField(S("生效时间"), S("生效时间："), K::Date);
    start.onEdited = term.onEdited;
    e.fields = {editField(S("合同编号"), S("合同编号："), K::Text, S("DBEdit3")),
                type,
                editField(S("合同名称"), S("合同名称："), K::Text, S("DBEdit4")),
                readOnlyField(editField(S("有无期限"), S("有无期限："), K::Text, S("DBEdit5"))),
                confirmed,
                editField(S("签约时间"), S("签约时间："), K::Date),
                probationTerm,
                probationStart,
                editField(S("试用期基本工资"), S("试用工资(元)："), K::Number),
                editField(S("试用到期时间"), S("试用到期时间："), K::Date),
                term,
                start,
                editField(S("转正后基本工资"), S("转正工资(元)："), K::Number),
                editField(S("到期时间"), S("到期时间："), K::Date),
                editField(S("合同文件位置"), S("合同文件："), K::File, S("DBEdit10")),
                editField(S("备注"), S("合同备注："), K::Memo)};
    e.periods = {{S("试用生效时间"), S("试用到期时间")}, {S("生效时间"), S("到期时间")}};
    // A fixed-term contract needs the term of the part it starts in.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        if (s.text(S("有无期限")) != S("有期限"))
            return std::nullopt;
        const bool regular = s.text(kConfirmed) == S("是");
        const S field = regular ? S("合同期限") : S("试用期限");
        const auto months = Contracts::termMonths(s.text(field));
        if (!months || *months == 0)
            return EditRefusal{regular ? S("请输入合同期限！") : S("请输入试用期限！"), field};
        return std::nullopt;
    };
    // The state follows the confirmation flag, also for a terminated contract edited here.
    e.derive = [](RecordSet &rs) { rs.setValue(kState, Contracts::savedState(rs.value(kConfirmed).toString())); };
    e.successMessage = S("操作成功！");
}

// Whether a contract list shows the employee or the contract first after the state.
enum class Head { EmployeeFirst, ContractFirst };

// What both contract lists share: the table in contract number order; the
// state ("合计" below it), the employee's number and name and the contract's
// number (the row count below it), name and type in the order `head`, then
// the common columns with the pays in the display format `money`; the
// colours, the category tree and the query.
RecordModule contractList(Head head, const S &money)
{
    RecordModule m;
    m.table = kTable;
    m.recordName = S("合同记录");
    m.keyOrder = S(" order by [合同编号]");
    m.listOrder = S(" order by [合同编号]");
    const QList<GridColumn> employee = {moduleColumn(S("员工编号"), 70), moduleColumn(S("员工姓名"), 70)};
    const QList<GridColumn> contract = {rowCountColumn(S("合同编号"), 90), moduleColumn(S("合同名称"), 120),
                                        moduleColumn(S("合同类型"), 90)};
    m.columns = {totalLabelColumn(S("合同状态"), 60)};
    m.columns << (head == Head::EmployeeFirst ? employee + contract : contract + employee) << contractTail(money);
    m.frozenColumns = 4;
    m.colorRules = stateColours();
    m.categoryTab = S("合同属性");
    m.categories = contractCategories();
    m.queryFields = contractQueryFields();
    m.queryTitle = S("合同管理_高级查询");
    return m;
}

} // namespace

RecordModule contractModule()
{
    RecordModule m = contractList(Head::EmployeeFirst, kMoney);
    m.easyQuery = true;
    m.addCaption = S("新签合同");
    m.queryCaption = S("合同查询");
    m.addEditCaption = S("新签合同");
    m.editCaption = S("修改单个合同");
    m.batchEditCaption = S("批量修改合同");
    m.importCaption = S("导入数据_合同管理");
    m.prints = {{S("打印试用合同报表"), S("syhetong"), S("N12"), S("试用合同报表设计"), S("N14")},
                {S("打印转正合同报表"), S("sxhetong"), S("N13"), S("转正合同报表设计"), S("N15")}};
    m.printKeepsEdit = true;
    m.designSubmenu = true;
    m.toolbar = {toolButton(A::Add, S("SpeedButton1"), S("新签合同")),
                 toolButton(A::Edit, S("SpeedButton2"), S("单个修改")),
                 toolButton(A::BatchEdit, S("SpeedButton17"), S("批量修改")),
                 toolButton(A::DeleteOne, S("SpeedButton3"), S("单个删除")),
                 toolButton(A::DeleteMarked, S("SpeedButton16"), S("批量删除")),
                 toolButton(A::Query, S("SpeedButton4"), S("合同查询")),
                 toolButton(A::ShowAll, S("SpeedButton14"), S("全部合同")),
                 moduleButton(S("SpeedButton5"), S("合同续签"), renew),
                 moduleButton(S("SpeedButton9"), S("员工转正"), popConfirmMenu),
                 moduleButton(S("SpeedButton10"), S("转为试用"), backToProbation),
                 moduleButton(S("SpeedButton13"), S("解除合同"), terminate),
                 moduleButton(S("SpeedButton12"), S("恢复合同"), restore),
                 toolButton(A::PrintMenu, S("SpeedButton6"), S("报表打印")),
                 toolButton(A::Export, S("SpeedButton7"), S("导出数据")),
                 toolButton(A::Import, S("SpeedButton15"), S("导入数据")),
                 toolButton(A::Close, S("SpeedButton8"), S("关闭窗口")),
                 toolButton(A::ToggleTree, S("SpeedButton11"), S("隐藏部门"))};
    m.gridMenu = {toolButton(A::Add, S("N1"), S("新签合同")),
                  toolButton(A::Edit, S("N2"), S("修改合同")),
                  toolButton(A::DeleteOne, S("N3"), S("删除合同")),
                  moduleButton(S("N4"), S("合同续签"), renew),
                  moduleButton(S("N5"), S("员工转正"), popConfirmMenu),
                  moduleButton(S("N6"), S("转为试用"), backToProbation),
                  moduleButton(S("N7"), S("解除合同"), terminate),
                  moduleButton(S("N8"), S("恢复合同"), restore),
                  toolButton(A::ShowAll, S("N9"), S("刷新合同")),
                  moduleButton(S("N10"), S("打开合同文件"), openContractFile)};
    m.newRowDefaults = startingRow(Contracts::newContractValues);
    fillEdit(m.edit);
    return m;
}

RecordModule contractBrowserModule()
{
    RecordModule m = contractList(Head::ContractFirst, {});
    m.singleSelect = true;
    m.prints = {{S("打印试用合同报表"), S("syhetong"), S("N12"), {}, {}},
                {S("打印转正合同报表"), S("sxhetong"), S("N13"), {}, {}}};
    m.reducedToolbar = {toolButton(A::AdvancedQuery, S("SpeedButton4"), S("合同查询")),
                        toolButton(A::ShowAll, S("SpeedButton14"), S("全部合同")),
                        toolButton(A::PrintMenu, S("SpeedButton6"), S("报表打印"), 0, true),
                        toolButton(A::Export, S("SpeedButton7"), S("导出数据"), 0, true),
                        toolButton(A::ToggleTree, S("SpeedButton11"), S("隐藏部门")),
                        toolButton(A::Close, S("SpeedButton8"), S("关闭窗口"))};
    // Opened only to query and report: the same strip stands in every mode.
    m.toolbar = m.reducedToolbar;
    return m;
}

namespace {

// The renewal and confirmation lists' toolbar: one toolbar, 删除记录 and
// in-place editing for management only, printing and export behind the
// print right.
QList<ToolButton> historyToolbar(const S &query)
{
    ToolButton remove = toolButton(A::DeleteOne, S("SpeedButton3"), S("删除记录"));
    remove.manageOnly = true;
    return {toolButton(A::AdvancedQuery, S("SpeedButton4"), query),
            toolButton(A::ShowAll, S("SpeedButton14"), S("全部记录")),
            remove,
            toolButton(A::PrintMenu, S("SpeedButton6"), S("报表打印"), 0, true),
            toolButton(A::Export, S("SpeedButton7"), S("导出数据"), 0, true),
            toolButton(A::ToggleTree, S("SpeedButton11"), S("隐藏部门")),
            toolButton(A::Close, S("SpeedButton8"), S("关闭窗口"))};
}

// The texts that tell the renewal list from the confirmation list.
struct HistoryTexts {
    S table;  // 合同续签
    S word;   // 续签: 续签记录, 续签查询
    S order;  // the order of the list: [合同编号]
    S report; // xqhetong
};

// The renewal or confirmation list: the `head` columns, kept in view, then
// `fields` 80 wide; the query over `query`, the one toolbar and the one report.
RecordModule historyList(const HistoryTexts &t, const QList<GridColumn> &head, std::initializer_list<const char *> fields,
                         const QueryFields &query)
{
    RecordModule m;
    m.table = t.table;
    m.recordName = t.word + S("记录");
    m.keyOrder = S(" order by ") + t.order;
    m.listOrder = m.keyOrder;
    m.columns = head;
    for (const char *f : fields)
        m.columns << moduleColumn(S::fromUtf8(f), 80);
    m.frozenColumns = int(head.size());
    m.queryFields = query;
    m.queryTitle = t.table + S("_高级查询");
    m.oneToolbar = true;
    m.toolbar = historyToolbar(t.word + S("查询"));
    m.prints = {{S("打印%1报表").arg(t.table), t.report, S("N1"), S("设计%1报表").arg(t.table), S("N2")}};
    m.printKeepsEdit = true;
    return m;
}

} // namespace

RecordModule renewalListModule()
{
    QueryFields query;
    query.text = {S("员工编号"), S("员工姓名"), S("所属部门"), S("合同编号"), S("合同名称"), S("合同类型"), S("续签类型"),
                  S("职称"),     S("职务"),     S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    query.number = {S("本次合同期限"), S("上次合同期限")};
    query.date = {S("续签时间"), S("本次生效时间"), S("本次到期时间"), S("上次签约时间"), S("上次生效时间"), S("上次到期时间")};
    RecordModule m = historyList({S("合同续签"), S("续签"), S("[合同编号]"), S("xqhetong")}, {rowCountColumn(S("合同编号"), 90)},
                                 {"合同名称", "合同类型", "员工编号", "员工姓名", "所属部门", "续签时间", "续签类型",
                                  "本次生效时间", "本次到期时间", "本次合同期限", "上次签约时间", "上次生效时间",
                                  "上次到期时间", "上次合同期限", "职称", "职务", "工种", "等级", "身份证号", "备注"},
                                 query);
    m.categoryTab = S("合同属性");
    m.categories = {CategoryNode{S("合同类型"), {}, true}, CategoryNode{S("续签类型"), {S("试用续签"), S("生效续签")}, false}};
    return m;
}

RecordModule confirmationListModule()
{
    QueryFields query;
    query.text = {S("员工编号"), S("员工姓名"), S("所属部门"), S("职称"), S("职务"),
                  S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    query.number = {S("转正后基本工资"), S("试用期基本工资")};
    query.date = {S("转正时间")};
    return historyList({S("员工转正"), S("转正"), S("[员工编号]"), S("ygzz")}, employeeColumns(),
                       {"所属部门", "是否转正", "转正时间", "转正后基本工资", "职称", "职务", "工种", "等级", "身份证号",
                        "试用期基本工资", "备注"},
                       query);
}

void registerContracts(WindowRegistry &windows)
{
    windows.add(S("TfrmHeTong"), [](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, contractModule(), S("TfrmHeTong"));
        list->setWindowTitle(S("合同管理"));
        return list;
    });
    windows.add(S("TfrmHeTongFind"), [](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, contractBrowserModule(), S("TfrmHeTongFind"));
        list->setWindowTitle(S("合同报表"));
        return list;
    });
    windows.add(S("TfrmhetongXq"), [](ShellContext &ctx) { return new RecordListForm(ctx, renewalListModule(), S("TfrmhetongXq")); });
    windows.add(S("TfrmYgzz"), [](ShellContext &ctx) { return new RecordListForm(ctx, confirmationListModule(), S("TfrmYgzz")); });
}
