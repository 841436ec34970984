// The start notice on both engines: opened by the main window's Timer3, the
// operator's login count under the scope, the previous login, its place, the
// 30-tick countdown, and its button into the history viewer with the right
// 历史记录.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"

#include "admin/history.h"
#include "admin/navigator.h"
#include "frame/login.h"
#include "frame/shell/autoDlg.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/mainDlg.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace {

TEST(NoticeTexts, CountAndPreviousLogin)
{
    EXPECT_EQ(loginCountText(1), QStringLiteral("这是您第【1】次登录本系统！"));
    EXPECT_EQ(loginCountText(12), QStringLiteral("这是您第【12】次登录本系统！"));
    EXPECT_EQ(previousLoginText(QString()), QStringLiteral("上次登录时间:"));
    EXPECT_EQ(previousLoginText(QStringLiteral("2024-04-15 17:45:10")), QStringLiteral("上次登录时间:2024-04-15 17:45:10"));
}

TEST(NoticeTexts, PlacedAtTheBottomRightOfTheMainWindowWithoutItsLeftEdge)
{
    EXPECT_EQ(noticePosition(QRect(0, 0, 1024, 768), QSize(240, 137)), QPoint(1024 - 240 - 8, 768 - 137 - 4));
    EXPECT_EQ(noticePosition(QRect(100, 50, 1022, 736), QSize(240, 137)), QPoint(1022 - 240 - 8, 50 + 736 - 137 - 4));
}

class StartNotice : public DataModuleTest {
protected:
    void prepare() override
    {
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
        ASSERT_EQ(logIn(dm, QStringLiteral("admin"), QStringLiteral("admin")), LoginVerdict::Ok);
        // The reminder centre's own timer would open it modally a second
        // after the main window shows, on a slow machine in mid-test.
        db().exec(QStringLiteral("update [系统信息] set [是否显示]='否'"));
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerAdminPages(*windows);
        main = windows->as<TfrmMain>(QStringLiteral("TfrmMain"));
    }
    void TearDown() override
    {
        windows.reset();
        clock.reset();
        DataModuleTest::TearDown();
    }

    // A history line written at `at` by `who` under `scope`.
    void historyLine(const QString &who, const QString &scope, const QString &content, const QString &at)
    {
        db().exec(QStringLiteral("insert into [历史记录]([操作员],[所属部门],[操作内容],[结果],[时间]) values (?,?,?,?,?)"),
                  {who, scope, content, QStringLiteral("成功"), at});
    }
    // The main window shows (writing this login's line) and its Timer3 ticks.
    TfrmAuto *openThroughTheMainWindow()
    {
        main->show();
        main->timer3Tick();
        auto *notice = windows->as<TfrmAuto>(QStringLiteral("TfrmAuto"));
        EXPECT_NE(notice, nullptr);
        return notice;
    }
    QString label(const QWidget *notice, const char *name) const
    {
        const auto *l = notice->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<WindowRegistry> windows;
    TfrmMain *main = nullptr;
    ScriptedPrompt script;
};
KORVAN_ENGINES(StartNotice);

TEST_P(StartNotice, FirstLoginShowsOneAndNoPreviousTime)
{
    EXPECT_FALSE(windows->isCreated(QStringLiteral("TfrmAuto")));
    TfrmAuto *notice = openThroughTheMainWindow();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("提示"));
    EXPECT_EQ(notice->size(), QSize(240, 137));
    EXPECT_EQ(label(notice, "Label1"), QStringLiteral("您好！"));
    EXPECT_EQ(label(notice, "Label2"), QStringLiteral("admin"));
    EXPECT_EQ(label(notice, "Label3"), QStringLiteral("这是您第【1】次登录本系统！"));
    EXPECT_EQ(label(notice, "Label4"), QStringLiteral("上次登录时间:"));
    EXPECT_EQ(label(notice, "Label6"), QStringLiteral("30"));
    EXPECT_EQ(label(notice, "Label5"), QStringLiteral("秒后自动关闭"));
    EXPECT_EQ(notice->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->text(), QStringLiteral("查看历史操作记录"));
    EXPECT_EQ(notice->pos(), noticePosition(main->frameGeometry(), notice->frameGeometry().size()));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(StartNotice, ThirdLoginCountsThisScopeOnlyAndShowsTheSecondLoginsTime)
{
    const QString scope = dm.op.depRight;
    historyLine(QStringLiteral("admin"), scope, QStringLiteral("登录软件"), QStringLiteral("2024-04-01 08:00:00"));
    historyLine(QStringLiteral("admin"), scope, QStringLiteral("登录软件"), QStringLiteral("2024-04-15 17:45:10"));
    // Not counted: another scope of the same operator, another operator,
    // another action.
    historyLine(QStringLiteral("admin"), scope + QStringLiteral("\\生产部"), QStringLiteral("登录软件"),
                QStringLiteral("2024-04-20 10:00:00"));
    historyLine(QStringLiteral("张三"), scope, QStringLiteral("登录软件"), QStringLiteral("2024-04-21 10:00:00"));
    historyLine(QStringLiteral("admin"), scope, QStringLiteral("进入【部门设置】"), QStringLiteral("2024-04-22 10:00:00"));

    TfrmAuto *notice = openThroughTheMainWindow();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(label(notice, "Label3"), QStringLiteral("这是您第【3】次登录本系统！"));
    EXPECT_EQ(label(notice, "Label4"), QStringLiteral("上次登录时间:2024-04-15 17:45:10"));
}

TEST_P(StartNotice, ValuesAreBound)
{
    const QString name = QStringLiteral("O'Neil");
    const QString scope = QStringLiteral("总公司\\O'Brien's");
    for (const char *at : {"2024-01-02 08:00:00", "2024-01-03 08:00:00", "2024-01-01 08:00:00"})
        historyLine(name, scope, QStringLiteral("登录软件"), QString::fromLatin1(at));
    const LoginRecord record = readLoginRecord(db(), name, scope);
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(record.previous, QStringLiteral("2024-01-02 08:00:00"));
    EXPECT_EQ(readLoginRecord(db(), QStringLiteral("nobody"), scope).count, 0);
}

TEST_P(StartNotice, ClosesItselfAfterThirtyTicks)
{
    TfrmAuto *notice = openThroughTheMainWindow();
    ASSERT_NE(notice, nullptr);
    auto *timer = notice->findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    for (int tick = 1; tick < TfrmAuto::kSeconds; ++tick)
        notice->countdownTick();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(label(notice, "Label6"), QStringLiteral("1"));
    notice->countdownTick();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(label(notice, "Label6"), QStringLiteral("0"));
    // Closing only hides it: the window stays for the rest of the run.
    EXPECT_TRUE(windows->isCreated(QStringLiteral("TfrmAuto")));
}

TEST_P(StartNotice, TheCountdownRunsOnItsOwnTimer)
{
    auto *notice = windows->as<TfrmAuto>(QStringLiteral("TfrmAuto"));
    ASSERT_NE(notice, nullptr);
    notice->setTickInterval(1);
    openThroughTheMainWindow();
    EXPECT_TRUE(notice->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 10000);
    EXPECT_EQ(notice->secondsLeft(), 0);
}

TEST_P(StartNotice, ItsButtonNeedsTheHistoryRight)
{
    TfrmAuto *notice = openThroughTheMainWindow();
    ASSERT_NE(notice, nullptr);
    auto *button = notice->findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    auto *viewer = windows->as<TfrmHistory>(QStringLiteral("TfrmHistory"));
    ASSERT_TRUE(button && viewer);

    dm.op.rightHistory = false;
    button->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("您没有操作此功能的权限！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_FALSE(viewer->isVisible());

    script.clear();
    dm.op.rightHistory = true;
    bool opened = false;
    int rows = -1;
    whenShown(viewer, [&] {
        opened = viewer->isVisible() && viewer->isModal();
        rows = viewer->recordSet().recordCount();
        viewer->reject();
    });
    button->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(rows, 1) << "the viewer lists this login's line";
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(notice->isVisible()) << "the notice stays behind the viewer";
}

TEST_P(StartNotice, AFailedReadIsShownAndOpensNothing)
{
    main->show();
    db().execRaw(QStringLiteral("drop table \"历史记录\""));
    main->timer3Tick();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_FALSE(windows->as<TfrmAuto>(QStringLiteral("TfrmAuto"))->isVisible());
}

} // namespace
