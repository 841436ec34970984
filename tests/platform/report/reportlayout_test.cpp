// Laying templates out into pages, without windows or files.
#include "reporttestsupport.h"

#include "platform/report/cardlayout.h"
#include "platform/report/preparedreport.h"
#include "platform/report/tablelayout.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>


#include <gtest/gtest.h>

namespace {

ReportTemplate staffTable(RowRange rows = RowRange::All)
{
    ReportTemplate tpl = gridPrintTemplate(staffGrid(0), QStringLiteral("人事档案报表"), QStringLiteral("打印日期：[Date]"));
    tpl.rows = rows;
    return tpl;
}

TEST(TableLayout, GridPrintRepeatsHeaderAndColumnTitlesOnEveryPage)
{
    ReportFolder folder;
    const PreparedReport report = prepareGridReport(staffGrid(120), QStringLiteral("人事档案报表\r\n\r\n"), ReportFolder::printDate());
    const ReportDocument &doc = report.document;

    ASSERT_GE(doc.pageCount(), 3);
    QStringList names;
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(countOnPage(doc, p, ReportFolder::printDate()), 1);
        for (const QString &title : {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("所属部门"), QStringLiteral("基本工资")})
            EXPECT_EQ(countOnPage(doc, p, title), 1) << title.toStdString();
        EXPECT_EQ(countOnPage(doc, p, QStringLiteral("人事档案报表")), p == 0 ? 1 : 0);
        EXPECT_EQ(countOnPage(doc, p, QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(doc.pageCount())), 1);
        for (const QString &text : pageTexts(doc, p))
            if (text.startsWith(QStringLiteral("员工")) || text == QStringLiteral("张三"))
                names.append(text);
    }
    // Every row once, in order, nothing cut at a page break.
    ASSERT_EQ(names.size(), 120);
    EXPECT_EQ(names.first(), QStringLiteral("员工1"));
    EXPECT_EQ(names.last(), QStringLiteral("员工120"));
    EXPECT_EQ(pageTexts(doc, 0).count(QStringLiteral("￥1,000.00")), 1);
    // The rows stay within the printable area, above the page footer.
    for (const ReportPage &page : doc.pages)
        for (const DrawItem &item : page.items)
            EXPECT_LE(item.rect.bottom(), doc.page.printable().bottom() + 1e-6);
}

TEST(TableLayout, FooterLineSumsCountsAndTexts)
{
    ReportFolder folder;
    ReportTemplate tpl = staffTable();
    tpl.table.columns[0].footer = ColumnFooter::Text;
    tpl.table.columns[0].footerText = QStringLiteral("合计");
    tpl.table.columns[1].footer = ColumnFooter::Count;
    tpl.table.columns[3].footer = ColumnFooter::Sum;
    const ReportDocument doc = layoutReport(tpl, SnapshotData(staffGrid(3)));

    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = pageTexts(doc, 0);
    const qsizetype footer = texts.indexOf(QStringLiteral("合计"));
    ASSERT_GE(footer, 0);
    EXPECT_EQ(texts.mid(footer, 4),
              (QStringList{QStringLiteral("合计"), QStringLiteral("3"), QString(), QStringLiteral("￥3,003.00")}));
}

TEST(TableLayout, RowRangesPrintAllTheCurrentOrNoRow)
{
    ReportFolder folder;
    const struct {
        RowRange range;
        QStringList names;
    } cases[] = {
        {RowRange::All, {QStringLiteral("员工1"), QStringLiteral("员工2"), QStringLiteral("员工3")}},
        {RowRange::Current, {QStringLiteral("员工1")}},
        {RowRange::None, {}},
    };
    for (const auto &c : cases) {
        const ReportDocument doc = layoutReport(staffTable(c.range), SnapshotData(staffGrid(3)));
        QStringList names;
        for (const QString &text : pageTexts(doc, 0))
            if (text.startsWith(QStringLiteral("员工")))
                names.append(text);
        EXPECT_EQ(names, c.names) << static_cast<int>(c.range);
        EXPECT_EQ(countOnPage(doc, 0, QStringLiteral("姓名")), 1);
    }
}

// Titles of two or three levels split on "|": an upper level is printed once
// across the neighbours sharing it, the last level reaches the bottom line.
TEST(TableLayout, TitleLevelsSpanTheirColumns)
{
    const struct {
        QStringList captions;
        int levels;
        QList<TitleCell> cells;
    } cases[] = {
        {{QStringLiteral("姓名"), QStringLiteral("年龄")}, 1,
         {{0, 0, 0, 0, QStringLiteral("姓名")}, {1, 1, 0, 0, QStringLiteral("年龄")}}},
        {{QStringLiteral("职务"), QStringLiteral("人数|男"), QStringLiteral("人数|女"), QStringLiteral("百分比|男")}, 2,
         {{0, 0, 0, 1, QStringLiteral("职务")},
          {1, 2, 0, 0, QStringLiteral("人数")},
          {3, 3, 0, 0, QStringLiteral("百分比")},
          {1, 1, 1, 1, QStringLiteral("男")},
          {2, 2, 1, 1, QStringLiteral("女")},
          {3, 3, 1, 1, QStringLiteral("男")}}},
        // Equal upper texts apart from each other are two cells; three levels.
        {{QStringLiteral("A|B|x"), QStringLiteral("A|B|y"), QStringLiteral("A|z"), QStringLiteral("w"), QStringLiteral("A|q")}, 3,
         {{0, 2, 0, 0, QStringLiteral("A")},
          {4, 4, 0, 0, QStringLiteral("A")},
          {3, 3, 0, 2, QStringLiteral("w")},
          {0, 1, 1, 1, QStringLiteral("B")},
          {2, 2, 1, 2, QStringLiteral("z")},
          {4, 4, 1, 2, QStringLiteral("q")},
          {0, 0, 2, 2, QStringLiteral("x")},
          {1, 1, 2, 2, QStringLiteral("y")}}},
    };
    for (const auto &c : cases) {
        int levels = 0;
        QList<TitleCell> cells = titleCells(c.captions, &levels);
        const auto byPlace = [](const TitleCell &a, const TitleCell &b) {
            return std::tie(a.firstLevel, a.firstColumn) < std::tie(b.firstLevel, b.firstColumn);
        };
        QList<TitleCell> want = c.cells;
        std::sort(cells.begin(), cells.end(), byPlace);
        std::sort(want.begin(), want.end(), byPlace);
        EXPECT_EQ(levels, c.levels) << c.captions.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(cells, want) << c.captions.join(QLatin1Char(',')).toStdString();
    }
}

TEST(TableLayout, ColumnsWiderThanThePageContinueOnFurtherPagesWithTheSameRows)
{
    ReportFolder folder;
    ReportTemplate tpl = staffTable();
    tpl.page.orientation = QPageLayout::Portrait; // 190 mm across
    for (TableColumn &c : tpl.table.columns)
        c.width = 80;
    const QList<QList<TableColumn>> groups = columnGroups(tpl.table.columns, tpl.page.printable().width());
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).size(), 2);

    const ReportDocument doc = layoutReport(tpl, SnapshotData(staffGrid(100)));
    ASSERT_EQ(doc.pageCount() % 2, 0);
    for (int p = 0; p < doc.pageCount(); p += 2) {
        SCOPED_TRACE(p);
        EXPECT_EQ(countOnPage(doc, p, QStringLiteral("姓名")), 1);
        EXPECT_EQ(countOnPage(doc, p + 1, QStringLiteral("所属部门")), 1);
        EXPECT_EQ(countOnPage(doc, p + 1, QStringLiteral("姓名")), 0);
        // The two halves of a page hold the same rows.
        EXPECT_EQ(pageTexts(doc, p).count(QStringLiteral("总公司\\销售部")), 0);
        EXPECT_EQ(pageTexts(doc, p + 1).count(QStringLiteral("总公司\\销售部")),
                  pageTexts(doc, p).filter(QStringLiteral("员工")).size() + pageTexts(doc, p).count(QStringLiteral("张三")));
    }
}

ReportTemplate nameCard(double height, bool pageBreak, RowRange rows = RowRange::All)
{
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    tpl.title = QStringLiteral("员工卡片");
    tpl.pageHeader.right = QStringLiteral("打印日期：[Date]");
    tpl.rows = rows;
    tpl.card.height = height;
    tpl.card.pageBreak = pageBreak;
    const CardItem label = placedItem(CardItemKind::Text, QStringLiteral("姓名：[姓名]（[编号]）"), QRectF(0, 0, 80, 8));
    CardItem pay = placedItem(CardItemKind::Field, QStringLiteral("基本工资"), QRectF(90, 0, 40, 8));
    pay.format = QStringLiteral("0.0");
    pay.frame = true;
    tpl.card.items = {label, pay};
    return tpl;
}

TEST(CardLayout, CardsStackDownThePagesOrTakeAPageEach)
{
    ReportFolder folder;
    const struct {
        double height;
        bool pageBreak;
        int pages;
    } cases[] = {{100, false, 2}, {100, true, 3}, {20, false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        const ReportDocument doc = layoutReport(nameCard(c.height, c.pageBreak), SnapshotData(staffGrid(3)));
        EXPECT_EQ(doc.pageCount(), c.pages);
        EXPECT_EQ(countOnPage(doc, 0, QStringLiteral("员工卡片")), 1);
        EXPECT_EQ(countOnPage(doc, 0, ReportFolder::printDate()), 1);
        const int last = doc.pageCount() - 1;
        EXPECT_EQ(countOnPage(doc, last, QStringLiteral("姓名：员工3（0003）")), 1);
        EXPECT_EQ(countOnPage(doc, last, QStringLiteral("1002.0")), 1);
    }
}

TEST(CardLayout, ABlankCardShowsItsLabelsWithoutValues)
{
    ReportFolder folder;
    const ReportDocument doc = layoutReport(nameCard(50, false, RowRange::None), SnapshotData(staffGrid(3)));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(countOnPage(doc, 0, QStringLiteral("姓名：（）")), 1);
    EXPECT_EQ(pageTexts(doc, 0).filter(QRegularExpression(QStringLiteral("员工\\d"))).size(), 0);
}

TEST(CardLayout, ExpandsOnlyBracketsThatNameFields)
{
    const SnapshotData data(staffGrid(2));
    EXPECT_EQ(expandFields(QStringLiteral("[姓名]/[页]/[Page]/[编号"), data, 1), QStringLiteral("员工2/[页]/[Page]/[编号"));
    EXPECT_EQ(expandFields(QStringLiteral("[姓名][所属部门]"), data, -1), QString());
}

TEST(ReportDocument, FindGoesOnFromTheLastHitAndWrapsAround)
{
    ReportFolder folder;
    GridSnapshot grid = staffGrid(120, 100);
    grid.rows[10][1] = QStringLiteral("张三丰");
    const ReportDocument doc = prepareGridReport(grid, QStringLiteral("名单"), ReportFolder::printDate()).document;
    const int early = pageHolding(doc, QStringLiteral("张三丰"));
    const int late = pageHolding(doc, QStringLiteral("张三"));
    ASSERT_LT(early, late);

    const ReportDocument::Hit first = doc.find(QStringLiteral("张三"), 0);
    EXPECT_EQ(first.page, early);
    const ReportDocument::Hit second = doc.find(QStringLiteral("张三"), first.page, first.item);
    EXPECT_EQ(second.page, late);
    const ReportDocument::Hit third = doc.find(QStringLiteral("张三"), second.page, second.item);
    EXPECT_EQ(third.page, early);
    EXPECT_EQ(third.item, first.item);
    EXPECT_FALSE(doc.find(QStringLiteral("李雷"), 0).found());
}

TEST(ReportDocument, PagesBuiltInCodeFlowAndNumberThemselves)
{
    ReportDocument doc;
    doc.page.margins = QMarginsF(10, 10, 10, 10); // 277 mm down an A4 page
    PageFlow flow(doc, [](ReportPage &page, int, double top) {
        DrawItem &header = page.addText(QRectF(10, top, 190, 7), QStringLiteral("工资条 [Page]/[Pages]"), FontSpec());
        header.pageVariables = true;
        return top + 7;
    });
    for (int slip = 0; slip < 5; ++slip) {
        const double top = flow.place(60);
        flow.page().addCell(QRectF(10, top, 40, 8), QStringLiteral("员工%1").arg(slip + 1), FontSpec(), Qt::AlignCenter);
    }
    const double tall = flow.place(400); // taller than a page: a fresh page of its own
    EXPECT_DOUBLE_EQ(tall, 17);
    doc.resolvePageNumbers();

    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(pageTexts(doc, 0), (QStringList{QStringLiteral("工资条 1/3"), QStringLiteral("员工1"), QStringLiteral("员工2"),
                                               QStringLiteral("员工3"), QStringLiteral("员工4")}));
    EXPECT_EQ(pageTexts(doc, 2), QStringList{QStringLiteral("工资条 3/3")});

    const GridSnapshot lines = doc.textGrid();
    ASSERT_EQ(lines.rows.size(), 8);
    EXPECT_EQ(lines.rows.at(1).at(0).toString(), QStringLiteral("员工1"));
}

} // namespace
