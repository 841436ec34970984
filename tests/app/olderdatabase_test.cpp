// A database of an earlier version, which lacks a column that 升级软件 adds
// (as `korvane-db join` accepts one): the operator logs in through the login
// window, the main window opens with its reminder centre and start notice, and
// 升级软件 in the help menu then adds the column.
#include "app/programwindows.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/loginDlg.h"
#include "frame/schemaupgrade.h"
#include "frame/shell/mainDlg.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/schema.h"
#include "platform/ui/scriptedprompt.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class OlderDatabase : public DataModuleTest {
protected:
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }

    void dropColumn(const UpgradeColumn &u)
    {
        // SQLite drops no indexed column; the server drops the index with it.
        if (engine() == Engine::Sqlite && u.table == u"人事档案"_s && u.column == u"拼音"_s)
            db().execRaw(u"drop index \"ix_人事档案_拼音\""_s);
        db().execRaw(u"alter table \"%1\" drop column \"%2\""_s.arg(schemaName(u.table), schemaName(u.column)));
        ASSERT_EQ(missingUpgradeColumns(db()), QList<UpgradeColumn>{u});
    }

    // The program's windows over the test's database, as start-up makes them.
    void makeWindows()
    {
        windows = std::make_unique<WindowRegistry>(dm);
        registerProgramWindows(*windows);
    }

    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
};
KORVAN_ENGINES(OlderDatabase);

TEST_P(OlderDatabase, EachMissingUpgradeColumnLetsTheOperatorLogInAndUpgrade)
{
    const int root = rootDepartmentId(db());
    insertDepartment(db(), root, u"生产部"_s, 2);
    for (const UpgradeColumn &u : upgradeColumns()) {
        const std::string name = (u.table + u"."_s + u.column).toStdString();
        SCOPED_TRACE(name);
        dropColumn(u);
        if (HasFatalFailure())
            return;
        // The reminder centre opens at the start; closing, it asks whether it should next time.
        db().exec(u"update [系统信息] set [是否显示]='是'"_s);
        dm.op = OperatorState();
        script.clear();
        makeWindows();

        auto *login = windows->as<TfrmLogin>(u"TfrmLogin"_s);
        ASSERT_NE(login, nullptr);
        login->show();
        EXPECT_EQ(login->findChild<QComboBox *>(u"ComboBox1"_s)->currentText(), u"admin"_s);
        login->findChild<QLineEdit *>(u"Edit1"_s)->setText(u"admin"_s);
        login->logIn();
        ASSERT_TRUE(login->loginOk()) << script.texts().join(u'|').toStdString();
        EXPECT_EQ(dm.rootDep, u"总公司"_s);
        EXPECT_EQ(dm.companyName, u"总公司"_s);
        login->hide();

        auto *main = windows->as<TfrmMain>(u"TfrmMain"_s);
        main->show();
        auto *reminder = qobject_cast<QDialog *>(windows->window(u"TfrmTixing"_s));
        ASSERT_NE(reminder, nullptr);
        bool reminderShown = false;
        whenShown(reminder, [&] { reminderShown = true; });
        main->timer1Tick();
        EXPECT_TRUE(reminderShown);
        main->timer3Tick();
        EXPECT_EQ(script.texts(), QStringList{u"下次启动软件时是否继续显示【提醒】？"_s}) << "and no failure";

        // 升级软件 is in reach and adds the column.
        script.clear();
        main->findChild<QMenuBar *>(u"MainMenu1"_s)->findChild<QAction *>(u"N258"_s)->trigger();
        EXPECT_EQ(script.texts(), QStringList{u"升级完毕！"_s});
        EXPECT_TRUE(missingUpgradeColumns(db()).isEmpty());
        main->hide();
        windows.reset();
    }
}

} // namespace
