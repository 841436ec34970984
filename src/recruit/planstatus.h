#pragma once

#include <QString>
#include <QStringList>

class Db;

// The life cycle of a recruitment plan: the text column [招聘计划].[计划状态].
// Every recruitment window asks these functions what a status allows; each
// compares the text exactly, so an empty or unknown status allows nothing.
namespace PlanStatus {

inline const QString Waiting = QStringLiteral("等待审批");
inline const QString Approved = QStringLiteral("审批通过");
inline const QString Rejected = QStringLiteral("审批未通过");
inline const QString Started = QStringLiteral("开始招聘");
inline const QString Screening = QStringLiteral("招聘筛选");
inline const QString Completed = QStringLiteral("招聘完成");

// The six values in their fixed order (status trees, query value lists).
QStringList all();

// The plan may be edited and its jobs added, edited or deleted: the statuses
// editable() lists.
bool allowsEdit(const QString &status);
QStringList editable();
// The plan is offered to first selection and screening.
bool offeredToSelection(const QString &status);
// The plan is offered to hiring.
bool offeredToHiring(const QString &status);
// The plan is shown in the plan trees of the first-selection, screening and hired lists.
bool shownInStepTrees(const QString &status);
// The reminder centre counts the plan once its 开始日期 is due.
bool reminded(const QString &status);

// The refusal of every change to an approved plan.
QString editRefusal();

// Sets the status of every plan bearing this name (names may be shared by old
// data); the values are bound. A name that matches no plan changes nothing.
// Returns the number of plans changed.
int setPlanStatus(Db &db, const QString &planName, const QString &status);

} // namespace PlanStatus
