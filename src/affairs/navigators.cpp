#include "navigators.h"

#include "affairs/assessments/assessmentmodule.h"
#include "affairs/certificates/certificatemodule.h"
#include "affairs/codetables.h"
#include "affairs/insurance/insurancemodule.h"
#include "affairs/rewards/rewardmodule.h"
#include "affairs/training/planwindow.h"
#include "affairs/training/trainingmodule.h"
#include "affairs/contracts/contractterms.h"
#include "affairs/contracts/contractmodule.h"
#include "affairs/transfers/leavermodules.h"
#include "affairs/transfers/transfermodule.h"
#include "frame/dm.h"
#include "frame/scope.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/clock.h"

#include <QCursor>
#include <QMenu>

namespace {

using S = QString;
#define R(flag) &OperatorState::flag

// The labels of a trio's pictures and its query dialog's caption.
struct TrioTexts {
    S manage;
    S query;
    S report;
    S queryTitle;
};

// The three list entries every module page has: management, query, report;
// the windows are captioned "<module>管理", "<module>查询" and "<module>报表".
QList<ModuleEntry> listTrio(const S &manageImage, const S &queryImage, const S &reportImage, const S &module,
                            RightFlag manage, RightFlag find, const S &window, const S &table, const S &order,
                            const S &history, const S &manageCaption, const TrioTexts &texts)
{
    return {
        manageEntry(manageImage, texts.manage, {manage}, history, window, table, order, manageCaption),
        queryEntry(queryImage, texts.query, {find}, window, table, texts.queryTitle, module + S("查询")),
        reportEntry(reportImage, texts.report, {find}, window, table, order, module + S("报表")),
    };
}

// A trio labelled after the module: "<module>管理", "<module>查询", "<module>报表".
QList<ModuleEntry> listTrio(const S &manageImage, const S &queryImage, const S &reportImage, const S &module,
                            RightFlag manage, RightFlag find, const S &window, const S &table, const S &order,
                            const S &history, const S &manageCaption)
{
    return listTrio(manageImage, queryImage, reportImage, module, manage, find, window, table, order, history, manageCaption,
                    {module + S("管理"), module + S("查询"), module + S("报表"), module + S("管理_高级查询")});
}

PageSpec training()
{
    PageSpec p{S("TfrmSunpx"), S("培训"), {}};
    p.entries << windowEntry(S("Image1"), S("培训设置"), {R(rightPxMan)}, S("进入【培训设置】"), S("TfrmSetPx"))
              << windowEntry(S("Image5"), S("培训计划"), {R(rightPxMan)}, S("进入【培训计划管理】"), S("TfrmPxjh"))
              << listTrio(S("Image8"), S("Image7"), S("Image9"), S("培训"), R(rightPxMan), R(rightPxFind), S("TfrmPeiXun"),
                          S("培训管理"), {}, S("进入【培训管理】"), S("培训管理"))
              << windowEntry(S("Image6"), S("培训分析"), {R(rightPxMan)}, {}, S("TfrmFenxiPx"));
    return p;
}

// The trio down one column of a page: management on top, query in the
// middle, report at the bottom.
QList<ModuleEntry> downColumn(QList<ModuleEntry> trio, int column)
{
    for (qsizetype row = 0; row < trio.size(); ++row)
        trio[row] = placedAt(trio.at(row), int(row), column);
    return trio;
}

PageSpec transfers()
{
    // Three columns, transfers, resignations and re-hiring, each with its
    // management, query and report entries from top to bottom.
    PageSpec p{S("TfrmSundd"), S("调动"), {}, 3};
    const S byEmployee = S(" order by [员工编号]");
    const S byNumber = S(" order by [编号]");
    const QList<ModuleEntry> moves = listTrio(S("Image1"), S("Image6"), S("Image10"), S("员工调动"), R(rightDdMan),
                                              R(rightDdFind), S("TfrmDiaoDong"), S("员工调动"), byEmployee,
                                              S("进入【员工调动】"), S("员工调动管理"),
                                              {S("员工调动"), S("调动查询"), S("调动报表"), S("员工调动_高级查询")});
    const QList<ModuleEntry> leavers = listTrio(S("Image4"), S("Image7"), S("Image9"), S("员工离职"), R(rightLzMan),
                                                R(rightLzFind), S("TfrmLiZhi"), S("员工离职"), byNumber,
                                                S("进入【员工离职】"), S("员工离职管理"),
                                                {S("员工离职"), S("离职查询"), S("离职报表"), S("员工离职_高级查询")});
    const QList<ModuleEntry> returns = listTrio(S("Image5"), S("Image3"), S("Image8"), S("员工复职"), R(rightFzMan),
                                                R(rightFzFind), S("TfrmFuZhi"), S("员工复职"), byNumber,
                                                S("进入【员工复职】"), S("员工复职管理"),
                                                {S("员工复职"), S("复职查询"), S("复职报表"), S("员工复职_高级查询")});
    p.entries << downColumn(moves, 0) << downColumn(leavers, 1) << downColumn(returns, 2);
    return p;
}

// A report of the contract page's report menu: reached by the menu and the
// main menu, no picture of its own; `condition` is built at each click.
ModuleEntry contractReport(const S &item, const S &caption, const S &window, const S &table,
                           const std::function<S()> &tail)
{
    ModuleEntry e = reportEntry(item, caption, {R(rightHtFind)}, window, table, {}, caption);
    e.hidden = true;
    e.sqlAt = [table, tail](const TDataModule1 &dm) {
        return S("select * from [%1] ").arg(table) + whereDep(dm.op.depRight) + tail();
    };
    return e;
}

// The report menu popped at the right of 合同信息报表 (Image5).
void popContractReports(ShellContext &ctx)
{
    auto *page = ctx.windows.as<NavigatorPanel>(S("TfrmSunht"));
    if (!page)
        return;
    auto *menu = page->findChild<QMenu *>(S("PopupMenu1"));
    if (!menu) {
        menu = new QMenu(page);
        menu->setObjectName(S("PopupMenu1"));
        for (const ModuleEntry &e : page->spec().entries) {
            if (!e.hidden)
                continue;
            menu->addAction(e.caption, page, [page, item = e.image] { page->clickEntry(item); })->setObjectName(e.image);
            if (e.image == S("N3") || e.image == S("N7"))
                menu->addSeparator();
        }
    }
    QWidget *picture = page->findChild<QWidget *>(S("Image5"));
    menu->popup(picture ? picture->mapToGlobal(QPoint(picture->width() + 20, 0)) : QCursor::pos());
}

PageSpec contracts()
{
    // Three rows of three; the decorative arrow leads from the contract
    // types to the contracts.
    PageSpec p{S("TfrmSunht"), S("合同"), {}, 3, {{S("Image1"), S("Image4")}}};
    const S byContract = S(" order by [合同编号]");
    const S byEmployee = S(" order by [员工编号]");
    const S contract = S("合同管理");
    ModuleEntry reports = windowEntry(S("Image5"), S("合同信息报表"), {R(rightHtFind)}, {}, {});
    reports.kind = ModuleEntry::Kind::Custom;
    reports.run = popContractReports;
    auto fixed = [](const S &text) { return [text] { return text; }; };
    const auto state = [](const char *s) {
        return [s] { return S(" and [合同状态]='%1' order by [合同编号]").arg(S::fromUtf8(s)); };
    };
    p.entries << windowEntry(S("Image1"), S("合同类型设置"), {R(rightHtMan)}, S("进入【合同类型设置】"), S("TfrmSetHtType"))
              << manageEntry(S("Image4"), S("合同信息管理"), {R(rightHtMan)}, S("进入【合同信息管理】"), S("TfrmHeTong"),
                             contract, byContract, S("合同管理"))
              << reports
              << windowEntry(S("Image6"), S("合同统计分析"), {R(rightHtMan)}, {}, S("TfrmfenxiHetong"))
              << manageEntry(S("Image7"), S("合同续签管理"), {R(rightHtMan)}, {}, S("TfrmhetongXq"), S("合同续签"), byContract,
                             S("合同续签管理"))
              << manageEntry(S("Image3"), S("员工转正管理"), {R(rightHtMan)}, {}, S("TfrmYgzz"), S("员工转正"), byEmployee,
                             S("员工转正管理"))
              << queryEntry(S("Image10"), S("合同信息查询"), {R(rightHtFind)}, S("TfrmHeTongFind"), contract,
                            S("合同管理_高级查询"), S("合同查询结果"))
              << queryEntry(S("Image9"), S("合同续签查询"), {R(rightHtFind)}, S("TfrmhetongXq"), S("合同续签"),
                            S("合同续签_高级查询"), S("合同续签查询"))
              << queryEntry(S("Image8"), S("员工转正查询"), {R(rightHtFind)}, S("TfrmYgzz"), S("员工转正"),
                            S("员工转正_高级查询"), S("员工转正查询"))
              << contractReport(S("N1"), S("合同信息报表"), S("TfrmHeTongFind"), contract, fixed(byContract))
              << contractReport(S("N2"), S("合同续签报表"), S("TfrmhetongXq"), S("合同续签"), fixed(byContract))
              << contractReport(S("N3"), S("员工转正报表"), S("TfrmYgzz"), S("员工转正"), fixed(byEmployee))
              << contractReport(S("N5"), S("到期合同报表"), S("TfrmHeTongFind"), contract,
                                [] { return S(" and ") + Contracts::anyDue(Clock::today()); })
              << contractReport(S("N6"), S("试用到期报表"), S("TfrmHeTongFind"), contract,
                                [] { return S(" and ") + Contracts::probationDue(Clock::today()); })
              << contractReport(S("N7"), S("转正到期报表"), S("TfrmHeTongFind"), contract,
                                [] { return S(" and ") + Contracts::contractDue(Clock::today()); })
              << contractReport(S("N9"), S("生效合同报表"), S("TfrmHeTongFind"), contract, state("生效"))
              << contractReport(S("N10"), S("试用合同报表"), S("TfrmHeTongFind"), contract, state("试用"))
              << contractReport(S("N11"), S("解除合同报表"), S("TfrmHeTongFind"), contract, state("解除"));
    return p;
}

PageSpec rewards()
{
    PageSpec p{S("TfrmSunjc"), S("奖惩管理"), {}};
    p.entries << windowEntry(S("Image1"), S("奖惩设置"), {R(rightJcMan)}, S("进入【奖惩设置】"), S("TfrmSetJctype"))
              << listTrio(S("Image8"), S("Image7"), S("Image9"), S("奖惩"), R(rightJcMan), R(rightJcFind),
                          S("TfrmJiangCheng"), S("奖惩管理"), {}, S("进入【奖惩管理】"), S("奖惩管理"))
              << windowEntry(S("Image6"), S("奖惩分析"), {R(rightJcMan)}, {}, S("TfrmFenxiJcEasy"))
              << windowEntry(S("Image10"), S("横向统计"), {R(rightJcMan)}, {}, S("TfrmFenxiJchx"));
    return p;
}

PageSpec assessments()
{
    PageSpec p{S("Tfrmsunkh"), S("考核管理"), {}};
    p.entries << windowEntry(S("Image1"), S("考核设置"), {R(rightKhMan)}, S("进入【考核设置】"), S("TfrmSetkh"))
              << listTrio(S("Image8"), S("Image7"), S("Image9"), S("考核"), R(rightKhMan), R(rightKhFind), S("TfrmKaohe"),
                          S("考核管理"), {}, S("进入【考核管理】"), S("考核管理"))
              << windowEntry(S("Image6"), S("考核分析"), {R(rightKhMan)}, {}, S("TfrmFenxiKaohe"));
    return p;
}

PageSpec certificates()
{
    PageSpec p{S("TfrmSunzz"), S("证件管理"), {}};
    // 到期报表: the scope's certificates due by today, worked out at the click.
    ModuleEntry due = reportEntry(S("Image9"), S("到期报表"), {R(rightZzFind)}, S("TfrmZhengZhao"), S("证照管理"), {},
                                  S("证照到期报表"));
    due.sqlAt = [](const TDataModule1 &dm) {
        return S("select * from [证照管理] ") + whereDep(dm.op.depRight) + S(" and ")
            + Certificates::expiredCondition(Clock::today());
    };
    p.entries << windowEntry(S("Image1"), S("证照设置"), {R(rightZzMan)}, S("进入【证照类型设置】"), S("TfrmSetZzType"))
              << listTrio(S("Image8"), S("Image7"), S("Image4"), S("证照"), R(rightZzMan), R(rightZzFind),
                          S("TfrmZhengZhao"), S("证照管理"), {}, S("进入【证照管理】"), S("证照管理"))
              << due << windowEntry(S("Image6"), S("证照分析"), {R(rightZzMan)}, {}, S("TfrmfenxiZhengzhao"));
    return p;
}

PageSpec insurance()
{
    PageSpec p{S("TfrmSunBx"), S("保险管理"), {}};
    p.entries << windowEntry(S("Image1"), S("保险类型"), {R(rightBxMan)}, S("进入【保险类型设置】"), S("TfrmSetBxType"))
              << listTrio(S("Image8"), S("Image7"), S("Image9"), S("保险"), R(rightBxMan), R(rightBxFind), S("TfrmBaoXian"),
                          S("保险管理"), S(" order by [员工编号]"), S("进入【保险管理】"), S("保险管理"))
              << windowEntry(S("Image6"), S("保险分析"), {R(rightBxMan)}, {}, S("TfrmFenxiBaoxian"))
              << windowEntry(S("Image10"), S("横向统计"), {R(rightBxMan)}, {}, S("TfrmfenxibxHx"));
    return p;
}

#undef R

} // namespace

void registerAffairsPages(WindowRegistry &windows)
{
    registerTransfers(windows);
    registerLeavers(windows);
    registerContracts(windows);
    registerRewards(windows);
    registerAssessments(windows);
    registerInsurance(windows);
    registerTraining(windows);
    registerTrainingPlans(windows);
    registerCertificates(windows);
    registerAffairsCodeTables(windows);
    for (const PageSpec &page : {training(), transfers(), contracts(), rewards(), assessments(), certificates(), insurance()})
        registerPage(windows, page);
}

StartingValuesByTable affairsStartingValues()
{
    return {{QStringLiteral("证照管理"), newCertificateValues},   {QStringLiteral("员工调动"), newTransferValues},
            {QStringLiteral("合同管理"), Contracts::newContractValues}, {QStringLiteral("保险管理"), newInsuranceValues},
            {QStringLiteral("培训管理"), newTrainingValues},          {QStringLiteral("奖惩管理"), newRewardValues},
            {QStringLiteral("考核管理"), newAssessmentValues}};
}
