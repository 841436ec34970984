// The main window after a login: caption, status line, history, docking,
// the banner pictures, the timers and the exit question.
#include "fakes.h"

#include "frame/login.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/mainDlg.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "frame/frame_fixture.h"
#include "platform/ui/scriptedprompt.h"
#include "salary/navigators.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Signs admin in under a fixed clock, builds a window registry on the data module and takes the
// main window out of it. The tests then drive that window through show, close, resize and direct
// tick calls, and read the outcome from child widgets found by object name, from the scripted
// prompts and from the database.
class MainWindow : public DataModuleTest {
protected:
    void prepare() override
    {
        // The clock has to be fixed before the login, because the status line test expects the
        // login time 2024-05-01 09:30 exactly.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
        ASSERT_EQ(logIn(dm, u"admin"_s, u"admin"_s), LoginVerdict::Ok);
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        main = windows->as<TfrmMain>(u"TfrmMain"_s);
    }
    void TearDown() override
    {
        // The registry was built on dm, so its windows go before the base class takes the data
        // module down.
        windows.reset();
        clock.reset();
        DataModuleTest::TearDown();
    }
    int loginRows()
    {
        return db().scalar(u"select count(*) from [历史记录] where [操作内容]='登录软件'"_s).toInt();
    }

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<WindowRegistry> windows;
    TfrmMain *main = nullptr;
    ScriptedPrompt script;
};
KORVAN_ENGINES(MainWindow);

TEST_P(MainWindow, CaptionStatusLineAndOneLoginRow)
{
    main->show();
    EXPECT_EQ(main->windowTitle(), u"总公司:人力资源管理系统:1.0"_s);
    const auto *status = main->findChild<QLabel *>(u"Label1"_s);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(),
              u"操作员：【admin】      部门权限：【总公司】      登录时间：【2024-05-01 09:30】"_s);
    // A second show must not count as a second login: the history still holds one 登录软件 row after
    // hide and show.
    main->hide();
    main->show();
    EXPECT_EQ(loginRows(), 1);
    EXPECT_EQ(dm.op.dateQuote, u"'"_s);
}

TEST_P(MainWindow, ExitAsksAndOnlyYesEnds)
{
    main->show();
    QSignalSpy exits(main, &TfrmMain::exitConfirmed);
    // The answer is set before close() because the question is asked and answered inside that
    // call. No leaves the window visible and sends no exitConfirmed.
    script.answer(Prompt::Answer::No);
    main->close();
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"是否确定退出本系统？"_s);
    EXPECT_EQ(script.last().caption, u"退出"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Question);
    EXPECT_EQ(exits.count(), 0);
    script.answer(Prompt::Answer::Yes);
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(exits.count(), 1);
}

TEST_P(MainWindow, BannerPicturesStayAtTheRightEdge)
{
    main->show();
    for (int width : {1022, 1400, 800}) {
        main->resize(width, 700);
        QApplication::processEvents();
        // The offsets count from the real width of Image1, not from the requested width, which the
        // window may not reach. With Image1 at 1022 the pictures stand at 974, 922, 864 and 812.
        const int w = main->findChild<QLabel *>(u"Image1"_s)->width();
        EXPECT_EQ(main->findChild<QLabel *>(u"Image7"_s)->x(), w - 48);
        EXPECT_EQ(main->findChild<QLabel *>(u"Image6"_s)->x(), w - 100);
        EXPECT_EQ(main->findChild<QLabel *>(u"Image5"_s)->x(), w - 158);
        EXPECT_EQ(main->findChild<QLabel *>(u"Image10"_s)->x(), w - 210);
    }
}

TEST_P(MainWindow, DocksOnePageAtATimeAndKeepsAShowingPage)
{
    int created = 0;
    // The factory counts its calls, which shows that docking the same page a second time reuses
    // the window: created stays 1.
    windows->add(u"TfrmSunpx"_s, [&created](ShellContext &ctx) {
        ++created;
        return new NavigatorPanel(ctx, PageSpec{u"TfrmSunpx"_s, u"培训管理"_s, {}});
    });
    registerSalaryPages(*windows);
    main->show();
    auto *host = main->findChild<QWidget *>(u"Panel1"_s);
    EXPECT_FALSE(host->isVisible());
    QTest::mouseClick(main->findChild<QWidget *>(u"SpeedButton5"_s), Qt::LeftButton);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(main->dockedPage(), u"TfrmSunpx"_s);
    QWidget *page = windows->window(u"TfrmSunpx"_s);
    EXPECT_TRUE(page->isVisible());
    main->dockPanel(u"TfrmSunpx"_s);
    EXPECT_EQ(created, 1);

    // The salary page shows its management sub-page as it is docked.
    main->dockPanel(u"TfrmSunGz"_s);
    EXPECT_FALSE(page->isVisible());
    auto *salary = qobject_cast<HostPage *>(windows->window(u"TfrmSunGz"_s));
    ASSERT_NE(salary, nullptr);
    EXPECT_EQ(salary->dockedSubPage(), u"TfrmSungzMan"_s);
    EXPECT_TRUE(windows->window(u"TfrmSungzMan"_s)->isVisible());

    // A page no subsystem registered is reported.
    main->dockPanel(u"TfrmNotRegistered"_s);
    EXPECT_EQ(script.last().text, u"此功能模块暂未提供！"_s);
    // The refused request leaves the page that was docked before it in place.
    EXPECT_EQ(main->dockedPage(), u"TfrmSunGz"_s);
}

TEST_P(MainWindow, TimersOpenTheReminderCentreOnlyWhenAskedTo)
{
    // The factory hands out an object the test already holds, so its shown count can be read
    // before the registry is asked for the window.
    auto *reminder = new CountingDialog;
    windows->add(u"TfrmTixing"_s, [reminder](ShellContext &) { return reminder; });
    auto *timer1 = main->findChild<QTimer *>(u"Timer1"_s);
    auto *timer3 = main->findChild<QTimer *>(u"Timer3"_s);
    ASSERT_TRUE(timer1 && timer3);
    // Before the window shows, ticks do nothing and the timers stay on.
    main->timer1Tick();
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(reminder->shown, 0);
    main->show();
    main->timer1Tick();
    EXPECT_FALSE(timer1->isActive());
    EXPECT_EQ(reminder->shown, 1);
    main->timer3Tick();
    EXPECT_FALSE(timer3->isActive());
}

TEST_P(MainWindow, ReminderCentreStaysClosedWhenSwitchedOff)
{
    // With this switch at 否, the same show and tick that open the reminder centre in the previous
    // test open nothing.
    db().exec(u"update [系统信息] set [是否显示]='否'"_s);
    auto *reminder = new CountingDialog;
    windows->add(u"TfrmTixing"_s, [reminder](ShellContext &) { return reminder; });
    main->show();
    main->timer1Tick();
    EXPECT_EQ(reminder->shown, 0);
}

} // namespace
