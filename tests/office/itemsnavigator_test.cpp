// The office-items page TfrmSunWp as an operator uses it: its nine entries in
// their rows with their labels and rights, the history lines, the 领用 and
// 归还 lists in their three modes within the operator's scope, the
// statistics entry without a history line, and the main menu's 物品分类统计.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "support/tablerows.h"

#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "office/navigators.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "stats/fenxiWp.h"
#include "stats/statwindows.h"
#include "support/navigatorplaces.h"
#include "support/scopedrecordservices.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using Right = bool OperatorState::*;

// Pointers to members let the tests switch the rights in a loop. A right missing from this array
// would keep its old value in `onlyRight` and in the refusal checks.
const Right kRights[] = {&OperatorState::rightWpMan, &OperatorState::rightWpFind, &OperatorState::rightWpLy,
                         &OperatorState::rightWpLyFind, &OperatorState::rightWpGh, &OperatorState::rightWpGhFind};

// Clicks entries of the page and observes what opens. A window that opens holds the click until it
// is closed, so the tests register a callback with `whenShown` first. The callback reads the
// window and closes it, and only then do the checks after the click run.
class ItemsPage : public DataModuleTest {
protected:
    void prepare() override
    {
        // An operator of 总公司\销售部.
        signInToProduction();
        // Set after the sign-in, so that these values replace the scope it gave the operator. The
        // rows below are chosen around this path.
        dm.op.depRight = u"总公司\\销售部"_s;
        dm.op.firstDep = u"销售部"_s;
        // The registry finds windows by name, so the pages and the statistics windows are
        // registered before they are looked up.
        windows = std::make_unique<WindowRegistry>(dm);
        registerOfficePages(*windows);
        registerStatWindows(*windows);
        page = windows->as<NavigatorPanel>(u"TfrmSunWp"_s);
        stats = windows->as<TfrmFenxiWp>(u"TfrmFenxiWp"_s);
        ASSERT_TRUE(page && stats);
        // The single item, 12 pieces of type 文具, is what the statistics tests expect to see as
        // "文具|12".
        db().exec(u"insert into [物品管理] ([物品编号],[物品名称],[物品类型],[数量],[金额]) values (?,?,?,?,?)"_s,
                  {u"W01"_s, u"签字笔"_s, u"文具"_s, 12, 24});
        // 领用 and 归还 rows of 销售部, of a department below it, of 销售部二 and of 生产部.
        for (const char *table : {"物品领用", "物品领用归还"})
            db().exec(u"insert into [%1] ([员工编号],[员工姓名],[所属部门],[物品编号]) values "
                        "('1004','赵六','总公司\\生产部','W01'),('1001','张三','总公司\\销售部','W01'),"
                        "('1003','王五','总公司\\销售部二','W01'),('1002','李四','总公司\\销售部\\一组','W01')"_s
                          .arg(QString::fromUtf8(table)));
    }
    void TearDown() override
    {
        // The windows work on the data module and its database, so they go before the base class
        // takes those down.
        windows.reset();
        DbTest::TearDown();
    }
    // Sorted by [sid], so the lines come in the order they were written, each as content and
    // result joined by "|".
    QStringList history() { return tableRows(db(), u"历史记录"_s, {u"操作内容"_s, u"结果"_s}, u"order by [sid]"_s); }
    // The statistics window's rows as its grid shows them, the window then closed.
    void expectStatistics(QString *shown)
    {
        // Must be registered before the click that opens the window. The text is written through
        // the pointer while that click is still running, so the caller's variable has to live
        // until it returns.
        whenShown(stats, [this, shown] {
            *shown = stats->grid()->cellText(0, 1) + u"|"_s + stats->grid()->cellText(0, 2);
            stats->close();
        });
    }

    // Clears the other rights in `kRights` as well as setting this one, so nothing is left over
    // from an earlier step. Rights outside the array, such as the print right, stay as they are.
    void onlyRight(Right right)
    {
        for (Right r : kRights)
            dm.op.*r = r == right;
    }
    // What the list showed when `image` opened it: its caption, its mode and
    // the employees it listed, the list then closed.
    QString shownBy(const char *image, const QString &window)
    {
        // The callback is set before the click and fills `shown` while the list is open. If the
        // list never opens, the result stays empty and the caller's comparison fails too.
        auto *l = windows->as<RecordListForm>(window);
        QString shown;
        whenShown(l, [&] {
            QStringList listed;
            for (int r = 0; r < l->recordSet().recordCount(); ++r)
                listed << l->recordSet().valueAt(r, u"员工编号"_s).toString();
            // For example "物品领用管理|manage|1001,1002": caption, mode, then the employees in the
            // order of the list.
            shown = l->windowTitle() + u"|"_s + (l->isManageMode() ? u"manage"_s : u"query"_s) + u"|"_s + listed.join(u","_s);
            l->close();
        });
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::Shown) << image;
        return shown;
    }

    ScopedRecordServices services;
    std::unique_ptr<WindowRegistry> windows;
    // Looked up in `prepare` and used only until `TearDown` resets the registry.
    NavigatorPanel *page = nullptr;
    TfrmFenxiWp *stats = nullptr;
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(ItemsPage);

TEST_P(ItemsPage, TheNineEntriesStandInTheirRowsWithTheirLabelsAndRights)
{
    // The entries are compared by position, so this table has to follow the order of the page's
    // own list.
    const struct {
        const char *image;
        const char *caption;
        Right right;
        const char *history;
    } entries[] = {
        {"Image1", "物品类型设置", &OperatorState::rightWpMan, "进入【物品类型设置】"},
        {"Image8", "物品资料管理", &OperatorState::rightWpMan, "进入【物品资料管理】"},
        {"Image4", "物品分类统计", &OperatorState::rightWpMan, ""},
        {"Image9", "物品领用查询", &OperatorState::rightWpLyFind, ""},
        {"Image7", "物品领用管理", &OperatorState::rightWpLy, "进入【物品领用管理】"},
        {"Image10", "物品领用报表", &OperatorState::rightWpLyFind, ""},
        {"Image11", "物品归还查询", &OperatorState::rightWpGhFind, ""},
        {"Image12", "物品归还管理", &OperatorState::rightWpGh, "进入【物品归还管理】"},
        {"Image13", "物品归还报表", &OperatorState::rightWpGhFind, ""},
    };
    const QList<ModuleEntry> &entriesShown = page->spec().entries;
    // The loop below indexes both lists with the same counter, so a different size has to end the
    // test here.
    ASSERT_EQ(entriesShown.size(), qsizetype(std::size(entries)));
    EXPECT_EQ(page->spec().title, u"物品管理"_s);
    const QStringList before = history();
    for (qsizetype i = 0; i < entriesShown.size(); ++i) {
        const auto &e = entries[i];
        const ModuleEntry &m = entriesShown.at(i);
        EXPECT_EQ(m.image, QString::fromLatin1(e.image)) << i;
        EXPECT_EQ(m.caption, QString::fromUtf8(e.caption)) << e.image;
        EXPECT_EQ(m.rights, QList<Right>{e.right}) << e.image;
        EXPECT_EQ(m.history, QString::fromUtf8(e.history)) << e.image;
        // The label of an entry is found by the picture's name with "Caption" added, for example
        // Image1Caption.
        EXPECT_EQ(child<QLabel>(page, (std::string(e.image) + "Caption").c_str())->text(), QString::fromUtf8(e.caption));
        // Every right but its own (物品查询 included): refused, nothing opened, nothing written.
        for (Right r : kRights)
            dm.op.*r = r != e.right;
        // Cleared for each entry, so that exactly one prompt proves that this click was refused
        // once.
        prompts.clear();
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(e.image)), OpenOutcome::NoRight) << e.image;
        ASSERT_EQ(prompts.shown().size(), 1) << e.image;
        EXPECT_EQ(prompts.last().text, u"您没有操作此功能的权限！"_s);
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
        EXPECT_FALSE(stats->isVisible());
    }
    // Compared after all nine refusals: none of them left a line.
    EXPECT_EQ(history(), before);
}

TEST_P(ItemsPage, StatisticsOpensWithItsRightAndWritesNoHistory)
{
    dm.op.rightWpMan = true;
    const QStringList before = history();
    QString shown;
    expectStatistics(&shown);
    EXPECT_EQ(page->clickEntry(u"Image4"_s), OpenOutcome::Shown);
    // Columns 1 and 2 of the first row: the type and its total quantity.
    EXPECT_EQ(shown, u"文具|12"_s);
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(history(), before);
}

TEST_P(ItemsPage, TheMainMenusStatisticsItemReachesTheWindow)
{
    dm.op.rightWpMan = true;
    const auto &rows = mainMenuRows();
    // The name is turned into a QString so that the texts are compared and not the addresses of
    // two character arrays.
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [](const MenuRow &r) { return QString::fromLatin1(r.name) == u"N177"_s; });
    // The row is dereferenced right below, so a missing menu entry has to end the test here.
    ASSERT_NE(row, rows.cend());
    EXPECT_EQ(QString::fromUtf8(row->caption), u"物品分类统计"_s);
    QString shown;
    expectStatistics(&shown);
    // Opens the window from the menu row, without a click on the page. The history is therefore
    // expected to be empty as a whole, not just unchanged.
    runMenuRow(windows->context(), *row);
    EXPECT_EQ(shown, u"文具|12"_s);
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(ItemsPage, TheSettingsEntriesWriteTheirHistoryAndOpenTheirWindows)
{
    onlyRight(&OperatorState::rightWpMan);
    for (const char *window : {"TfrmSetWptype", "TfrmWupin"}) {
        auto *dialog = windows->as<QDialog>(QString::fromLatin1(window));
        ASSERT_NE(dialog, nullptr) << window;
        // Captures the pointer by value, because the callback runs at the clicks below, after the
        // loop variable is gone.
        whenShown(dialog, [dialog] { dialog->close(); });
    }
    EXPECT_EQ(page->clickEntry(u"Image1"_s), OpenOutcome::Shown);
    EXPECT_EQ(page->clickEntry(u"Image8"_s), OpenOutcome::Shown);
    EXPECT_EQ(history(), (QStringList{u"进入【物品类型设置】|成功"_s, u"进入【物品资料管理】|成功"_s}));
}

TEST_P(ItemsPage, TheListEntriesShowTheScopesRowsInTheirModes)
{
    // The scope 总公司\销售部 covers 1001 in the department itself and 1002 in the group below it. 1003
    // belongs to 总公司\销售部二, which merely starts with the same characters, so a plain prefix
    // comparison would wrongly list it. 1004 is in another department.
    const struct {
        const char *image;
        Right right;
        const char *window;
        const char *shown;
        const char *history;
    } entries[] = {
        {"Image7", &OperatorState::rightWpLy, "TfrmWupinLy", "物品领用管理|manage|1001,1002", "进入【物品领用管理】|成功"},
        {"Image10", &OperatorState::rightWpLyFind, "TfrmWupinLy", "物品领用报表|query|1001,1002", nullptr},
        {"Image12", &OperatorState::rightWpGh, "TfrmWupinLyGh", "物品归还管理|manage|1001,1002", "进入【物品归还管理】|成功"},
        {"Image13", &OperatorState::rightWpGhFind, "TfrmWupinLyGh", "物品归还报表|query|1001,1002", nullptr},
    };
    for (const auto &e : entries) {
        onlyRight(e.right);
        // Taken anew for each entry, because the history grows from one pass to the next. An entry
        // with a line must add exactly that one at the end.
        const QStringList before = history();
        EXPECT_EQ(shownBy(e.image, QString::fromLatin1(e.window)), QString::fromUtf8(e.shown)) << e.image;
        EXPECT_EQ(history(), e.history ? before + QStringList{QString::fromUtf8(e.history)} : before) << e.image;
        // The management strip in management mode, the query strip otherwise.
        auto *l = windows->as<RecordListForm>(QString::fromLatin1(e.window));
        // In this table just the management entries write a history line, so its presence also
        // tells the expected mode.
        const bool manage = e.history != nullptr;
        // `shownBy` has already closed the list, so `isVisible` would be false for both buttons.
        // `isVisibleTo` tells whether the button would show together with its window.
        EXPECT_EQ(l->findChild<QToolButton *>(u"SpeedButton1"_s)->isVisibleTo(l), manage) << e.image;
        EXPECT_EQ(l->findChild<QToolButton *>(u"SpeedButton13"_s)->isVisibleTo(l), !manage) << e.image;
    }
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(u"\n"_s).toStdString();
}

TEST_P(ItemsPage, WithoutTheQueryRightTheListStillOpensAndACancelledQueryOpensNothing)
{
    const struct {
        Right manage;
        Right find;
        const char *window;
        const char *list;
        const char *query;
        const char *report;
        const char *title;
    } modules[] = {
        {&OperatorState::rightWpLy, &OperatorState::rightWpLyFind, "TfrmWupinLy", "Image7", "Image9", "Image10",
         "物品领用_高级查询"},
        {&OperatorState::rightWpGh, &OperatorState::rightWpGhFind, "TfrmWupinLyGh", "Image12", "Image11", "Image13",
         "物品归还_高级查询"},
    };
    for (const auto &m : modules) {
        // First the management right alone: query and report are refused, yet the list still opens
        // in management mode. Then the query right alone, to reach the query dialog.
        onlyRight(m.manage);
        for (const char *image : {m.query, m.report}) {
            prompts.clear();
            EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::NoRight) << image;
            EXPECT_EQ(prompts.texts(), QStringList{u"您没有操作此功能的权限！"_s}) << image;
        }
        // Section 1 of the text from `shownBy` is the mode, between the caption and the employees.
        EXPECT_EQ(shownBy(m.list, QString::fromLatin1(m.window)).section(QLatin1Char('|'), 1, 1), u"manage"_s);

        onlyRight(m.find);
        const QStringList before = history();
        QString title;
        // Stands in for the query dialog: it notes the title it was given and returns no
        // condition, which means the operator cancelled.
        RecordServices::current().advancedQuery = [&title](const QueryFields &, const QString &t) -> std::optional<QString> {
            title = t;
            return std::nullopt;
        };
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(m.query)), OpenOutcome::Cancelled) << m.query;
        EXPECT_EQ(title, QString::fromUtf8(m.title));
        EXPECT_FALSE(windows->as<RecordListForm>(QString::fromLatin1(m.window))->isVisible());
        EXPECT_EQ(history(), before);
    }
}

TEST_P(ItemsPage, InQueryModeADoubleClickEditsNothingAndExportAsksThePrintRight)
{
    onlyRight(&OperatorState::rightWpLyFind);
    dm.op.rightPrint = false;
    // This condition decides the rows here. Its "%" also matches 总公司\销售部二, so three rows are
    // expected, 1001, 1002 and 1003, where the scope alone gives two.
    RecordServices::current().advancedQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
        return u"where [所属部门] like '总公司\\销售部%' order by [员工编号]"_s;
    };
    auto *l = windows->as<RecordListForm>(u"TfrmWupinLy"_s);
    QString shown;
    bool edited = false;
    whenShown(l, [&] {
        shown = l->windowTitle() + u"|"_s + (l->isManageMode() ? u"manage"_s : u"query"_s) + u"|"_s
            + QString::number(l->recordSet().recordCount());
        // An edit window that opened would be closed at once and noted.
        QTimer::singleShot(0, l->editForm(), [&edited, form = l->editForm()] {
            // Queued before the double click, because a modal edit window would hold the code
            // below until it closed. The timer would still fire inside that window's event loop,
            // note it and close it.
            edited = edited || form->isVisible();
            form->close();
        });
        Q_EMIT l->grid()->rowDoubleClicked(1);
        // Forgets whatever came before, so the only prompt left to check is the one from the
        // export button.
        prompts.clear();
        l->findChild<QToolButton *>(u"SpeedButton16"_s)->click();
        // Ends the list, so that `clickEntry` returns and the checks below can run.
        l->close();
    });
    EXPECT_EQ(page->clickEntry(u"Image9"_s), OpenOutcome::Shown);
    EXPECT_EQ(shown, u"物品领用查询|query|3"_s);
    EXPECT_FALSE(edited);
    EXPECT_EQ(prompts.texts(), QStringList{u"没有操作权限！"_s});
    EXPECT_TRUE(history().isEmpty());
}


TEST_P(ItemsPage, ThePicturesStandThreeByThreeWithTheFlowArrows)
{
    // One inner list for each row of pictures, from left to right.
    expectPictureGrid(*page, {{u"Image1"_s, u"Image8"_s, u"Image4"_s},
                              {u"Image9"_s, u"Image7"_s, u"Image10"_s},
                              {u"Image11"_s, u"Image12"_s, u"Image13"_s}});
    // 物品类型设置 -> 物品资料管理, down to 物品领用管理 and on to 物品归还管理.
    expectArrow(*page, u"Image1"_s, u"Image8"_s);
    expectArrow(*page, u"Image8"_s, u"Image7"_s);
    expectArrow(*page, u"Image7"_s, u"Image12"_s);
    // Together with the three checks above, this count shows that no further arrow is drawn.
    EXPECT_EQ(page->findChildren<QLabel *>(QRegularExpression(u"^arrow"_s)).size(), 3);
}

} // namespace
