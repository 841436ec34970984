/*
 * Answers what each plan status permits by exact text tests and writes a new status with one bound
 * update. The answers nest: hiring accepts what selection accepts plus Completed, and the step
 * trees reuse the hiring answer, so widening offeredToSelection widens all three.
 */
#include "recruit/planstatus.h"

#include "platform/db/db.h"

using namespace Qt::StringLiterals;

namespace PlanStatus {

QStringList all()
{
    return {Waiting, Approved, Rejected, Started, Screening, Completed};
}

QStringList editable()
{
    return {Waiting, Rejected};
}

bool allowsEdit(const QString &status)
{
    return editable().contains(status);
}

bool offeredToSelection(const QString &status)
{
    return status == Approved || status == Started || status == Screening;
}

bool offeredToHiring(const QString &status)
{
    return offeredToSelection(status) || status == Completed;
}

bool shownInStepTrees(const QString &status)
{
    return offeredToHiring(status);
}

bool reminded(const QString &status)
{
    return status == Waiting || status == Approved;
}

QString editRefusal()
{
    return u"招聘计划已经审批通过！不能在修改！"_s;
}

// The previous status is not looked at: a plan at 招聘完成 goes back to 招聘筛选 if asked.
int setPlanStatus(Db &db, const QString &planName, const QString &status)
{
    return db.exec(u"update [招聘计划] set [计划状态]=? where [招聘计划]=?"_s,
                   {status, planName}, u"设置招聘计划状态"_s);
}

} // namespace PlanStatus
