// The launch protocol of navigator entries and the tree filters of lists.
#include "fakes.h"

#include "frame/deppath.h"
#include "frame/dmtrees.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "frame/frame_fixture.h"
#include "platform/ui/scriptedprompt.h"

#include <QTreeWidget>

namespace {

class OpenModule : public DataModuleTest {
protected:
    void prepare() override
    {
        windows = std::make_unique<WindowRegistry>(dm);
        windows->add(QStringLiteral("TfrmPeiXun"), [this](ShellContext &) {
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
        for (const QVariantList &r : db().query(QStringLiteral("select [操作内容] from [历史记录] order by [sid]")).data)
            out << r.first().toString();
        return out;
    }
    ModuleEntry manage() const
    {
        return manageEntry(QStringLiteral("Image8"), QStringLiteral("培训管理"), {&OperatorState::rightPxMan},
                           QStringLiteral("进入【培训管理】"), QStringLiteral("TfrmPeiXun"), QStringLiteral("培训管理"),
                           QStringLiteral(" order by [员工编号]"), QStringLiteral("培训管理"));
    }

    std::unique_ptr<WindowRegistry> windows;
    RecordingListWindow *list = nullptr;
    ScriptedPrompt script;
};
KORVAN_ENGINES(OpenModule);

TEST_P(OpenModule, MissingRightShowsTheMessageAndWritesNothing)
{
    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::NoRight);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("您没有操作此功能的权限！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_FALSE(windows->isCreated(QStringLiteral("TfrmPeiXun")));
}

TEST_P(OpenModule, ManagementOpensTheScopedListAndWritesHistory)
{
    dm.op.rightPxMan = true;
    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::Shown);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mode, ListMode::lmManage);
    EXPECT_EQ(list->sql, QStringLiteral("select * from [培训管理] where ([所属部门]='总公司\\生产部' or "
                                        "left([所属部门],8)='总公司\\生产部\\') order by [员工编号]"));
    EXPECT_EQ(list->caption, QStringLiteral("培训管理"));
    EXPECT_EQ(list->shown, 1);
    EXPECT_EQ(history(), QStringList{QStringLiteral("进入【培训管理】")});
    // The query runs as the list would run it.
    EXPECT_NO_THROW(db().query(list->sql));
}

TEST_P(OpenModule, ReportAndQueryModes)
{
    dm.op.rightPxFind = true;
    const ModuleEntry report = reportEntry(QStringLiteral("Image9"), QStringLiteral("培训报表"), {&OperatorState::rightPxFind},
                                           QStringLiteral("TfrmPeiXun"), QStringLiteral("培训管理"), {}, QStringLiteral("培训报表"));
    EXPECT_EQ(openModule(windows->context(), report), OpenOutcome::Shown);
    EXPECT_EQ(list->mode, ListMode::lmReport);
    EXPECT_EQ(list->caption, QStringLiteral("培训报表"));

    const ModuleEntry query = queryEntry(QStringLiteral("Image7"), QStringLiteral("培训查询"), {&OperatorState::rightPxFind},
                                         QStringLiteral("TfrmPeiXun"), QStringLiteral("培训管理"),
                                         QStringLiteral("培训管理_高级查询"), QStringLiteral("培训查询"));
    list->queryAnswer.reset();
    list->shown = 0;
    EXPECT_EQ(openModule(windows->context(), query), OpenOutcome::Cancelled);
    EXPECT_EQ(list->queryTitle, QStringLiteral("培训管理_高级查询"));
    EXPECT_EQ(list->shown, 0) << "a cancelled query shows no list";

    list->queryAnswer = QStringLiteral("where ([员工姓名] like '%李%') and (1=1)");
    EXPECT_EQ(openModule(windows->context(), query), OpenOutcome::Shown);
    EXPECT_EQ(list->mode, ListMode::lmQuery);
    EXPECT_EQ(list->sql, QStringLiteral("select * from [培训管理] where ([员工姓名] like '%李%') and (1=1)"));
    EXPECT_EQ(list->caption, QStringLiteral("培训查询"));
    EXPECT_TRUE(history().isEmpty()) << "query and report entries write no history";
}

TEST_P(OpenModule, AWindowNotBuiltYetIsReportedNotCrashed)
{
    dm.op.rightPxMan = true;
    const ModuleEntry settings = windowEntry(QStringLiteral("Image1"), QStringLiteral("培训设置"), {&OperatorState::rightPxMan},
                                             QStringLiteral("进入【培训设置】"), QStringLiteral("TfrmSetPx"));
    EXPECT_EQ(openModule(windows->context(), settings), OpenOutcome::NotAvailable);
    EXPECT_EQ(script.last().text, QStringLiteral("【培训设置】功能暂未提供！"));
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(OpenModule, EntriesWithoutRightsAndDialogs)
{
    auto *dialog = new CountingDialog;
    windows->add(QStringLiteral("TfrmEditpass"), [dialog](ShellContext &) { return dialog; });
    const ModuleEntry entry = windowEntry(QStringLiteral("Image2"), QStringLiteral("修改密码"), {}, {}, QStringLiteral("TfrmEditpass"));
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
    PageSpec spec{QStringLiteral("TfrmSunpx"), QStringLiteral("培训管理"), {manage()}};
    NavigatorPanel page(windows->context(), spec);
    EXPECT_NE(page.findChild<QWidget *>(QStringLiteral("Image8")), nullptr);
    EXPECT_EQ(page.clickEntry(QStringLiteral("Image8")), OpenOutcome::NoRight);
    dm.op.rightPxMan = true;
    EXPECT_EQ(page.clickEntry(QStringLiteral("Image8")), OpenOutcome::Shown);
}

TEST_P(OpenModule, AFailedLoadShowsTheErrorAndOpensNothing)
{
    dm.op.rightPxMan = true;
    auto *dialog = new LoadingDialog;
    windows->add(QStringLiteral("TfrmFenxi"), [dialog](ShellContext &) { return dialog; });
    const ModuleEntry stats = windowEntry(QStringLiteral("Image6"), QStringLiteral("人事统计分析"), {&OperatorState::rightPxMan},
                                          QStringLiteral("进入【人事统计分析】"), QStringLiteral("TfrmFenxi"));

    // A window whose data cannot be read and a list whose rows cannot be read.
    dialog->loadFailure = QStringLiteral("no such table: 人事档案");
    EXPECT_EQ(openModule(windows->context(), stats), OpenOutcome::Failed);
    EXPECT_EQ(dialog->shown, 0);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("no such table: 人事档案"));
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);

    ASSERT_EQ(openModule(windows->context(), manage()), OpenOutcome::Shown);
    list->shown = 0;
    list->openFailure = QStringLiteral("server closed the connection unexpectedly");
    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::Failed);
    EXPECT_EQ(list->shown, 0);
    EXPECT_EQ(script.last().text, QStringLiteral("server closed the connection unexpectedly"));
    EXPECT_EQ(history(), QStringList{QStringLiteral("进入【培训管理】")}) << "only the open that worked is logged";

    // Once the data loads, the same entries open and log as before.
    dialog->loadFailure.clear();
    list->openFailure.clear();
    EXPECT_EQ(openModule(windows->context(), stats), OpenOutcome::Shown);
    EXPECT_EQ(dialog->loads, 2);
    EXPECT_EQ(dialog->shown, 1);
    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::Shown);
    EXPECT_EQ(list->shown, 1);
}

TEST_P(OpenModule, AHistoryThatCannotBeWrittenOpensNothing)
{
    dm.op.rightPxMan = true;
    db().exec(QStringLiteral("drop table [历史记录]"));
    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::Failed);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->shown, 0);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("历史记录"))) << script.last().text.toStdString();
}

TEST_P(OpenModule, AfterTheServerDroppedTheConnectionTheModuleOpens)
{
    if (engine() != Engine::Postgres)
        GTEST_SKIP() << "only a server connection can be lost";
    dm.op.rightPxMan = true;
    // As at a server restart: the server process behind the connection ends.
    const qint64 pid = db().scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
    auto admin = Db::openPostgres(TestDatabase::pgAdmin());
    ASSERT_TRUE(admin->scalar(QStringLiteral("select pg_terminate_backend(%1, 60000)").arg(pid)).toBool());

    EXPECT_EQ(openModule(windows->context(), manage()), OpenOutcome::Shown) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(list->shown, 1);
    EXPECT_EQ(history(), QStringList{QStringLiteral("进入【培训管理】")});
}

TEST(PrintRight, ReducedToolbarNeedsIt)
{
    ScriptedPrompt script;
    OperatorState op;
    EXPECT_FALSE(checkPrintRight(op));
    EXPECT_EQ(script.last().text, QStringLiteral("没有操作权限！"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    op.rightPrint = true;
    script.clear();
    EXPECT_TRUE(checkPrintRight(op));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(OpenModule, TreeFilters)
{
    const int root = rootDepartmentId(db());
    const int production = insertDepartment(db(), root, QStringLiteral("生产部"), 1);
    insertDepartment(db(), production, QStringLiteral("一车间"), 1);
    insertDepartment(db(), root, QStringLiteral("销售部"), 2);
    QTreeWidget tree;
    loadDepTree(dm, &tree);
    const QString order = QStringLiteral(" order by [员工编号]");
    QTreeWidgetItem *top = tree.topLevelItem(0);
    QTreeWidgetItem *scopeNode = top->child(0);
    QTreeWidgetItem *workshop = scopeNode->child(0);
    ASSERT_EQ(workshop->text(0), QStringLiteral("一车间"));
    EXPECT_EQ(filterDepSql(dm, QStringLiteral("培训管理"), order, top),
              QStringLiteral("select * from [培训管理] ") + QStringLiteral("where ([所属部门]='总公司\\生产部' or left([所属部门],8)='总公司\\生产部\\')") + order);
    EXPECT_EQ(filterDepSql(dm, QStringLiteral("培训管理"), order, workshop),
              QStringLiteral("select * from [培训管理] where ([所属部门]='总公司\\生产部\\一车间' or "
                             "left([所属部门],12)='总公司\\生产部\\一车间\\')") + order);
    EXPECT_THROW(filterDepSql(dm, QStringLiteral("培训管理"), order, nullptr), DepOutsideScope);

    QTreeWidget categories;
    auto *course = new QTreeWidgetItem(&categories, {QStringLiteral("培训课程")});
    auto *value = new QTreeWidgetItem(course, {QStringLiteral("安全'生产")});
    EXPECT_FALSE(filterCatSql(dm, QStringLiteral("培训管理"), {}, course).has_value());
    const auto sql = filterCatSql(dm, QStringLiteral("培训管理"), {}, value);
    ASSERT_TRUE(sql.has_value());
    EXPECT_TRUE(sql->endsWith(QStringLiteral(" and [培训课程]='安全''生产'"))) << sql->toStdString();
    EXPECT_NO_THROW(db().query(*sql));
}

} // namespace
