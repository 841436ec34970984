#pragma once

#include "frame/records/recordmodule.h"

#include <functional>
#include <memory>

class RecordListForm;
class WindowRegistry;
struct ShellContext;

// The step lists of a recruitment (first selection, screening, hiring): one
// description of their plan tree, result filter, columns, toolbars, query
// and report; each list names its own table and columns.
namespace RecruitSteps {

// What one step list names.
struct Step {
    QString table;          // "招聘初选"
    QString resultColumn;   // "初选结果"
    QString dateColumn;     // "初选日期"
    QString opinionColumn;  // "初选意见"
    // The columns between 考核内容 and the date ("初选意见"; screening: "初选意见", "筛选意见").
    QStringList opinionColumns;
    QString addCaption;     // "开始招聘"
    QString queryCaption;   // "初选查询"
    QString queryTitle;     // "招聘初选_高级查询"
    QString report;         // "zhaopinCxRc"
    QString recordName;     // "初选信息"
    // The column a job node of the tree matches (hiring: the hired
    // person's position "职务").
    QString jobColumn = QStringLiteral("招聘岗位");
};

// The plan tree: root "招聘计划", the plans PlanStatus shows in the step
// trees (id order), each with its jobs from [招聘计划详细] (sid order).
void buildPlanTree(Db &db, QTreeWidget &tree);
// The rows of a node for the filter's text (全部, or a step without a result
// column: no result condition); nullopt for the root. A plan node is one
// whose parent's text is "招聘计划"; a job node matches the step's jobColumn.
std::optional<ListStatement> nodeRows(const Step &step, const QTreeWidgetItem &node, const QString &filter);
// "select * from [<table>] order by <date> desc,<result>".
QString allRowsSql(const Step &step);

// The list's description (its edit window left to the step).
RecordModule stepList(ShellContext &ctx, const Step &step);

// The plan names offered to a step's plan box (审批通过, 开始招聘, 招聘筛选), in id order.
QString offeredPlansSql();

// The columns copied from a talent (or a first-selection row) into a step's row.
QStringList identityColumns();

// The step windows' own record sets and the talent detail window.
// Closes `rows` and opens it with the statement; throws DbError.
void openRows(RecordSet &rows, const ListStatement &statement);
// TfrmRenCai over the talent of that id (the window's own record set
// `talentRows` reopened on it), with its photo; throws DbError.
void showTalent(RecordEditForm &form, const QString &talentRows, const QVariant &rcid);
// The detail of the current candidate of the own record set `candidates`:
// its talent (rcid), when the candidates are open and not empty; a DbError
// is shown.
void showCandidate(RecordEditForm &form, const QString &candidates, const QString &talentRows);

// The buttons and continuation of a window that picks a plan's candidate
// (screening, hiring): the talent rows `talentRows` of its own, 人才详细信息
// showing the current candidate, 保存并继续 keeping the plan `planColumn`,
// 保存并退出 saying `exitMessage`, 取消并关闭; at show the candidates are
// closed until a plan is chosen and the plan box has the focus.
void candidateWindowButtons(EditSpec &e, const QString &planColumn, const QString &candidates,
                            const QString &talentRows, const QString &exitMessage);

// Registers a step list under `name`; 导入数据 is there but not offered.
using StepModule = std::function<RecordModule(ShellContext &)>;
void registerStepList(WindowRegistry &windows, const QString &name, StepModule module);

} // namespace RecruitSteps
