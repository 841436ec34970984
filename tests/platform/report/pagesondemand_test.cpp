// A table's pages laid out as they are asked for against all of them laid
// out at once, and fits taken from TextFitter's memory against fits measured
// afresh.
#include "reporttestsupport.h"

#include "platform/report/preparedreport.h"
#include "platform/report/reportdata.h"
#include "platform/report/reportframe.h"
#include "platform/report/tablelayout.h"
#include "platform/report/textfit.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A staff list too wide for one page across (so its columns take pages in
// turn) and long enough for many pages down, with a footer line, page
// numbers in the page header, columns that widen for their values and
// departments long enough for rows of several lines.
ReportTemplate wideStaffTable()
{
    ReportTemplate tpl = gridPrintTemplate(staffGrid(0), u"人事档案报表"_s, u"第 [Page] 页 / 共 [Pages] 页"_s);
    for (TableColumn &c : tpl.table.columns)
        c.width = 150;
    tpl.table.columns[1].width = 12; // 姓名 widened for the long names
    tpl.table.columns[3].width = 10; // 基本工资 widened for its amounts
    tpl.table.columns[0].footer = ColumnFooter::Text;
    tpl.table.columns[0].footerText = u"合计"_s;
    tpl.table.columns[3].footer = ColumnFooter::Sum;
    return tpl;
}

GridSnapshot longNamesGrid(int rows)
{
    GridSnapshot grid = staffGrid(rows);
    for (int r = 0; r < rows; r += 7)
        grid.rows[r][1] = u"欧阳长名字第%1号员工"_s.arg(r);
    for (int r = 0; r < rows; r += 5)
        grid.rows[r][2] = u"总公司\\"_s + u"华东区域市场营销与品牌推广中心渠道拓展与大客户管理组"_s.repeated(3 + r % 3);
    return grid;
}

TEST(PagesOnDemand, PreparedTablePagesEqualThoseLaidOutAtOnce)
{
    ReportFolder folder;
    const ReportTemplate tpl = wideStaffTable();
    const auto data = std::make_shared<SnapshotData>(longNamesGrid(230));
    const ReportDocument all = layoutReport(tpl, *data);
    const PreparedReport prepared = prepareTemplateReport(tpl, data);
    const ReportDocument &lazy = prepared.document;

    ASSERT_FALSE(all.pages.onDemand());
    ASSERT_TRUE(lazy.pages.onDemand());
    ASSERT_EQ(lazy.pageCount(), all.pageCount());
    // Columns across two pages, rows down several.
    ASSERT_GE(all.pageCount(), 8);
    ASSERT_EQ(all.pageCount() % 2, 0);
    EXPECT_EQ(lazy.title, all.title);
    EXPECT_EQ(lazy.page, all.page);
    ASSERT_TRUE(lazy.table && all.table);
    EXPECT_EQ(lazy.table->rows, all.table->rows);

    const int last = all.pageCount() - 1;
    // The last page first, then the others out of order and again.
    for (int p : {last, 0, 1, last - 1, 3, 0, last}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(lazy.pages.at(p).items, all.pages.at(p).items);
    }
    // The page numbers (in the page header and the page footer), the footer
    // line and the fitted texts are there.
    EXPECT_EQ(countOnPage(lazy, last, u"第 %1 页 / 共 %1 页"_s.arg(last + 1)), 2);
    EXPECT_EQ(pageHolding(lazy, u"合计"_s), last - 1);
    EXPECT_FALSE(pageTexts(lazy, 0).join(QString()).contains(u"…"_s));
    EXPECT_TRUE(pageTexts(lazy, 1).join(QString()).contains(u"\n"_s)) << "no department on several lines";
    // Walking every page as printing does gives the same pages.
    EXPECT_TRUE(lazy.pages == all.pages);
}

TEST(PagesOnDemand, OnlyAFewPagesAreKeptAndRebuiltPagesAreTheSame)
{
    ReportFolder folder;
    const auto data = std::make_shared<SnapshotData>(staffGrid(600));
    const ReportTemplate tpl = gridPrintTemplate(data->grid(), u"人事档案报表"_s, ReportFolder::printDate());
    const ReportDocument lazy = layoutTableOnDemand(tpl, data);
    ASSERT_GT(lazy.pageCount(), ReportPages::kKeptPages + 2);

    const std::shared_ptr<const ReportPage> first = lazy.pages.page(0);
    for (int p = 1; p < lazy.pageCount(); ++p)
        lazy.pages.page(p);
    // Page 0 was let go and is built again: the same page, a new copy.
    const std::shared_ptr<const ReportPage> again = lazy.pages.page(0);
    EXPECT_NE(again.get(), first.get());
    EXPECT_EQ(again->items, first->items);
    // A page asked for again while kept is not built again.
    EXPECT_EQ(lazy.pages.page(0).get(), again.get());
    // A copy of the document reads the same pages.
    const ReportDocument copy = lazy;
    EXPECT_EQ(copy.pages.at(lazy.pageCount() - 1).items, lazy.pages.at(lazy.pageCount() - 1).items);
}

TEST(PagesOnDemand, ChangingAPageHoldsEveryPageFirst)
{
    ReportFolder folder;
    const auto data = std::make_shared<SnapshotData>(staffGrid(150));
    const ReportTemplate tpl = gridPrintTemplate(data->grid(), u"人事档案报表"_s, ReportFolder::printDate());
    const ReportDocument all = layoutReport(tpl, *data);
    ReportDocument lazy = layoutTableOnDemand(tpl, data);

    lazy.pages.last().addText(QRectF(10, 10, 20, 5), u"补"_s, FontSpec());
    EXPECT_FALSE(lazy.pages.onDemand());
    ASSERT_EQ(lazy.pageCount(), all.pageCount());
    for (int p = 0; p + 1 < all.pageCount(); ++p)
        EXPECT_EQ(lazy.pages.at(p).items, all.pages.at(p).items) << p;
    EXPECT_EQ(lazy.pages.last().items.size(), all.pages.last().items.size() + 1);
}

TEST(PagesOnDemand, TextFitterGivesTheFitsMeasuredAfresh)
{
    const FontSpec font;
    const FontSpec bold{u"宋体"_s, 12, true};
    const QString longName = u"欧阳长名字的一位员工"_s;
    const QString number = u"1,234,567.89"_s;
    const QString paragraph = u"这是一段很长的备注文字，需要折行显示在较小的方框中，超出的部分以省略号结束。"_s;

    TextFitter fitter(4);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (double width : {8.0, 15.0, 40.0}) {
            EXPECT_EQ(fitter.fittedText(longName, font, QSizeF(width, 5), false),
                      fittedText(longName, font, QSizeF(width, 5), false));
            EXPECT_EQ(fitter.fittedText(longName, bold, QSizeF(width, 5), false),
                      fittedText(longName, bold, QSizeF(width, 5), false));
            EXPECT_EQ(fitter.fittedText(paragraph, font, QSizeF(width, 9), true),
                      fittedText(paragraph, font, QSizeF(width, 9), true));
            EXPECT_EQ(fitter.wholeNumberFont(number, font, width / 4), wholeNumberFont(number, font, width / 4));
        }
        // Bounded: no more fits are kept than it was given room for.
        EXPECT_LE(fitter.size(), 4);
    }
    // The same text cut at one width is not taken for another.
    EXPECT_NE(fitter.fittedText(longName, font, QSizeF(8, 5), false),
              fitter.fittedText(longName, font, QSizeF(40, 5), false));
    EXPECT_EQ(fitter.fittedText(QString(), font, QSizeF(8, 5), false), QString());
}

TEST(PagesOnDemand, FittingAPageThroughTheFitterEqualsFittingEachItem)
{
    ReportPage page;
    const FontSpec font;
    for (int i = 0; i < 40; ++i) {
        page.addCell(QRectF(10, 10 + i * 5, 14, 5), i % 2 ? u"欧阳长名字的一位员工"_s : u"张三"_s,
                     font, Qt::AlignLeft);
        DrawItem &amount = page.addCell(QRectF(24, 10 + i * 5, 9, 5), u"1,234,567.89"_s, font, Qt::AlignRight);
        amount.number = true;
    }
    ReportPage expected = page;
    for (DrawItem &item : expected.items) {
        // A number in its smallest legible size, cut where even that is too wide.
        if (item.number)
            item.font = wholeNumberFont(item.text, item.font, item.textRect().width());
        item.text = fittedText(item.text, item.font, item.textRect().size(), item.wrap);
    }
    TextFitter fitter;
    fitter.fit(page);
    EXPECT_EQ(page.items, expected.items);
    // Three distinct texts in their boxes, the number's font and its text:
    // four measurements kept.
    EXPECT_EQ(fitter.size(), 4);
}

} // namespace
