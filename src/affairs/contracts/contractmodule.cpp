/*
 * Describes four windows over the contract tables as data (the management list, a list for query
 * and reports, the renewals and the confirmations) and ties the contract actions to their buttons.
 * A state button runs through actOnCurrent: the state shown in the list is tested, the operator is
 * asked, the action tests the stored state again in its own transaction, and the list is read
 * anew. Bulk confirmation takes its own path through confirmSelection. The state texts 生效, 试用 and
 * 解除 tie colours, category tree, edit window and actions together and must stay identical in all
 * of them.
 */
#include "contractmodule.h"

#include "contractactions.h"
#include "contractterms.h"
#include "xqShiYDlg.h"

#include "frame/dm.h"
#include "frame/rowidentity.h"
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

using namespace Qt::StringLiterals;

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;

const QString kTable = u"合同管理"_s;
// The actions in contractactions.cpp write this column and 是否转正 by their literal names, so a
// renamed column has to be changed there as well as here.
const QString kState = u"合同状态"_s;
const QString kConfirmed = u"是否转正"_s;
// The display format of the contract tables' pays, in every window that
// lists them.
const QString kMoney = u"￥,0.00;-￥,0.00"_s;

// '试用' light yellow and '解除' light red on every row; the stripes fall
// on the '生效' rows only.
QList<RowColorRule> stateColours()
{
    return {colourByValue(kState, {{u"试用"_s, winColor(13039613)}, {u"解除"_s, winColor(13290239)}}, u"生效"_s)};
}

// The category tree of both contract lists: types, states and the due contracts.
QList<CategoryNode> contractCategories()
{
    CategoryNode types{.column = u"合同类型"_s, .fromDictionary = true};
    // The states are written by code and not kept in a dictionary, so they are listed by hand.
    // They have to match the texts the state actions store, or a node would list nothing.
    CategoryNode states{.column = u"合同状态"_s, .fixedValues = {u"生效"_s, u"试用"_s, u"解除"_s},
                        .fromDictionary = false};
    CategoryNode due{.column = u"到期合同"_s, .fromDictionary = false};
    // The due date depends on the day, so each child holds a function that reads the clock when
    // its condition is wanted. A string built here would keep the day on which the module was
    // made.
    due.children = {{.text = u"试用到期"_s, .condition = [] { return Contracts::probationDue(Clock::today()); }},
                    {.text = u"生效到期"_s, .condition = [] { return Contracts::contractDue(Clock::today()); }},
                    {.text = u"全部到期"_s, .condition = [] { return Contracts::anyDue(Clock::today()); }}};
    return {types, states, due};
}

QueryFields contractQueryFields()
{
    QueryFields q;
    q.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"合同编号"_s, u"合同名称"_s, u"合同类型"_s, u"合同状态"_s,
              u"是否转正"_s, u"职称"_s,     u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    q.number = {u"试用期限"_s, u"试用期基本工资"_s, u"合同期限"_s, u"转正后基本工资"_s};
    q.date = {u"签约时间"_s, u"试用生效时间"_s, u"试用到期时间"_s, u"生效时间"_s, u"到期时间"_s};
    return q;
}

// A pay column of the contract tables.
GridColumn payColumn(const QString &field, int width)
{
    GridColumn c = moduleColumn(field, width);
    c.format = kMoney;
    return c;
}

// The columns both contract lists share after the first few.
QList<GridColumn> contractTail()
{
    GridColumn confirmed = moduleColumn(u"是否转正"_s, 60);
    confirmed.bold = true;
    const auto pay = [](const QString &field) { return payColumn(field, 90); };
    return {moduleColumn(u"所属部门"_s, 150),     confirmed,
            moduleColumn(u"签约时间"_s, 80),      moduleColumn(u"试用生效时间"_s, 80),
            moduleColumn(u"试用到期时间"_s, 80),  moduleColumn(u"试用期限"_s, 60),
            pay(u"试用期基本工资"_s),              moduleColumn(u"生效时间"_s, 80),
            moduleColumn(u"到期时间"_s, 80),      moduleColumn(u"合同期限"_s, 60),
            pay(u"转正后基本工资"_s),              moduleColumn(u"职称"_s, 70),
            moduleColumn(u"职务"_s, 70),          moduleColumn(u"工种"_s, 70),
            moduleColumn(u"等级"_s, 60),          moduleColumn(u"身份证号"_s, 130),
            moduleColumn(u"有无期限"_s, 60),      moduleColumn(u"备注"_s, 200)};
}

void say(const QString &text)
{
    prompt().message(text, u"提示"_s, Prompt::Icon::Information);
}

using Refusal = std::optional<QString> (*)(const QString &state);
using Question = QString (*)(const QString &number, const QString &name, const QString &department);

// The refusal and question of a state action on the current contract: refused
// by the state the list shows, asked with the employee's number, name and
// department.
StateChange contractChange(Refusal refusal, Question question, Prompt::Icon icon)
{
    StateChange c;
    // The closures hold plain function pointers by value, so the StateChange stays usable after
    // this call returns. The state is read from the row when the test runs. For 解除合同, a row in 试用
    // gives no refusal and goes on to the question, while a row in 解除 is turned down with the
    // refusal's message.
    c.refusal = [refusal](const RecordSet &row) { return refusal(row.value(kState).toString()); };
    c.question = [question](const RecordSet &row) {
        return question(row.value(u"员工编号"_s).toString(), row.value(u"员工姓名"_s).toString(),
                        row.value(u"所属部门"_s).toString());
    };
    c.questionIcon = icon;
    return c;
}

using Action = void (*)(Db &db, const QString &scope, qint64 key);

// Runs `act` on the current contract once the operator agreed: the action
// reads the contract as stored and tests its state again, as another
// workstation may have changed it since the list read it. The list then
// shows the row as stored, after a refusal too.
void actOnCurrent(RecordListForm &list, const StateChange &change, const QString &action, Action act, const QString &done)
{
    // A false answer ends the action before anything is written, and the list is not read again.
    if (!approveChange(list, change))
        return;
    RecordSet &rs = list.recordSet();
    // Worded before the action runs, while the current row is still the one the operator agreed
    // to; a refresh further down may replace it.
    const QString sentence = failedOnRow(action, rs);
    try {
        // The action opens its own transaction and commits before it returns, so the refresh after
        // it reads the finished change. The operator's department right goes along as the scope in
        // which the employee must lie.
        act(rs.db(), list.context().dm.op.depRight, rs.value(u"编号"_s).toLongLong());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, sentence);
        // A RowRefused says that the stored contract does not allow what the list suggested, so
        // the row shown may be stale and is read again. Other failures leave the list as it
        // stands; for a deleted contract the message itself asks the operator to refresh. The cast
        // works because the exception is caught by reference and keeps its real type.
        if (dynamic_cast<const RowRefused *>(&e))
            KorvanApplication::runShowingFailure([&rs] { rs.refresh(); }, u"重新读取合同列表失败，列表是空的。"_s);
        return;
    }
    // The change is committed by now, so a failing reread is reported with its own sentence and
    // not as a failure of the action.
    KorvanApplication::runShowingFailure([&rs] { rs.refresh(); }, u"重新读取合同列表失败，列表是空的。"_s);
    say(done);
}

void terminate(RecordListForm &list)
{
    actOnCurrent(list, contractChange(Contracts::terminateRefusal, Contracts::terminateQuestion, Prompt::Icon::Exclamation),
                 u"解除合同"_s, Contracts::terminateContract, u"当前员工合同解除成功！"_s);
}

void restore(RecordListForm &list)
{
    actOnCurrent(list, contractChange(Contracts::restoreRefusal, Contracts::restoreQuestion, Prompt::Icon::Exclamation),
                 u"恢复合同"_s, Contracts::restoreContract, u"当前员工合同恢复成功！"_s);
}

void backToProbation(RecordListForm &list)
{
    actOnCurrent(list, contractChange(Contracts::probationRefusal, Contracts::probationQuestion, Prompt::Icon::Information),
                 u"转为试用"_s, Contracts::probationContract, u"当前员工转为试用成功！"_s);
}

void confirmCurrent(RecordListForm &list)
{
    actOnCurrent(list, contractChange(Contracts::confirmRefusal, Contracts::confirmQuestion, Prompt::Icon::Information),
                 u"员工转正"_s, [](Db &db, const QString &scope, qint64 key) {
                     Contracts::confirmContract(db, scope, key, Clock::today());
                 },
                 u"当前员工转正成功！"_s);
}

// Confirms every contract of the scope meeting `condition`; the list then
// shows those contracts, confirmed.
void confirmSelection(RecordListForm &list, const QString &question, const QString &condition, const QString &done)
{
    if (prompt().ask(question, u"确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Information) == Prompt::Answer::No)
        return;
    RecordSet &rs = list.recordSet();
    // The condition is appended after " and ", so one containing an "or" has to bring its own
    // parentheses, or it would reach beyond the operator's scope. The same text selects the rows
    // for the list and for the confirmation.
    const QString where = whereDep(list.context().dm.op.depRight) + u" and "_s + condition;
    try {
        // The list must be opened and its keys collected before the confirmation. Afterwards the
        // contracts are in 生效, no longer meet a condition on 试用, and could not be found again by
        // it.
        list.openList(u"select * from [合同管理] "_s + where);
        QStringList keys;
        for (int r = 0; r < rs.recordCount(); ++r)
            keys << QString::number(rs.valueAt(r, u"编号"_s).toLongLong());
        // The keys are not passed on: confirmAll selects again by the same text and holds the rows
        // in its transaction. The keys serve just to show the contracts afterwards.
        Contracts::confirmAll(rs.db(), list.context().dm.op.depRight, where, {}, Clock::today());
        // Keys 3 and 7 give "in (3,7)". With no keys the list would read "in ()", which is not
        // valid SQL, so an empty selection keeps the empty list opened above.
        if (!keys.isEmpty())
            list.openList(u"select * from [合同管理] where [编号] in (%1) order by [编号]"_s.arg(keys.join(QLatin1Char(','))));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"员工转正失败，所选员工都没有转正。"_s);
        return;
    }
    say(done);
}

// The confirmation menu under 员工转正, made once per list window.
QMenu *confirmMenu(RecordListForm &list)
{
    // The object name is the key by which a later click finds the menu again. It must equal the
    // name set below, or each click would add another menu to the window.
    if (auto *menu = list.findChild<QMenu *>(u"PopupMenu7"_s))
        return menu;
    auto *menu = new QMenu(&list);
    menu->setObjectName(u"PopupMenu7"_s);
    // The form is both the parent of the menu and the context of its actions, so the captured
    // pointer is not used after the form is gone.
    RecordListForm *form = &list;
    menu->addAction(u"转正【当前员工】"_s, form, [form] { confirmCurrent(*form); })->setObjectName(u"N21"_s);
    menu->addAction(u"转正【所有试用到期员工】"_s, form, [form] {
            // The menu lives as long as its window, so the due condition is built at the click.
            // Built along with the menu, it would go on using the day of the first click.
            confirmSelection(*form, u"是否确定给所有试用到期员工转正？"_s, Contracts::probationDue(Clock::today()),
                             u"所有试用到期员工转正成功！"_s);
        })->setObjectName(u"N22"_s);
    menu->addAction(u"转正【所有试用员工】"_s, form, [form] {
            confirmSelection(*form, u"是否确定给所有试用员工转正？"_s, u"[合同状态]='试用'"_s, u"所有试用员工转正成功！"_s);
        })->setObjectName(u"N23"_s);
    return menu;
}

// Serves the toolbar button and the grid menu entry alike. In both cases the menu drops below the
// toolbar button, and without that button nothing is shown.
void popConfirmMenu(RecordListForm &list)
{
    QMenu *menu = confirmMenu(list);
    if (auto *button = list.findChild<QToolButton *>(u"SpeedButton9"_s))
        popupUnder(button, menu);
}

void renew(RecordListForm &list)
{
    renewCurrent(list.recordSet(), list.context().dm.op.depRight, &list);
}

void openContractFile(RecordListForm &list)
{
    RecordSet &rs = list.recordSet();
    // Without a current row there is no path to read. A blank path is passed over just as
    // silently.
    if (!rs.isOpen() || rs.isEmpty())
        return;
    const QString path = rs.value(u"合同文件位置"_s).toString().trimmed();
    if (!path.isEmpty())
        Shell::openFileOrSay(path);
}

// 试用到期时间 and 到期时间 follow their start and term while the row is edited.
std::function<void(RecordSet &)> endFollows(const char *start, const char *term, const char *end)
{
    // The names are copied into the returned function, which is kept in the edit fields and runs
    // long after this call.
    return [start = QString::fromUtf8(start), term = QString::fromUtf8(term), end = QString::fromUtf8(end)](RecordSet &rs) {
        const auto from = DateText::parseDate(DateText::fromVariant(rs.value(start)).toString());
        const auto months = Contracts::termMonths(rs.value(term).toString());
        // When the start or the term cannot be read, the end date stays as it is. Otherwise it is
        // overwritten, even if it was typed by hand, so an end that differs from the term has to
        // be entered last.
        if (from && months)
            rs.setValue(end, DateText::date(Contracts::termEnd(*from, *months)));
    };
}

void fillEdit(EditSpec &e)
{
    e.formName = u"TfrmAddht"_s;
    e.windowCaption = u"新签合同"_s;
    e.recordWord = u"合同"_s;
    e.cancelCaption = u"取消(&C)"_s;
    e.plainCancelCaption = e.cancelCaption;
    EditField type = editField(u"合同类型"_s, u"合同类型："_s, K::Combo, u"DBComboBox1"_s);
    type.dictionary = u"合同类型"_s;
    type.requiredMessage = u"合同类型必须填写！"_s;
    type.lookupTable = u"合同类型"_s;
    type.lookupColumn = u"合同类型"_s;
    // 有无期限 is read-only in this window. The chosen type fills it, and the check below decides by
    // it whether a term is required.
    type.lookupCopied = {{u"有无期限"_s, u"有无期限"_s}};
    EditField confirmed = editField(u"是否转正"_s, u"是否转正："_s, K::List, u"DBComboBox2"_s);
    confirmed.items = {u"否"_s, u"是"_s};
    confirmed.hint = u"【是】表示正式合同，【否】表示试用合同"_s;
    EditField probationTerm = editField(u"试用期限"_s, u"试用期限(月)："_s, K::Number, u"DBEdit6"_s);
    probationTerm.onEdited = endFollows("试用生效时间", "试用期限", "试用到期时间");
    EditField probationStart = editField(u"试用生效时间"_s, u"试用生效时间："_s, K::Date);
    // Start and term share one function, so editing either of them works out the same end date.
    // With it on one field alone, a change of the other would leave an outdated end.
    probationStart.onEdited = probationTerm.onEdited;
    EditField term = editField(u"合同期限"_s, u"合同期限(月)："_s, K::Number, u"DBEdit8"_s);
    term.onEdited = endFollows("生效时间", "合同期限", "到期时间");
    EditField start = editField(u"生效时间"_s, u"生效时间："_s, K::Date);
    // The same pairing for the regular part: 生效时间 and 合同期限 both move 到期时间.
    start.onEdited = term.onEdited;
    e.fields = {editField(u"合同编号"_s, u"合同编号："_s, K::Text, u"DBEdit3"_s),
                type,
                editField(u"合同名称"_s, u"合同名称："_s, K::Text, u"DBEdit4"_s),
                readOnlyField(editField(u"有无期限"_s, u"有无期限："_s, K::Text, u"DBEdit5"_s)),
                confirmed,
                editField(u"签约时间"_s, u"签约时间："_s, K::Date),
                probationTerm,
                probationStart,
                editField(u"试用期基本工资"_s, u"试用工资(元)："_s, K::Number),
                editField(u"试用到期时间"_s, u"试用到期时间："_s, K::Date),
                term,
                start,
                editField(u"转正后基本工资"_s, u"转正工资(元)："_s, K::Number),
                editField(u"到期时间"_s, u"到期时间："_s, K::Date),
                editField(u"合同文件位置"_s, u"合同文件："_s, K::File, u"DBEdit10"_s),
                editField(u"备注"_s, u"合同备注："_s, K::Memo)};
    e.periods = {{u"试用生效时间"_s, u"试用到期时间"_s}, {u"生效时间"_s, u"到期时间"_s}};
    // A fixed-term contract needs the term of the part it starts in.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        // Contracts with any other 有无期限, an empty one included, are saved without a term.
        if (s.text(u"有无期限"_s) != u"有期限"_s)
            return std::nullopt;
        // The flag chooses which of the two terms is tested, and the other one is not looked at. A
        // fixed-term contract with 是, a 合同期限 of 0 and a 试用期限 of 3 is refused, with the focus on
        // 合同期限; with 否 the same values pass.
        const bool regular = s.text(kConfirmed) == u"是"_s;
        const QString field = regular ? u"合同期限"_s : u"试用期限"_s;
        const auto months = Contracts::termMonths(s.text(field));
        // A term that cannot be read and a term of 0 are refused alike.
        if (!months || *months == 0)
            return EditRefusal{.message = regular ? u"请输入合同期限！"_s : u"请输入试用期限！"_s, .focus = field};
        return std::nullopt;
    };
    // The state follows the confirmation flag, also for a terminated contract edited here.
    e.derive = [](RecordSet &rs) { rs.setValue(kState, Contracts::savedState(rs.value(kConfirmed).toString())); };
    e.successMessage = u"操作成功！"_s;
}

// Whether a contract list shows the employee or the contract first after the state.
enum class Head { EmployeeFirst, ContractFirst };

// What both contract lists share: the table in contract number order; the
// state ("合计" below it), the employee's number and name and the contract's
// number (the row count below it), name and type in the order `head`, then
// the common columns, the pays in the one money format; the colours, the
// category tree and the query.
RecordModule contractList(Head head)
{
    RecordModule m;
    m.table = kTable;
    m.recordName = u"合同记录"_s;
    m.keyOrder = u" order by [合同编号]"_s;
    m.listOrder = u" order by [合同编号]"_s;
    const QList<GridColumn> employee = {moduleColumn(u"员工编号"_s, 70), moduleColumn(u"员工姓名"_s, 70)};
    const QList<GridColumn> contract = {rowCountColumn(u"合同编号"_s, 90), moduleColumn(u"合同名称"_s, 120),
                                        moduleColumn(u"合同类型"_s, 90)};
    m.columns = {totalLabelColumn(u"合同状态"_s, 60)};
    m.columns << (head == Head::EmployeeFirst ? employee + contract : contract + employee) << contractTail();
    // Four columns cover the state and the next three in either order: number, name and contract
    // number with the employee first, or contract number, name and type with the contract first.
    // Columns added in front shift what stays in view.
    m.frozenColumns = 4;
    m.colorRules = stateColours();
    m.categoryTab = u"合同属性"_s;
    m.categories = contractCategories();
    m.queryFields = contractQueryFields();
    m.queryTitle = u"合同管理_高级查询"_s;
    return m;
}

} // namespace

RecordModule contractModule()
{
    RecordModule m = contractList(Head::EmployeeFirst);
    m.easyQuery = true;
    m.addCaption = u"新签合同"_s;
    m.queryCaption = u"合同查询"_s;
    m.addEditCaption = u"新签合同"_s;
    m.editCaption = u"修改单个合同"_s;
    m.batchEditCaption = u"批量修改合同"_s;
    m.importCaption = u"导入数据_合同管理"_s;
    m.prints = {{.caption = u"打印试用合同报表"_s, .templateName = u"syhetong"_s, .objectName = u"N12"_s,
                 .designCaption = u"试用合同报表设计"_s, .designObjectName = u"N14"_s},
                {.caption = u"打印转正合同报表"_s, .templateName = u"sxhetong"_s, .objectName = u"N13"_s,
                 .designCaption = u"转正合同报表设计"_s, .designObjectName = u"N15"_s}};
    m.printKeepsEdit = true;
    m.designSubmenu = true;
    // SpeedButton9 has to keep its object name, because popConfirmMenu looks the button up by it,
    // also when called from the grid menu. The state buttons here and the entries of the grid menu
    // call the same functions, so a changed rule reaches both.
    m.toolbar = {toolButton(A::Add, u"SpeedButton1"_s, u"新签合同"_s),
                 toolButton(A::Edit, u"SpeedButton2"_s, u"单个修改"_s),
                 toolButton(A::BatchEdit, u"SpeedButton17"_s, u"批量修改"_s),
                 toolButton(A::DeleteOne, u"SpeedButton3"_s, u"单个删除"_s),
                 toolButton(A::DeleteMarked, u"SpeedButton16"_s, u"批量删除"_s),
                 toolButton(A::Query, u"SpeedButton4"_s, u"合同查询"_s),
                 toolButton(A::ShowAll, u"SpeedButton14"_s, u"全部合同"_s),
                 moduleButton(u"SpeedButton5"_s, u"合同续签"_s, renew),
                 moduleButton(u"SpeedButton9"_s, u"员工转正"_s, popConfirmMenu),
                 moduleButton(u"SpeedButton10"_s, u"转为试用"_s, backToProbation),
                 moduleButton(u"SpeedButton13"_s, u"解除合同"_s, terminate),
                 moduleButton(u"SpeedButton12"_s, u"恢复合同"_s, restore),
                 toolButton(A::PrintMenu, u"SpeedButton6"_s, u"报表打印"_s),
                 toolButton(A::Export, u"SpeedButton7"_s, u"导出数据"_s),
                 toolButton(A::Import, u"SpeedButton15"_s, u"导入数据"_s),
                 toolButton(A::Close, u"SpeedButton8"_s, u"关闭窗口"_s),
                 toolButton(A::ToggleTree, u"SpeedButton11"_s, u"隐藏部门"_s)};
    // The object names N1 to N10 stand here, N12 to N15 belong to the report entries and N21 to
    // N23 to the confirmation menu. A new entry needs a name outside these, so that a lookup by
    // name stays unambiguous.
    m.gridMenu = {toolButton(A::Add, u"N1"_s, u"新签合同"_s),
                  toolButton(A::Edit, u"N2"_s, u"修改合同"_s),
                  toolButton(A::DeleteOne, u"N3"_s, u"删除合同"_s),
                  moduleButton(u"N4"_s, u"合同续签"_s, renew),
                  moduleButton(u"N5"_s, u"员工转正"_s, popConfirmMenu),
                  moduleButton(u"N6"_s, u"转为试用"_s, backToProbation),
                  moduleButton(u"N7"_s, u"解除合同"_s, terminate),
                  moduleButton(u"N8"_s, u"恢复合同"_s, restore),
                  toolButton(A::ShowAll, u"N9"_s, u"刷新合同"_s),
                  moduleButton(u"N10"_s, u"打开合同文件"_s, openContractFile)};
    m.newRowDefaults = startingRow(Contracts::newContractValues);
    fillEdit(m.edit);
    return m;
}

// Shares the table, columns, colours and tree with the management list through contractList, but
// fills in no edit window, no starting values and no state actions. Its reports carry no design
// entries either.
RecordModule contractBrowserModule()
{
    RecordModule m = contractList(Head::ContractFirst);
    m.singleSelect = true;
    m.prints = {{.caption = u"打印试用合同报表"_s, .templateName = u"syhetong"_s, .objectName = u"N12"_s},
                {.caption = u"打印转正合同报表"_s, .templateName = u"sxhetong"_s, .objectName = u"N13"_s}};
    m.reducedToolbar = {toolButton(A::AdvancedQuery, u"SpeedButton4"_s, u"合同查询"_s),
                        toolButton(A::ShowAll, u"SpeedButton14"_s, u"全部合同"_s),
                        toolButton(A::PrintMenu, u"SpeedButton6"_s, u"报表打印"_s, 0, true),
                        toolButton(A::Export, u"SpeedButton7"_s, u"导出数据"_s, 0, true),
                        toolButton(A::ToggleTree, u"SpeedButton11"_s, u"隐藏部门"_s),
                        toolButton(A::Close, u"SpeedButton8"_s, u"关闭窗口"_s)};
    // Opened only to query and report: the same strip stands in every mode.
    m.toolbar = m.reducedToolbar;
    return m;
}

namespace {

// The renewal and confirmation lists' toolbar: one toolbar, 删除记录 and
// in-place editing for management only, printing and export behind the
// print right.
QList<ToolButton> historyToolbar(const QString &query)
{
    ToolButton remove = toolButton(A::DeleteOne, u"SpeedButton3"_s, u"删除记录"_s);
    remove.manageOnly = true;
    return {toolButton(A::AdvancedQuery, u"SpeedButton4"_s, query),
            toolButton(A::ShowAll, u"SpeedButton14"_s, u"全部记录"_s),
            remove,
            toolButton(A::PrintMenu, u"SpeedButton6"_s, u"报表打印"_s, 0, true),
            toolButton(A::Export, u"SpeedButton7"_s, u"导出数据"_s, 0, true),
            toolButton(A::ToggleTree, u"SpeedButton11"_s, u"隐藏部门"_s),
            toolButton(A::Close, u"SpeedButton8"_s, u"关闭窗口"_s)};
}

// The texts that tell the renewal list from the confirmation list.
struct HistoryTexts {
    QString table;  // 合同续签
    QString word;   // 续签: 续签记录, 续签查询
    // Given without the " order by ", which historyList puts in front; the result serves as key
    // order and list order alike.
    QString order;  // the order of the list: [合同编号]
    // Becomes the template name of the list's single report.
    QString report; // xqhetong
};

// The renewal or confirmation list: the `head` columns, kept in view, then
// `fields` 80 wide; the query over `query`, the one toolbar and the one report.
RecordModule historyList(const HistoryTexts &t, const QList<GridColumn> &head, std::initializer_list<const char *> fields,
                         const QueryFields &query)
{
    RecordModule m;
    m.table = t.table;
    m.recordName = t.word + u"记录"_s;
    m.keyOrder = u" order by "_s + t.order;
    m.listOrder = m.keyOrder;
    m.columns = head;
    // The pays read as in the contract lists.
    for (const char *f : fields) {
        const QString field = QString::fromUtf8(f);
        // The format is chosen by the end of the field's name: 试用期基本工资 and 转正后基本工资 get the money
        // format, 本次合同期限 does not. A pay column whose name ends differently would be shown as a
        // plain value.
        m.columns << (field.endsWith(u"基本工资"_s) ? payColumn(field, 80) : moduleColumn(field, 80));
    }
    // The frozen part follows the head columns handed in, so the renewal list keeps its single
    // 合同编号 in view and the confirmation list the employee columns.
    m.frozenColumns = int(head.size());
    m.queryFields = query;
    m.queryTitle = t.table + u"_高级查询"_s;
    m.oneToolbar = true;
    m.toolbar = historyToolbar(t.word + u"查询"_s);
    m.prints = {{.caption = u"打印%1报表"_s.arg(t.table), .templateName = t.report, .objectName = u"N1"_s,
                 .designCaption = u"设计%1报表"_s.arg(t.table), .designObjectName = u"N2"_s}};
    m.printKeepsEdit = true;
    return m;
}

} // namespace

RecordModule renewalListModule()
{
    QueryFields query;
    query.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"合同编号"_s, u"合同名称"_s, u"合同类型"_s, u"续签类型"_s,
                  u"职称"_s,     u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    query.number = {u"本次合同期限"_s, u"上次合同期限"_s};
    query.date = {u"续签时间"_s, u"本次生效时间"_s, u"本次到期时间"_s, u"上次签约时间"_s, u"上次生效时间"_s, u"上次到期时间"_s};
    // The texts fill HistoryTexts by position: table, word, order and report. All four are
    // strings, so two of them swapped would still compile.
    RecordModule m = historyList({u"合同续签"_s, u"续签"_s, u"[合同编号]"_s, u"xqhetong"_s}, {rowCountColumn(u"合同编号"_s, 90)},
                                 {"合同名称", "合同类型", "员工编号", "员工姓名", "所属部门", "续签时间", "续签类型",
                                  "本次生效时间", "本次到期时间", "本次合同期限", "上次签约时间", "上次生效时间",
                                  "上次到期时间", "上次合同期限", "职称", "职务", "工种", "等级", "身份证号", "备注"},
                                 query);
    // Added after the shared part, because historyList sets no category tree; the confirmation
    // list therefore gets none from it.
    m.categoryTab = u"合同属性"_s;
    m.categories = {CategoryNode{.column = u"合同类型"_s, .fromDictionary = true},
                    CategoryNode{.column = u"续签类型"_s, .fixedValues = {u"试用续签"_s, u"生效续签"_s},
                                 .fromDictionary = false}};
    return m;
}

RecordModule confirmationListModule()
{
    QueryFields query;
    query.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职称"_s, u"职务"_s,
                  u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    query.number = {u"转正后基本工资"_s, u"试用期基本工资"_s};
    query.date = {u"转正时间"_s};
    // The rows listed here are those the confirmation actions insert into 员工转正. They carry no
    // contract number, so the list is ordered by employee number.
    return historyList({u"员工转正"_s, u"转正"_s, u"[员工编号]"_s, u"ygzz"_s}, employeeColumns(),
                       {"所属部门", "是否转正", "转正时间", "转正后基本工资", "职称", "职务", "工种", "等级", "身份证号",
                        "试用期基本工资", "备注"},
                       query);
}

// Each factory builds its module anew when the window is opened and returns the new form to its
// caller. The window's name stands twice in an entry, as the key in the registry and as an
// argument of the form, and the two are kept equal.
void registerContracts(WindowRegistry &windows)
{
    windows.add(u"TfrmHeTong"_s, [](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, contractModule(), u"TfrmHeTong"_s);
        list->setWindowTitle(u"合同管理"_s);
        return list;
    });
    windows.add(u"TfrmHeTongFind"_s, [](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, contractBrowserModule(), u"TfrmHeTongFind"_s);
        list->setWindowTitle(u"合同报表"_s);
        return list;
    });
    windows.add(u"TfrmhetongXq"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, renewalListModule(), u"TfrmhetongXq"_s); });
    windows.add(u"TfrmYgzz"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, confirmationListModule(), u"TfrmYgzz"_s); });
}
