/*
 * Describes the main menu as data and turns it into a Qt menu bar whose items share one handler.
 * Two static tables hold the top menus and the rows below them. buildMainMenu goes through both,
 * keeps the menus by name in a hash and connects the rows that are not submenus to runMenuRow.
 * There the command of the row decides: forwarding rows click an entry of a navigator page, the
 * others open a dialog, query or report or call a maintenance function. The actions hold
 * references to the rows and to the context, so both have to outlive the menu bar.
 */
#include "mainmenu.h"

#include "maintenancecommands.h"
#include "modules.h"
#include "navigatorpanel.h"
#include "shellcontext.h"

#include "frame/dm.h"
#include "platform/ui/prompt.h"

#include <QDialog>
#include <algorithm>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace {

using C = MenuCommand;

// A forwarding row: `entry` of `page`.
MenuRow fwd(const char *parent, const char *name, const char *caption, const char *page, const char *entry,
            bool separatorAfter = false)
{
    // The entry is looked up within its page by the image name that runMenuRow compares. The entry
    // N1 in row N69 therefore means one on TfrmSunht and has nothing to do with the top menu N1.
    return MenuRow{parent, name, caption, C::Forward, page, entry, separatorAfter};
}

// Page and entry stay null because a submenu runs nothing. Its name matters more than that of a
// plain item: later rows give it as their parent.
MenuRow sub(const char *parent, const char *name, const char *caption, bool separatorAfter = false)
{
    return MenuRow{parent, name, caption, C::Submenu, nullptr, nullptr, separatorAfter};
}

// The window name travels in the page field of the row, where the OpenWindow command reads it. The
// other commands made with this helper leave it null, and runMenuRow does not look at it for them.
MenuRow own(const char *parent, const char *name, const char *caption, MenuCommand command,
            bool separatorAfter = false, const char *window = nullptr)
{
    return MenuRow{parent, name, caption, command, window, nullptr, separatorAfter};
}

// Gives the bare true a name in the table. The separator argument of own comes before the window,
// so a row with a window and no separator has to write false, as N137 does.
constexpr bool kSep = true;

} // namespace

// The order here is the order in the menu bar, whatever the numbers in the names. The names are
// the keys that rows use as parent, so renaming one means changing its rows as well. N134 is built
// with its rows like the others but hidden.
const QList<TopMenu> &mainMenus()
{
    static const QList<TopMenu> menus = {
        {"N1", "系统设置"}, {"N2", "系统管理"},  {"N230", "绩效考核"}, {"N219", "考勤管理"},  {"N147", "工资管理"},
        {"N131", "招聘管理"}, {"N3", "系统查询"}, {"N4", "报表打印"},   {"N5", "统计分析"},    {"N134", "日志管理", false},
        {"N22", "办公助手"},  {"N6", "系统信息"}, {"N7", "帮助中心"},
    };
    return menus;
}

// A submenu row has to stand before the rows that name it as parent, because buildMainMenu goes
// through the list once. For example N148 hangs under N147, and N178, which follows it, hangs
// under N148. Rows of one parent appear in table order; rows of other parents between them make no
// difference.
const QList<MenuRow> &mainMenuRows()
{
    static const QList<MenuRow> rows = {
        // 系统设置
        fwd("N1", "N8", "单位信息", "TfrmSunSz", "Image1"),
        fwd("N1", "N160", "职务设置", "TfrmSunSz", "Image5"),
        fwd("N1", "N9", "部门设置", "TfrmSunSz", "Image8"),
        fwd("N1", "N10", "数据字典", "TfrmSunSz", "Image4"),
        fwd("N1", "N11", "自定界面", "TfrmSunSz", "Image6"),
        fwd("N1", "N12", "编号设置", "TfrmSunSz", "Image7"),
        fwd("N1", "N13", "提醒设置", "TfrmSunSz", "Image9"),
        fwd("N1", "N14", "管理员设置", "TfrmSunSz", "Image10"),
        fwd("N1", "N15", "数据初始化", "TfrmSunSz", "Image3", kSep),
        fwd("N1", "N17", "合同类型设置", "TfrmSunht", "Image1"),
        fwd("N1", "N87", "保险类型设置", "TfrmSunBx", "Image1"),
        fwd("N1", "N18", "培训信息设置", "TfrmSunpx", "Image1"),
        fwd("N1", "N19", "奖惩类型设置", "TfrmSunjc", "Image1"),
        fwd("N1", "N20", "考核信息设置", "Tfrmsunkh", "Image1"),
        fwd("N1", "N21", "证照类型设置", "TfrmSunzz", "Image1"),
        fwd("N1", "N167", "物品类型设置", "TfrmSunWp", "Image1"),
        // 系统管理
        fwd("N2", "N23", "人事档案管理", "TfrmRenShi", "Image7"),
        fwd("N2", "N256", "职称评定管理", "TfrmRenShi", "Image18"),
        fwd("N2", "N24", "社会关系管理", "TfrmRenShi", "Image10"),
        fwd("N2", "N25", "工作经历管理", "TfrmRenShi", "Image9"),
        fwd("N2", "N26", "学习经历管理", "TfrmRenShi", "Image3"),
        fwd("N2", "N27", "奖励处分管理", "TfrmRenShi", "Image8", kSep),
        fwd("N2", "N29", "员工调动管理", "TfrmSundd", "Image1"),
        fwd("N2", "N30", "员工离职管理", "TfrmSundd", "Image4"),
        fwd("N2", "N31", "员工复职管理", "TfrmSundd", "Image5", kSep),
        fwd("N2", "N33", "合同信息管理", "TfrmSunht", "Image4"),
        fwd("N2", "N34", "合同续签管理", "TfrmSunht", "Image7"),
        fwd("N2", "N35", "员工转正管理", "TfrmSunht", "Image3", kSep),
        fwd("N2", "N120", "员工保险管理", "TfrmSunBx", "Image8", kSep),
        fwd("N2", "N37", "培训计划管理", "TfrmSunpx", "Image5"),
        fwd("N2", "N38", "培训记录管理", "TfrmSunpx", "Image8", kSep),
        fwd("N2", "N40", "奖惩记录管理", "TfrmSunjc", "Image8", kSep),
        fwd("N2", "N43", "证照资料管理", "TfrmSunzz", "Image8", kSep),
        fwd("N2", "N170", "物品资料管理", "TfrmSunWp", "Image8"),
        fwd("N2", "N171", "物品领用管理", "TfrmSunWp", "Image7"),
        fwd("N2", "N81", "物品归还管理", "TfrmSunWp", "Image12"),
        // 绩效考核
        fwd("N230", "N232", "考核记录管理", "Tfrmsunkh", "Image8", kSep),
        fwd("N230", "N233", "考核记录查询", "Tfrmsunkh", "Image7", kSep),
        fwd("N230", "N234", "考核记录报表", "Tfrmsunkh", "Image9"),
        // 考勤管理
        fwd("N219", "N138", "考勤项目设置", "TfrmSunKq", "Image1", kSep),
        fwd("N219", "N221", "日常考勤记录", "TfrmSunKq", "Image8", kSep),
        fwd("N219", "N220", "管理考勤月份", "TfrmSunKq", "Image5"),
        fwd("N219", "N222", "考勤汇总管理", "TfrmSunKq", "Image7", kSep),
        own("N219", "N225", "日常考勤查询", C::DailyQuery),
        fwd("N219", "N226", "考勤汇总查询", "TfrmSunKq", "Image9", kSep),
        own("N219", "N228", "日常考勤报表", C::DailyReport),
        own("N219", "N229", "考勤汇总报表", C::SheetReport),
        // 工资管理
        sub("N147", "N148", "工资基础设置", kSep),
        fwd("N148", "N178", "所得税设置", "TfrmSunGzSet", "Image2"),
        fwd("N148", "N179", "起征额设置", "TfrmSunGzSet", "Image3"),
        fwd("N148", "N180", "员工账号设置", "TfrmSunGzSet", "Image8"),
        sub("N147", "N182", "工资帐套管理", kSep),
        fwd("N182", "N183", "建立工资帐套", "TfrmSunGzZt", "Image1"),
        fwd("N182", "N184", "设置帐套项目", "TfrmSunGzZt", "Image8"),
        fwd("N182", "N185", "设置帐套人员", "TfrmSunGzZt", "Image4"),
        sub("N147", "N187", "工资档案管理", kSep),
        fwd("N187", "N188", "管理工资月份", "TfrmSungzMan", "Image1"),
        fwd("N187", "N189", "工资档案管理", "TfrmSungzMan", "Image8", kSep),
        fwd("N187", "N191", "工资档案查询", "TfrmSungzMan", "Image5"),
        fwd("N187", "N192", "工资档案报表", "TfrmSungzMan", "Image7"),
        sub("N147", "N194", "计件工资管理", kSep),
        fwd("N194", "N198", "计件产品设置", "TfrmSunGzjj", "Image1"),
        fwd("N194", "N195", "计件工序设置", "TfrmSunGzjj", "Image4", kSep),
        fwd("N194", "N197", "计件工资管理", "TfrmSunGzjj", "Image8"),
        fwd("N194", "N199", "计件工资查询", "TfrmSunGzjj", "Image7"),
        fwd("N194", "N200", "计件工资报表", "TfrmSunGzjj", "Image9"),
        sub("N147", "N202", "计时工资管理", kSep),
        fwd("N202", "N203", "计时工序设置", "TfrmsungzJs", "Image1", kSep),
        fwd("N202", "N205", "计时工资管理", "TfrmsungzJs", "Image8"),
        fwd("N202", "N206", "计时工资查询", "TfrmsungzJs", "Image7"),
        fwd("N202", "N207", "计时工资报表", "TfrmsungzJs", "Image9"),
        sub("N147", "N209", "提成工资管理"),
        fwd("N209", "N210", "提成项目设置", "TfrmSunGzTc", "Image1", kSep),
        fwd("N209", "N212", "提成工资管理", "TfrmSunGzTc", "Image8"),
        fwd("N209", "N213", "提成工资查询", "TfrmSunGzTc", "Image7"),
        fwd("N209", "N214", "提成工资报表", "TfrmSunGzTc", "Image9"),
        // 招聘管理
        sub("N131", "N140", "招聘计划", kSep),
        fwd("N140", "N141", "招聘计划管理", "TfrmSunZp", "Image10"),
        fwd("N140", "N143", "招聘计划查询", "TfrmSunZp", "Image5"),
        fwd("N140", "N144", "招聘计划报表", "TfrmSunZp", "Image6"),
        sub("N131", "N169", "计划审批", kSep),
        fwd("N169", "N173", "计划审批管理", "TfrmSunZp", "Image9"),
        fwd("N169", "N175", "计划审批查询", "TfrmSunZp", "Image18"),
        fwd("N169", "N236", "计划审批报表", "TfrmSunZp", "Image13"),
        sub("N131", "N238", "招聘初选", kSep),
        fwd("N238", "N247", "招聘初选管理", "TfrmSunZp", "Image3"),
        fwd("N238", "N248", "招聘初选查询", "TfrmSunZp", "Image19"),
        fwd("N238", "N249", "招聘初选报表", "TfrmSunZp", "Image14"),
        sub("N131", "N240", "招聘筛选", kSep),
        fwd("N240", "N250", "招聘筛选管理", "TfrmSunZp", "Image8"),
        fwd("N240", "N251", "招聘筛选查询", "TfrmSunZp", "Image20"),
        fwd("N240", "N252", "招聘筛选报表", "TfrmSunZp", "Image15"),
        sub("N131", "N242", "正式录用", kSep),
        fwd("N242", "N253", "正式录用管理", "TfrmSunZp", "Image12"),
        fwd("N242", "N254", "正式录用查询", "TfrmSunZp", "Image21"),
        fwd("N242", "N255", "正式录用报表", "TfrmSunZp", "Image22"),
        fwd("N131", "N244", "招聘设置", "TfrmSunZp", "Image1", kSep),
        fwd("N131", "N246", "人才储备", "TfrmSunZp", "Image7"),
        // 系统查询
        fwd("N3", "N45", "人事档案查询", "TfrmRenShi", "Image4"),
        fwd("N3", "N215", "高级综合查询", "TfrmRenShi", "Image12"),
        fwd("N3", "N46", "员工生日查询", "TfrmRenShi", "Image5", kSep),
        fwd("N3", "N48", "员工调动查询", "TfrmSundd", "Image6"),
        fwd("N3", "N49", "员工离职查询", "TfrmSundd", "Image7"),
        fwd("N3", "N50", "员工复职查询", "TfrmSundd", "Image3", kSep),
        fwd("N3", "N52", "合同信息查询", "TfrmSunht", "Image10"),
        fwd("N3", "N53", "合同续签查询", "TfrmSunht", "Image9"),
        fwd("N3", "N54", "员工转正查询", "TfrmSunht", "Image8", kSep),
        fwd("N3", "N124", "员工保险查询", "TfrmSunBx", "Image7", kSep),
        fwd("N3", "N56", "培训记录查询", "TfrmSunpx", "Image7", kSep),
        fwd("N3", "N57", "奖惩记录查询", "TfrmSunjc", "Image7", kSep),
        fwd("N3", "N59", "证照资料查询", "TfrmSunzz", "Image7", kSep),
        fwd("N3", "N172", "物品领用查询", "TfrmSunWp", "Image9"),
        fwd("N3", "N86", "物品归还查询", "TfrmSunWp", "Image11"),
        // 报表打印
        own("N4", "N63", "人事档案报表", C::ArchiveReport, kSep),
        fwd("N4", "N65", "员工调动报表", "TfrmSundd", "Image10"),
        fwd("N4", "N66", "员工离职报表", "TfrmSundd", "Image9"),
        fwd("N4", "N67", "员工复职报表", "TfrmSundd", "Image8", kSep),
        fwd("N4", "N69", "合同信息报表", "TfrmSunht", "N1"),
        fwd("N4", "N70", "合同续签报表", "TfrmSunht", "N2"),
        fwd("N4", "N71", "员工转正报表", "TfrmSunht", "N3"),
        fwd("N4", "N72", "到期合同报表", "TfrmSunht", "N5"),
        fwd("N4", "N73", "试用到期报表", "TfrmSunht", "N6"),
        fwd("N4", "N74", "转正到期报表", "TfrmSunht", "N7"),
        fwd("N4", "N75", "生效合同报表", "TfrmSunht", "N9"),
        fwd("N4", "N76", "试用合同报表", "TfrmSunht", "N10"),
        fwd("N4", "N77", "解除合同报表", "TfrmSunht", "N11", kSep),
        fwd("N4", "N126", "员工保险报表", "TfrmSunBx", "Image9", kSep),
        fwd("N4", "N79", "培训记录报表", "TfrmSunpx", "Image9", kSep),
        fwd("N4", "N80", "奖惩记录报表", "TfrmSunjc", "Image9", kSep),
        fwd("N4", "N82", "证照资料报表", "TfrmSunzz", "Image4"),
        fwd("N4", "N83", "证照到期报表", "TfrmSunzz", "Image9", kSep),
        fwd("N4", "N174", "物品领用报表", "TfrmSunWp", "Image10"),
        fwd("N4", "N133", "物品归还报表", "TfrmSunWp", "Image13"),
        // 统计分析
        fwd("N5", "N88", "人事统计分析", "TfrmRenShi", "Image6"),
        fwd("N5", "N161", "部门编制分析", "TfrmRenShi", "Image13"),
        fwd("N5", "N58", "人员流动分析", "TfrmRenShi", "Image14"),
        fwd("N5", "N62", "离职人员分析", "TfrmRenShi", "Image15", kSep),
        fwd("N5", "N89", "合同统计分析", "TfrmSunht", "Image6", kSep),
        fwd("N5", "N44", "保险横向统计", "TfrmSunBx", "Image10"),
        fwd("N5", "N122", "保险统计分析", "TfrmSunBx", "Image6", kSep),
        fwd("N5", "N90", "培训统计分析", "TfrmSunpx", "Image6", kSep),
        fwd("N5", "N42", "奖惩横向统计", "TfrmSunjc", "Image10"),
        fwd("N5", "N91", "奖惩统计分析", "TfrmSunjc", "Image6", kSep),
        fwd("N5", "N92", "考核统计分析", "Tfrmsunkh", "Image6", kSep),
        fwd("N5", "N93", "证照统计分析", "TfrmSunzz", "Image6", kSep),
        fwd("N5", "N177", "物品分类统计", "TfrmSunWp", "Image4", kSep),
        fwd("N5", "N146", "考勤统计分析", "TfrmSunKq", "Image6", kSep),
        fwd("N5", "N151", "工资汇总统计", "TfrmSungzMan", "Image4"),
        fwd("N5", "N152", "平均工资统计", "TfrmSungzMan", "Image6"),
        sub("N5", "N149", "帐套合并统计"),
        fwd("N149", "N216", "相同工资项目－帐套合并统计", "TfrmSungzMan", "N1", kSep),
        fwd("N149", "N217", "不同工资项目－帐套合并统计", "TfrmSungzMan", "N3"),
        fwd("N5", "N153", "工资项目统计", "TfrmSungzMan", "Image9"),
        fwd("N5", "N154", "工资构成分析", "TfrmSungzMan", "Image10"),
        fwd("N5", "N155", "工资增长分析", "TfrmSungzMan", "Image11", kSep),
        fwd("N5", "N157", "计件工资统计", "TfrmSunGzjj", "Image6"),
        fwd("N5", "N158", "计时工资统计", "TfrmsungzJs", "Image6"),
        fwd("N5", "N159", "提成工资统计", "TfrmSunGzTc", "Image6"),
        // 日志管理, never shown
        own("N134", "N135", "日志监控", C::OpenWindow, kSep, "TfrmJkrizhi"),
        own("N134", "N137", "设置密码", C::OpenWindow, false, "TfrmSetYgPass"),
        // 办公助手
        fwd("N22", "N99", "我的好友", "TfrmSunzs", "Image1"),
        fwd("N22", "N100", "日常记事", "TfrmSunzs", "Image8"),
        fwd("N22", "N101", "会议记录", "TfrmSunzs", "Image4"),
        fwd("N22", "N102", "区号邮编", "TfrmSunzs", "Image6", kSep),
        fwd("N22", "N103", "照相机", "TfrmSunzs", "Image7"),
        fwd("N22", "N104", "计算器", "TfrmSunzs", "Image9"),
        // 系统信息
        fwd("N6", "N106", "数据备份", "TfrmSunwh", "Image1"),
        fwd("N6", "N107", "数据恢复", "TfrmSunwh", "Image8"),
        fwd("N6", "N108", "数据优化", "TfrmSunwh", "Image4", kSep),
        fwd("N6", "N109", "操作员密码修改", "TfrmSunwh", "Image6"),
        fwd("N6", "N110", "暂时离开", "TfrmSunwh", "Image7", kSep),
        fwd("N6", "N129", "历史操作记录", "TfrmSunwh", "Image3", kSep),
        own("N6", "N262", "更新远程数据", C::RefreshRemote),
        // 帮助中心
        fwd("N7", "N112", "使用帮助", "TfrmSunbz", "Image1", kSep),
        fwd("N7", "N114", "给我们写信", "TfrmSunbz", "Image4"),
        fwd("N7", "N115", "访问我们的网站", "TfrmSunbz", "Image6", kSep),
        fwd("N7", "N116", "关于我们......", "TfrmSunbz", "Image7", kSep),
        own("N7", "N258", "升级软件", C::Upgrade),
    };
    // A reference to the one static list. The menu actions keep references to its elements, so a
    // list built anew for a call would leave them pointing at destroyed rows.
    return rows;
}

// Carries out one row. The switch has no default, so compilers that check enum switches can point
// out a new MenuCommand without a case here.
void runMenuRow(ShellContext &ctx, const MenuRow &row)
{
    // Captions hold Chinese text and are decoded as UTF-8, while window and entry names are plain
    // Latin-1. The caption goes into the message for a missing module and into the query and
    // report entries below.
    const QString caption = QString::fromUtf8(row.caption);
    TDataModule1 &dm = ctx.dm;
    switch (row.command) {
    // buildMainMenu connects no action for a submenu, so this case is here to complete the switch.
    case C::Submenu:
        return;
    case C::Forward: {
        const QString entry = QString::fromLatin1(row.entry);
        // The cast gives null for a missing window and for one that is no navigator page. The test
        // of page in the next statement comes first, so spec() is not called on null.
        auto *page = qobject_cast<NavigatorPanel *>(ctx.windows.window(QString::fromLatin1(row.page)));
        // Looks for the entry before clicking, so a page without it leads to the message with the
        // caption of this row. Row N106, for instance, needs an entry with the image Image1 on
        // TfrmSunwh.
        const bool there = page && std::any_of(page->spec().entries.cbegin(), page->spec().entries.cend(),
                                               [&](const ModuleEntry &e) { return e.image == entry; });
        if (there)
            page->clickEntry(entry);
        else
            sayNotAvailable(caption);
        return;
    }
    case C::OpenWindow:
        // For this command the page field holds the name of a dialog. exec() is modal, so the
        // handler returns after the dialog has been closed.
        if (auto *dialog = ctx.windows.as<QDialog>(QString::fromLatin1(row.page)))
            dialog->exec();
        else
            sayNotAvailable(caption);
        return;
    case C::ArchiveReport:
        // The right is passed as a pointer to a member of OperatorState, not as a value, so it can
        // be read from the operator when it is needed. The sort clause starts with a space so that
        // it can follow a query text directly.
        openModule(ctx, reportEntry({}, caption, {&OperatorState::rightRsFind}, u"TfrmRenshiFind"_s,
                                    u"人事档案"_s, u" order by [编号]"_s, u"人事档案报表"_s));
        return;
    case C::DailyQuery:
        // Shares the right, the window and 考勤信息 with the daily report below, but hands over the
        // name 日常考勤_高级查询 where the report hands over a sort order.
        openModule(ctx, queryEntry({}, caption, {&OperatorState::rightKqFind}, u"TfrmKaoqinRc"_s,
                                       u"考勤信息"_s, u"日常考勤_高级查询"_s, caption));
        return;
    case C::DailyReport:
        // Sorts by month in descending order and by employee number within one month.
        openModule(ctx, reportEntry({}, caption, {&OperatorState::rightKqFind}, u"TfrmKaoqinRc"_s,
                                        u"考勤信息"_s, u" order by [所属月份] desc,[员工编号]"_s,
                                        caption));
        return;
    case C::SheetReport:
        // Works on 考勤管理 and TfrmKaoQin, not on the daily records, yet under the same right as the
        // two daily commands. The last text differs from the menu caption 考勤汇总报表, so it is written
        // out here instead of passing caption on.
        openModule(ctx, reportEntry({}, caption, {&OperatorState::rightKqFind}, u"TfrmKaoQin"_s,
                                        u"考勤管理"_s, u" order by [所属月份] desc,员工编号"_s,
                                        u"考勤档案报表"_s));
        return;
    case C::RefreshRemote:
        refreshRemoteData();
        return;
    case C::Upgrade:
        // The database is fetched when the item is chosen, not when the menu is built.
        upgradeDatabase(dm.db());
        return;
    }
}

// Works in two passes, top menus first and rows second, so the top-level parents are known before
// a row asks for one. TfrmMain calls it once from its constructor.
void buildMainMenu(QMenuBar *bar, ShellContext &ctx)
{
    bar->setObjectName(u"MainMenu1"_s);
    // Top menus and submenus share this one set of keys, so a submenu may not reuse the name of
    // another menu: insert would replace the earlier one and later rows would land in the wrong
    // place. The hash is needed during building; the menus themselves belong to the bar or to
    // their parent menu.
    QHash<QString, QMenu *> menus;
    for (const TopMenu &top : mainMenus()) {
        QMenu *menu = bar->addMenu(QString::fromUtf8(top.caption));
        menu->setObjectName(QString::fromLatin1(top.name));
        // A menu and the action that shows it are separate objects, so both get the name and
        // either can be found by it.
        menu->menuAction()->setObjectName(QString::fromLatin1(top.name));
        // The bar displays the action of a menu, so the action is what has to be hidden.
        menu->menuAction()->setVisible(top.visible);
        // Separators stand where the table puts them, even next to each other.
        menu->setSeparatorsCollapsible(false);
        // The key is read back from the object name, so the name has to be set before this line.
        menus.insert(menu->objectName(), menu);
    }
    for (const MenuRow &row : mainMenuRows()) {
        QMenu *parent = menus.value(QString::fromLatin1(row.parent));
        // value() gives null for an unknown name, which means a misspelt parent or a submenu row
        // placed after its children. Q_ASSERT does nothing in release builds, so the table itself
        // has to keep the rule.
        Q_ASSERT(parent);
        const QString name = QString::fromLatin1(row.name);
        if (row.command == C::Submenu) {
            QMenu *submenu = parent->addMenu(QString::fromUtf8(row.caption));
            submenu->setObjectName(name);
            submenu->menuAction()->setObjectName(name);
            // Collapsing is a setting of the single menu, so the one made on the parent does not
            // reach the submenu.
            submenu->setSeparatorsCollapsible(false);
            // From here on later rows can name this submenu as their parent, which is how the
            // third level comes about.
            menus.insert(name, submenu);
        } else {
            QAction *action = parent->addAction(QString::fromUtf8(row.caption));
            action->setObjectName(name);
            // The reference to row stays valid after the loop because it refers to an element of
            // the static list, not to a loop copy. With bar as context object the connection ends
            // when the menu bar is destroyed.
            QObject::connect(action, &QAction::triggered, bar, [&ctx, &row] { runMenuRow(ctx, row); });
        }
        // Applies to submenus and plain items alike, and the line goes below the item just added.
        // Row N15 has it, which puts a line between 数据初始化 and 合同类型设置.
        if (row.separatorAfter)
            parent->addSeparator();
    }
}
