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
#include "platform/ui/dialogplacement.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Checks the text builders without a window or database: the count goes between the brackets, and
// with no previous login the time label ends after its colon.
TEST(NoticeTexts, CountAndPreviousLogin)
{
    EXPECT_EQ(loginCountText(1), u"这是您第【1】次登录本系统！"_s);
    EXPECT_EQ(loginCountText(12), u"这是您第【12】次登录本系统！"_s);
    EXPECT_EQ(previousLoginText(QString()), u"上次登录时间:"_s);
    EXPECT_EQ(previousLoginText(u"2024-04-15 17:45:10"_s), u"上次登录时间:2024-04-15 17:45:10"_s);
}

TEST(NoticeTexts, PlacedAtTheBottomRightOfTheMainWindowWithoutItsLeftEdge)
{
    // Gaps of 8 and 4 pixels stay at the right and the bottom: 1024 - 240 - 8 gives x 776, and 768
    // - 137 - 4 gives y 627.
    EXPECT_EQ(noticePosition(QRect(0, 0, 1024, 768), QSize(240, 137)), QPoint(1024 - 240 - 8, 768 - 137 - 4));
    // The left edge of 100 does not enter x, which is 1022 - 240 - 8 = 774, while the top edge of
    // 50 does enter y: 50 + 736 - 137 - 4 = 645.
    EXPECT_EQ(noticePosition(QRect(100, 50, 1022, 736), QSize(240, 137)), QPoint(1022 - 240 - 8, 50 + 736 - 137 - 4));
}

// Prepares the notice as the main window opens it. Admin is signed in under a fixed clock and the
// frame and admin windows are registered. A test that needs older logins seeds 历史记录 before the
// main window shows, so that the count and time on the labels follow from known rows.
class StartNotice : public DataModuleTest {
protected:
    void prepare() override
    {
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
        ASSERT_EQ(logIn(dm, u"admin"_s, u"admin"_s), LoginVerdict::Ok);
        // The reminder centre's own timer would open it modally a second
        // after the main window shows, on a slow machine in mid-test.
        db().exec(u"update [系统信息] set [是否显示]='否'"_s);
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerAdminPages(*windows);
        main = windows->as<TfrmMain>(u"TfrmMain"_s);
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
        // The values are bound as parameters, so names and scopes with an apostrophe can be stored
        // as they are.
        db().exec(u"insert into [历史记录]([操作员],[所属部门],[操作内容],[结果],[时间]) values (?,?,?,?,?)"_s,
                  {who, scope, content, u"成功"_s, at});
    }
    // The main window shows (writing this login's line) and its Timer3 ticks.
    TfrmAuto *openThroughTheMainWindow()
    {
        // The order matters: showing writes the login line and the tick then reads the history, so
        // the current login is part of the count.
        main->show();
        main->timer3Tick();
        auto *notice = windows->as<TfrmAuto>(u"TfrmAuto"_s);
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        // Callers that use the pointer check it again with ASSERT.
        EXPECT_NE(notice, nullptr);
        return notice;
    }
    QString label(const QWidget *notice, const char *name) const
    {
        const auto *l = notice->findChild<QLabel *>(QString::fromLatin1(name));
        // A missing label yields a marker text with its name, so the comparison fails readably
        // instead of reading through a null pointer.
        return l ? l->text() : u"<no %1>"_s.arg(QString::fromLatin1(name));
    }

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<WindowRegistry> windows;
    TfrmMain *main = nullptr;
    ScriptedPrompt script;
};
KORVAN_ENGINES(StartNotice);

TEST_P(StartNotice, FirstLoginShowsOneAndNoPreviousTime)
{
    EXPECT_FALSE(windows->isCreated(u"TfrmAuto"_s));
    TfrmAuto *notice = openThroughTheMainWindow();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(notice->windowTitle(), u"提示"_s);
    EXPECT_EQ(notice->size(), QSize(240, 137));
    EXPECT_EQ(label(notice, "Label1"), u"您好！"_s);
    EXPECT_EQ(label(notice, "Label2"), u"admin"_s);
    EXPECT_EQ(label(notice, "Label3"), u"这是您第【1】次登录本系统！"_s);
    EXPECT_EQ(label(notice, "Label4"), u"上次登录时间:"_s);
    EXPECT_EQ(label(notice, "Label6"), u"30"_s);
    EXPECT_EQ(label(notice, "Label5"), u"秒后自动关闭"_s);
    EXPECT_EQ(notice->findChild<QToolButton *>(u"SpeedButton1"_s)->text(), u"查看历史操作记录"_s);
    // At the main window's lower right, its frame wholly on the screen.
    const QRect frame(notice->pos(), DialogPlacement::frameSize(notice));
    EXPECT_TRUE(notice->screen()->availableGeometry().contains(frame));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(StartNotice, ThirdLoginCountsThisScopeOnlyAndShowsTheSecondLoginsTime)
{
    const QString scope = dm.op.depRight;
    historyLine(u"admin"_s, scope, u"登录软件"_s, u"2024-04-01 08:00:00"_s);
    // This is the line whose time is expected. The two seeded lines and the one from this login
    // make 3, and the login before the newest is this one. The lines below carry later April
    // dates, so counting one of them by mistake would change both labels.
    historyLine(u"admin"_s, scope, u"登录软件"_s, u"2024-04-15 17:45:10"_s);
    // Not counted: another scope of the same operator, another operator,
    // another action.
    historyLine(u"admin"_s, scope + u"\\生产部"_s, u"登录软件"_s,
                u"2024-04-20 10:00:00"_s);
    historyLine(u"张三"_s, scope, u"登录软件"_s, u"2024-04-21 10:00:00"_s);
    historyLine(u"admin"_s, scope, u"进入【部门设置】"_s, u"2024-04-22 10:00:00"_s);

    TfrmAuto *notice = openThroughTheMainWindow();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(label(notice, "Label3"), u"这是您第【3】次登录本系统！"_s);
    EXPECT_EQ(label(notice, "Label4"), u"上次登录时间:2024-04-15 17:45:10"_s);
}

TEST_P(StartNotice, ValuesAreBound)
{
    const QString name = u"O'Neil"_s;
    const QString scope = u"总公司\\O'Brien's"_s;
    // The rows go in out of date order. Sorted by time the second newest is 01-02; by order of
    // insertion it would be 01-03, so the result shows that time decides.
    for (const char *at : {"2024-01-02 08:00:00", "2024-01-03 08:00:00", "2024-01-01 08:00:00"})
        historyLine(name, scope, u"登录软件"_s, QString::fromLatin1(at));
    const LoginRecord record = readLoginRecord(db(), name, scope);
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(record.previous, u"2024-01-02 08:00:00"_s);
    EXPECT_EQ(readLoginRecord(db(), u"nobody"_s, scope).count, 0);
}

TEST_P(StartNotice, ClosesItselfAfterThirtyTicks)
{
    TfrmAuto *notice = openThroughTheMainWindow();
    ASSERT_NE(notice, nullptr);
    auto *timer = notice->findChild<QTimer *>(u"Timer1"_s);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    // Makes kSeconds - 1 direct calls, 29 from a start of 30, which leaves 1 on the label. The
    // next call brings it to 0, hides the notice and stops the timer.
    for (int tick = 1; tick < TfrmAuto::kSeconds; ++tick)
        notice->countdownTick();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(label(notice, "Label6"), u"1"_s);
    notice->countdownTick();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(label(notice, "Label6"), u"0"_s);
    // Closing only hides it: the window stays for the rest of the run.
    EXPECT_TRUE(windows->isCreated(u"TfrmAuto"_s));
}

TEST_P(StartNotice, TheCountdownRunsOnItsOwnTimer)
{
    auto *notice = windows->as<TfrmAuto>(u"TfrmAuto"_s);
    ASSERT_NE(notice, nullptr);
    // The interval is shortened before the notice opens, and the registry later returns this same
    // object. Thirty ticks of 1 ms then replace half a minute of waiting.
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
    auto *button = notice->findChild<QToolButton *>(u"SpeedButton1"_s);
    auto *viewer = windows->as<TfrmHistory>(u"TfrmHistory"_s);
    ASSERT_TRUE(button && viewer);

    dm.op.rightHistory = false;
    button->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_FALSE(viewer->isVisible());

    script.clear();
    dm.op.rightHistory = true;
    bool opened = false;
    int rows = -1;
    // The viewer is modal, so click() does not return while it is open. The callback therefore has
    // to be set first; it reads the state and closes the viewer with reject(). The -1 in rows
    // would remain if it never ran.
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
    // Dropped after the show, because showing writes the login line into this table. The failure
    // then falls on the read made by the tick.
    db().execRaw(u"drop table \"历史记录\""_s);
    main->timer3Tick();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_FALSE(windows->as<TfrmAuto>(u"TfrmAuto"_s)->isVisible());
}

} // namespace
