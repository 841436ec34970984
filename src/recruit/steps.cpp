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

namespace RecruitSteps {

namespace {

using S = QString;
using A = ToolButton::Action;

const QString kRoot = QStringLiteral("招聘计划");
const QString kAll = QStringLiteral("全部");
const QString kFailed = QStringLiteral("未通过");

} // namespace

void buildPlanTree(Db &db, QTreeWidget &tree)
{
    auto *root = new QTreeWidgetItem(&tree, {kRoot});
    const Rows plans = db.query(S("select [id],[招聘计划],[计划状态] from [招聘计划] order by [id]"));
    for (qsizetype p = 0; p < plans.size(); ++p) {
        if (!PlanStatus::shownInStepTrees(plans.value(p, S("计划状态")).toString()))
            continue;
        auto *plan = new QTreeWidgetItem(root, {plans.value(p, S("招聘计划")).toString()});
        const Rows jobs = db.query(S("select [招聘岗位] from [招聘计划详细] where [zpid]=? order by [sid]"),
                                   {plans.value(p, S("id"))});
        for (qsizetype j = 0; j < jobs.size(); ++j)
            new QTreeWidgetItem(plan, {jobs.value(j, S("招聘岗位")).toString()});
    }
}

std::optional<ListStatement> nodeRows(const Step &step, const QTreeWidgetItem &node, const QString &filter)
{
    const QTreeWidgetItem *parent = node.parent();
    if (!parent)
        return std::nullopt;
    ListStatement rows{S("select * from [%1] where ").arg(step.table)};
    if (parent->text(0) == kRoot) {
        rows.sql += S("[招聘计划]=?");
        rows.binds << node.text(0);
    } else {
        rows.sql += S("[%1]=? and [招聘计划]=?").arg(step.jobColumn);
        rows.binds << node.text(0) << parent->text(0);
    }
    if (!step.resultColumn.isEmpty() && filter != kAll) {
        rows.sql += S(" and [%1]=?").arg(step.resultColumn);
        rows.binds << filter;
    }
    return rows;
}

QString allRowsSql(const Step &step)
{
    return S("select * from [%1] order by %2 desc,%3").arg(step.table, step.dateColumn, step.resultColumn);
}

QString offeredPlansSql()
{
    QStringList offered;
    for (const QString &status : PlanStatus::all()) {
        if (PlanStatus::offeredToSelection(status))
            offered << sqlQuote(status);
    }
    return S("select [招聘计划] from [招聘计划] where [计划状态] in (%1) order by [id]").arg(offered.join(QLatin1Char(',')));
}

QStringList identityColumns()
{
    return {S("姓名"), S("性别"), S("出生日期"), S("联系电话"), S("手机号码"), S("身份证号")};
}

void openRows(RecordSet &rows, const ListStatement &statement)
{
    rows.close();
    rows.open(statement.sql, statement.binds);
}

void guarded(const std::function<void()> &work)
{
    KorvanApplication::runShowingFailure(work);
}

void showTalent(RecordEditForm &form, const QString &talentRows, const QVariant &rcid)
{
    RecordSet *talent = form.ownRows(talentRows);
    openRows(*talent, {S("select * from [人才储备] where id=?"), {rcid}});
    auto *detail = form.list().context().windows.as<TfrmRenCai>(S("TfrmRenCai"));
    if (!detail)
        return;
    detail->setRows(talent);
    detail->exec();
}

void showCandidate(RecordEditForm &form, const QString &candidates, const QString &talentRows)
{
    RecordSet *rows = form.ownRows(candidates);
    if (!rows || !rows->isOpen() || rows->isEmpty())
        return;
    guarded([&] { showTalent(form, talentRows, rows->value(S("rcid"))); });
}

RecordModule stepList(ShellContext &ctx, const Step &step)
{
    RecordModule m;
    m.table = step.table;
    m.noEmployee = true;
    m.unscoped = true;
    m.recordName = step.recordName;
    m.listOrder = S(" order by %1 desc,%2").arg(step.dateColumn, step.resultColumn);
    m.frozenColumns = 4;
    QList<GridColumn> columns = {totalLabelColumn(step.resultColumn, 60), rowCountColumn(S("招聘计划"), 120)};
    for (const QString &field : {S("招聘岗位"), S("姓名"), S("性别"), S("出生日期"), S("身份证号"), S("联系电话"),
                                 S("手机号码"), S("面试步骤"), S("考核内容")})
        columns << moduleColumn(field, 80);
    for (const QString &field : step.opinionColumns)
        columns << moduleColumn(field, 150);
    columns << moduleColumn(step.dateColumn, 80) << moduleColumn(S("考核人"), 70);
    m.columns = columns;
    // 未通过 rows light red in every cell, the others in the grid's colour (no stripes).
    const QString result = step.resultColumn;
    const QColor failed = winColor(13290239);
    m.colorRules = {[result, failed](const RecordSet &rs, int row) {
        if (rs.valueAt(row, result).toString() == kFailed)
            return RowStyle{failed, {}};
        return RowStyle{QPalette().color(QPalette::Base), {}};
    }};

    ModuleTree tree;
    tree.build = buildPlanTree;
    tree.click = [step](const QTreeWidgetItem &node, const QString &filter) { return nodeRows(step, node, filter); };
    tree.filterLabel = result + S("：");
    tree.filterItems = {S("通过"), kFailed, kAll};
    tree.filterAll = kAll;
    tree.filterRows = [step](const QString &filter) {
        return ListStatement{S("select * from [%1] where [%2]=?").arg(step.table, step.resultColumn), {filter}};
    };
    m.tree = tree;

    QStringList text = {result, S("招聘计划"), S("招聘岗位"), S("姓名"), S("性别"), S("身份证号"), S("联系电话"),
                        S("手机号码"), S("面试步骤"), S("考核内容"), step.opinionColumn, S("考核人")};
    m.queryFields = {text, {}, {step.dateColumn, S("出生日期")}};
    m.queryTitle = step.queryTitle;
    m.prints = {{S("报表打印"), step.report, S("printItem"), S("报表设计"), S("designItem")}};
    m.toolbar = {toolButton(A::Add, S("addButton"), step.addCaption),
                 toolButton(A::Edit, S("editButton"), S("修改资料")),
                 toolButton(A::DeleteOne, S("deleteButton"), S("单个删除")),
                 toolButton(A::AdvancedQuery, S("queryButton"), step.queryCaption),
                 toolButton(A::Print, S("printButton"), S("报表打印")),
                 toolButton(A::Export, S("exportButton"), S("导出数据")),
                 toolButton(A::Close, S("closeButton"), S("关闭窗口")),
                 toolButton(A::ShowAll, S("showAllButton"), S("全部记录")),
                 toolButton(A::DeleteMarked, S("deleteMarkedButton"), S("批量删除")),
                 toolButton(A::Design, S("designButton"), S("报表设计")),
                 toolButton(A::Import, S("importButton"), S("导入数据"))};
    m.reducedToolbar = {toolButton(A::AdvancedQuery, S("queryButton2"), step.queryCaption),
                        toolButton(A::ShowAll, S("showAllButton2"), S("全部记录")),
                        toolButton(A::Print, S("printButton2"), S("报表打印"), 0, true),
                        toolButton(A::Export, S("exportButton2"), S("导出数据"), 0, true),
                        toolButton(A::Close, S("closeButton2"), S("关闭窗口"))};
    // 修改资料 by double-click only while the full toolbar shows.
    m.doubleClick = [](RecordListForm &list) {
        if (list.isManageMode())
            list.editRecord();
    };
    const QString date = step.dateColumn;
    m.newRowDefaults = [date](RecordSet &row) { row.setValue(date, DateText::date(Clock::today())); };
    Q_UNUSED(ctx);
    return m;
}

void candidateWindowButtons(EditSpec &e, const QString &planColumn, const QString &candidates,
                            const QString &talentRows, const QString &exitMessage)
{
    e.ownRowSets = {talentRows};
    e.buttons = {EditButton{QStringLiteral("人才详细信息(&D)"), QStringLiteral("talentButton"),
                            [candidates, talentRows](RecordEditForm &form) { showCandidate(form, candidates, talentRows); }}};
    e.continueVariant = true;
    e.continueCaption = QStringLiteral("保存并继续(&S)");
    e.continueHint.clear();
    e.exitCaption = QStringLiteral("保存并退出(&E)");
    e.exitMessage = exitMessage;
    e.cancelCaption = QStringLiteral("取消并关闭(&C)");
    e.cancelHint.clear();
    e.carriedColumns = {planColumn};
    e.continueFocus = planColumn;
    e.onShow = [planColumn, candidates](RecordEditForm &form) {
        form.ownRows(candidates)->close();
        if (QWidget *box = form.fieldWidget(planColumn))
            box->setFocus();
    };
}

void registerStepList(WindowRegistry &windows, const QString &name, StepModule module)
{
    windows.add(name, [name, module](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, module(ctx), name);
        if (auto *import = list->findChild<QToolButton *>(QStringLiteral("importButton")))
            import->hide();
        return list;
    });
}

} // namespace RecruitSteps
