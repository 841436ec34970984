#include "platform/ui/waitwindow.h"
#include "support/paintcount.h"

#include <QLabel>
#include <QPointer>
#include <QElapsedTimer>
#include <QImage>
#include <QProgressBar>
#include <QShortcut>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

TEST(WaitWindow, ShowsTheMessageAndTheBar)
{
    WaitWindow wait;
    TfrmDaoChu *window = wait.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(310, 108));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));

    auto *label = window->findChild<QLabel *>(u"Label1"_s);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), u"系统正在执行操作,请稍后......"_s);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue));

    auto *bar = window->findChild<QProgressBar *>(u"pb"_s);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(0, 108 - 17, 310, 17));
}

TEST(WaitWindow, FollowsTheCallersSteps)
{
    WaitWindow wait;
    wait.setText(u"正在初始化表格......"_s);
    wait.setMaximum(4);
    for (int i = 0; i < 4; ++i) {
        wait.step(i);
        EXPECT_EQ(WaitWindow::current()->position(), i);
    }
    EXPECT_EQ(WaitWindow::current()->maximum(), 4);
    EXPECT_EQ(wait.window()->findChild<QLabel *>(u"Label1"_s)->text(), u"正在初始化表格......"_s);
    wait.setMaximum(100);
    wait.setPosition(50);
    EXPECT_EQ(wait.window()->findChild<QProgressBar *>(u"pb"_s)->value(), 50);
}

// Steps that come quicker than a tenth of a second apart redraw the bar at
// most once in each tenth; the first step after a longer one shows at once.
TEST(WaitWindow, QuickStepsRedrawTheBarAtMostOnceATenthOfASecond)
{
    WaitWindow wait;
    auto *bar = wait.window()->findChild<QProgressBar *>(u"pb"_s);
    ASSERT_NE(bar, nullptr);
    wait.setMaximum(1000);
    PaintCount paints(bar);
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 250; ++i)
        wait.step(i);
    EXPECT_LE(paints.count(), 1 + clock.elapsed() / 100);
    EXPECT_EQ(wait.position(), 250);

    QThread::msleep(120);
    const int before = paints.count();
    wait.step(500);
    EXPECT_EQ(paints.count(), before + 1) << "a long step shows at once";
    EXPECT_EQ(bar->value(), 500);
    // Drawn as half done: filled at a quarter of its width, empty at three quarters.
    const QImage drawn = bar->grab().toImage();
    const auto blue = [&](double at) {
        const QColor c = drawn.pixelColor(int(drawn.width() * at), drawn.height() / 2);
        return c.blue() > c.red() + 60;
    };
    EXPECT_TRUE(blue(0.25));
    EXPECT_FALSE(blue(0.75));
}

TEST(WaitWindow, ClosedWhenTheOperationThrows)
{
    QPointer<TfrmDaoChu> window;
    try {
        WaitWindow wait;
        window = wait.window();
        EXPECT_EQ(WaitWindow::current(), &wait);
        EXPECT_EQ(WaitWindow::openCount(), 1);
        throw std::runtime_error("the operation failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(WaitWindow::current(), nullptr);
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

TEST(WaitWindow, AnInnerWindowGivesWayToTheOuterOne)
{
    WaitWindow outer;
    {
        WaitWindow inner;
        EXPECT_EQ(WaitWindow::current(), &inner);
        EXPECT_EQ(WaitWindow::openCount(), 2);
    }
    EXPECT_EQ(WaitWindow::current(), &outer);
    EXPECT_EQ(WaitWindow::openCount(), 1);
}

// The window of an operation that ended comes back for the next one as a
// new window shows: the message and the bar of the last operation gone.
TEST(WaitWindow, TheNextOperationShowsItsWindowAsNew)
{
    QWidget parent;
    parent.show();
    QPointer<TfrmDaoChu> first;
    {
        WaitWindow wait(&parent);
        first = wait.window();
        wait.setText(u"正在导出......"_s);
        wait.setMaximum(7);
        wait.setPosition(6);
    }
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    WaitWindow next(&parent);
    EXPECT_EQ(next.window(), first.data());
    EXPECT_TRUE(next.window()->isVisible());
    EXPECT_EQ(next.text(), u"系统正在执行操作,请稍后......"_s);
    EXPECT_EQ(next.maximum(), 100);
    EXPECT_EQ(next.position(), 0);
    // Nested, the inner operation has a window of its own.
    WaitWindow inner(&parent);
    EXPECT_NE(inner.window(), next.window());
    EXPECT_TRUE(inner.window()->isVisible());
}

// After an operation the window it ran in takes its shortcuts again: the
// kept wait window holds no focus.
TEST(WaitWindow, TheWindowsShortcutsWorkAfterAnOperation)
{
    QWidget window;
    int pressed = 0;
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    QObject::connect(f10, &QShortcut::activated, [&] { ++pressed; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (int operation = 0; operation < 2; ++operation) {
        { WaitWindow wait(&window); }
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F10);
        EXPECT_EQ(pressed, operation + 1);
    }
}

} // namespace
