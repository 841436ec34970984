/*
 * Gives a test a registry holding the program's windows and a way to create them in start-up
 * order. prepare() builds the registry on the data module and registers each area's windows;
 * createEveryWindow() then depends on that registry. TearDown() discards it again.
 */
#pragma once

// Every window of the program, registered as start-up registers it, for
// the tests that walk all of them (title bars, toolbar pictures, sizes).
#include "frame/frame_fixture.h"

#include "admin/navigator.h"
#include "affairs/navigators.h"
#include "archive/addRenShiDlg.h"
#include "archive/renshiNavigator.h"
#include "attendance/navigator.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "frame/shell/startup.h"
#include "office/navigators.h"
#include "platform/ui/scriptedprompt.h"
#include "recruit/navigator.h"
#include "salary/navigators.h"
#include "stats/statwindows.h"

#include <memory>

class EveryWindowTest : public DataModuleTest {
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
        // The registry was built on dm, so it goes before the base class tears down its own state.
        windows.reset();
        DataModuleTest::TearDown();
    }

    // Creates every registered window in start-up's order.
    void createEveryWindow()
    {
        QStringList order;
        for (const StartUp::Step &step : StartUp::creationOrder()) {
            // Steps naming a window that isn't registered are left out, so createInOrder()
            // receives registered names only, still in start-up's sequence.
            if (windows->has(step.window))
                order << step.window;
        }
        windows->createInOrder(order);
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
    // Empty until prepare() has run.
    std::unique_ptr<WindowRegistry> windows;
};
