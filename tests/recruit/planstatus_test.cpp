// The life cycle of a recruitment plan: what each status allows, and the
// status update the later recruitment steps make by plan name.
#include "recruit/planstatus.h"

#include "platform/db/db.h"
#include "support/dbtest.h"

using namespace Qt::StringLiterals;

namespace {

struct StatusCase {
    const char *status;
    bool edit;
    bool selection;
    bool hiring;
    bool trees;
    bool reminded;
};

// One row per status, as the plan, approval and step windows read it; an
// empty or unknown text allows nothing.
const StatusCase kCases[] = {
    {"等待审批", true, false, false, false, true},
    {"审批通过", false, true, true, true, true},
    {"审批未通过", true, false, false, false, false},
    {"开始招聘", false, true, true, true, false},
    {"招聘筛选", false, true, true, true, false},
    {"招聘完成", false, false, true, true, false},
    {"", false, false, false, false, false},
    {"等待审批 ", false, false, false, false, false},
    {"审批", false, false, false, false, false},
};

TEST(PlanStatusRules, TheSixValuesInTheirOrder)
{
    EXPECT_EQ(PlanStatus::all(), (QStringList{u"等待审批"_s, u"审批通过"_s, u"审批未通过"_s, u"开始招聘"_s,
                                              u"招聘筛选"_s, u"招聘完成"_s}));
    EXPECT_EQ(PlanStatus::editRefusal(), u"招聘计划已经审批通过！不能在修改！"_s);
}

TEST(PlanStatusRules, WhatEachStatusAllows)
{
    for (const StatusCase &c : kCases) {
        const QString status = QString::fromUtf8(c.status);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(PlanStatus::allowsEdit(status), c.edit);
        EXPECT_EQ(PlanStatus::offeredToSelection(status), c.selection);
        EXPECT_EQ(PlanStatus::offeredToHiring(status), c.hiring);
        EXPECT_EQ(PlanStatus::shownInStepTrees(status), c.trees);
        EXPECT_EQ(PlanStatus::reminded(status), c.reminded);
    }
}

class PlanStatusUpdate : public DbTest {
protected:
    void addPlan(const QString &name, const QString &status)
    {
        db().exec(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"_s,
                  {u"J-"_s + name, name, status});
    }
    QString statusOf(const QString &name)
    {
        return db().scalar(u"select [计划状态] from [招聘计划] where [招聘计划]=?"_s, {name}).toString();
    }
};

// The name and the status are bound: a quote in the name finds its plan, the
// other plans keep their status, and a name no plan bears changes nothing.
TEST_P(PlanStatusUpdate, SetsThePlanFoundByItsName)
{
    addPlan(u"O'Neil计划"_s, PlanStatus::Screening);
    addPlan(u"春季招聘"_s, PlanStatus::Approved);

    EXPECT_EQ(PlanStatus::setPlanStatus(db(), u"O'Neil计划"_s, PlanStatus::Started), 1);
    EXPECT_EQ(statusOf(u"O'Neil计划"_s), PlanStatus::Started);
    EXPECT_EQ(statusOf(u"春季招聘"_s), PlanStatus::Approved);

    EXPECT_EQ(PlanStatus::setPlanStatus(db(), u"秋季招聘"_s, PlanStatus::Completed), 0);
    EXPECT_EQ(statusOf(u"O'Neil计划"_s), PlanStatus::Started);
    EXPECT_EQ(statusOf(u"春季招聘"_s), PlanStatus::Approved);
}

KORVAN_ENGINES(PlanStatusUpdate);

} // namespace
