/*
 * Builds the navigator pages of the personnel affairs modules and registers them together with the
 * windows they open. Each page function returns a PageSpec whose entries name a window, a table
 * and the right needed; listTrio produces the usual management, query and report entries. Entries
 * refer to windows by name, so those names must match the ones registered. Pages are built once,
 * at registration, and therefore anything that depends on the day or the operator's scope sits in
 * a function run at the click.
 */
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

using namespace Qt::StringLiterals;

namespace {

// Yields a pointer to the member, not its value, so an entry can be described before an operator's
// rights are known. It is undefined again after the last page.
#define R(flag) &OperatorState::flag

// The labels of a trio's pictures and its query dialog's caption.
struct TrioTexts {
    QString manage;
    QString query;
    QString report;
    QString queryTitle;
};

// The three list entries every module page has: management, query, report;
// the windows are captioned "<module>管理", "<module>查询" and "<module>报表".
QList<ModuleEntry> listTrio(const QString &manageImage, const QString &queryImage, const QString &reportImage, const QString &module,
                            RightFlag manage, RightFlag find, const QString &window, const QString &table, const QString &order,
                            const QString &history, const QString &manageCaption, const TrioTexts &texts)
{
    // The management entry needs the `manage` right, the other two the `find` right, and all three
    // open the same window on the same table. The order goes to management and report; the query
    // gets its dialog's title instead.
    return {
        manageEntry(manageImage, texts.manage, {manage}, history, window, table, order, manageCaption),
        queryEntry(queryImage, texts.query, {find}, window, table, texts.queryTitle, module + u"查询"_s),
        reportEntry(reportImage, texts.report, {find}, window, table, order, module + u"报表"_s),
    };
}

// A trio labelled after the module: "<module>管理", "<module>查询", "<module>报表".
QList<ModuleEntry> listTrio(const QString &manageImage, const QString &queryImage, const QString &reportImage, const QString &module,
                            RightFlag manage, RightFlag find, const QString &window, const QString &table, const QString &order,
                            const QString &history, const QString &manageCaption)
{
    // For 培训 the labels become 培训管理, 培训查询 and 培训报表, and the query dialog is titled 培训管理_高级查询.
    return listTrio(manageImage, queryImage, reportImage, module, manage, find, window, table, order, history, manageCaption,
                    {module + u"管理"_s, module + u"查询"_s, module + u"报表"_s, module + u"管理_高级查询"_s});
}

PageSpec training()
{
    PageSpec p{u"TfrmSunpx"_s, u"培训"_s, {}};
    p.entries << windowEntry(u"Image1"_s, u"培训设置"_s, {R(rightPxMan)}, u"进入【培训设置】"_s, u"TfrmSetPx"_s)
              << windowEntry(u"Image5"_s, u"培训计划"_s, {R(rightPxMan)}, u"进入【培训计划管理】"_s, u"TfrmPxjh"_s)
              << listTrio(u"Image8"_s, u"Image7"_s, u"Image9"_s, u"培训"_s, R(rightPxMan), R(rightPxFind), u"TfrmPeiXun"_s,
                          u"培训管理"_s, {}, u"进入【培训管理】"_s, u"培训管理"_s)
              << windowEntry(u"Image6"_s, u"培训分析"_s, {R(rightPxMan)}, {}, u"TfrmFenxiPx"_s);
    return p;
}

// The trio down one column of a page: management on top, query in the
// middle, report at the bottom.
QList<ModuleEntry> downColumn(QList<ModuleEntry> trio, int column)
{
    // The position in the list becomes the row. With column 1, the three resignation entries land
    // at rows 0, 1 and 2 of the second column, so the trio's order decides what stands on top.
    for (qsizetype row = 0; row < trio.size(); ++row)
        trio[row] = placedAt(trio.at(row), int(row), column);
    return trio;
}

PageSpec transfers()
{
    // Three columns, transfers, resignations and re-hiring, each with its
    // management, query and report entries from top to bottom.
    PageSpec p{u"TfrmSundd"_s, u"调动"_s, {}, 3};
    const QString byEmployee = u" order by [员工编号]"_s;
    // Resignations and re-hirings are listed by record number, transfers by employee number.
    const QString byNumber = u" order by [编号]"_s;
    // The longer listTrio is used because the labels are not all the module's name plus a word:
    // the picture says 调动查询, while the window caption is still built from the module as 员工调动查询.
    const QList<ModuleEntry> moves = listTrio(u"Image1"_s, u"Image6"_s, u"Image10"_s, u"员工调动"_s, R(rightDdMan),
                                              R(rightDdFind), u"TfrmDiaoDong"_s, u"员工调动"_s, byEmployee,
                                              u"进入【员工调动】"_s, u"员工调动管理"_s,
                                              {u"员工调动"_s, u"调动查询"_s, u"调动报表"_s, u"员工调动_高级查询"_s});
    const QList<ModuleEntry> leavers = listTrio(u"Image4"_s, u"Image7"_s, u"Image9"_s, u"员工离职"_s, R(rightLzMan),
                                                R(rightLzFind), u"TfrmLiZhi"_s, u"员工离职"_s, byNumber,
                                                u"进入【员工离职】"_s, u"员工离职管理"_s,
                                                {u"员工离职"_s, u"离职查询"_s, u"离职报表"_s, u"员工离职_高级查询"_s});
    const QList<ModuleEntry> returns = listTrio(u"Image5"_s, u"Image3"_s, u"Image8"_s, u"员工复职"_s, R(rightFzMan),
                                                R(rightFzFind), u"TfrmFuZhi"_s, u"员工复职"_s, byNumber,
                                                u"进入【员工复职】"_s, u"员工复职管理"_s,
                                                {u"员工复职"_s, u"复职查询"_s, u"复职报表"_s, u"员工复职_高级查询"_s});
    p.entries << downColumn(moves, 0) << downColumn(leavers, 1) << downColumn(returns, 2);
    return p;
}

// A report of the contract page's report menu: reached by the menu and the
// main menu, no picture of its own; `condition` is built at each click.
ModuleEntry contractReport(const QString &item, const QString &caption, const QString &window, const QString &table,
                           const std::function<QString()> &tail)
{
    // No order is passed here, since the statement built below brings its own ending.
    ModuleEntry e = reportEntry(item, caption, {R(rightHtFind)}, window, table, {}, caption);
    e.hidden = true;
    // The table and tail are captured by value because they are used long after this call has
    // returned. The data module arrives at the click, so the department scope is the one in force
    // then.
    e.sqlAt = [table, tail](const TDataModule1 &dm) {
        // The tails here begin with " and " or " order by", so they rely on whereDep giving a
        // where clause for any scope. For 生效 the statement ends in: and [合同状态]='生效' order by
        // [合同编号].
        return u"select * from [%1] "_s.arg(table) + whereDep(dm.op.depRight) + tail();
    };
    return e;
}

// The report menu popped at the right of 合同信息报表 (Image5).
void popContractReports(ShellContext &ctx)
{
    // The page is looked up by name at each call; when it is not there, nothing is popped up.
    auto *page = ctx.windows.as<NavigatorPanel>(u"TfrmSunht"_s);
    if (!page)
        return;
    // The menu is built at the first click and found by its object name afterwards. It is a child
    // of the page and is deleted with it.
    auto *menu = page->findChild<QMenu *>(u"PopupMenu1"_s);
    if (!menu) {
        menu = new QMenu(page);
        menu->setObjectName(u"PopupMenu1"_s);
        for (const ModuleEntry &e : page->spec().entries) {
            if (!e.hidden)
                continue;
            // Only the entry's name is captured, by value, because `e` refers to a loop element.
            // Passing the page as the context object ends the connection when the page goes, and
            // the click then takes the same path as one on a picture.
            menu->addAction(e.caption, page, [page, item = e.image] { page->clickEntry(item); })->setObjectName(e.image);
            // The separators split the menu into whole-table reports, due reports and reports by
            // contract state. They hang on these two names, so renaming or moving N3 or N7 shifts
            // the groups.
            if (e.image == u"N3"_s || e.image == u"N7"_s)
                menu->addSeparator();
        }
    }
    QWidget *picture = page->findChild<QWidget *>(u"Image5"_s);
    // The menu opens 20 pixels to the right of the picture, level with its top, in screen
    // coordinates; without the picture it opens at the mouse. popup returns at once instead of
    // waiting for a choice.
    menu->popup(picture ? picture->mapToGlobal(QPoint(picture->width() + 20, 0)) : QCursor::pos());
}

PageSpec contracts()
{
    // Three rows of three; the decorative arrow leads from the contract
    // types to the contracts.
    PageSpec p{u"TfrmSunht"_s, u"合同"_s, {}, 3, {{u"Image1"_s, u"Image4"_s}}};
    const QString byContract = u" order by [合同编号]"_s;
    const QString byEmployee = u" order by [员工编号]"_s;
    const QString contract = u"合同管理"_s;
    // Window and table stay empty because this entry opens none itself: its kind is set to Custom
    // and its run function pops up the report menu.
    ModuleEntry reports = windowEntry(u"Image5"_s, u"合同信息报表"_s, {R(rightHtFind)}, {}, {});
    reports.kind = ModuleEntry::Kind::Custom;
    reports.run = popContractReports;
    // contractReport expects a function, so an unchanging order is wrapped in one that holds its
    // own copy of the text.
    auto fixed = [](const QString &text) { return [text] { return text; }; };
    // The inner function keeps the bare pointer and reads it at the click. That works for string
    // literals, which live as long as the program; a pointer into a temporary string would dangle.
    const auto state = [](const char *s) {
        return [s] { return u" and [合同状态]='%1' order by [合同编号]"_s.arg(QString::fromUtf8(s)); };
    };
    // The hidden report entries at the end appear in the menu in the order given here. The due
    // reports read the clock inside their functions, so each click asks for that day's contracts.
    p.entries << windowEntry(u"Image1"_s, u"合同类型设置"_s, {R(rightHtMan)}, u"进入【合同类型设置】"_s, u"TfrmSetHtType"_s)
              << manageEntry(u"Image4"_s, u"合同信息管理"_s, {R(rightHtMan)}, u"进入【合同信息管理】"_s, u"TfrmHeTong"_s,
                             contract, byContract, u"合同管理"_s)
              << reports
              << windowEntry(u"Image6"_s, u"合同统计分析"_s, {R(rightHtMan)}, {}, u"TfrmfenxiHetong"_s)
              << manageEntry(u"Image7"_s, u"合同续签管理"_s, {R(rightHtMan)}, {}, u"TfrmhetongXq"_s, u"合同续签"_s, byContract,
                             u"合同续签管理"_s)
              << manageEntry(u"Image3"_s, u"员工转正管理"_s, {R(rightHtMan)}, {}, u"TfrmYgzz"_s, u"员工转正"_s, byEmployee,
                             u"员工转正管理"_s)
              << queryEntry(u"Image10"_s, u"合同信息查询"_s, {R(rightHtFind)}, u"TfrmHeTongFind"_s, contract,
                            u"合同管理_高级查询"_s, u"合同查询结果"_s)
              << queryEntry(u"Image9"_s, u"合同续签查询"_s, {R(rightHtFind)}, u"TfrmhetongXq"_s, u"合同续签"_s,
                            u"合同续签_高级查询"_s, u"合同续签查询"_s)
              << queryEntry(u"Image8"_s, u"员工转正查询"_s, {R(rightHtFind)}, u"TfrmYgzz"_s, u"员工转正"_s,
                            u"员工转正_高级查询"_s, u"员工转正查询"_s)
              << contractReport(u"N1"_s, u"合同信息报表"_s, u"TfrmHeTongFind"_s, contract, fixed(byContract))
              << contractReport(u"N2"_s, u"合同续签报表"_s, u"TfrmhetongXq"_s, u"合同续签"_s, fixed(byContract))
              << contractReport(u"N3"_s, u"员工转正报表"_s, u"TfrmYgzz"_s, u"员工转正"_s, fixed(byEmployee))
              << contractReport(u"N5"_s, u"到期合同报表"_s, u"TfrmHeTongFind"_s, contract,
                                [] { return u" and "_s + Contracts::anyDue(Clock::today()); })
              << contractReport(u"N6"_s, u"试用到期报表"_s, u"TfrmHeTongFind"_s, contract,
                                [] { return u" and "_s + Contracts::probationDue(Clock::today()); })
              << contractReport(u"N7"_s, u"转正到期报表"_s, u"TfrmHeTongFind"_s, contract,
                                [] { return u" and "_s + Contracts::contractDue(Clock::today()); })
              << contractReport(u"N9"_s, u"生效合同报表"_s, u"TfrmHeTongFind"_s, contract, state("生效"))
              << contractReport(u"N10"_s, u"试用合同报表"_s, u"TfrmHeTongFind"_s, contract, state("试用"))
              << contractReport(u"N11"_s, u"解除合同报表"_s, u"TfrmHeTongFind"_s, contract, state("解除"));
    return p;
}

PageSpec rewards()
{
    PageSpec p{u"TfrmSunjc"_s, u"奖惩管理"_s, {}};
    p.entries << windowEntry(u"Image1"_s, u"奖惩设置"_s, {R(rightJcMan)}, u"进入【奖惩设置】"_s, u"TfrmSetJctype"_s)
              << listTrio(u"Image8"_s, u"Image7"_s, u"Image9"_s, u"奖惩"_s, R(rightJcMan), R(rightJcFind),
                          u"TfrmJiangCheng"_s, u"奖惩管理"_s, {}, u"进入【奖惩管理】"_s, u"奖惩管理"_s)
              << windowEntry(u"Image6"_s, u"奖惩分析"_s, {R(rightJcMan)}, {}, u"TfrmFenxiJcEasy"_s)
              << windowEntry(u"Image10"_s, u"横向统计"_s, {R(rightJcMan)}, {}, u"TfrmFenxiJchx"_s);
    return p;
}

PageSpec assessments()
{
    PageSpec p{u"Tfrmsunkh"_s, u"考核管理"_s, {}};
    p.entries << windowEntry(u"Image1"_s, u"考核设置"_s, {R(rightKhMan)}, u"进入【考核设置】"_s, u"TfrmSetkh"_s)
              << listTrio(u"Image8"_s, u"Image7"_s, u"Image9"_s, u"考核"_s, R(rightKhMan), R(rightKhFind), u"TfrmKaohe"_s,
                          u"考核管理"_s, {}, u"进入【考核管理】"_s, u"考核管理"_s)
              << windowEntry(u"Image6"_s, u"考核分析"_s, {R(rightKhMan)}, {}, u"TfrmFenxiKaohe"_s);
    return p;
}

PageSpec certificates()
{
    PageSpec p{u"TfrmSunzz"_s, u"证件管理"_s, {}};
    // 到期报表: the scope's certificates due by today, worked out at the click.
    ModuleEntry due = reportEntry(u"Image9"_s, u"到期报表"_s, {R(rightZzFind)}, u"TfrmZhengZhao"_s, u"证照管理"_s, {},
                                  u"证照到期报表"_s);
    // The date is read within the function, so a program left running past midnight asks for the
    // new day. As in contractReport, the condition is joined with " and " and needs whereDep to
    // give a where clause.
    due.sqlAt = [](const TDataModule1 &dm) {
        return u"select * from [证照管理] "_s + whereDep(dm.op.depRight) + u" and "_s
            + Certificates::expiredCondition(Clock::today());
    };
    // The trio's own report uses Image4 here, because Image9, its picture on most other pages,
    // belongs to the due report.
    p.entries << windowEntry(u"Image1"_s, u"证照设置"_s, {R(rightZzMan)}, u"进入【证照类型设置】"_s, u"TfrmSetZzType"_s)
              << listTrio(u"Image8"_s, u"Image7"_s, u"Image4"_s, u"证照"_s, R(rightZzMan), R(rightZzFind),
                          u"TfrmZhengZhao"_s, u"证照管理"_s, {}, u"进入【证照管理】"_s, u"证照管理"_s)
              << due << windowEntry(u"Image6"_s, u"证照分析"_s, {R(rightZzMan)}, {}, u"TfrmfenxiZhengzhao"_s);
    return p;
}

PageSpec insurance()
{
    PageSpec p{u"TfrmSunBx"_s, u"保险管理"_s, {}};
    // The order is the same text insuranceModule has as its keyOrder and listOrder; a change to
    // one should be made in the other too.
    p.entries << windowEntry(u"Image1"_s, u"保险类型"_s, {R(rightBxMan)}, u"进入【保险类型设置】"_s, u"TfrmSetBxType"_s)
              << listTrio(u"Image8"_s, u"Image7"_s, u"Image9"_s, u"保险"_s, R(rightBxMan), R(rightBxFind), u"TfrmBaoXian"_s,
                          u"保险管理"_s, u" order by [员工编号]"_s, u"进入【保险管理】"_s, u"保险管理"_s)
              << windowEntry(u"Image6"_s, u"保险分析"_s, {R(rightBxMan)}, {}, u"TfrmFenxiBaoxian"_s)
              << windowEntry(u"Image10"_s, u"横向统计"_s, {R(rightBxMan)}, {}, u"TfrmfenxibxHx"_s);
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
    // A new page must be added to this list as well as written above, and the windows its entries
    // name need a registration of their own.
    for (const PageSpec &page : {training(), transfers(), contracts(), rewards(), assessments(), certificates(), insurance()})
        registerPage(windows, page);
}

// Maps a table to the function that makes a new row's values, not to the values, so dates are
// worked out when a row is started. Resignations, re-hirings, contract renewals and confirmations
// have no entry here.
StartingValuesByTable affairsStartingValues()
{
    return {{u"证照管理"_s, newCertificateValues},   {u"员工调动"_s, newTransferValues},
            {u"合同管理"_s, Contracts::newContractValues}, {u"保险管理"_s, newInsuranceValues},
            {u"培训管理"_s, newTrainingValues},          {u"奖惩管理"_s, newRewardValues},
            {u"考核管理"_s, newAssessmentValues}};
}
