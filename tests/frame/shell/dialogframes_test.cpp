// The dialogs that close only through their own buttons carry no close
// button in their title bar: every one of them, built as the program builds
// its windows, on both engines.
#include "frame/frame_fixture.h"

#include "admin/navigator.h"
#include "affairs/contracts/xqShiYDlg.h"
#include "affairs/navigators.h"
#include "archive/addRenShiDlg.h"
#include "archive/renshiNavigator.h"
#include "attendance/navigator.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "frame/shell/startup.h"
#include "office/navigators.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/windowflags.h"
#include "recruit/navigator.h"
#include "salary/navigators.h"
#include "stats/statwindows.h"

#include <QApplication>

namespace {

TEST(WindowFlags, NoCloseMinimiseOrMaximiseButtonWhateverIsAdded)
{
    for (const Qt::WindowFlags extra : {Qt::WindowFlags{}, Qt::WindowFlags{Qt::MSWindowsFixedSizeDialogHint},
                                        Qt::WindowFlags{Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint}}) {
        const Qt::WindowFlags flags = withoutCloseButtonFlags(extra);
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testAnyFlags(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
    }
    EXPECT_TRUE(withoutCloseButtonFlags(Qt::MSWindowsFixedSizeDialogHint).testFlag(Qt::MSWindowsFixedSizeDialogHint));
}

class DialogFrames : public DataModuleTest {
protected:
    void prepare() override
    {
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
        registerArchiveRecordForm(*windows, affairsStartingValues());
        registerAdminPages(*windows);
        registerAffairsPages(*windows);
        registerAttendancePages(*windows);
        registerSalaryPages(*windows);
        registerRecruitPages(*windows);
        registerOfficePages(*windows);
        registerStatWindows(*windows);
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<WindowRegistry> windows;
};
KORVAN_ENGINES(DialogFrames);

TEST_P(DialogFrames, DialogsThatCloseOnlyThroughTheirButtonsHaveNoCloseButton)
{
    const char *names[] = {
        // pickers, query builders and small dialogs of the frame
        "TfrmAddBookType", "TfrmInputDate", "TfrmSelYg", "TfrmfindEasy", "TfrmUpdate", "TfrmIpBirdate", "TfrmNewMonth",
        // record forms and the lock screen
        "TfrmAddRenShi", "TfrmZexit",
        // personnel affairs
        "TfrmAddpx", "TfrmPxjh", "TfrmAddDiaoDong", "TfrmAddLizhi", "TfrmAddfuzhi", "TfrmSelLzyg", "TfrmAddht",
        // attendance
        "TfrmAddKqType", "TfrmaddKqrc", "TfrmFindkaoqin", "TfrmUpdateKq",
        // salary
        "TfrmAddgzjj", "TfrmAddGzzt", "TfrmAddgzXm", "TfrmGongziOpen", "TfrmInputPass", "TfrmAddSds",
        // recruitment, statistics, office
        "TfrmAddzpSx", "TfrmAddeditzpSx", "TfrmAddzhaopinCx", "TfrmAddzpLy", "TfrmfenxiJczdy", "TfrmaddFriend",
    };
    // Every window the program creates at start, with the edit windows its
    // list windows make for themselves.
    QStringList order;
    for (const StartUp::Step &step : StartUp::creationOrder()) {
        if (windows->has(step.window))
            order << step.window;
    }
    windows->createInOrder(order);
    const auto find = [this](const QString &name) -> QWidget * {
        if (windows->has(name))
            return windows->window(name);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name)
                return top;
        }
        return nullptr;
    };
    for (const char *name : names) {
        SCOPED_TRACE(name);
        QWidget *w = find(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr);
        if (!w)
            continue;
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    }
    // The contract renewal dialog is made where a renewal starts.
    const TfrmxqShiY renewal;
    EXPECT_TRUE(renewal.windowFlags().testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint));
    EXPECT_FALSE(renewal.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

} // namespace
