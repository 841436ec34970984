// The main window's menu bar: its menus and separators, forwarding to the
// navigator pages' entries, its own attendance, archive and maintenance
// commands, and the hidden work-log menu.
#include "fakes.h"

#include "admin/navigator.h"
#include "frame/login.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/mainDlg.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/shellcontext.h"
#include "frame/frame_fixture.h"
#include "frame/scope.h"
#include "platform/shell/shell.h"
#include "platform/ui/scriptedprompt.h"

#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace {

// Each menu's items top to bottom, "-" for a separator, "name>" opening a
// submenu that follows in brackets.
const struct {
    // Both fields hold UTF-8 bytes, so the test turns them into Qt text with fromUtf8 before it
    // compares them.
    const char *menu;
    const char *items;
} kMenus[] = {
    {"系统设置", "单位信息|职务设置|部门设置|数据字典|自定界面|编号设置|提醒设置|管理员设置|数据初始化|-|合同类型设置|"
                 "保险类型设置|培训信息设置|奖惩类型设置|考核信息设置|证照类型设置|物品类型设置"},
    {"系统管理", "人事档案管理|职称评定管理|社会关系管理|工作经历管理|学习经历管理|奖励处分管理|-|员工调动管理|"
                 "员工离职管理|员工复职管理|-|合同信息管理|合同续签管理|员工转正管理|-|员工保险管理|-|培训计划管理|"
                 "培训记录管理|-|奖惩记录管理|-|证照资料管理|-|物品资料管理|物品领用管理|物品归还管理"},
    {"绩效考核", "考核记录管理|-|考核记录查询|-|考核记录报表"},
    {"考勤管理", "考勤项目设置|-|日常考勤记录|-|管理考勤月份|考勤汇总管理|-|日常考勤查询|考勤汇总查询|-|日常考勤报表|"
                 "考勤汇总报表"},
    {"工资管理", "工资基础设置>[所得税设置|起征额设置|员工账号设置]|-|工资帐套管理>[建立工资帐套|设置帐套项目|设置帐套人员]|-|"
                 "工资档案管理>[管理工资月份|工资档案管理|-|工资档案查询|工资档案报表]|-|"
                 "计件工资管理>[计件产品设置|计件工序设置|-|计件工资管理|计件工资查询|计件工资报表]|-|"
                 "计时工资管理>[计时工序设置|-|计时工资管理|计时工资查询|计时工资报表]|-|"
                 "提成工资管理>[提成项目设置|-|提成工资管理|提成工资查询|提成工资报表]"},
    {"招聘管理", "招聘计划>[招聘计划管理|招聘计划查询|招聘计划报表]|-|计划审批>[计划审批管理|计划审批查询|计划审批报表]|-|"
                 "招聘初选>[招聘初选管理|招聘初选查询|招聘初选报表]|-|招聘筛选>[招聘筛选管理|招聘筛选查询|招聘筛选报表]|-|"
                 "正式录用>[正式录用管理|正式录用查询|正式录用报表]|-|招聘设置|-|人才储备"},
    {"系统查询", "人事档案查询|高级综合查询|员工生日查询|-|员工调动查询|员工离职查询|员工复职查询|-|合同信息查询|合同续签查询|"
                 "员工转正查询|-|员工保险查询|-|培训记录查询|-|奖惩记录查询|-|证照资料查询|-|物品领用查询|物品归还查询"},
    {"报表打印", "人事档案报表|-|员工调动报表|员工离职报表|员工复职报表|-|合同信息报表|合同续签报表|员工转正报表|到期合同报表|"
                 "试用到期报表|转正到期报表|生效合同报表|试用合同报表|解除合同报表|-|员工保险报表|-|培训记录报表|-|"
                 "奖惩记录报表|-|证照资料报表|证照到期报表|-|物品领用报表|物品归还报表"},
    {"统计分析", "人事统计分析|部门编制分析|人员流动分析|离职人员分析|-|合同统计分析|-|保险横向统计|保险统计分析|-|"
                 "培训统计分析|-|奖惩横向统计|奖惩统计分析|-|考核统计分析|-|证照统计分析|-|物品分类统计|-|考勤统计分析|-|"
                 "工资汇总统计|平均工资统计|帐套合并统计>[相同工资项目－帐套合并统计|-|不同工资项目－帐套合并统计]|"
                 "工资项目统计|工资构成分析|工资增长分析|-|计件工资统计|计时工资统计|提成工资统计"},
    {"日志管理", "日志监控|-|设置密码"},
    {"办公助手", "我的好友|日常记事|会议记录|区号邮编|-|照相机|计算器"},
    {"系统信息", "数据备份|数据恢复|数据优化|-|操作员密码修改|暂时离开|-|历史操作记录|-|更新远程数据"},
    {"帮助中心", "使用帮助|-|给我们写信|访问我们的网站|-|关于我们......|-|升级软件"},
};

// Flattens a menu into the notation of kMenus and calls itself for a submenu, so 工资基础设置 with its
// three entries comes out as "工资基础设置>[所得税设置|起征额设置|员工账号设置]". actions() does not filter by
// visibility, so a hidden entry would show up in the result too.
QString itemsOf(const QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            out << u"-"_s;
        else if (a->menu())
            out << a->text() + u">["_s + itemsOf(a->menu()) + u"]"_s;
        else
            out << a->text();
    }
    // Joining puts the bar between neighbours and none at the ends, which is why the table's
    // strings have no leading or trailing bar.
    return out.join(QLatin1Char('|'));
}

class MainMenu : public DataModuleTest {
protected:
    void prepare() override
    {
        // The login comes first, so the registry and the main window are made for an operator
        // whose rights are already in dm.op. The tests then change single rights there, just
        // before a trigger.
        ASSERT_EQ(logIn(dm, u"admin"_s, u"admin"_s), LoginVerdict::Ok);
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerAdminPages(*windows);
        main = windows->as<TfrmMain>(u"TfrmMain"_s);
        // The bar is found by its object name among all descendants of the main window, and so are
        // the actions in item().
        bar = main->findChild<QMenuBar *>(u"MainMenu1"_s);
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        // The registry was built on dm, so it goes before the base fixture is torn down. main and
        // bar came out of it and must not be used after this.
        windows.reset();
        DataModuleTest::TearDown();
    }
    // Looks an action up by object name, not by its text, since some texts occur twice, such as
    // 工资档案管理 for a submenu and for an entry in it.
    QAction *item(const char *name) const
    {
        auto *a = bar->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Login rows are left out, so the login in prepare() cannot disturb a test that expects zero
    // history rows.
    int historyRows()
    {
        return db().scalar(u"select count(*) from [历史记录] where [操作内容]<>'登录软件'"_s).toInt();
    }
    // Resets the operator to a default state but carries depRight over, because that is the
    // department scope the list statements are built from and not a right to a command.
    void noRights()
    {
        const QString scope = dm.op.depRight;
        dm.op = OperatorState{};
        dm.op.depRight = scope;
    }

    std::unique_ptr<WindowRegistry> windows;
    TfrmMain *main = nullptr;
    QMenuBar *bar = nullptr;
    ScriptedPrompt script;
};
KORVAN_ENGINES(MainMenu);

TEST_P(MainMenu, MenusItemsAndSeparatorsInOrder)
{
    const QList<QAction *> tops = bar->actions();
    // This must stop the test on a mismatch, since the loop below indexes the bar's actions by the
    // length of the table.
    ASSERT_EQ(tops.size(), std::size(kMenus));
    for (size_t i = 0; i < std::size(kMenus); ++i) {
        EXPECT_EQ(tops.at(static_cast<int>(i))->text(), QString::fromUtf8(kMenus[i].menu));
        EXPECT_EQ(itemsOf(tops.at(static_cast<int>(i))->menu()), QString::fromUtf8(kMenus[i].items)) << kMenus[i].menu;
    }
    // 日志管理 is there but never shown.
    EXPECT_FALSE(tops.at(9)->isVisible());
    for (QAction *top : tops) {
        if (top != tops.at(9)) {
            EXPECT_TRUE(top->isVisible()) << top->text().toStdString();
        }
    }
}

TEST_P(MainMenu, ForwardingItemsRunTheirPagesEntries)
{
    // A missing right, as on the page.
    dm.op.rightSysSet = false;
    item("N9")->trigger();
    EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);

    // A page entry reached without the page being docked.
    dm.op.rightSysSet = true;
    // The factory hands out this same object, and the test keeps the pointer to read the count
    // after the command has run.
    auto *window = new CountingDialog;
    windows->add(u"TfrmGongSi"_s, [window](ShellContext &) { return window; });
    item("N8")->trigger();
    EXPECT_EQ(window->shown, 1);
    // The entry ran and its window was shown, yet no page was docked in the main window on the
    // way.
    EXPECT_TRUE(main->dockedPage().isEmpty());

    // Entries whose page or window is not part of the program yet.
    const struct {
        const char *item;
        const char *caption;
    } missing[] = {{"N17", "合同类型设置"}, {"N69", "合同信息报表"}, {"N104", "计算器"}, {"N216", "相同工资项目－帐套合并统计"}};
    for (const auto &m : missing) {
        // Clearing first leaves just this item's message in texts(), so the whole list can be
        // compared. For N104 that is 【计算器】功能暂未提供！ and nothing else.
        script.clear();
        item(m.item)->trigger();
        EXPECT_EQ(script.texts(), QStringList{u"【%1】功能暂未提供！"_s.arg(QString::fromUtf8(m.caption))})
            << m.item;
    }
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(MainMenu, WithoutRightsTheMaintenanceAndHelpItemsStillOpen)
{
    // The help file is looked for in this temporary folder, where there is none, and the commands
    // that touch files do not reach a real program folder.
    TempProgramFolder folder;
    noRights();
    QStringList opened;
    // Replaces the opening of files and addresses by a record of what was asked for. Returning
    // true tells the caller that the opening worked.
    Shell::setFileOpener([&opened](const QString &what) {
        opened << what;
        return true;
    });
    auto *about = new CountingDialog;
    auto *password = new CountingDialog;
    windows->add(u"TfrmAbout"_s, [about](ShellContext &) { return about; });
    windows->add(u"TfrmEditpass"_s, [password](ShellContext &) { return password; });
    // The backup's save dialog and the lock question are answered Cancel / No.
    QStringList said;
    for (const char *name : {"N106", "N107", "N108", "N109", "N110", "N262", "N112", "N114", "N115", "N116", "N258"}) {
        script.clear();
        item(name)->trigger();
        EXPECT_FALSE(script.texts().contains(u"您没有操作此功能的权限！"_s)) << name;
        // The record is cleared for each item, so the messages are collected here and searched
        // together after the loop.
        said << script.texts();
    }
    // contains() on a string list matches whole strings, so "操作成功! " needs its ASCII exclamation
    // mark and its trailing blank.
    for (const char *text : {"数据优化成功！", "请使用数据库还原工具！", "操作成功! ", "升级完毕！"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(text))) << text;
    // The counterpart to the loop: with the same empty rights this item is still refused.
    item("N129")->trigger();
    EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);
    // The opener holds a reference to the local list, so it has to be taken out before the test
    // returns.
    Shell::setFileOpener({});
    EXPECT_EQ(opened.size(), 2); // the mail and the web page; help.chm is missing
    EXPECT_TRUE(opened.first().startsWith(u"mailto:"_s));
    EXPECT_EQ(about->shown, 1);
    EXPECT_EQ(password->shown, 1);
}

TEST_P(MainMenu, ArchiveReportOpensTheScopeInTheBrowser)
{
    dm.op.rightRsFind = false;
    item("N63")->trigger();
    EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);
    dm.op.rightRsFind = true;
    item("N63")->trigger();
    EXPECT_EQ(script.last().text, u"【人事档案报表】功能暂未提供！"_s) << "no browser in this program";

    // The window is registered after the first two triggers, so one action passes through three
    // states: no right, right but no window, and window opened.
    auto *browser = new RecordingListWindow;
    windows->add(u"TfrmRenshiFind"_s, [browser](ShellContext &) { return browser; });
    item("N63")->trigger();
    // The operator's department scope goes between the table and the order, and the list receives
    // the finished statement.
    EXPECT_EQ(browser->sql, u"select * from [人事档案] "_s + whereDep(dm.op.depRight) + u" order by [编号]"_s);
    EXPECT_EQ(browser->caption, u"人事档案报表"_s);
    EXPECT_EQ(browser->shown, 1);
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(MainMenu, AttendanceItemsOpenTheDailyListAndTheSheet)
{
    auto *daily = new RecordingListWindow;
    auto *sheet = new RecordingListWindow;
    windows->add(u"TfrmKaoqinRc"_s, [daily](ShellContext &) { return daily; });
    windows->add(u"TfrmKaoQin"_s, [sheet](ShellContext &) { return sheet; });

    dm.op.rightKqFind = false;
    item("N225")->trigger();
    EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);
    EXPECT_EQ(daily->shown, 0);

    dm.op.rightKqFind = true;
    // queryAnswer is still unset, so askQuery() returns nothing, which stands for Cancel. The
    // title is recorded even so, but the window is not shown.
    item("N225")->trigger(); // the query dialog cancelled
    EXPECT_EQ(daily->queryTitle, u"日常考勤_高级查询"_s);
    EXPECT_EQ(daily->shown, 0);
    daily->queryAnswer = u"where [员工编号]='1001'"_s;
    item("N225")->trigger();
    // The answer is a whole where clause and is appended as it stands. Unlike the report below,
    // the query adds neither the department scope nor an order.
    EXPECT_EQ(daily->sql, u"select * from [考勤信息] where [员工编号]='1001'"_s);
    EXPECT_EQ(daily->caption, u"日常考勤查询"_s);
    EXPECT_EQ(daily->mode, ListMode::lmQuery);
    EXPECT_EQ(daily->shown, 1);

    // The same window object is used again, so its statement, caption and mode from the query must
    // all be overwritten. The mode goes from lmQuery to lmReport.
    item("N228")->trigger();
    EXPECT_EQ(daily->sql, u"select * from [考勤信息] "_s + whereDep(dm.op.depRight) +
                              u" order by [所属月份] desc,[员工编号]"_s);
    EXPECT_EQ(daily->caption, u"日常考勤报表"_s);
    EXPECT_EQ(daily->mode, ListMode::lmReport);

    item("N229")->trigger();
    EXPECT_EQ(sheet->sql, u"select * from [考勤管理] "_s + whereDep(dm.op.depRight) +
                              u" order by [所属月份] desc,员工编号"_s);
    // The caption is the command's own wording, and no entry in kMenus reads like this.
    EXPECT_EQ(sheet->caption, u"考勤档案报表"_s);
    EXPECT_EQ(sheet->mode, ListMode::lmReport);
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(MainMenu, TheHiddenWorkLogItemsOpenTheirWindowsWithoutARight)
{
    noRights();
    auto *monitor = new CountingDialog;
    auto *passwords = new CountingDialog;
    windows->add(u"TfrmJkrizhi"_s, [monitor](ShellContext &) { return monitor; });
    windows->add(u"TfrmSetYgPass"_s, [passwords](ShellContext &) { return passwords; });
    // Triggering the actions directly reaches them although their menu is not visible on the bar.
    item("N135")->trigger();
    item("N137")->trigger();
    EXPECT_EQ(monitor->shown, 1);
    EXPECT_EQ(passwords->shown, 1);
    // No box at all means that neither item was refused for a missing right or reported as not
    // available.
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
