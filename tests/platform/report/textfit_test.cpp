// Printed texts: a table (grid prints and table templates) prints every
// value whole, its columns widened for them or its longer texts on more
// lines. On a card, a text that does not fit its box ends in "…"; a number
// too wide for its box prints whole in a smaller size of its font, down to
// the legible size, and is cut and marked like a text when even that is
// too wide.
#include "reporttestsupport.h"

#include "platform/report/documentfile.h"
#include "platform/report/preparedreport.h"
#include "platform/report/reportrender.h"
#include "platform/report/textfit.h"
#include "platform/ui/legibletext.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kSales = u"总公司\\销售部"_s;
const QString kEast = u"总公司\\销售部\\华东"_s;
const QString kSecond = u"总公司\\销售部二"_s;
const QString kEllipsis = u"…"_s;

// Three employees of 总公司\销售部 and of the two departments whose paths
// start the same way; the department column is `departmentPx` wide.
GridSnapshot departmentGrid(int departmentPx)
{
    GridSnapshot grid;
    grid.columns = {
        {u"姓名"_s, QString(), false, 80, Qt::AlignLeft | Qt::AlignVCenter},
        {u"所属部门"_s, QString(), false, departmentPx, Qt::AlignLeft | Qt::AlignVCenter},
        {u"基本工资"_s, u"￥,0.00;-￥,0.00"_s, true, 70, Qt::AlignRight | Qt::AlignVCenter},
    };
    grid.rows = {{u"李明"_s, kSales, 1000.0},
                 {u"王强"_s, kEast, 1234567.5},
                 {u"张伟"_s, kSecond, 5.0}};
    return grid;
}

// The text item printed right after the one reading `name` on page 0: the
// next cell of that row.
const DrawItem *cellAfter(const ReportDocument &doc, const QString &name, int step = 1)
{
    const QList<DrawItem> &items = doc.pages.at(0).items;
    for (qsizetype i = 0; i + step < items.size(); ++i)
        if (items.at(i).kind == DrawItem::Kind::Text && items.at(i).text == name)
            return &items.at(i + step);
    ADD_FAILURE() << "no row " << name.toStdString();
    return nullptr;
}

// `printed` is `full` cut short and marked: it ends in "…", what it shows
// starts `full`, and it fits where it was printed.
void expectCut(const DrawItem *printed, const QString &full)
{
    ASSERT_NE(printed, nullptr);
    const QString text = printed->text;
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.endsWith(kEllipsis));
    EXPECT_TRUE(full.startsWith(text.chopped(1)));
    EXPECT_EQ(fittedText(text, printed->font, printed->textRect().size(), printed->wrap), text) << "does not fit";
}

// `printed` is the number `full`, whole, in a font of at most `size` points
// in which it fits its box.
void expectWhole(const DrawItem *printed, const QString &full, double size)
{
    ASSERT_NE(printed, nullptr);
    SCOPED_TRACE(full.toStdString());
    EXPECT_TRUE(printed->number);
    EXPECT_EQ(printed->text, full);
    EXPECT_LE(printed->font.size, size);
    EXPECT_EQ(wholeNumberFont(full, printed->font, printed->textRect().width()), printed->font) << "does not fit";
}

} // namespace

// A grid print lays its columns out for the paper: the department column
// 84 pixels wide on screen, room for 总公司\销售部 only, widens for the
// longer paths, and the amount column for the largest amount, which keeps
// the column's 9 points.
TEST(TextFit, GridPrintWidensColumnsForTheirValues)
{
    ReportFolder folder;
    const ReportDocument doc =
        prepareGridReport(departmentGrid(84), u"部门名单"_s, ReportFolder::printDate()).document;
    ASSERT_EQ(doc.pageCount(), 1);

    EXPECT_EQ(cellAfter(doc, u"李明"_s)->text, kSales);
    const DrawItem *east = cellAfter(doc, u"王强"_s);
    EXPECT_EQ(east->text, kEast);
    EXPECT_EQ(cellAfter(doc, u"张伟"_s)->text, kSecond);
    EXPECT_GT(east->rect.width(), pxToMm(84));
    EXPECT_EQ(fittedText(east->text, east->font, east->textRect().size(), false), east->text);
    EXPECT_FALSE(east->number);
    EXPECT_EQ(east->font.size, 9);
    // Every row's cell is as wide.
    EXPECT_EQ(cellAfter(doc, u"李明"_s)->rect.width(), east->rect.width());

    // Money stays right-aligned and whole in the column's 9 points.
    expectWhole(cellAfter(doc, u"李明"_s, 2), u"￥1,000.00"_s, 9);
    const DrawItem *large = cellAfter(doc, u"王强"_s, 2);
    expectWhole(large, u"￥1,234,567.50"_s, 9);
    EXPECT_EQ(large->font.size, 9);
    EXPECT_EQ(large->align & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Titles, headers, page numbers and the saved table keep their full texts.
    for (const QString &text : {u"部门名单"_s, ReportFolder::printDate(), u"所属部门"_s,
                                u"第 1 页 / 共 1 页"_s})
        EXPECT_EQ(countOnPage(doc, 0, text), 1) << text.toStdString();
    ASSERT_TRUE(doc.table.has_value());
    EXPECT_EQ(doc.table->rows.at(1).at(1).toString(), kEast);
}

// A text longer than a text column may grow (half the page across) goes on
// as many lines as it needs: its row grows to hold them, the next row
// starts below it, and the row's other cells are as high.
TEST(TextFit, ATextLongerThanItsColumnMayGrowGoesOnMoreLines)
{
    ReportFolder folder;
    const QString memo = u"二〇一五年入职销售部，先后负责华东、华南两个大区的渠道开发与客户维护，"
                         "连续三年获评优秀员工，二〇二二年调任总公司销售部副经理，"
                         "二〇二四年起兼任华东区域市场营销与品牌推广中心的渠道拓展与大客户管理组组长。"_s;
    const QString account = u"62220212020123456789012345678901234567890123456789012345678901234567890123"_s;
    GridSnapshot grid = departmentGrid(84);
    grid.rows[0][1] = memo;
    grid.rows[2][1] = account;
    ReportTemplate tpl = gridPrintTemplate(grid, u"部门名单"_s, QString());
    tpl.page.orientation = QPageLayout::Portrait;
    const ReportDocument doc = layoutReport(tpl, SnapshotData(grid));
    ASSERT_EQ(doc.pageCount(), 1);

    const DrawItem *name = cellAfter(doc, u"李明"_s, 0);
    const DrawItem *long1 = cellAfter(doc, u"李明"_s);
    const DrawItem *pay = cellAfter(doc, u"李明"_s, 2);
    const DrawItem *next = cellAfter(doc, u"王强"_s, 0);
    const DrawItem *digits = cellAfter(doc, u"张伟"_s);
    // At most half of the portrait page's 200 mm across.
    EXPECT_LE(long1->rect.width(), tpl.page.printable().width() / 2 + 1e-9);
    const QStringList lines = long1->text.split(QLatin1Char('\n'));
    EXPECT_GE(lines.size(), 3);
    EXPECT_EQ(lines.join(QString()), memo);
    EXPECT_FALSE(long1->text.contains(kEllipsis));
    EXPECT_EQ(fittedText(long1->text, long1->font, long1->textRect().size(), false), long1->text);
    EXPECT_GE(long1->textRect().height() + 1e-6, lines.size() * long1->font.lineHeight() / 1.4);
    EXPECT_EQ(name->rect.height(), long1->rect.height());
    EXPECT_EQ(pay->rect.height(), long1->rect.height());
    EXPECT_NEAR(next->rect.top(), long1->rect.bottom(), 1e-6);
    EXPECT_LT(next->rect.height(), long1->rect.height());
    // A number of many digits breaks between its digits.
    EXPECT_EQ(digits->text.split(QLatin1Char('\n')).join(QString()), account);
    EXPECT_GE(digits->text.count(QLatin1Char('\n')), 1);

    // The PDF reads every piece, nothing marked as cut.
    const QString pdf = folder.path(u"长文本.pdf"_s);
    ASSERT_EQ(writePdf(doc, pdf), QString());
    const QString text = pdfText(pdf, 1);
    EXPECT_FALSE(text.contains(kEllipsis));
    for (const QString &line : lines)
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
}

TEST(TextFit, NumbersStepDownToFitTheirWidthAndAreNeverCut)
{
    const FontSpec font;
    const struct {
        QString text;
        double width; // mm
        bool smaller; // printed in a smaller size than the font's
    } cases[] = {
        {u"￥12,000.00"_s, 40, false},
        {u"￥12,000.00"_s, 12, true},
        {u"￥123,456.78"_s, 16.9, true}, // a pay-slip cell 70 pixels wide
        {u"-￥1,234,567.5000"_s, 16.9, true},
        {u"12\n1234567890"_s, 10, true}, // the widest line decides
        {u"7"_s, 0.5, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FontSpec whole = wholeNumberFont(c.text, font, c.width);
        EXPECT_EQ(whole.family, font.family);
        EXPECT_EQ(whole.bold, font.bold);
        if (!c.smaller) {
            EXPECT_EQ(whole, font);
            continue;
        }
        EXPECT_LT(whole.size, font.size);
        EXPECT_GT(whole.size, 0);
        // Stepped down no further than needed: a tenth of a point more and it
        // would not fit (unless the smallest size is reached).
        EXPECT_EQ(wholeNumberFont(c.text, whole, c.width), whole);
        FontSpec larger = whole;
        larger.size += 0.1;
        if (whole.size > 1) {
            EXPECT_LT(wholeNumberFont(c.text, larger, c.width).size, larger.size);
        }
    }
}

TEST(TextFit, NumberFieldsOfCardsAndSumsOfTablesPrintWhole)
{
    ReportFolder folder;
    // A card with the name and the amount in narrow boxes: the first amount
    // box holds the amount in the smallest legible size, the second not
    // even in that size.
    ReportTemplate card;
    card.kind = LayoutKind::Card;
    card.card.height = 20;
    const QString amount = u"￥1,234,567.50"_s;
    const double legible = legibleNumberWidth(amount, FontSpec());
    card.card.items = {placedItem(CardItemKind::Field, u"所属部门"_s, QRectF(0, 0, 12, 6)),
                       placedItem(CardItemKind::Field, u"基本工资"_s, QRectF(20, 0, legible, 6)),
                       placedItem(CardItemKind::Field, u"基本工资"_s, QRectF(20, 8, legible - 2, 6))};
    card.card.items[1].format = u"￥,0.00;-￥,0.00"_s;
    card.card.items[2].format = card.card.items[1].format;
    const ReportDocument cards = layoutReport(card, SnapshotData(departmentGrid(84)));
    const QList<DrawItem> &items = cards.pages.at(0).items;
    ASSERT_GE(items.size(), 9);
    expectCut(&items.at(3), kEast);
    expectWhole(&items.at(4), amount, 8.9);
    EXPECT_DOUBLE_EQ(items.at(4).font.size, kLegiblePoints);
    // Too narrow for a legible size: cut and marked as a text is, never
    // printed smaller.
    expectCut(&items.at(5), amount);
    EXPECT_DOUBLE_EQ(items.at(5).font.size, kLegiblePoints);

    // A table whose amount column is too narrow for the rows and the sum.
    ReportTemplate table = gridPrintTemplate(departmentGrid(84), u"部门名单"_s, QString());
    table.table.columns[2].width = 15;
    table.table.columns[2].footer = ColumnFooter::Sum;
    table.table.columns[0].footer = ColumnFooter::Text;
    table.table.columns[0].footerText = u"合计人数与工资总额"_s;
    const ReportDocument doc = layoutReport(table, SnapshotData(departmentGrid(84)));
    expectWhole(cellAfter(doc, u"王强"_s, 2), u"￥1,234,567.50"_s, 9);
    const QList<DrawItem> &cells = doc.pages.at(0).items;
    const auto sum = std::find_if(cells.cbegin(), cells.cend(),
                                  [](const DrawItem &i) { return i.text == u"￥1,235,572.50"_s; });
    ASSERT_NE(sum, cells.cend());
    // The 15 mm column is widened for its amounts and its sum, which print
    // in the column's own size.
    expectWhole(&*sum, u"￥1,235,572.50"_s, 9);
    EXPECT_EQ(sum->font.size, 9);
    EXPECT_GT(sum->rect.width(), 15);
    // The footer's text is a text, whole in its widened column.
    const auto footer = std::find_if(cells.cbegin(), cells.cend(),
                                     [](const DrawItem &i) { return i.text == u"合计人数与工资总额"_s; });
    ASSERT_NE(footer, cells.cend());
    EXPECT_FALSE(footer->number);

    // A prepared report saved and opened again keeps its numbers whole.
    const QString path = folder.path(u"部门名单.kpr"_s);
    ASSERT_EQ(savePreparedReport(doc, path), QString());
    std::optional<ReportDocument> loaded = loadPreparedReport(path);
    ASSERT_TRUE(loaded.has_value());
    const ReportDocument opened = preparePages(std::move(*loaded)).document;
    ASSERT_EQ(opened.pageCount(), doc.pageCount());
    const QList<DrawItem> &again = opened.pages.at(0).items;
    ASSERT_EQ(again.size(), cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells.at(i).text.toStdString());
        EXPECT_EQ(again.at(i).text, cells.at(i).text);
        EXPECT_EQ(again.at(i).number, cells.at(i).number);
        EXPECT_DOUBLE_EQ(again.at(i).font.size, cells.at(i).font.size);
    }
}

TEST(TextFit, CardMemosKeepTheLinesThatShowAndCutTheLast)
{
    ReportFolder folder;
    const QString memo = u"二〇一五年入职销售部，先后负责华东、华南两个大区的渠道开发与客户维护，"
                                        "连续三年获评优秀员工，二〇二二年调任总公司销售部副经理。"_s;
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    tpl.card.height = 40;
    CardItem field = placedItem(CardItemKind::Field, u"所属部门"_s, QRectF(0, 0, 30, 9.5));
    field.align = Qt::AlignLeft | Qt::AlignTop;
    tpl.card.items = {field};

    GridSnapshot grid = departmentGrid(84);
    grid.rows = {{u"王强"_s, memo, 1.0}, {u"李明"_s, u"良好"_s, 1.0},
                 {u"张伟"_s, u"甲\n乙"_s, 1.0}};
    const ReportDocument doc = layoutReport(tpl, SnapshotData(grid));
    const QStringList texts = pageTexts(doc, 0);
    ASSERT_EQ(texts.size(), 3);

    // Two lines show: the first as the painter breaks it, the second cut.
    const QStringList lines = texts.at(0).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << texts.at(0).toStdString();
    EXPECT_TRUE(memo.startsWith(lines.at(0)));
    EXPECT_TRUE(lines.at(1).endsWith(kEllipsis));
    EXPECT_TRUE(memo.startsWith(lines.at(0) + lines.at(1).chopped(1)));
    EXPECT_GT(lines.at(1).size(), 1);
    const DrawItem &printed = doc.pages.at(0).items.at(0);
    EXPECT_EQ(fittedText(printed.text, printed.font, printed.textRect().size(), true), printed.text);

    // Memos that fit, line breaks included, are printed as they are.
    EXPECT_EQ(texts.at(1), u"良好"_s);
    EXPECT_EQ(texts.at(2), u"甲\n乙"_s);
}

TEST(TextFit, SingleTextsAndNarrowBoxes)
{
    const FontSpec font;
    const struct {
        QString text;
        double width;
        bool wrap;
        QString expected; // empty: cut and marked
    } cases[] = {
        {kSales, 40, false, kSales},
        {u"标题\n第二行"_s, 40, false, u"标题\n第二行"_s},
        {kEast, 15, false, {}},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s, 15, true, {}}, // a word longer than its line
        {kEast, 1, false, kEllipsis},                                   // not even a character fits
        {QString(), 1, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString fitted = fittedText(c.text, font, QSizeF(c.width, 30), c.wrap);
        if (c.expected.isEmpty() && !c.text.isEmpty()) {
            EXPECT_TRUE(fitted.endsWith(kEllipsis)) << fitted.toStdString();
            EXPECT_TRUE(c.text.startsWith(fitted.chopped(1)));
        } else {
            EXPECT_EQ(fitted, c.expected);
        }
    }
}

// LineMeasure, which tables lay their columns out by: a text fits the box
// width it reports and no box a little narrower, whatever its characters
// (Chinese, digits, kerned Latin pairs, characters outside the basic
// plane); a text broken for a narrower box keeps every character, each of
// its lines fitting that box.
TEST(TextFit, LineMeasureFitsTextsToTheWidthTheyNeed)
{
    const QString texts[] = {
        kEast,
        u"330106198803150012"_s,
        u"AVAVAVAV WAVE Tokyo"_s,
        u"总公司\\华东区域市场营销与品牌推广中心15\\渠道拓展与大客户管理二组"_s,
        u"𠀋𠀌𠀍 生僻字"_s,
        u"i"_s,
    };
    for (const FontSpec &font : {FontSpec(), FontSpec{u"宋体"_s, 12, true}, FontSpec{u"Arial"_s, 7}}) {
        LineMeasure measure(font);
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString() + " " + std::to_string(font.size));
            const double width = measure.boxWidth(text);
            EXPECT_TRUE(measure.fits(text, width));
            EXPECT_FALSE(measure.fits(text, width - 0.5));
            EXPECT_EQ(fittedText(text, font, QSizeF(width - 2 * kTextInsetX, 10), false), text);
            EXPECT_EQ(measure.brokenText(text, width), text);
            const QString broken = measure.brokenText(text, width / 2 + 2 * kTextInsetX);
            QString joined = broken;
            joined.remove(QLatin1Char('\n'));
            QString spaceless = text;
            spaceless.remove(QLatin1Char(' '));
            joined.remove(QLatin1Char(' '));
            EXPECT_EQ(joined, spaceless);
            for (const QString &line : broken.split(QLatin1Char('\n')))
                EXPECT_TRUE(measure.fits(line, width / 2 + 2 * kTextInsetX)) << line.toStdString();
        }
    }
}

TEST(TextFit, LineBreaksBecomeBlanksInACellOfOneLine)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {u"第一行\n第二行\n第三行"_s, u"第一行 第二行 第三行"_s},
        {u"第一行\r\n第二行\r\n第三行"_s, u"第一行 第二行 第三行"_s},
        {u"第一行\r第二行"_s + QChar(QChar::LineSeparator) + u"第三行"_s,
         u"第一行 第二行 第三行"_s},
        {u"空行\n\n之后"_s, u"空行  之后"_s},
        {u"段落"_s + QChar(QChar::ParagraphSeparator), u"段落 "_s},
        {u"一行\t到底"_s, u"一行\t到底"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(oneLineText(c.text), c.expected) << c.text.toStdString();
}

TEST(TextFit, AListCellWithLineBreaksPrintsOnItsOwnLine)
{
    ReportFolder folder;
    const QString lines = u"第一行\n第二行\n第三行"_s;
    const QString shown = u"第一行 第二行 第三行"_s;
    GridSnapshot grid;
    grid.columns = {
        {u"操作员"_s, QString(), false, 80, Qt::AlignLeft | Qt::AlignVCenter},
        {u"操作\n内容"_s, QString(), false, 300, Qt::AlignLeft | Qt::AlignVCenter},
        {u"备注"_s, QString(), false, 60, Qt::AlignLeft | Qt::AlignVCenter},
    };
    grid.rows = {{u"李明"_s, lines, lines},
                 {u"王强"_s, u"第一行\r\n第二行\r\n第三行"_s, u"短"_s}};
    const ReportDocument doc = prepareGridReport(grid, u"操作日志"_s, ReportFolder::printDate()).document;
    ASSERT_EQ(doc.pageCount(), 1);

    // The caption stands on its line too.
    EXPECT_EQ(countOnPage(doc, 0, u"操作 内容"_s), 1);
    for (const QString &name : {u"李明"_s, u"王强"_s}) {
        SCOPED_TRACE(name.toStdString());
        const DrawItem *nameCell = cellAfter(doc, name, 0);
        const DrawItem *wide = cellAfter(doc, name, 1);
        ASSERT_NE(wide, nullptr);
        // The whole text on the row's one line, inside the row's borders.
        EXPECT_EQ(wide->text, shown);
        EXPECT_EQ(wide->rect.top(), nameCell->rect.top());
        EXPECT_EQ(wide->rect.height(), nameCell->rect.height());
    }
    // A column narrow on screen widens for the whole text on its one line.
    const DrawItem *narrow = cellAfter(doc, u"李明"_s, 2);
    EXPECT_EQ(narrow->text, shown);
    EXPECT_GT(narrow->rect.width(), pxToMm(60));
    EXPECT_EQ(cellAfter(doc, u"王强"_s, 2)->text, u"短"_s);

    // The table saved from the preview keeps the text as it is.
    ASSERT_TRUE(doc.table.has_value());
    EXPECT_EQ(doc.table->rows.at(0).at(1).toString(), lines);

    // The PDF reads the three lines' words as one line.
    const QString path = folder.path(u"操作日志.pdf"_s);
    ASSERT_EQ(writePdf(doc, path), QString());
    const QString text = pdfText(path, 1);
    EXPECT_EQ(text.count(shown), 3) << text.toStdString();
}

TEST(TextFit, ThePdfReadsTheValuesWhole)
{
    ReportFolder folder;
    const ReportDocument doc =
        prepareGridReport(departmentGrid(84), u"部门名单"_s, ReportFolder::printDate()).document;
    const QString path = folder.path(u"部门名单.pdf"_s);
    ASSERT_EQ(writePdf(doc, path), QString());
    const QString text = pdfText(path, 1);
    for (const QString &value : {kSales, kEast, kSecond, u"￥1,234,567.50"_s})
        EXPECT_TRUE(text.contains(value)) << value.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(kEllipsis));
}
