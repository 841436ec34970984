/*
 * Holds what the recruitment steps share, driven by a Step that names the table and its columns.
 * stepList turns the Step into a list description, in which clicks on the plan tree go through
 * nodeRows and the result filter through a statement of its own. The other functions serve the
 * edit windows: they open a window's own record sets, show the talent behind a row and set up the
 * add window's buttons. Names from the Step go into the SQL text and values from the user are
 * bound, so a Step may hold only fixed names.
 */
#include "recruit/steps.h"

#include "recruit/planstatus.h"
#include "recruit/talentdetail.h"

#include "frame/dm.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/recordsetmodel.h"

#include <QPalette>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace RecruitSteps {

namespace {

using A = ToolButton::Action;

// Serves both as the root's caption and as the mark by which nodeRows tells a plan node from a job
// node.
const QString kRoot = u"招聘计划"_s;
const QString kAll = u"全部"_s;
const QString kFailed = u"未通过"_s;

} // namespace

// Builds three levels: root, plans, jobs. The root is added first and so appears even when no plan
// qualifies. Each item belongs to its parent, and the tree frees them all.
void buildPlanTree(Db &db, QTreeWidget &tree)
{
    auto *root = new QTreeWidgetItem(&tree, {kRoot});
    const Rows plans = db.query(u"select [id],[招聘计划],[计划状态] from [招聘计划] order by [id]"_s);
    for (qsizetype p = 0; p < plans.size(); ++p) {
        // Skipped before the jobs are read, so a hidden plan costs no second query.
        if (!PlanStatus::shownInStepTrees(plans.value(p, u"计划状态"_s).toString()))
            continue;
        auto *plan = new QTreeWidgetItem(root, {plans.value(p, u"招聘计划"_s).toString()});
        const Rows jobs = db.query(u"select [招聘岗位] from [招聘计划详细] where [zpid]=? order by [sid]"_s,
                                   {plans.value(p, u"id"_s)});
        for (qsizetype j = 0; j < jobs.size(); ++j)
            new QTreeWidgetItem(plan, {jobs.value(j, u"招聘岗位"_s).toString()});
    }
}

// The root gives no statement. For the job 会计 under the plan 春招 with the filter 通过, the conditions
// are job, plan, result and the binds 会计, 春招, 通过. With 全部 the result condition and its bind are
// both left out.
std::optional<ListStatement> nodeRows(const Step &step, const QTreeWidgetItem &node, const QString &filter)
{
    const QTreeWidgetItem *parent = node.parent();
    if (!parent)
        return std::nullopt;
    ListStatement rows{u"select * from [%1] where "_s.arg(step.table)};
    if (parent->text(0) == kRoot) {
        rows.sql += u"[招聘计划]=?"_s;
        rows.binds << node.text(0);
    } else {
        rows.sql += u"[%1]=? and [招聘计划]=?"_s.arg(step.jobColumn);
        // The binds must follow the order of the question marks: job first, then plan.
        rows.binds << node.text(0) << parent->text(0);
    }
    if (!step.resultColumn.isEmpty() && filter != kAll) {
        rows.sql += u" and [%1]=?"_s.arg(step.resultColumn);
        rows.binds << filter;
    }
    return rows;
}

// Newest date first, then by result; stepList gives its listOrder the same order.
QString allRowsSql(const Step &step)
{
    return u"select * from [%1] order by %2 desc,%3"_s.arg(step.table, step.dateColumn, step.resultColumn);
}

// The statuses are quoted into the text because the statement is handed on as a plain string
// without binds. They are picked by offeredToSelection, so this list and that rule cannot drift
// apart: at present 审批通过, 开始招聘 and 招聘筛选.
QString offeredPlansSql()
{
    QStringList offered;
    for (const QString &status : PlanStatus::all()) {
        if (PlanStatus::offeredToSelection(status))
            offered << sqlQuote(status);
    }
    return u"select [招聘计划] from [招聘计划] where [计划状态] in (%1) order by [id]"_s.arg(offered.join(QLatin1Char(',')));
}

// The save callbacks copy these by name from one record set to another, so a column added here
// must exist in the talent pool and in each step's table.
QStringList identityColumns()
{
    return {u"姓名"_s, u"性别"_s, u"出生日期"_s, u"联系电话"_s, u"手机号码"_s, u"身份证号"_s};
}

void openRows(RecordSet &rows, const ListStatement &statement)
{
    rows.open(statement.sql, statement.binds);
}

// The rows are opened before the window is looked up, so the talent set is replaced even if there
// is no detail window. A failed read is left to the caller, which reports it. The window shows the
// form's own record set, so that set must stay open while it runs.
void showTalent(RecordEditForm &form, const QString &talentRows, const QVariant &rcid)
{
    RecordSet *talent = form.ownRows(talentRows);
    openRows(*talent, {u"select * from [人才储备] where id=?"_s, {rcid}});
    auto *detail = form.list().context().windows.as<TfrmRenCai>(u"TfrmRenCai"_s);
    if (!detail)
        return;
    detail->setRows(talent);
    detail->exec();
}

// Without a current candidate a double-click or the button does nothing. The talent goes into a
// separate set, so the candidate list keeps its current row.
void showCandidate(RecordEditForm &form, const QString &candidates, const QString &talentRows)
{
    RecordSet *rows = form.ownRows(candidates);
    if (!rows || !rows->isOpen() || rows->isEmpty())
        return;
    KorvanApplication::runShowingFailure([&] { showTalent(form, talentRows, rows->value(u"rcid"_s)); }, u"读取人才资料失败，没有显示人才资料。"_s);
}

RecordModule stepList(ShellContext &ctx, const Step &step)
{
    RecordModule m;
    m.table = step.table;
    m.noEmployee = true;
    m.unscoped = true;
    m.recordName = step.recordName;
    m.listOrder = u" order by %1 desc,%2"_s.arg(step.dateColumn, step.resultColumn);
    m.frozenColumns = 4;
    QList<GridColumn> columns = {totalLabelColumn(step.resultColumn, 60), rowCountColumn(u"招聘计划"_s, 120)};
    for (const QString &field : {u"招聘岗位"_s, u"姓名"_s, u"性别"_s, u"出生日期"_s, u"身份证号"_s, u"联系电话"_s,
                                 u"手机号码"_s, u"面试步骤"_s, u"考核内容"_s})
        columns << moduleColumn(field, 80);
    // All opinion columns are shown, so screening has two of them here and first selection one.
    for (const QString &field : step.opinionColumns)
        columns << moduleColumn(field, 150);
    columns << moduleColumn(step.dateColumn, 80) << moduleColumn(u"考核人"_s, 70);
    m.columns = columns;
    // 未通过 rows light red in every cell, the others in the grid's colour (no stripes).
    const QString result = step.resultColumn;
    const QColor failed = winColor(13290239);
    // The column name and colour are captured by value because the rule is used long after this
    // function has returned.
    m.colorRules = {[result, failed](const RecordSet &rs, int row) {
        if (rs.valueAt(row, result).toString() == kFailed)
            return RowStyle{failed, {}};
        // The base colour is read at each call, so the rows follow a changed palette.
        return RowStyle{QPalette().color(QPalette::Base), {}};
    }};

    ModuleTree tree;
    tree.build = buildPlanTree;
    // Captures a copy of the Step, since the reference passed in need not outlive this call.
    tree.click = [step](const QTreeWidgetItem &node, const QString &filter) { return nodeRows(step, node, filter); };
    tree.filterLabel = result + u"："_s;
    tree.filterItems = {u"通过"_s, kFailed, kAll};
    tree.filterAll = kAll;
    // Has no case for 全部: that text would be compared like any other result and match nothing, so
    // filterAll names it separately.
    tree.filterRows = [step](const QString &filter) {
        return ListStatement{u"select * from [%1] where [%2]=?"_s.arg(step.table, step.resultColumn), {filter}};
    };
    m.tree = tree;

    QStringList text = {result, u"招聘计划"_s, u"招聘岗位"_s, u"姓名"_s, u"性别"_s, u"身份证号"_s, u"联系电话"_s,
                        u"手机号码"_s, u"面试步骤"_s, u"考核内容"_s, step.opinionColumn, u"考核人"_s};
    m.queryFields = {text, {}, {step.dateColumn, u"出生日期"_s}};
    m.queryTitle = step.queryTitle;
    m.prints = {{.caption = u"报表打印"_s, .templateName = step.report, .objectName = u"printItem"_s,
                 .designCaption = u"报表设计"_s, .designObjectName = u"designItem"_s}};
    m.toolbar = {toolButton(A::Add, u"addButton"_s, step.addCaption),
                 toolButton(A::Edit, u"editButton"_s, u"修改资料"_s),
                 toolButton(A::DeleteOne, u"deleteButton"_s, u"单个删除"_s),
                 toolButton(A::AdvancedQuery, u"queryButton"_s, step.queryCaption),
                 toolButton(A::Print, u"printButton"_s, u"报表打印"_s),
                 toolButton(A::Export, u"exportButton"_s, u"导出数据"_s),
                 toolButton(A::Close, u"closeButton"_s, u"关闭窗口"_s),
                 toolButton(A::ShowAll, u"showAllButton"_s, u"全部记录"_s),
                 toolButton(A::DeleteMarked, u"deleteMarkedButton"_s, u"批量删除"_s),
                 toolButton(A::Design, u"designButton"_s, u"报表设计"_s),
                 toolButton(A::Import, u"importButton"_s, u"导入数据"_s)};
    m.reducedToolbar = {toolButton(A::AdvancedQuery, u"queryButton2"_s, step.queryCaption),
                        toolButton(A::ShowAll, u"showAllButton2"_s, u"全部记录"_s),
                        toolButton(A::Print, u"printButton2"_s, u"报表打印"_s, 0, true),
                        toolButton(A::Export, u"exportButton2"_s, u"导出数据"_s, 0, true),
                        toolButton(A::Close, u"closeButton2"_s, u"关闭窗口"_s)};
    // 修改资料 by double-click only while the full toolbar shows.
    m.doubleClick = [](RecordListForm &list) {
        if (list.isManageMode())
            list.editRecord();
    };
    const QString date = step.dateColumn;
    // The date is read when a row is created, so a list left open past midnight gives new rows the
    // new day.
    m.newRowDefaults = [date](RecordSet &row) { row.setValue(date, DateText::date(Clock::today())); };
    Q_UNUSED(ctx);
    return m;
}

// Replaces ownRowSets, buttons and onShow in the description, so a caller that wants more of these
// has to add them after this call. It does not set check or save.
void candidateWindowButtons(EditSpec &e, const QString &planColumn, const QString &candidates,
                            const QString &talentRows, const QString &exitMessage)
{
    e.ownRowSets = {talentRows};
    e.buttons = {EditButton{.caption = u"人才详细信息(&D)"_s, .objectName = u"talentButton"_s,
                            .run = [candidates, talentRows](RecordEditForm &form) {
                                showCandidate(form, candidates, talentRows);
                            }}};
    e.continueVariant = true;
    e.continueCaption = u"保存并继续(&S)"_s;
    e.continueHint.clear();
    e.exitCaption = u"保存并退出(&E)"_s;
    e.exitMessage = exitMessage;
    e.cancelCaption = u"取消并关闭(&C)"_s;
    e.cancelHint.clear();
    e.carriedColumns = {planColumn};
    e.continueFocus = planColumn;
    e.onShow = [planColumn, candidates](RecordEditForm &form) {
        // The set is used without a test, so the window must have a record set of this name.
        // Closing it keeps the candidates of an earlier opening from being saved under a plan not
        // yet chosen.
        form.ownRows(candidates)->close();
        if (QWidget *box = form.fieldWidget(planColumn))
            box->setFocus();
    };
}

// The module is built when the window is created, not at registration, so each window gets a fresh
// description with its own context.
void registerStepList(WindowRegistry &windows, const QString &name, StepModule module)
{
    windows.add(name, [name, module](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, module(ctx), name);
        // The name must match the one stepList gives the button, or the import button stays
        // visible.
        if (auto *import = list->findChild<QToolButton *>(u"importButton"_s))
            import->hide();
        return list;
    });
}

} // namespace RecruitSteps
