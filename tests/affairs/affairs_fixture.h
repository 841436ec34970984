#pragma once

// The personnel-affairs windows as an operator drives them: admin signed in
// to 总公司\生产部 on a fixed day, the affairs pages registered, the
// employee picker answering yes and the program's questions answered by
// the script.
#include "affairs/navigators.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

class AffairsWindowTest : public DataModuleTest {
protected:
    // Signs admin in to 总公司\生产部 with the clock fixed at 09:00 of `today`.
    void signInOn(const QDate &today)
    {
        signInToProduction();
        clock = std::make_unique<FixedClock>(QDateTime(today, QTime(9, 0)));
    }
    // Registers the affairs pages; the employee picker answers yes until
    // the test ends.
    void registerWindows()
    {
        windows = std::make_unique<WindowRegistry>(dm);
        registerAffairsPages(*windows);
        RecordServices::current().pickEmployees = [] { return true; };
    }
    void TearDown() override
    {
        windows.reset();
        clock.reset();
        DataModuleTest::TearDown();
    }

    // The three workers of 总公司\生产部: 1001 张三, 1002 李四 and 1003 王五.
    void insertWorkers()
    {
        for (const auto &[no, name] : {std::pair{"1001", "张三"}, std::pair{"1002", "李四"}, std::pair{"1003", "王五"}})
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[职务]) values (?,?,'总公司\\生产部','工人')"),
                      {QString::fromLatin1(no), QString::fromUtf8(name)});
    }

    // The list window `window` in manage mode over every row of `table` in `order`.
    RecordListForm *manageList(const char *window, const QString &table, const QString &order = QStringLiteral("[编号]"))
    {
        auto *list = windows->as<RecordListForm>(QString::fromLatin1(window));
        list->setListMode(ListMode::lmManage);
        list->openList(QStringLiteral("select * from [%1] order by %2").arg(table, order));
        return list;
    }

    // The employees the picker hands over: admin's picks of the archive's
    // `numbers`, each with its number, name and the archive's `pickedColumns`.
    void pick(const QStringList &numbers)
    {
        QString columns;
        for (const QString &c : pickedColumns)
            columns += QStringLiteral(",[%1]").arg(c);
        db().exec(QStringLiteral("delete from [选择员工]"));
        for (const QString &n : numbers)
            db().exec(QStringLiteral("insert into [选择员工] ([员工编号],[员工姓名]%1,[操作员]) "
                                     "select [编号],[姓名]%1,'admin' from [人事档案] where [编号]=?")
                          .arg(columns),
                      {n});
    }

    // Each entry of the page refused for want of a right, with the program's message.
    void expectNoRight(NavigatorPanel *page, std::initializer_list<const char *> entries)
    {
        for (const char *entry : entries) {
            script.clear();
            EXPECT_EQ(page->clickEntry(QString::fromLatin1(entry)), OpenOutcome::NoRight) << entry;
            EXPECT_EQ(script.texts(), QStringList{QStringLiteral("您没有操作此功能的权限！")}) << entry;
        }
    }
    // Runs the main menu's item `name` ("N229"), as a click on it does.
    void runMenu(const char *name)
    {
        for (const MenuRow &row : mainMenuRows()) {
            if (qstrcmp(row.name, name) == 0)
                return runMenuRow(windows->context(), row);
        }
        ADD_FAILURE() << "no menu item " << name;
    }

    // The query entry opens nothing when its query dialog is cancelled.
    void expectCancelledQueryOpensNothing(NavigatorPanel *page, const char *entry)
    {
        RecordServices::current().advancedQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
            return std::nullopt;
        };
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(entry)), OpenOutcome::Cancelled) << "a cancelled query opens nothing";
    }

    QStringList pickedColumns = {QStringLiteral("所属部门")};
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<WindowRegistry> windows;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
