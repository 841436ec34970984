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

namespace {

using S = QString;
using Right = bool OperatorState::*;

const Right kRights[] = {&OperatorState::rightWpMan, &OperatorState::rightWpFind, &OperatorState::rightWpLy,
                         &OperatorState::rightWpLyFind, &OperatorState::rightWpGh, &OperatorState::rightWpGhFind};

class ItemsPage : public DataModuleTest {
protected:
    void prepare() override
    {
        // An operator of 总公司\销售部.
        signInToProduction();
        dm.op.depRight = S("总公司\\销售部");
        dm.op.firstDep = S("销售部");
        windows = std::make_unique<WindowRegistry>(dm);
        registerOfficePages(*windows);
        registerStatWindows(*windows);
        page = windows->as<NavigatorPanel>(S("TfrmSunWp"));
        stats = windows->as<TfrmFenxiWp>(S("TfrmFenxiWp"));
        ASSERT_TRUE(page && stats);
        db().exec(S("insert into [物品管理] ([物品编号],[物品名称],[物品类型],[数量],[金额]) values (?,?,?,?,?)"),
                  {S("W01"), S("签字笔"), S("文具"), 12, 24});
        // 领用 and 归还 rows of 销售部, of a department below it, of 销售部二 and of 生产部.
        for (const char *table : {"物品领用", "物品领用归还"})
            db().exec(S("insert into [%1] ([员工编号],[员工姓名],[所属部门],[物品编号]) values "
                        "('1004','赵六','总公司\\生产部','W01'),('1001','张三','总公司\\销售部','W01'),"
                        "('1003','王五','总公司\\销售部二','W01'),('1002','李四','总公司\\销售部\\一组','W01')")
                          .arg(S::fromUtf8(table)));
    }
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }
    QStringList history() { return tableRows(db(), S("历史记录"), {S("操作内容"), S("结果")}, S("order by [sid]")); }
    // The statistics window's rows as its grid shows them, the window then closed.
    void expectStatistics(S *shown)
    {
        whenShown(stats, [this, shown] {
            *shown = stats->grid()->cellText(0, 1) + S("|") + stats->grid()->cellText(0, 2);
            stats->close();
        });
    }

    void onlyRight(Right right)
    {
        for (Right r : kRights)
            dm.op.*r = r == right;
    }
    // What the list showed when `image` opened it: its caption, its mode and
    // the employees it listed, the list then closed.
    S shownBy(const char *image, const S &window)
    {
        auto *l = windows->as<RecordListForm>(window);
        S shown;
        whenShown(l, [&] {
            QStringList listed;
            for (int r = 0; r < l->recordSet().recordCount(); ++r)
                listed << l->recordSet().valueAt(r, S("员工编号")).toString();
            shown = l->windowTitle() + S("|") + (l->isManageMode() ? S("manage") : S("query")) + S("|") + listed.join(S(","));
            l->close();
        });
        EXPECT_EQ(page->clickEntry(S::fromLatin1(image)), OpenOutcome::Shown) << image;
        return shown;
    }

    ScopedRecordServices services;
    std::unique_ptr<WindowRegistry> windows;
    NavigatorPanel *page = nullptr;
    TfrmFenxiWp *stats = nullptr;
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(ItemsPage);

TEST_P(ItemsPage, TheNineEntriesStandInTheirRowsWithTheirLabelsAndRights)
{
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
    ASSERT_EQ(entriesShown.size(), qsizetype(std::size(entries)));
    EXPECT_EQ(page->spec().title, S("物品管理"));
    const QStringList before = history();
    for (qsizetype i = 0; i < entriesShown.size(); ++i) {
        const auto &e = entries[i];
        const ModuleEntry &m = entriesShown.at(i);
        EXPECT_EQ(m.image, S::fromLatin1(e.image)) << i;
        EXPECT_EQ(m.caption, S::fromUtf8(e.caption)) << e.image;
        EXPECT_EQ(m.rights, QList<Right>{e.right}) << e.image;
        EXPECT_EQ(m.history, S::fromUtf8(e.history)) << e.image;
        EXPECT_EQ(child<QLabel>(page, (std::string(e.image) + "Caption").c_str())->text(), S::fromUtf8(e.caption));
        // Every right but its own (物品查询 included): refused, nothing opened, nothing written.
        for (Right r : kRights)
            dm.op.*r = r != e.right;
        prompts.clear();
        EXPECT_EQ(page->clickEntry(S::fromLatin1(e.image)), OpenOutcome::NoRight) << e.image;
        ASSERT_EQ(prompts.shown().size(), 1) << e.image;
        EXPECT_EQ(prompts.last().text, S("您没有操作此功能的权限！"));
        EXPECT_EQ(prompts.last().caption, S("提示"));
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
        EXPECT_FALSE(stats->isVisible());
    }
    EXPECT_EQ(history(), before);
}

TEST_P(ItemsPage, StatisticsOpensWithItsRightAndWritesNoHistory)
{
    dm.op.rightWpMan = true;
    const QStringList before = history();
    S shown;
    expectStatistics(&shown);
    EXPECT_EQ(page->clickEntry(S("Image4")), OpenOutcome::Shown);
    EXPECT_EQ(shown, S("文具|12"));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(history(), before);
}

TEST_P(ItemsPage, TheMainMenusStatisticsItemReachesTheWindow)
{
    dm.op.rightWpMan = true;
    const auto &rows = mainMenuRows();
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [](const MenuRow &r) { return S::fromLatin1(r.name) == S("N177"); });
    ASSERT_NE(row, rows.cend());
    EXPECT_EQ(S::fromUtf8(row->caption), S("物品分类统计"));
    S shown;
    expectStatistics(&shown);
    runMenuRow(windows->context(), *row);
    EXPECT_EQ(shown, S("文具|12"));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(ItemsPage, TheSettingsEntriesWriteTheirHistoryAndOpenTheirWindows)
{
    onlyRight(&OperatorState::rightWpMan);
    for (const char *window : {"TfrmSetWptype", "TfrmWupin"}) {
        auto *dialog = windows->as<QDialog>(S::fromLatin1(window));
        ASSERT_NE(dialog, nullptr) << window;
        whenShown(dialog, [dialog] { dialog->close(); });
    }
    EXPECT_EQ(page->clickEntry(S("Image1")), OpenOutcome::Shown);
    EXPECT_EQ(page->clickEntry(S("Image8")), OpenOutcome::Shown);
    EXPECT_EQ(history(), (QStringList{S("进入【物品类型设置】|成功"), S("进入【物品资料管理】|成功")}));
}

TEST_P(ItemsPage, TheListEntriesShowTheScopesRowsInTheirModes)
{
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
        const QStringList before = history();
        EXPECT_EQ(shownBy(e.image, S::fromLatin1(e.window)), S::fromUtf8(e.shown)) << e.image;
        EXPECT_EQ(history(), e.history ? before + QStringList{S::fromUtf8(e.history)} : before) << e.image;
        // The management strip in management mode, the query strip otherwise.
        auto *l = windows->as<RecordListForm>(S::fromLatin1(e.window));
        const bool manage = e.history != nullptr;
        EXPECT_EQ(l->findChild<QToolButton *>(S("SpeedButton1"))->isVisibleTo(l), manage) << e.image;
        EXPECT_EQ(l->findChild<QToolButton *>(S("SpeedButton13"))->isVisibleTo(l), !manage) << e.image;
    }
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(S("\n")).toStdString();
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
        onlyRight(m.manage);
        for (const char *image : {m.query, m.report}) {
            prompts.clear();
            EXPECT_EQ(page->clickEntry(S::fromLatin1(image)), OpenOutcome::NoRight) << image;
            EXPECT_EQ(prompts.texts(), QStringList{S("您没有操作此功能的权限！")}) << image;
        }
        EXPECT_EQ(shownBy(m.list, S::fromLatin1(m.window)).section(QLatin1Char('|'), 1, 1), S("manage"));

        onlyRight(m.find);
        const QStringList before = history();
        S title;
        RecordServices::current().advancedQuery = [&title](const QueryFields &, const S &t) -> std::optional<S> {
            title = t;
            return std::nullopt;
        };
        EXPECT_EQ(page->clickEntry(S::fromLatin1(m.query)), OpenOutcome::Cancelled) << m.query;
        EXPECT_EQ(title, S::fromUtf8(m.title));
        EXPECT_FALSE(windows->as<RecordListForm>(S::fromLatin1(m.window))->isVisible());
        EXPECT_EQ(history(), before);
    }
}

TEST_P(ItemsPage, InQueryModeADoubleClickEditsNothingAndExportAsksThePrintRight)
{
    onlyRight(&OperatorState::rightWpLyFind);
    RecordServices::current().advancedQuery = [](const QueryFields &, const S &) -> std::optional<S> {
        return S("where [所属部门] like '总公司\\销售部%' order by [员工编号]");
    };
    auto *l = windows->as<RecordListForm>(S("TfrmWupinLy"));
    S shown;
    bool edited = false;
    whenShown(l, [&] {
        shown = l->windowTitle() + S("|") + (l->isManageMode() ? S("manage") : S("query")) + S("|")
            + S::number(l->recordSet().recordCount());
        // An edit window that opened would be closed at once and noted.
        QTimer::singleShot(0, l->editForm(), [&edited, form = l->editForm()] {
            edited = edited || form->isVisible();
            form->close();
        });
        Q_EMIT l->grid()->rowDoubleClicked(1);
        prompts.clear();
        l->findChild<QToolButton *>(S("SpeedButton16"))->click();
        l->close();
    });
    EXPECT_EQ(page->clickEntry(S("Image9")), OpenOutcome::Shown);
    EXPECT_EQ(shown, S("物品领用查询|query|3"));
    EXPECT_FALSE(edited);
    EXPECT_EQ(prompts.texts(), QStringList{S("没有操作权限！")});
    EXPECT_TRUE(history().isEmpty());
}


TEST_P(ItemsPage, ThePicturesStandThreeByThreeWithTheFlowArrows)
{
    expectPictureGrid(*page, {{S("Image1"), S("Image8"), S("Image4")},
                              {S("Image9"), S("Image7"), S("Image10")},
                              {S("Image11"), S("Image12"), S("Image13")}});
    // 物品类型设置 -> 物品资料管理, down to 物品领用管理 and on to 物品归还管理.
    expectArrow(*page, S("Image1"), S("Image8"));
    expectArrow(*page, S("Image8"), S("Image7"));
    expectArrow(*page, S("Image7"), S("Image12"));
    EXPECT_EQ(page->findChildren<QLabel *>(QRegularExpression(S("^arrow"))).size(), 3);
}

} // namespace
