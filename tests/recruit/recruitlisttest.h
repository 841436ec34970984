#pragma once

#include "frame/frame_fixture.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "recruit/navigator.h"
#include "support/scopedrecordservices.h"

#include <memory>

// A recruitment list window over the test's database, admin signed in with
// the scope 总公司\生产部, the list in manage mode. The record services a
// suite replaces in setServices are put back after each test.
class RecruitListTest : public DataModuleTest {
protected:
    explicit RecruitListTest(const char *window)
        : m_window(QString::fromLatin1(window))
    {
    }

    void prepare() override
    {
        // The windows are built before anyone signs in, as the program
        // builds them at start-up.
        windows = std::make_unique<WindowRegistry>(dm);
        registerWindows(*windows);
        setServices(RecordServices::current());
        list = windows->as<RecordListForm>(m_window);
        ASSERT_NE(list, nullptr);
        signInToProduction();
        // The department jobs and hired employees are filed under.
        insertDepartmentPaths(db(), {QStringLiteral("总公司\\生产部")});
        list->setListMode(ListMode::lmManage);
    }
    void TearDown() override
    {
        if (list && list->isVisible())
            list->hide();
        windows.reset();
        DataModuleTest::TearDown();
    }

    // The windows the suite needs: the recruitment pages.
    virtual void registerWindows(WindowRegistry &registry) { registerRecruitPages(registry); }
    // The suite's own print and pick services.
    virtual void setServices(RecordServices &) {}

    std::unique_ptr<WindowRegistry> windows;
    RecordListForm *list = nullptr;
    ScopedRecordServices services;

private:
    QString m_window;
};
