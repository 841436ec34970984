#include "navigator.h"

#include "frame/shell/navigatorpanel.h"
#include "recruit/approval.h"
#include "recruit/plans.h"
#include "recruit/screening.h"
#include "recruit/selection.h"
#include "recruit/talents.h"

namespace {

using S = QString;

ModuleEntry unscoped(ModuleEntry e, const S &sql)
{
    e.sql = sql;
    return e;
}

} // namespace

void registerRecruitPages(WindowRegistry &windows)
{
#define R(flag) &OperatorState::flag
    PageSpec p{S("TfrmSunZp"), S("招聘管理"), {}};
    p.entries << windowEntry(S("Image1"), S("招聘设置"), {R(rightZpSet)}, S("进入【招聘设置】"), S("TfrmSetZp"))
              << unscoped(manageEntry(S("Image10"), S("招聘计划"), {R(rightZpJh)}, S("进入【招聘计划】"), S("TfrmZhaoPinjh"),
                                      S("招聘计划"), {}, S("招聘计划管理")),
                          S("select * from [招聘计划] order by [计划编号]"))
              << unscoped(manageEntry(S("Image9"), S("计划审批"), {R(rightZpSp)}, S("进入【招聘计划审批】"), S("TfrmZhaopinjhSp"),
                                      S("招聘计划"), {}, S("招聘计划审批")),
                          S("select * from [招聘计划] order by [计划状态],[计划编号]"))
              << unscoped(manageEntry(S("Image7"), S("人才储备"), {R(rightZpRc)}, S("进入【人才储备】"), S("TfrmZhaopinRc"),
                                      S("人才储备"), {}, S("人才储备")),
                          S("select * from [人才储备] order by [id]"))
              << unscoped(manageEntry(S("Image3"), S("招聘初选"), {R(rightZpCx)}, S("进入【招聘初选】"), S("TfrmZhaopinCx"),
                                      S("招聘初选"), {}, S("开始招聘-招聘初选")),
                          S("select * from [招聘初选] order by 初选日期 desc,初选结果"))
              << unscoped(manageEntry(S("Image8"), S("招聘筛选"), {R(rightZpSx)}, S("进入【招聘筛选】"), S("TfrmZhaopinSx"),
                                      S("招聘筛选"), {}, S("招聘筛选")),
                          S("select * from [招聘筛选] order by 筛选日期 desc,筛选结果"))
              << unscoped(manageEntry(S("Image12"), S("招聘录用"), {R(rightZpLy)}, S("进入【招聘录用】"), S("TfrmzhaopinLy"),
                                      S("招聘录用"), {}, S("招聘录用")),
                          S("select * from [招聘录用] order by 录用日期 desc,招聘计划"));
#undef R
    registerPage(windows, p);
    registerRecruitPlans(windows);
    registerPlanApproval(windows);
    registerTalentPool(windows);
    registerRecruitSelection(windows);
    registerRecruitScreening(windows);
}
