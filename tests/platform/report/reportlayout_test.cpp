// Laying templates out into pages, without windows or files.
#include "reporttestsupport.h"

#include "platform/report/cardlayout.h"
#include "platform/report/preparedreport.h"
#include "platform/report/reportrender.h"
#include "platform/report/tablelayout.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>


#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The grid has no rows because a template takes only the columns from it; the rows come from the
// SnapshotData handed to layoutReport.
ReportTemplate staffTable(RowRange rows = RowRange::All)
{
    ReportTemplate tpl = gridPrintTemplate(staffGrid(0), u"人事档案报表"_s, u"打印日期：[Date]"_s);
    tpl.rows = rows;
    return tpl;
}

TEST(TableLayout, GridPrintRepeatsHeaderAndColumnTitlesOnEveryPage)
{
    ReportFolder folder;
    // The title ends in two line breaks, yet the pages are searched below for the bare title, so
    // the breaks must be gone by the time it is laid out.
    const PreparedReport report = prepareGridReport(staffGrid(120), u"人事档案报表\r\n\r\n"_s, ReportFolder::printDate());
    const ReportDocument &doc = report.document;

    // Three pages or more give at least one page that is neither first nor last.
    ASSERT_GE(doc.pageCount(), 3);
    QStringList names;
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(countOnPage(doc, p, ReportFolder::printDate()), 1);
        for (const QString &title : {u"编号"_s, u"姓名"_s, u"所属部门"_s, u"基本工资"_s})
            EXPECT_EQ(countOnPage(doc, p, title), 1) << title.toStdString();
        // The date, the column titles and the page number stand on each page, the report title on
        // the first one only.
        EXPECT_EQ(countOnPage(doc, p, u"人事档案报表"_s), p == 0 ? 1 : 0);
        EXPECT_EQ(countOnPage(doc, p, u"第 %1 页 / 共 %2 页"_s.arg(p + 1).arg(doc.pageCount())), 1);
        for (const QString &text : pageTexts(doc, p))
            if (text.startsWith(u"员工"_s) || text == u"张三"_s)
                names.append(text);
    }
    // Every row once, in order, nothing cut at a page break.
    ASSERT_EQ(names.size(), 120);
    // The size check above must stay fatal: first() and last() need a list that is not empty.
    EXPECT_EQ(names.first(), u"员工1"_s);
    EXPECT_EQ(names.last(), u"员工120"_s);
    // Pay is 1000 plus the row index, so this amount belongs to the first row alone, and the
    // column's format turns 1000.0 into ￥1,000.00.
    EXPECT_EQ(pageTexts(doc, 0).count(u"￥1,000.00"_s), 1);
    // The rows stay within the printable area, above the page footer.
    for (const ReportPage &page : doc.pages)
        for (const DrawItem &item : page.items)
            EXPECT_LE(item.rect.bottom(), doc.page.printable().bottom() + 1e-6);
}

TEST(TableLayout, FooterLineSumsCountsAndTexts)
{
    ReportFolder folder;
    ReportTemplate tpl = staffTable();
    // Column 2 is left without a footer; its place in the footer line must still be kept, as an
    // empty text.
    tpl.table.columns[0].footer = ColumnFooter::Text;
    tpl.table.columns[0].footerText = u"合计"_s;
    tpl.table.columns[1].footer = ColumnFooter::Count;
    tpl.table.columns[3].footer = ColumnFooter::Sum;
    const ReportDocument doc = layoutReport(tpl, SnapshotData(staffGrid(3)));

    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = pageTexts(doc, 0);
    const qsizetype footer = texts.indexOf(u"合计"_s);
    ASSERT_GE(footer, 0);
    // The four texts follow each other from left to right: the fixed text, the count of 3 rows,
    // the empty one, and the sum 1000 + 1001 + 1002 = 3003 in the column's own money format.
    EXPECT_EQ(texts.mid(footer, 4),
              (QStringList{u"合计"_s, u"3"_s, QString(), u"￥3,003.00"_s}));
}

TEST(TableLayout, RowRangesPrintAllTheCurrentOrNoRow)
{
    ReportFolder folder;
    // With nothing chosen in the snapshot the current row is the first one, hence 员工1.
    const struct {
        RowRange range;
        QStringList names;
    } cases[] = {
        {RowRange::All, {u"员工1"_s, u"员工2"_s, u"员工3"_s}},
        {RowRange::Current, {u"员工1"_s}},
        {RowRange::None, {}},
    };
    for (const auto &c : cases) {
        const ReportDocument doc = layoutReport(staffTable(c.range), SnapshotData(staffGrid(3)));
        QStringList names;
        for (const QString &text : pageTexts(doc, 0))
            if (text.startsWith(u"员工"_s))
                names.append(text);
        EXPECT_EQ(names, c.names) << static_cast<int>(c.range);
        // The column titles are printed even when the range leaves no rows.
        EXPECT_EQ(countOnPage(doc, 0, u"姓名"_s), 1);
    }
}

// Titles of two or three levels split on "|": an upper level is printed once
// across the neighbours sharing it, the last level reaches the bottom line.
TEST(TableLayout, TitleLevelsSpanTheirColumns)
{
    // The numbers of a TitleCell are first column, last column, first level, last level. In the
    // second case 人数 is {1, 2, 0, 0}, over columns 1 and 2 on the upper level, while 职务 has no
    // lower part and so runs down from level 0 to 1.
    const struct {
        QStringList captions;
        int levels;
        QList<TitleCell> cells;
    } cases[] = {
        {{u"姓名"_s, u"年龄"_s}, 1,
         {{0, 0, 0, 0, u"姓名"_s}, {1, 1, 0, 0, u"年龄"_s}}},
        {{u"职务"_s, u"人数|男"_s, u"人数|女"_s, u"百分比|男"_s}, 2,
         {{0, 0, 0, 1, u"职务"_s},
          {1, 2, 0, 0, u"人数"_s},
          {3, 3, 0, 0, u"百分比"_s},
          {1, 1, 1, 1, u"男"_s},
          {2, 2, 1, 1, u"女"_s},
          {3, 3, 1, 1, u"男"_s}}},
        // Equal upper texts apart from each other are two cells; three levels.
        {{u"A|B|x"_s, u"A|B|y"_s, u"A|z"_s, u"w"_s, u"A|q"_s}, 3,
         {{0, 2, 0, 0, u"A"_s},
          {4, 4, 0, 0, u"A"_s},
          {3, 3, 0, 2, u"w"_s},
          {0, 1, 1, 1, u"B"_s},
          {2, 2, 1, 2, u"z"_s},
          {4, 4, 1, 2, u"q"_s},
          {0, 0, 2, 2, u"x"_s},
          {1, 1, 2, 2, u"y"_s}}},
    };
    for (const auto &c : cases) {
        int levels = 0;
        QList<TitleCell> cells = titleCells(c.captions, &levels);
        // The order in which titleCells returns its cells is not part of what is tested, so both
        // lists are sorted by level and then column. No two cells start at the same place, which
        // makes that order unambiguous.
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
    // Four columns of 80 mm make 320 mm. Two of them take 160 of the 190 mm, a third would need
    // 240, so the columns fall into two groups of two.
    for (TableColumn &c : tpl.table.columns)
        c.width = 80;
    const QList<QList<TableColumn>> groups = columnGroups(tpl.table.columns, tpl.page.printable().width());
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).size(), 2);

    const ReportDocument doc = layoutReport(tpl, SnapshotData(staffGrid(100)));
    // Pages come in pairs, the left columns and then the right ones for the same rows. An odd
    // count would make p + 1 run past the last page in the loop below.
    ASSERT_EQ(doc.pageCount() % 2, 0);
    for (int p = 0; p < doc.pageCount(); p += 2) {
        SCOPED_TRACE(p);
        EXPECT_EQ(countOnPage(doc, p, u"姓名"_s), 1);
        EXPECT_EQ(countOnPage(doc, p + 1, u"所属部门"_s), 1);
        EXPECT_EQ(countOnPage(doc, p + 1, u"姓名"_s), 0);
        // The two halves of a page hold the same rows.
        EXPECT_EQ(pageTexts(doc, p).count(u"总公司\\销售部"_s), 0);
        // The department is the same in each row, so its count on the right page is the number of
        // rows there, to be compared with the names on the left page.
        EXPECT_EQ(pageTexts(doc, p + 1).count(u"总公司\\销售部"_s),
                  pageTexts(doc, p).filter(u"员工"_s).size() + pageTexts(doc, p).count(u"张三"_s));
    }
}

// staffGrid with `extra` further text columns "项目<n>" 120 pixels wide,
// row r holding "值<r+1>-<n>" in each; its first `keys` columns name a row.
GridSnapshot wideStaffGrid(int rows, int extra, int keys)
{
    GridSnapshot grid = staffGrid(rows);
    // The column and its values are added together, so that each row keeps as many values as there
    // are columns. Row index 6 holds 值7-3 in the third extra column.
    for (int n = 1; n <= extra; ++n) {
        grid.columns.append({u"项目%1"_s.arg(n), QString(), false, 120, Qt::AlignLeft | Qt::AlignVCenter});
        for (int r = 0; r < rows; ++r)
            grid.rows[r].append(u"值%1-%2"_s.arg(r + 1).arg(n));
    }
    // A count of leading columns, not a list: 2 stands for 编号 and 姓名.
    grid.keyColumns = keys;
    return grid;
}

// Every page of a table too wide for one starts with the columns that name
// its rows, read back from the PDF file: the titles 编号 and 姓名 and each
// row's number and name beside that row's values on every page across.
TEST(TableLayout, AWideTableRepeatsTheColumnsThatNameItsRowsOnEveryPage)
{
    ReportFolder folder;
    const PreparedReport report = prepareGridReport(wideStaffGrid(40, 24, 2), u"人事档案报表"_s, ReportFolder::printDate());
    const ReportDocument &doc = report.document;
    const QString pdf = folder.path(u"宽表.pdf"_s);
    ASSERT_EQ(writePdf(doc, pdf), QString());
    ASSERT_EQ(pdfPageCount(pdf), doc.pageCount());
    ASSERT_GE(doc.pageCount(), 4);
    int pagesWithRow7 = 0;
    // Counted from 1 as pdfText expects; page 0 would return the text of the whole file and make
    // the checks below meaningless.
    for (int p = 1; p <= doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const QString text = pdfText(pdf, p);
        EXPECT_TRUE(text.contains(u"编号"_s));
        EXPECT_TRUE(text.contains(u"姓名"_s));
        // A page shows row 7's values only beside its number and name.
        const bool named = text.contains(u"员工7"_s);
        // With 40 rows 员工7 can only be row 7, since 员工17 does not contain it and there is no 员工70.
        // The dash in 值7- keeps the search to that row's values in the same way.
        EXPECT_EQ(text.contains(u"值7-"_s), named);
        EXPECT_EQ(text.contains(u"0007"_s), named);
        pagesWithRow7 += named ? 1 : 0;
    }
    // Row 7 stands on every page across of its part of the list.
    const int across = static_cast<int>(columnGroups(gridPrintTemplate(wideStaffGrid(0, 24, 2), {}, {}).table.columns,
                                                     doc.page.printable().width(), 2)
                                             .size());
    // Were all columns to fit on one page, the count below would hold without anything being
    // repeated.
    EXPECT_GT(across, 1);
    // A row stands on one page down the list, and that page is printed once for each group of
    // columns.
    EXPECT_EQ(pagesWithRow7, across);
    // The repeated columns are a matter of the pages; the table kept with the document still has
    // each row once.
    EXPECT_EQ(doc.table->rows.size(), 40);
}

// Which columns each page across shows: the key columns again at the start
// of every page after the first, unless they would take more than half of it.
TEST(TableLayout, KeyColumnsRepeatOnlyWhileTheyLeaveHalfThePage)
{
    // Field and caption are just the column's index; the grouping is decided by the widths alone.
    const auto columns = [](QList<double> widths) {
        QList<TableColumn> out;
        for (qsizetype i = 0; i < widths.size(); ++i)
            out.append(TableColumn{.field = QString::number(i), .caption = QString::number(i), .width = widths.at(i)});
        return out;
    };
    // The page is 100 wide. Two keys of 20 take 40, under half, and leave room for one column of
    // 40, as a second would reach 120. Keys of 30 and 30 take 60, over half, so only the first is
    // repeated: 30 + 60 = 90 fits. A column of 90 beside keys of 40 fits nowhere, yet it must be
    // placed with them, or it would never be printed.
    const struct {
        const char *name;
        QList<double> widths;
        int keys;
        QList<QList<int>> groups;
    } cases[] = {
        {"no key columns", {40, 40, 40, 40}, 0, {{0, 1}, {2, 3}}},
        {"two key columns", {20, 20, 40, 40, 40}, 2, {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}}},
        {"all fit on one page", {20, 20, 20}, 2, {{0, 1, 2}}},
        {"keys wider than half: one of them", {30, 30, 60, 60}, 2, {{0, 1}, {0, 2}, {0, 3}}},
        {"a column wider than what is left still gets a page", {20, 20, 90}, 2, {{0, 1}, {0, 1, 2}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the indexes of the columns on each page, so a repeated key column shows up as the
        // same index in several groups.
        EXPECT_EQ(columnGroupIndexes(columns(c.widths), 100, c.keys), c.groups);
    }
}

// A column title wider than its column prints whole on more lines, and the
// rows start below it.
TEST(TableLayout, ATitleWiderThanItsColumnPrintsWholeOnMoreLines)
{
    ReportFolder folder;
    GridSnapshot grid = staffGrid(3);
    // Eight characters in a column of 60 pixels do not fit on one line.
    grid.columns.append({u"第一学历毕业院校"_s, QString(), false, 60, Qt::AlignLeft | Qt::AlignVCenter});
    grid.columns.append({u"第二学历毕业院校"_s, QString(), false, 60, Qt::AlignLeft | Qt::AlignVCenter});
    for (QVariantList &row : grid.rows)
        row << u"北京大学"_s << u"清华大学"_s;
    const PreparedReport report = prepareGridReport(grid, u"人事档案报表"_s, ReportFolder::printDate());
    const ReportDocument &doc = report.document;
    ASSERT_EQ(doc.pageCount(), 1);
    const ReportPage &page = *doc.pages.page(0);
    // These point into the page's own items, so the document must not be changed while they are
    // used. They stay null when the text is not found, which the fatal checks below catch before
    // anything is read through them.
    const DrawItem *first = nullptr;
    const DrawItem *number = nullptr;
    const DrawItem *row = nullptr;
    for (const DrawItem &item : page.items) {
        if (item.text == u"第一学历毕业院校"_s)
            first = &item;
        if (item.text == u"编号"_s)
            number = &item;
        if (item.text == u"0001"_s)
            row = &item;
    }
    ASSERT_NE(first, nullptr) << pageTexts(doc, 0).join(u" | "_s).toStdString();
    ASSERT_NE(number, nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(first->wrap);
    // Two lines high, as is every title of the line; the rows below.
    EXPECT_GT(first->rect.height(), 1.5 * ReportTemplate().table.headerFont.lineHeight());
    // 编号 would fit on one line, but the line of titles has one height, that of its tallest title.
    EXPECT_DOUBLE_EQ(number->rect.height(), first->rect.height());
    EXPECT_GE(row->rect.top(), first->rect.bottom() - 1e-6);
    EXPECT_EQ(countOnPage(doc, 0, u"第二学历毕业院校"_s), 1);

    const QString pdf = folder.path(u"标题.pdf"_s);
    ASSERT_EQ(writePdf(doc, pdf), QString());
    const QString text = pdfText(pdf, 1);
    EXPECT_FALSE(text.contains(u"…"_s)) << text.toStdString();
    // The extracted text has a line break somewhere inside the title, so pieces of it are looked
    // for. The missing "…" above shows that nothing was cut off.
    for (const QString &part : {u"第一学历"_s, u"第二学历"_s, u"院校"_s})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
}

// A card with one text item that mixes fixed words with two fields, and one framed field with a
// number format. The height is that of the whole card; the items take only its top 8 mm.
ReportTemplate nameCard(double height, bool pageBreak, RowRange rows = RowRange::All)
{
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    tpl.title = u"员工卡片"_s;
    tpl.pageHeader.right = u"打印日期：[Date]"_s;
    tpl.rows = rows;
    tpl.card.height = height;
    tpl.card.pageBreak = pageBreak;
    const CardItem label = placedItem(CardItemKind::Text, u"姓名：[姓名]（[编号]）"_s, QRectF(0, 0, 80, 8));
    CardItem pay = placedItem(CardItemKind::Field, u"基本工资"_s, QRectF(90, 0, 40, 8));
    // Differs from the grid's money format: 1002 is printed as 1002.0 here, so the item's own
    // format has to win over the column's.
    pay.format = u"0.0"_s;
    pay.frame = true;
    tpl.card.items = {label, pay};
    return tpl;
}

TEST(CardLayout, CardsStackDownThePagesOrTakeAPageEach)
{
    ReportFolder folder;
    // Three cards of 100 mm need two pages when stacked and three when each takes its own. Three
    // of 20 mm come to 60 mm and share one page.
    const struct {
        double height;
        bool pageBreak;
        int pages;
    } cases[] = {{100, false, 2}, {100, true, 3}, {20, false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        const ReportDocument doc = layoutReport(nameCard(c.height, c.pageBreak), SnapshotData(staffGrid(3)));
        EXPECT_EQ(doc.pageCount(), c.pages);
        // A card of a page of its own carries the title; stacked cards
        // stand under the title of the first page.
        for (int p = 0; p < doc.pageCount(); ++p)
            EXPECT_EQ(countOnPage(doc, p, u"员工卡片"_s), c.pageBreak || p == 0 ? 1 : 0) << p;
        EXPECT_EQ(countOnPage(doc, 0, ReportFolder::printDate()), 1);
        // In each of the cases the third card ends up on the last page: row index 2, number 0003,
        // pay 1000 + 2.
        const int last = doc.pageCount() - 1;
        EXPECT_EQ(countOnPage(doc, last, u"姓名：员工3（0003）"_s), 1);
        EXPECT_EQ(countOnPage(doc, last, u"1002.0"_s), 1);
    }
}

TEST(CardLayout, ABlankCardShowsItsLabelsWithoutValues)
{
    ReportFolder folder;
    const ReportDocument doc = layoutReport(nameCard(50, false, RowRange::None), SnapshotData(staffGrid(3)));
    ASSERT_EQ(doc.pageCount(), 1);
    // The fixed words and brackets of the item remain, while [姓名] and [编号] are replaced by
    // nothing.
    EXPECT_EQ(countOnPage(doc, 0, u"姓名：（）"_s), 1);
    // The digit in the pattern matters, because the card's title 员工卡片 starts with 员工 too.
    EXPECT_EQ(pageTexts(doc, 0).filter(QRegularExpression(u"员工\\d"_s)).size(), 0);
}

TEST(CardLayout, ExpandsOnlyBracketsThatNameFields)
{
    const SnapshotData data(staffGrid(2));
    // Row 1 is the second row, 员工2. Brackets around a word that is no field stay as they are,
    // which keeps [Page] for the later numbering of the pages, and so does a bracket that is never
    // closed.
    EXPECT_EQ(expandFields(u"[姓名]/[页]/[Page]/[编号"_s, data, 1), u"员工2/[页]/[Page]/[编号"_s);
    // Row -1 stands for no row: known fields vanish instead of staying in brackets. The blank card
    // relies on this.
    EXPECT_EQ(expandFields(u"[姓名][所属部门]"_s, data, -1), QString());
}

TEST(ReportDocument, FindGoesOnFromTheLastHitAndWrapsAround)
{
    ReportFolder folder;
    GridSnapshot grid = staffGrid(120, 100);
    // find() looks for a part of a text, so a search for 张三 also hits 张三丰 in row 11, well before
    // 张三 himself in row 101.
    grid.rows[10][1] = u"张三丰"_s;
    const ReportDocument doc = prepareGridReport(grid, u"名单"_s, ReportFolder::printDate()).document;
    // pageHolding compares whole texts, so the search for 张三 passes over 张三丰 and gives the later
    // page. The two must be on different pages for the hits below to be told apart.
    const int early = pageHolding(doc, u"张三丰"_s);
    const int late = pageHolding(doc, u"张三"_s);
    ASSERT_LT(early, late);

    const ReportDocument::Hit first = doc.find(u"张三"_s, 0);
    EXPECT_EQ(first.page, early);
    // Handing back both page and item makes the search go on after that item; with the page alone
    // it would meet the same hit again.
    const ReportDocument::Hit second = doc.find(u"张三"_s, first.page, first.item);
    EXPECT_EQ(second.page, late);
    const ReportDocument::Hit third = doc.find(u"张三"_s, second.page, second.item);
    EXPECT_EQ(third.page, early);
    // The same page is not enough: the wrapped search has to come back to the very same item.
    EXPECT_EQ(third.item, first.item);
    EXPECT_FALSE(doc.find(u"李雷"_s, 0).found());
}

TEST(ReportDocument, PagesBuiltInCodeFlowAndNumberThemselves)
{
    ReportDocument doc;
    doc.page.margins = QMarginsF(10, 10, 10, 10); // 277 mm down an A4 page
    // Called for each new page with the top of its free area; what it returns is where the content
    // starts. Here the header takes 7 mm below the margin of 10, so blocks start at 17.
    PageFlow flow(doc, [](ReportPage &page, int, double top) {
        DrawItem &header = page.addText(QRectF(10, top, 190, 7), u"工资条 [Page]/[Pages]"_s, FontSpec());
        // Marks the text as one whose [Page] and [Pages] are to be filled in by
        // resolvePageNumbers.
        header.pageVariables = true;
        return top + 7;
    });
    for (int slip = 0; slip < 5; ++slip) {
        // place() may start a new page, so page() must be asked for only afterwards. From 17, four
        // blocks of 60 reach 257; a fifth would reach 317, past the printable end at 287, and goes
        // to page 2.
        const double top = flow.place(60);
        flow.page().addCell(QRectF(10, top, 40, 8), u"员工%1"_s.arg(slip + 1), FontSpec(), Qt::AlignCenter);
    }
    const double tall = flow.place(400); // taller than a page: a fresh page of its own
    EXPECT_DOUBLE_EQ(tall, 17);
    // Has to come after the last place(), because the total for [Pages] is not known before.
    doc.resolvePageNumbers();

    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(pageTexts(doc, 0), (QStringList{u"工资条 1/3"_s, u"员工1"_s, u"员工2"_s,
                                               u"员工3"_s, u"员工4"_s}));
    // The tall block was only reserved, nothing was drawn in it, so the header is the page's one
    // text.
    EXPECT_EQ(pageTexts(doc, 2), QStringList{u"工资条 3/3"_s});

    const GridSnapshot lines = doc.textGrid();
    // One line for each of the three headers and the five slips; row 0 is the first header, so 员工1
    // is row 1.
    ASSERT_EQ(lines.rows.size(), 8);
    EXPECT_EQ(lines.rows.at(1).at(0).toString(), u"员工1"_s);
}

} // namespace
