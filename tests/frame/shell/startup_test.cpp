// Start-up: the splash's progress, the login and what a cancelled login leaves.
#include "frame/loginDlg.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "frame/shell/startup.h"
#include "frame/frame_fixture.h"
#include "platform/ui/scriptedprompt.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Registers the frame windows but signs nobody in. StartUp::run() is given a callback that handles
// the login window, and the tests check that its result comes back from run().
class StartUpTest : public DataModuleTest {
protected:
    void prepare() override
    {
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }
    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
};
KORVAN_ENGINES(StartUpTest);

TEST_P(StartUpTest, SplashStepsAndLogin)
{
    TempProgramFolder folder;
    StartUp startUp(dm, *windows);
    // The callback plays the operator: it shows the window, types the name, logs in and reports
    // whether that worked.
    const bool ok = startUp.run([](TfrmLogin &login) {
        login.show();
        login.findChild<QLineEdit *>(u"Edit1"_s)->setText(u"admin"_s);
        login.logIn();
        return login.loginOk();
    });
    EXPECT_TRUE(ok);
    // The leading 0 is the splash before its first mark. The other values are the progress marks
    // of creationOrder(), which go from 80 straight to 100.
    EXPECT_EQ(startUp.splashPositions(), (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 100}));
    EXPECT_TRUE(dm.op.loginOk);
    EXPECT_TRUE(windows->isCreated(u"TfrmMain"_s));
}

TEST_P(StartUpTest, CancelledLoginWritesNothing)
{
    TempProgramFolder folder;
    StartUp startUp(dm, *windows);
    EXPECT_FALSE(startUp.run([](TfrmLogin &login) {
        login.cancelLogin();
        return false;
    }));
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 0);
    // A cancelled login leaves the main window hidden as well as the history empty.
    EXPECT_FALSE(windows->window(u"TfrmMain"_s)->isVisible());
}

TEST(StartUpOrder, TheProgramsWindowOrder)
{
    const auto &order = StartUp::creationOrder();
    ASSERT_EQ(order.size(), 223);
    EXPECT_EQ(order.at(0).window, u"TDataModule1"_s);
    EXPECT_EQ(order.at(1).window, u"TfrmMain"_s);
    EXPECT_EQ(order.at(2).window, u"TfrmLogin"_s);
    QList<int> marks;
    for (const auto &step : order) {
        // Steps without a positive progress do not move the splash, so they are left out of the
        // comparison.
        if (step.progress > 0)
            marks << step.progress;
    }
    EXPECT_EQ(marks, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 100}));
    EXPECT_EQ(order.last().window, u"TfrmHistoryFind"_s);
}

} // namespace
