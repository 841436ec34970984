// The leaver analysis on both engines (the range, the tree of archive
// fields, the department paths) and the navigator and main-menu entries of
// the field statistics windows.
#include "modulestats_fixture.h"

#include "support/tablerows.h"

#include "affairs/navigators.h"
#include "archive/renshiNavigator.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "platform/text/clock.h"
#include "platform/ui/datebox.h"
#include "stats/leavers.h"


using namespace Qt::StringLiterals;

namespace {

// Drives the leaver analysis window and the ways into the field statistics windows, once per
// database engine. The first test seeds leavers around a date range, opens the window under a
// fixed clock, then changes the dates and picks fields, reading rows, footer and charts after a
// count. Each step there builds on the dates and rows left by the one before, so their order
// matters. The second test opens windows through navigator entries and menu rows, and checks which
// of the navigator entries write history.
class LeaverStats : public ModuleStats {};
KORVAN_ENGINES(LeaverStats);

// Leavers in a range, both ends inclusive, by the value descending; an empty
// range; a title mapped to its column; departments by their full path.
TEST_P(LeaverStats, TheLeaverAnalysisCountsTheRange)
{
    // The first and last rows lie one day outside 2024-05-01 to 2024-06-30 and the next ones
    // exactly on its ends, so a count of 3 proves both ends inclusive; an exclusive end would lose
    // one or two of them.
    addLeaver("2024-04-30", "辞职");
    addLeaver("2024-05-01", "辞退");
    addLeaver("2024-06-30", "辞职");
    addLeaver("2024-06-30", "合同到期", "总公司\\生产部\\一车间");
    addLeaver("2024-07-01", "辞退");
    // Gives the column a title that differs from its name, so the click on 学历 below works only if
    // the title is mapped back to 第一学历.
    db().exec(u"update [人事档案界面] set [标题名]='学历' where [列名]='第一学历'"_s);
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    auto *form = qobject_cast<TfrmfenxiLizhi *>(open("TfrmfenxiLizhi"));
    // Reset comes before the assertion, because a failing ASSERT leaves the test at once and would
    // keep the clock fixed.
    Clock::reset();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->fromDate()->date(), QDate(2024, 6, 1));
    EXPECT_EQ(form->toDate()->date(), QDate(2024, 6, 15));
    QTreeWidget *tree = form->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), u"离职分析"_s);
    const QStringList items = children(tree->topLevelItem(0));
    EXPECT_TRUE(items.contains(u"所属部门"_s));
    EXPECT_TRUE(items.contains(u"学历"_s));
    for (const char *left : {"编号", "姓名", "性别", "身份证号"})
        EXPECT_FALSE(items.contains(QString::fromUtf8(left))) << left;

    typeInto(form->fromDate(), u"20240501"_s);
    typeInto(form->toDate(), u"2024-06-30"_s);
    form->getData(u"离职类型"_s);
    // Each value counts 1, so this order can only come from the values themselves, not from the
    // counts.
    EXPECT_EQ(rows(form), (QStringList{u"辞退|1"_s, u"辞职|1"_s, u"合同到期|1"_s}));
    EXPECT_EQ(footer(form), (QStringList{u"合计"_s, u"3"_s}));
    EXPECT_EQ(form->grid()->columnTitle(2), u"人数"_s);
    click(form, u"学历"_s);
    EXPECT_EQ(rows(form), QStringList{u"本科|3"_s});
    click(form, u"所属部门"_s);
    // The workshop's leaver is not added to its parent department: 1 and 2 make up the 3 in range.
    // The longer path sorts first because the order is descending.
    EXPECT_EQ(rows(form), (QStringList{u"总公司\\生产部\\一车间|1"_s, u"总公司\\生产部|2"_s}));

    // The start now falls after the end, still 2024-06-30. That gives an empty result and empty
    // charts, not a message.
    typeInto(form->fromDate(), u"2024-07-02"_s);
    click(form, u"所属部门"_s);
    EXPECT_TRUE(rows(form).isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(form->chart(i)->points().isEmpty());
    EXPECT_TRUE(prompts.shown().isEmpty());

    // A box holding no date stops the count naming it; the rows stay.
    typeInto(form->fromDate(), u"2024-05-01"_s);
    // Fills the grid again, so that the refused count below has rows to keep.
    click(form, u"所属部门"_s);
    // June has 30 days, so this text has the shape of a date but names none.
    typeInto(form->toDate(), u"2024-06-31"_s);
    // Picks another field on purpose: had the count run, the grid would show 本科|3 instead of the
    // department rows.
    click(form, u"学历"_s);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, u"【结束日期】不是正确的日期！"_s);
    EXPECT_TRUE(form->toDate()->hasFocus());
    EXPECT_EQ(rows(form), (QStringList{u"总公司\\生产部\\一车间|1"_s, u"总公司\\生产部|2"_s}));
}

// The module entries test their right and write no history; 离职人员分析
// writes its line; the main menu reaches the windows.
TEST_P(LeaverStats, TheEntriesOpenTheWindows)
{
    registerAffairsPages(*windows);
    registerArchivePages(*windows);
    auto *contracts = windows->as<NavigatorPanel>(u"TfrmSunht"_s);
    ASSERT_NE(contracts, nullptr);
    dm.op.rightHtMan = false;
    const QString entry = u"Image6"_s;
    EXPECT_EQ(contracts->clickEntry(entry), OpenOutcome::NoRight);
    EXPECT_EQ(prompts.last().text, u"您没有操作此功能的权限！"_s);
    for (bool OperatorState::*right : {&OperatorState::rightHtMan, &OperatorState::rightPxMan, &OperatorState::rightKhMan,
                                       &OperatorState::rightZzMan, &OperatorState::rightBxMan, &OperatorState::rightRsMan})
        dm.op.*right = true;

    // Reads the table anew at each call, so the checks below see what has been written up to that
    // point.
    const auto history = [this] { return tableRows(db(), u"历史记录"_s, {u"操作内容"_s}, u"order by [sid]"_s); };
    // Each way in shows its window once.
    const auto reaches = [&](const QString &window, const std::function<void()> &way) {
        auto *form = windows->as<FieldStatForm>(window);
        // A failure here leaves only the lambda; the test goes on with the next window.
        ASSERT_NE(form, nullptr) << window.toStdString();
        QString shown;
        // Set up before way() runs. If the window never appears, shown stays empty and cannot
        // match the caption. Closing it lets the menu rows below open the same window again.
        whenShown(form, [&] {
            shown = form->windowTitle();
            form->close();
        });
        way();
        EXPECT_EQ(shown, form->member().caption) << window.toStdString();
    };
    const QList<std::pair<const char *, const char *>> pages = {{"TfrmSunht", "TfrmfenxiHetong"}, {"TfrmSunpx", "TfrmFenxiPx"},
                                                                {"Tfrmsunkh", "TfrmFenxiKaohe"}, {"TfrmSunzz", "TfrmfenxiZhengzhao"},
                                                                {"TfrmSunBx", "TfrmFenxiBaoxian"}};
    // page is captured by name because a C++17 lambda cannot capture a structured binding
    // directly.
    for (const auto &[page, window] : pages)
        reaches(QString::fromLatin1(window), [&, page = page] {
            EXPECT_EQ(windows->as<NavigatorPanel>(QString::fromLatin1(page))->clickEntry(entry), OpenOutcome::Shown) << page;
        });
    // Must precede the 离职人员分析 entry, which writes the single line expected after it.
    EXPECT_TRUE(history().isEmpty());
    reaches(u"TfrmfenxiLizhi"_s, [&] {
        EXPECT_EQ(windows->as<NavigatorPanel>(u"TfrmRenShi"_s)->clickEntry(u"Image15"_s), OpenOutcome::Shown);
    });
    EXPECT_EQ(history(), QStringList{u"进入【离职人员分析】"_s});

    const auto &menu = mainMenuRows();
    const QList<std::pair<const char *, const char *>> items = {{"N62", "TfrmfenxiLizhi"}, {"N89", "TfrmfenxiHetong"},
                                                                {"N90", "TfrmFenxiPx"},    {"N92", "TfrmFenxiKaohe"},
                                                                {"N93", "TfrmfenxiZhengzhao"}, {"N122", "TfrmFenxiBaoxian"}};
    for (const auto &[name, window] : items) {
        // Both names become QString so that their text is compared, not the addresses of the
        // literals.
        const auto row = std::find_if(menu.cbegin(), menu.cend(),
                                      [name = name](const MenuRow &r) { return QString::fromLatin1(r.name) == QString::fromLatin1(name); });
        // Stops before *row would dereference the end iterator.
        ASSERT_NE(row, menu.cend()) << name;
        reaches(QString::fromLatin1(window), [&] { runMenuRow(windows->context(), *row); });
    }
}

} // namespace
