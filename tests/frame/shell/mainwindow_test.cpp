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

namespace {

class MainWindow : public DataModuleTest {
protected:
    void prepare() override
    {
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
        ASSERT_EQ(logIn(dm, QStringLiteral("admin"), QStringLiteral("admin")), LoginVerdict::Ok);
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        main = windows->as<TfrmMain>(QStringLiteral("TfrmMain"));
    }
    void TearDown() override
    {
        windows.reset();
        clock.reset();
        DataModuleTest::TearDown();
    }
    int loginRows()
    {
        return db().scalar(QStringLiteral("select count(*) from [历史记录] where [操作内容]='登录软件'")).toInt();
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
    EXPECT_EQ(main->windowTitle(), QStringLiteral("总公司:人力资源管理系统:1.0"));
    const auto *status = main->findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(),
              QStringLiteral("操作员：【admin】      部门权限：【总公司】      登录时间：【2024-05-01 09:30】"));
    main->hide();
    main->show();
    EXPECT_EQ(loginRows(), 1);
    EXPECT_EQ(dm.op.dateQuote, QStringLiteral("'"));
}

TEST_P(MainWindow, ExitAsksAndOnlyYesEnds)
{
    main->show();
    QSignalSpy exits(main, &TfrmMain::exitConfirmed);
    script.answer(Prompt::Answer::No);
    main->close();
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("是否确定退出本系统？"));
    EXPECT_EQ(script.last().caption, QStringLiteral("退出"));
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
        const int w = main->findChild<QLabel *>(QStringLiteral("Image1"))->width();
        EXPECT_EQ(main->findChild<QLabel *>(QStringLiteral("Image7"))->x(), w - 48);
        EXPECT_EQ(main->findChild<QLabel *>(QStringLiteral("Image6"))->x(), w - 100);
        EXPECT_EQ(main->findChild<QLabel *>(QStringLiteral("Image5"))->x(), w - 158);
        EXPECT_EQ(main->findChild<QLabel *>(QStringLiteral("Image10"))->x(), w - 210);
    }
}

TEST_P(MainWindow, DocksOnePageAtATimeAndKeepsAShowingPage)
{
    int created = 0;
    windows->add(QStringLiteral("TfrmSunpx"), [&created](ShellContext &ctx) {
        ++created;
        return new NavigatorPanel(ctx, PageSpec{QStringLiteral("TfrmSunpx"), QStringLiteral("培训管理"), {}});
    });
    registerSalaryPages(*windows);
    main->show();
    auto *host = main->findChild<QWidget *>(QStringLiteral("Panel1"));
    EXPECT_FALSE(host->isVisible());
    QTest::mouseClick(main->findChild<QWidget *>(QStringLiteral("SpeedButton5")), Qt::LeftButton);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(main->dockedPage(), QStringLiteral("TfrmSunpx"));
    QWidget *page = windows->window(QStringLiteral("TfrmSunpx"));
    EXPECT_TRUE(page->isVisible());
    main->dockPanel(QStringLiteral("TfrmSunpx"));
    EXPECT_EQ(created, 1);

    // The salary page shows its management sub-page as it is docked.
    main->dockPanel(QStringLiteral("TfrmSunGz"));
    EXPECT_FALSE(page->isVisible());
    auto *salary = qobject_cast<HostPage *>(windows->window(QStringLiteral("TfrmSunGz")));
    ASSERT_NE(salary, nullptr);
    EXPECT_EQ(salary->dockedSubPage(), QStringLiteral("TfrmSungzMan"));
    EXPECT_TRUE(windows->window(QStringLiteral("TfrmSungzMan"))->isVisible());

    // A page no subsystem registered is reported.
    main->dockPanel(QStringLiteral("TfrmNotRegistered"));
    EXPECT_EQ(script.last().text, QStringLiteral("此功能模块暂未提供！"));
    EXPECT_EQ(main->dockedPage(), QStringLiteral("TfrmSunGz"));
}

TEST_P(MainWindow, TimersOpenTheReminderCentreOnlyWhenAskedTo)
{
    auto *reminder = new CountingDialog;
    windows->add(QStringLiteral("TfrmTixing"), [reminder](ShellContext &) { return reminder; });
    auto *timer1 = main->findChild<QTimer *>(QStringLiteral("Timer1"));
    auto *timer3 = main->findChild<QTimer *>(QStringLiteral("Timer3"));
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
    db().exec(QStringLiteral("update [系统信息] set [是否显示]='否'"));
    auto *reminder = new CountingDialog;
    windows->add(QStringLiteral("TfrmTixing"), [reminder](ShellContext &) { return reminder; });
    main->show();
    main->timer1Tick();
    EXPECT_EQ(reminder->shown, 0);
}

} // namespace
