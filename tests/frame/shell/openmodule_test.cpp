// The launch protocol of navigator entries and the tree filters of lists.
#include "fakes.h"

#include "frame/deppath.h"
#include "frame/dmtrees.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "frame/frame_fixture.h"
#include "platform/ui/scriptedprompt.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Sets up entries to be opened through openModule(). A RecordingListWindow stands in for
// TfrmPeiXun and keeps the mode, SQL and caption it is given, and the operator is signed in to the
// scope 总公司\生产部. Tests grant a right where the entry asks for one, then read the outcome, the
// list, the prompts and the history.
class OpenModule : public DataModuleTest {
protected:
    void prepare() override
    {
        windows = std::make_unique<WindowRegistry>(dm);
        // list stays null until the registry first builds the window, so a test has to open the
        // entry once before it uses the pointer.
        windows->add(u"TfrmPeiXun"_s, [this](ShellContext &) {
            list = new RecordingListWindow;
            return list;
        });
        signInToProduction();
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }
    QStringList history()
    {
        QStringList out;
        for (const QVariantList &r : db().query(u"select [操作内容] from [历史记录] order by [sid]"_s).data)
            out << r.first().toString();
        return out;
    }
    ModuleEntry manage() const
    {
        // The entry caption, the table and the list title are the same text here. The third
        // argument holds the rights that open the entry, the fourth the line written to the
        // history.
        return manageEntry(u"Image8"_s, u"培训管理"_s, {&OperatorState::rightPxMan},
                           u"进入【培训管理】"_s, u"TfrmPeiXun"_s, u"培训管理"_s,
                           u" order by [员工编号]"_s, u"培训管理"_s);
    }

    std::unique_ptr<WindowRegistry> windows;
    RecordingListWindow *list = nullptr;
    ScriptedPrompt script;
};
KORVAN_ENGINES(OpenModule);

TEST_P(OpenModule, MissingRightShowsTheMessageAndWritesNothing)
{
    // The right is checked before anything else happens: no history line is written and the list
    // window is not even created.
    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::NoRight);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_FALSE(windows->isCreated(u"TfrmPeiXun"_s));
}

TEST_P(OpenModule, ManagementOpensTheScopedListAndWritesHistory)
{
    dm.op.rightPxMan = true;
    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::Shown);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mode, ListMode::lmManage);
    // The scope 总公司\生产部 has 7 characters, and 8 with the closing backslash, hence left(...,8). The
    // first half of the condition takes the scope itself, the second the departments below it.
    EXPECT_EQ(list->sql, u"select * from [培训管理] where ([所属部门]='总公司\\生产部' or "
                                        "left([所属部门],8)='总公司\\生产部\\') order by [员工编号]"_s);
    EXPECT_EQ(list->caption, u"培训管理"_s);
    EXPECT_EQ(list->shown, 1);
    EXPECT_EQ(history(), QStringList{u"进入【培训管理】"_s});
    // The query runs as the list would run it.
    EXPECT_NO_THROW(db().query(list->sql));
}

TEST_P(OpenModule, ReportAndQueryModes)
{
    dm.op.rightPxFind = true;
    const ModuleEntry report = reportEntry(u"Image9"_s, u"培训报表"_s, {&OperatorState::rightPxFind},
                                           u"TfrmPeiXun"_s, u"培训管理"_s, {}, u"培训报表"_s);
    EXPECT_EQ(openModule(windows->context(), report), OpenOutcome::Shown);
    EXPECT_EQ(list->mode, ListMode::lmReport);
    EXPECT_EQ(list->caption, u"培训报表"_s);

    const ModuleEntry query = queryEntry(u"Image7"_s, u"培训查询"_s, {&OperatorState::rightPxFind},
                                         u"TfrmPeiXun"_s, u"培训管理"_s,
                                         u"培训管理_高级查询"_s, u"培训查询"_s);
    // An empty answer stands for a cancelled query dialog. shown goes back to 0 because the report
    // above has already raised it.
    list->queryAnswer.reset();
    list->shown = 0;
    EXPECT_EQ(openModule(windows->context(), query), OpenOutcome::Cancelled);
    EXPECT_EQ(list->queryTitle, u"培训管理_高级查询"_s);
    EXPECT_EQ(list->shown, 0) << "a cancelled query shows no list";

    list->queryAnswer = u"where ([员工姓名] like '%李%') and (1=1)"_s;
    EXPECT_EQ(openModule(windows->context(), query), OpenOutcome::Shown);
    EXPECT_EQ(list->mode, ListMode::lmQuery);
    // The where text of the answer follows the select on the entry's table unchanged.
    EXPECT_EQ(list->sql, u"select * from [培训管理] where ([员工姓名] like '%李%') and (1=1)"_s);
    EXPECT_EQ(list->caption, u"培训查询"_s);
    EXPECT_TRUE(history().isEmpty()) << "query and report entries write no history";
}

TEST_P(OpenModule, AWindowNotBuiltYetIsReportedNotCrashed)
{
    dm.op.rightPxMan = true;
    // TfrmSetPx is not registered in this fixture, so the entry ends as NotAvailable with its
    // caption in the message, and no history line is left for a window that did not open.
    const ModuleEntry settings = windowEntry(u"Image1"_s, u"培训设置"_s, {&OperatorState::rightPxMan},
                                             u"进入【培训设置】"_s, u"TfrmSetPx"_s);
    EXPECT_EQ(openModule(windows->context(), settings), OpenOutcome::NotAvailable);
    EXPECT_EQ(script.last().text, u"【培训设置】功能暂未提供！"_s);
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(OpenModule, EntriesWithoutRightsAndDialogs)
{
    auto *dialog = new CountingDialog;
    windows->add(u"TfrmEditpass"_s, [dialog](ShellContext &) { return dialog; });
    // With an empty list of rights the entry opens without a right being asked for.
    const ModuleEntry entry = windowEntry(u"Image2"_s, u"修改密码"_s, {}, {}, u"TfrmEditpass"_s);
    EXPECT_EQ(openModule(windows->context(), entry), OpenOutcome::Shown);
    EXPECT_EQ(dialog->shown, 1);
    // Either of two rights opens an entry that accepts both.
    ModuleEntry both = manage();
    both.rights = {&OperatorState::rightRsMan, &OperatorState::rightAddYg};
    dm.op.rightAddYg = true;
    EXPECT_EQ(openModule(windows->context(), both), OpenOutcome::Shown);
}

TEST_P(OpenModule, NavigatorPageRunsItsEntries)
{
    PageSpec spec{u"TfrmSunpx"_s, u"培训管理"_s, {manage()}};
    NavigatorPanel page(windows->context(), spec);
    EXPECT_NE(page.findChild<QWidget *>(u"Image8"_s), nullptr);
    // The page object stays the same while the right changes between the two clicks, so rights are
    // read at the click and not when the page is built.
    EXPECT_EQ(page.clickEntry(u"Image8"_s), OpenOutcome::NoRight);
    dm.op.rightPxMan = true;
    EXPECT_EQ(page.clickEntry(u"Image8"_s), OpenOutcome::Shown);
}

TEST_P(OpenModule, AFailedLoadShowsTheErrorAndOpensNothing)
{
    dm.op.rightPxMan = true;
    auto *dialog = new LoadingDialog;
    windows->add(u"TfrmFenxi"_s, [dialog](ShellContext &) { return dialog; });
    const ModuleEntry stats = windowEntry(u"Image6"_s, u"人事统计分析"_s, {&OperatorState::rightPxMan},
                                          u"进入【人事统计分析】"_s, u"TfrmFenxi"_s);

    // A window whose data cannot be read and a list whose rows cannot be read.
    dialog->loadFailure = u"no such table: 人事档案"_s;
    EXPECT_EQ(openModule(windows->context(), stats), OpenOutcome::Failed);
    EXPECT_EQ(dialog->shown, 0);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"no such table: 人事档案"_s);
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);

    // The list has to open once with success, since the factory sets the pointer that takes
    // openFailure below.
    ASSERT_EQ(openModule(windows->context(), manage()), OpenOutcome::Shown);
    list->shown = 0;
    list->openFailure = u"server closed the connection unexpectedly"_s;
    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::Failed);
    EXPECT_EQ(list->shown, 0);
    EXPECT_EQ(script.last().text, u"server closed the connection unexpectedly"_s);
    EXPECT_EQ(history(), QStringList{u"进入【培训管理】"_s}) << "only the open that worked is logged";

    // Once the data loads, the same entries open and log as before.
    dialog->loadFailure.clear();
    list->openFailure.clear();
    EXPECT_EQ(openModule(windows->context(), stats), OpenOutcome::Shown);
    // Two loads: the failed one above and this one. A failed load does not keep the window from
    // loading again.
    EXPECT_EQ(dialog->loads, 2);
    EXPECT_EQ(dialog->shown, 1);
    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::Shown);
    EXPECT_EQ(list->shown, 1);
}

TEST_P(OpenModule, AHistoryThatCannotBeWrittenOpensNothing)
{
    dm.op.rightPxMan = true;
    // With the table gone the history line cannot be written. The list is created but not shown,
    // so the line is written before the show. The failed opens in the previous test left no line,
    // so loading comes before both.
    db().exec(u"drop table [历史记录]"_s);
    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::Failed);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->shown, 0);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_TRUE(script.last().text.contains(u"历史记录"_s)) << script.last().text.toStdString();
}

TEST_P(OpenModule, AfterTheServerDroppedTheConnectionTheModuleOpens)
{
    if (engine() != Engine::Postgres)
        GTEST_SKIP() << "only a server connection can be lost";
    dm.op.rightPxMan = true;
    // As at a server restart: the server process behind the connection ends.
    const qint64 pid = db().scalar(u"select pg_backend_pid()"_s).toLongLong();
    // A second connection is used to end the server process of the first. The timeout of 60000 ms
    // makes the call wait until that process is gone; without it the next statement could still
    // reach the old one.
    auto admin = Db::openPostgres(TestDatabase::pgAdmin());
    ASSERT_TRUE(admin->scalar(u"select pg_terminate_backend(%1, 60000)"_s.arg(pid)).toBool());

    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::Shown) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(list->shown, 1);
    // Exactly one line: recovering the connection does not log the opening twice.
    EXPECT_EQ(history(), QStringList{u"进入【培训管理】"_s});
}

TEST(PrintRight, ReducedToolbarNeedsIt)
{
    ScriptedPrompt script;
    OperatorState op;
    EXPECT_FALSE(checkPrintRight(op));
    EXPECT_EQ(script.last().text, u"没有操作权限！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    op.rightPrint = true;
    // Emptied so that the last check sees prompts from the second call alone.
    script.clear();
    EXPECT_TRUE(checkPrintRight(op));
    EXPECT_TRUE(script.shown().isEmpty());
}

// Builds 生产部 with 一车间 below it and 销售部 beside it, then turns tree nodes into list queries, first
// for departments and then for categories.
TEST_P(OpenModule, TreeFilters)
{
    const int root = rootDepartmentId(db());
    const int production = insertDepartment(db(), root, u"生产部"_s, 1);
    insertDepartment(db(), production, u"一车间"_s, 1);
    insertDepartment(db(), root, u"销售部"_s, 2);
    QTreeWidget tree;
    loadDepTree(dm, &tree);
    const QString order = u" order by [员工编号]"_s;
    QTreeWidgetItem *top = tree.topLevelItem(0);
    QTreeWidgetItem *scopeNode = top->child(0);
    QTreeWidgetItem *workshop = scopeNode->child(0);
    ASSERT_EQ(workshop->text(0), u"一车间"_s);
    // The top node lies above the operator's scope, so the filter narrows to the scope itself
    // instead of selecting the whole company.
    EXPECT_EQ(filterDepSql(dm, u"培训管理"_s, order, top),
              u"select * from [培训管理] "_s + u"where ([所属部门]='总公司\\生产部' or left([所属部门],8)='总公司\\生产部\\')"_s + order);
    // The path of the workshop has 3 + 1 + 3 + 1 + 3 = 11 characters, 12 with the closing
    // backslash.
    EXPECT_EQ(filterDepSql(dm, u"培训管理"_s, order, workshop),
              u"select * from [培训管理] where ([所属部门]='总公司\\生产部\\一车间' or "
                             "left([所属部门],12)='总公司\\生产部\\一车间\\')"_s + order);
    EXPECT_THROW(filterDepSql(dm, u"培训管理"_s, order, nullptr), DepOutsideScope);

    QTreeWidget categories;
    auto *course = new QTreeWidgetItem(&categories, {u"培训课程"_s});
    auto *value = new QTreeWidgetItem(course, {u"安全'生产"_s});
    // course is a heading, so there is no value to filter by and the result is empty. Its child
    // takes the heading as the column and its own text as the value.
    EXPECT_FALSE(filterCatSql(dm, u"培训管理"_s, {}, course).has_value());
    const auto sql = filterCatSql(dm, u"培训管理"_s, {}, value);
    ASSERT_TRUE(sql.has_value());
    // The apostrophe in 安全'生产 is doubled inside the SQL text. No order text was passed, so the
    // condition ends the statement.
    EXPECT_TRUE(sql->endsWith(u" and [培训课程]='安全''生产'"_s)) << sql->toStdString();
    EXPECT_NO_THROW(db().query(*sql));
}

} // namespace
