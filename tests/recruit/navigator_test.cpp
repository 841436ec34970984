// The recruitment page TfrmSunZp over its 17 entries: rights, history lines,
// captions, modes and rows of the management, report and query entries,
// their places in the page, and the main menu's 【招聘管理】 items.
#include "recruit/navigator.h"
#include "recruit/planstatus.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"

#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using O = OperatorState;
using Right = bool OperatorState::*;

// The mode decides which checks an entry gets. Settings and Manage must add one history row,
// Report and Query none. Manage alone must leave the list in manage mode, and Query must show 0
// rows where Manage and Report show 1. Settings stops before the checks that need a record list.
enum class Mode { Settings, Manage, Report, Query };

struct EntryRow {
    const char *image;
    const char *caption;
    // A member pointer, so that the loop can switch one right off or on through dm.op.*r. A report
    // and its query carry the same right: Image6 and Image5 both name rightZpJhFind.
    Right right;
    Mode mode;
    const char *window;
    // When this is not empty, the text must stand in the history exactly once with the result 成功.
    // The settings entry carries one too.
    const char *history;  // management entries
    // The title of the opened window, which can differ from the caption on the page: Image3 reads
    // 开始招聘 there and opens 开始招聘-招聘初选.
    const char *listCaption;
    const char *queryTitle; // query entries
    // Compared with pictureCell() as the pair (row, column). Row 1 holds the management entries,
    // row 2 the reports and row 3 the queries, with one column for each window: Image10, Image6
    // and Image5 stand below each other in column 0.
    int row;
    int column;
};

// Several entries open the same window, for example Image10, Image6 and Image5 with TfrmZhaoPinjh.
// The loop takes them in this order, so each click also has to replace the mode and rows that the
// click before it left in that window.
const QList<EntryRow> kEntries = {
    {"Image1", "招聘设置", &O::rightZpSet, Mode::Settings, "TfrmSetZp", "进入【招聘设置】", "招聘设置", "", 0, 0},
    {"Image7", "人才储备", &O::rightZpRc, Mode::Manage, "TfrmZhaopinRc", "进入【人才储备】", "人才储备", "", 0, 1},
    {"Image10", "招聘计划", &O::rightZpJh, Mode::Manage, "TfrmZhaoPinjh", "进入【招聘计划】", "招聘计划管理", "", 1, 0},
    {"Image6", "招聘计划报表", &O::rightZpJhFind, Mode::Report, "TfrmZhaoPinjh", "", "招聘计划报表", "", 2, 0},
    {"Image5", "招聘计划查询", &O::rightZpJhFind, Mode::Query, "TfrmZhaoPinjh", "", "招聘计划查询", "招聘计划_高级查询", 3, 0},
    {"Image9", "计划审批", &O::rightZpSp, Mode::Manage, "TfrmZhaopinjhSp", "进入【招聘计划审批】", "招聘计划审批", "", 1, 1},
    {"Image13", "计划审批报表", &O::rightZpSpFind, Mode::Report, "TfrmZhaopinjhSp", "", "招聘计划审批报表", "", 2, 1},
    {"Image18", "计划审批查询", &O::rightZpSpFind, Mode::Query, "TfrmZhaopinjhSp", "", "招聘计划审批查询",
     "招聘计划审批_高级查询", 3, 1},
    {"Image3", "开始招聘", &O::rightZpCx, Mode::Manage, "TfrmZhaopinCx", "进入【招聘初选】", "开始招聘-招聘初选", "", 1, 2},
    {"Image14", "招聘初选报表", &O::rightZpCxFind, Mode::Report, "TfrmZhaopinCx", "", "招聘初选报表", "", 2, 2},
    {"Image19", "招聘初选查询", &O::rightZpCxFind, Mode::Query, "TfrmZhaopinCx", "", "招聘初选查询", "招聘初选_高级查询", 3, 2},
    {"Image8", "招聘筛选", &O::rightZpSx, Mode::Manage, "TfrmZhaopinSx", "进入【招聘筛选】", "招聘筛选", "", 1, 3},
    {"Image15", "招聘筛选报表", &O::rightZpSxFind, Mode::Report, "TfrmZhaopinSx", "", "招聘筛选报表", "", 2, 3},
    {"Image20", "招聘筛选查询", &O::rightZpSxFind, Mode::Query, "TfrmZhaopinSx", "", "招聘筛选查询", "招聘筛选_高级查询", 3, 3},
    {"Image12", "正式录用", &O::rightZpLy, Mode::Manage, "TfrmzhaopinLy", "进入【招聘录用】", "招聘录用", "", 1, 4},
    {"Image22", "正式录用报表", &O::rightZpLyFind, Mode::Report, "TfrmzhaopinLy", "", "招聘录用报表", "", 2, 4},
    {"Image21", "正式录用查询", &O::rightZpLyFind, Mode::Query, "TfrmzhaopinLy", "", "招聘录用查询", "招聘录用_高级查询", 3, 4},
};

// Each right named in kEntries must be listed here, because the loop sets only these before it
// tries the refusal. There are 12 for 17 entries, as five of them serve both a report and a query.
const QList<Right> kRights = {&O::rightZpSet, &O::rightZpRc,   &O::rightZpJh,   &O::rightZpJhFind,
                              &O::rightZpSp,  &O::rightZpSpFind, &O::rightZpCx, &O::rightZpCxFind,
                              &O::rightZpSx,  &O::rightZpSxFind, &O::rightZpLy, &O::rightZpLyFind};

// The registry holds the page and the windows its entries open, and the page is fetched from it
// once for each test. What the clicks say is read from the scripted prompt, and what they write is
// read from the database.
class RecruitNavigatorTest : public DataModuleTest {
protected:
    void prepare() override
    {
        // Signing in comes before the registry is built on dm, and the pages must be registered
        // before TfrmSunZp can be asked for.
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerRecruitPages(*windows);
        page = windows->as<NavigatorPanel>(u"TfrmSunZp"_s);
        ASSERT_NE(page, nullptr);
        // One row in every recruitment table, so a list shows what it was given.
        db().exec(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values ('J1','P','审批通过')"_s);
        db().exec(u"insert into [人才储备] ([姓名]) values ('甲')"_s);
        for (const char *table : {"招聘初选", "招聘筛选", "招聘录用"})
            db().exec(u"insert into [%1] ([招聘计划],[姓名]) values ('P','甲')"_s.arg(QString::fromUtf8(table)));
    }
    void TearDown() override
    {
        // The registry was built on dm, so it goes before the base class takes its own state down.
        // The page pointer must not be used after this.
        windows.reset();
        DataModuleTest::TearDown();
    }
    // Counts the whole table, whatever wrote to it, so a test takes the count first and compares
    // the difference.
    int history() { return db().scalar(u"select count(*) from [历史记录]"_s).toInt(); }

    std::unique_ptr<WindowRegistry> windows;
    NavigatorPanel *page = nullptr;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
KORVAN_ENGINES(RecruitNavigatorTest);

TEST_P(RecruitNavigatorTest, EveryEntryTestsItsRightWritesItsHistoryAndOpensItsWindow)
{
    // The loop visits only what kEntries lists. An entry added to the page alone would go
    // unnoticed without this comparison.
    EXPECT_EQ(page->spec().entries.size(), kEntries.size());
    for (const EntryRow &e : kEntries) {
        const QString label = QString::fromLatin1(e.image);
        // The picture and its caption in their place.
        auto *picture = page->findChild<QLabel *>(label);
        ASSERT_NE(picture, nullptr) << e.image;
        EXPECT_EQ(page->findChild<QLabel *>(label + u"Caption"_s)->text(), QString::fromUtf8(e.caption)) << e.image;
        EXPECT_EQ(page->pictureCell(label), std::pair(e.row, e.column)) << e.image;

        // Without its right (every other right given): the message alone.
        for (Right r : kRights)
            dm.op.*r = r != e.right;
        script.clear();
        // Taken before the refused click, so the later difference covers both clicks: a history
        // row written on refusal would make it 2 for a management entry instead of 1.
        const int before = history();
        EXPECT_EQ(page->clickEntry(label), OpenOutcome::NoRight) << e.image;
        EXPECT_EQ(script.texts(), QStringList{u"您没有操作此功能的权限！"_s}) << e.image;
        dm.op.*e.right = true;

        auto *window = windows->as<QDialog>(QString::fromLatin1(e.window));
        ASSERT_NE(window, nullptr) << e.window;
        // Null when the window is not a record list. Then rows keeps its -1, which matches neither
        // 0 nor 1, so a management, report or query entry would fail below.
        auto *list = qobject_cast<RecordListForm *>(window);
        QString title;
        int rows = -1;
        bool manage = false;
        QString condition;
        // Stands in for the query dialog: it notes the title it was given and answers with a
        // condition no row meets, hence 0 rows for a query. It writes to a local of this pass, so
        // each pass installs its own.
        RecordServices::current().fieldQuery = [&](const QueryFields &, const QString &t) -> std::optional<QString> {
            condition = t;
            return u"where 1=0"_s;
        };
        // Set up before the click, because the values are read while the window is up and reject()
        // is what closes it again. After the click only the copies taken here are compared.
        whenShown(window, [&] {
            title = window->windowTitle();
            if (list) {
                rows = list->recordSet().recordCount();
                manage = list->isManageMode();
            }
            window->reject();
        });
        EXPECT_EQ(page->clickEntry(label), OpenOutcome::Shown) << e.image;
        EXPECT_EQ(title, QString::fromUtf8(e.listCaption)) << e.image;
        EXPECT_EQ(history() - before, e.mode == Mode::Settings || e.mode == Mode::Manage ? 1 : 0) << e.image;
        if (*e.history) {
            // The count runs over the history of all entries so far, so two entries writing the
            // same text would give 2 and fail.
            EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]=? and [结果]='成功'"_s,
                                  {QString::fromUtf8(e.history)})
                          .toInt(),
                      1)
                << e.image;
        }
        if (e.mode == Mode::Settings)
            continue;
        EXPECT_EQ(manage, e.mode == Mode::Manage) << e.image;
        EXPECT_EQ(rows, e.mode == Mode::Query ? 0 : 1) << e.image;
        // Also shows that only query entries ask for a condition: if the hook was not called, the
        // string is still a default QString, which Qt compares equal to an empty one.
        EXPECT_EQ(condition, QString::fromUtf8(e.queryTitle)) << e.image;
    }
}

TEST_P(RecruitNavigatorTest, ACancelledQueryOpensNothingAndManagementRestoresTheFullToolbar)
{
    dm.op.rightZpJh = true;
    dm.op.rightZpJhFind = true;
    auto *plans = windows->as<RecordListForm>(u"TfrmZhaoPinjh"_s);
    // An empty optional is how the hook reports that the operator cancelled, as opposed to
    // returning a condition.
    RecordServices::current().fieldQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
        return std::nullopt;
    };
    const int before = history();
    EXPECT_EQ(page->clickEntry(u"Image5"_s), OpenOutcome::Cancelled);
    EXPECT_FALSE(plans->isVisible());
    EXPECT_EQ(history(), before);

    // The report entry: the reduced toolbar, no job buttons; then the
    // management entry brings back the full toolbar, the job buttons and every row.
    bool full = true, jobs = true;
    int rows = -1;
    // Used for both clicks. It has to read the widgets before reject(), since isVisible() is false
    // for the children of a closed window.
    const auto look = [&] {
        full = plans->findChild<QWidget *>(u"Image1"_s)->isVisible();
        jobs = plans->findChild<QToolButton *>(u"detailAddButton"_s)->isVisible();
        rows = plans->recordSet().recordCount();
        plans->reject();
    };
    whenShown(plans, look);
    EXPECT_EQ(page->clickEntry(u"Image6"_s), OpenOutcome::Shown);
    EXPECT_FALSE(full);
    EXPECT_FALSE(jobs);
    EXPECT_EQ(rows, 1);
    // Empties the list on purpose. The one row seen after the next click can then only come from
    // the management entry loading the plans again.
    plans->openList(u"select * from [招聘计划] where 1=0"_s);
    whenShown(plans, look);
    EXPECT_EQ(page->clickEntry(u"Image10"_s), OpenOutcome::Shown);
    EXPECT_TRUE(full);
    EXPECT_TRUE(jobs);
    EXPECT_EQ(rows, 1);
}

TEST_P(RecruitNavigatorTest, EachItemOfTheRecruitmentMenuReachesItsEntry)
{
    ShellContext ctx{dm, *windows};
    QStringList reached;
    for (const MenuRow &row : mainMenuRows()) {
        // Leaves only the rows that forward to an entry of this page. The page name may be null,
        // so it is tested before it is converted.
        if (row.command != MenuCommand::Forward || !row.page || QString::fromLatin1(row.page) != u"TfrmSunZp"_s)
            continue;
        const auto &entries = page->spec().entries;
        const auto it = std::find_if(entries.cbegin(), entries.cend(),
                                     [&](const ModuleEntry &e) { return e.image == QString::fromLatin1(row.entry); });
        ASSERT_NE(it, entries.cend()) << row.name;
        // Without rights the entry itself answers, not the not-available stub.
        script.clear();
        runMenuRow(ctx, row);
        EXPECT_EQ(script.texts(), QStringList{u"您没有操作此功能的权限！"_s}) << row.name;
        reached << it->image;
    }
    // Without this count the test would pass on a menu with no matching row, as the loop would
    // then check nothing.
    EXPECT_EQ(reached.size(), 17);
}

} // namespace
