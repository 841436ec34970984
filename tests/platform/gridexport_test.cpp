/*
 * Exports small grids as text, HTML, RTF and workbook and compares the result with the texts the
 * grid displays. Text and HTML are compared as GBK bytes or decoded pages, while RTF and workbook
 * files are parsed again by the small readers at the top, so that the checks rest on what a
 * reading program would find and not on the writer's own code. The same sample grid and its
 * expected texts serve several formats; the expected texts start with the title row, so data row r
 * is entry r + 1 there.
 */
#include "gridsample.h"

#include "platform/text/gbk.h"
#include "platform/ui/griddocuments.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/gridworkbook.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// ---- readers the tests check the files with

QByteArray zipEntry(const QString &zipPath, const char *name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    // An archive that does not open gives empty bytes, as do a missing entry and a failed read
    // below, so the calling test fails in its own expectations.
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name, 0, &stat) == 0) {
        if (zip_file_t *file = zip_fopen(archive, name, 0)) {
            // The entry's uncompressed size sets the buffer, and one read must fill it exactly; a
            // short read or an error clears it, so half an entry is never parsed.
            data.resize(static_cast<qsizetype>(stat.size));
            if (zip_fread(file, data.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
                data.clear();
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return data;
}

// Collects one string per si element in file order, so a cell's index into the shared table is the
// index into this list. An si may hold several t runs, which are joined: runs "ab" and "c" give
// "abc". A t must come inside an si, because last() needs a list that is not empty.
QStringList sharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("si"))
            out.append(QString());
        else if (reader.isStartElement() && reader.name() == QLatin1String("t"))
            out.last() += reader.readElementText();
    }
    return out;
}

struct SheetCell {
    QString type;  // the t attribute: "s" for shared strings, empty for numbers
    QString value; // the <v> text
    QString style; // the s attribute
};

// Maps references such as C2 to their cells. The c element comes first and sets type and style;
// the v inside it then fills in the value under the remembered reference. A cell the sheet does
// not hold gets no entry, which lets a test tell an absent cell from one with an empty value.
QMap<QString, SheetCell> sheetCells(const QByteArray &xml)
{
    QMap<QString, SheetCell> out;
    QXmlStreamReader reader(xml);
    QString reference;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("c")) {
            reference = reader.attributes().value(QLatin1String("r")).toString();
            out[reference] = {reader.attributes().value(QLatin1String("t")).toString(), QString(),
                              reader.attributes().value(QLatin1String("s")).toString()};
        } else if (reader.name() == QLatin1String("v")) {
            out[reference].value = reader.readElementText();
        }
    }
    return out;
}

// Gives one value per element of that name in document order. An element without the attribute
// adds an empty string, so the list's size is still the number of elements.
QStringList attributeValues(const QByteArray &xml, const char *element, const char *attribute)
{
    QStringList out;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String(element))
            out.append(reader.attributes().value(QLatin1String(attribute)).toString());
    }
    return out;
}

// The cell texts of an RTF table as a Unicode-aware reader sees them:
// \uN gives the character and skips its fallback, \cell ends a cell, \row a row.
QList<QStringList> rtfTableRows(const QByteArray &rtf)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    int unicodeSkip = 1;
    int pendingSkip = 0;
    int depth = 0;
    int hiddenDepth = -1; // depth of the font table, whose text is not content
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char ch = rtf.at(i);
        // Groups nested inside the font table lie deeper than hiddenDepth and so stay hidden too.
        const bool hidden = hiddenDepth >= 0 && depth >= hiddenDepth;
        if (ch == '{') {
            ++depth;
        } else if (ch == '}') {
            // Compared before depth drops: the table's words were read at this depth, so only the
            // brace that closes the table itself ends the hiding, not one closing a font entry
            // inside it.
            if (depth == hiddenDepth)
                hiddenDepth = -1;
            --depth;
        } else if (ch == '\r' || ch == '\n') {
            continue;
        } else if (ch == '\\' && (rtf.at(i + 1) == '\\' || rtf.at(i + 1) == '{' || rtf.at(i + 1) == '}')) {
            if (!hidden)
                cell += QLatin1Char(rtf.at(i + 1));
            ++i;
        } else if (ch == '\\' && rtf.at(i + 1) == '\'') {
            // A hex escape is four characters long; three are passed here and the loop's own step
            // takes the fourth. Its byte never reaches the cell, so text written only as fallback
            // bytes would show up as missing.
            i += 3;
            if (pendingSkip > 0)
                --pendingSkip;
        } else if (ch == '\\') {
            qsizetype j = i + 1;
            QByteArray word;
            while (j < rtf.size() && std::isalpha(static_cast<uchar>(rtf.at(j))))
                word += rtf.at(j++);
            QByteArray number;
            while (j < rtf.size() && (rtf.at(j) == '-' || std::isdigit(static_cast<uchar>(rtf.at(j)))))
                number += rtf.at(j++);
            if (j < rtf.size() && rtf.at(j) == ' ')
                ++j;
            // One short of the next character, because the loop adds one.
            i = j - 1;
            if (word == "fonttbl") {
                hiddenDepth = depth;
            } else if (word == "uc") {
                unicodeSkip = number.toInt();
            } else if (word == "u") {
                cell += QChar(static_cast<char16_t>(number.toInt()));
                pendingSkip = unicodeSkip;
            } else if (word == "cell") {
                row.append(cell);
                cell.clear();
            } else if (word == "row") {
                rows.append(row);
                row.clear();
            }
        } else if (pendingSkip > 0) {
            // A plain character such as '?' can be a fallback as well and counts as one unit.
            --pendingSkip;
        } else if (!hidden) {
            cell += QLatin1Char(ch);
        }
    }
    return rows;
}

// ---- the grid's texts

TEST(GridSnapshot, DisplayTextFormatsNumbersAndLeavesNullEmpty)
{
    GridSnapshot grid = sampleGrid();
    // Value types and columns are crossed on purpose: the number 42 goes into a text column and
    // the text 88.5 into a number column.
    grid.rows.append({u"赵六"_s, 42, u"88.5"_s});
    const QList<QStringList> expected = sampleGridTexts();
    for (qsizetype r = 0; r < 3; ++r) {
        for (qsizetype c = 0; c < 3; ++c)
            EXPECT_EQ(grid.displayText(r, c), expected.at(r + 1).at(c)) << r << "," << c;
    }
    // A text column shows a number as its text; decimals handed over as text format too.
    EXPECT_EQ(grid.displayText(3, 1), u"42"_s);
    EXPECT_EQ(grid.displayText(3, 2), u"￥88.50"_s);
}

// ---- text

TEST(GridToText, TabSeparatedCrLfLinesInGbk)
{
    // The last row has a name only, but both its tabs are written, so every line has the same
    // number of fields.
    const QString expected = u"员工姓名\t所属部门\t培训费用\r\n"
                                            "张三\t销售部\\一组\t￥1,234.50\r\n"
                                            "李四 <A&B>\t财务部\t-￥20.00\r\n"
                                            "王五\t\t\r\n"_s;
    EXPECT_EQ(gridToText(sampleGrid()), Gbk::encode(expected));
}

TEST(GridToText, TabsAndLineBreaksInsideCellsBecomeBlanks)
{
    GridSnapshot grid;
    grid.columns = {{u"备注"_s, QString(), false, 80, Qt::AlignLeft}};
    grid.rows = {{u"一\t二\r\n三"_s}};
    // Each character is replaced by its own blank: the tab gives one, the CR and LF together two.
    // The cell can then neither start a new field nor break its line.
    EXPECT_EQ(gridToText(grid), Gbk::encode(u"备注\r\n一 二  三\r\n"_s));
}

TEST(GridToText, LinesWithoutBreakAfterTheLastAndRefusingWhatGbkLacks)
{
    GridSnapshot grid;
    grid.columns = {{u"姓名"_s, QString(), false, 80, Qt::AlignLeft}};
    const TextExportOptions bank{.breakAfterLastLine = false, .refuseOutsideGbk = true};
    // Without rows the title line is the last line, so it gets no break either.
    EXPECT_EQ(gridToText(grid, bank), Gbk::encode(u"姓名"_s));
    grid.rows = {{u"张三"_s}, {u"李四"_s}};
    EXPECT_EQ(gridToText(grid, bank), Gbk::encode(u"姓名\r\n张三\r\n李四"_s));
    grid.rows.append({u"\U00020000明"_s});
    // The same grid is exported twice: with the refusal on, the character GBK lacks stops the
    // export; with the default options it becomes '?' and the last line ends with a break.
    EXPECT_THROW(gridToText(grid, bank), ExportError);
    EXPECT_EQ(gridToText(grid), Gbk::encode(u"姓名\r\n张三\r\n李四\r\n?明\r\n"_s));
}

// A spreadsheet opening the file would run a text cell beginning with =, +,
// - or @ as a formula: such a text is written after an apostrophe; a number
// is written as it is.
TEST(GridToText, TextsThatReadAsFormulasGetAnApostrophe)
{
    GridSnapshot grid;
    grid.columns = {{u"备注"_s, QString(), false, 80, Qt::AlignLeft},
                    {u"金额"_s, QString(), true, 80, Qt::AlignRight}};
    // The guard depends on the first character and on whether a number column holds a number. In
    // the number column both the value -5 and the text "-5" stay bare, while the formula text
    // there gets its apostrophe. A sign further in, as in "a=b -1", or after a leading blank does
    // not count.
    const struct {
        QVariant text;
        QVariant number;
        const char *line;
    } cases[] = {
        {u"=1+1"_s, -5, "'=1+1\t-5"},
        {u"-5"_s, u"-5"_s, "'-5\t-5"},
        {u"+86 10 1234"_s, -0.5, "'+86 10 1234\t-0.5"},
        {u"@SUM(A1)"_s, u"=HYPERLINK(\"x\")"_s, "'@SUM(A1)\t'=HYPERLINK(\"x\")"},
        {u"a=b -1"_s, QVariant(), "a=b -1\t"},
        {u" =1"_s, 5, " =1\t5"},
    };
    QString expected = u"备注\t金额\r\n"_s;
    // All cases become rows of one grid, and the expected text grows alongside, so a single
    // comparison covers them together.
    for (const auto &c : cases) {
        grid.rows.append({c.text, c.number});
        expected += QString::fromUtf8(c.line) + u"\r\n"_s;
    }
    EXPECT_EQ(gridToText(grid), Gbk::encode(expected));
}

// Column titles are guarded as text cells are: a title is always text, so a
// number column's "-5" is guarded too.
TEST(GridToText, TitlesThatReadAsFormulasGetAnApostrophe)
{
    GridSnapshot grid;
    grid.columns = {{u"=1+1"_s, QString(), false, 80, Qt::AlignLeft},
                    {u"-5"_s, QString(), true, 80, Qt::AlignRight},
                    {u"@标题"_s, QString(), false, 80, Qt::AlignLeft},
                    {u"+\t号"_s, QString(), false, 80, Qt::AlignLeft},
                    {u"金额=1"_s, QString(), true, 80, Qt::AlignRight}};
    grid.rows = {{u"=A1"_s, -5, u"x"_s, QVariant(), 1}};
    // The fourth title needs both treatments: its tab turns into a blank and its leading plus gets
    // an apostrophe. The number column shows the difference between title and value, '-5 above -5.
    EXPECT_EQ(gridToText(grid), Gbk::encode(u"'=1+1\t'-5\t'@标题\t'+ 号\t金额=1\r\n'=A1\t-5\tx\t\t1\r\n"_s));
}

// ---- HTML

TEST(GridToHtml, GbkPageWithEscapedTable)
{
    const QByteArray bytes = gridToHtml(sampleGrid());
    // A sequence GBK cannot read would decode to U+FFFD and be encoded as '?', so equal bytes show
    // that the whole page is valid GBK.
    EXPECT_EQ(Gbk::encode(Gbk::decode(bytes)), bytes);
    EXPECT_TRUE(bytes.contains(Gbk::encode(u"<th width=\"80\">员工姓名</th>"_s)));
    // The UTF-8 form of the title must be absent, or the page would contradict the charset it
    // declares.
    EXPECT_FALSE(bytes.contains(u"员工姓名"_s.toUtf8()));

    const QString page = Gbk::decode(bytes);
    EXPECT_TRUE(page.contains(u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GBK\">"_s));
    EXPECT_TRUE(page.contains(u"<title>培训管理</title>"_s));
    EXPECT_TRUE(page.contains(u"<tr><td>张三</td><td>销售部\\一组</td><td align=\"right\">￥1,234.50</td></tr>\r\n"_s));
    EXPECT_TRUE(page.contains(u"<tr><td>李四 &lt;A&amp;B&gt;</td><td>财务部</td><td align=\"right\">-￥20.00</td></tr>\r\n"_s));
    // Empty cells hold a non-breaking blank rather than nothing, and the number column keeps its
    // alignment even then.
    EXPECT_TRUE(page.contains(u"<tr><td>王五</td><td>&nbsp;</td><td align=\"right\">&nbsp;</td></tr>\r\n"_s));
    // The title row and three data rows.
    EXPECT_EQ(page.count(u"<tr>"_s), 4);
}

TEST(GridToHtml, CharactersOutsideGbkBecomeReferences)
{
    GridSnapshot grid;
    grid.columns = {{u"名?"_s, QString(), false, 80, Qt::AlignLeft}};
    grid.rows = {{QString::fromUtf8("笑😀")}};
    const QString page = Gbk::decode(gridToHtml(grid));
    // 128512 is U+1F600 in decimal: one reference for the whole character, not one for each
    // surrogate.
    EXPECT_TRUE(page.contains(u"<td>笑&#128512;</td>"_s));
    // A question mark that belongs to the text stays as it is and is not mistaken for a character
    // GBK lacks.
    EXPECT_TRUE(page.contains(u"<th width=\"80\">名?</th>"_s));
}

// ---- RTF

TEST(GridToRtf, TableWithEveryCell)
{
    const QByteArray rtf = gridToRtf(sampleGrid());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    for (char byte : rtf)
        ASSERT_LT(static_cast<uchar>(byte), 0x80u) << "RTF is written in 7-bit text";

    // Each of the four rows, titles included, opens with its own \trowd and closes with \row.
    EXPECT_EQ(rtf.count("\\trowd"), 4);
    EXPECT_EQ(rtf.count("\\row\r\n"), 4);
    // Cell edges in twips, 15 a pixel, from the column widths 80, 120, 90.
    EXPECT_TRUE(rtf.contains("\\cellx1200"));
    // Each edge is measured from the table's left, so the widths add up: 80 × 15 = 1200, 200 × 15
    // = 3000, 290 × 15 = 4350.
    EXPECT_TRUE(rtf.contains("\\cellx3000"));
    EXPECT_TRUE(rtf.contains("\\cellx4350"));
    // Two fallback bytes per Chinese character: 员 is U+5458, D4 B1 in GBK;
    // 张 is U+5F20, D5 C5.
    EXPECT_TRUE(rtf.contains("\\b \\uc2\\u21592\\'d4\\'b1"));
    EXPECT_TRUE(rtf.contains("\\u24352\\'d5\\'c5"));

    EXPECT_EQ(rtfTableRows(rtf), sampleGridTexts());
}

// The .htm and .rtf exports guard a text that would read as a formula as
// the .txt export does: titles and text cells beginning with =, +, - or @
// after an apostrophe, numbers in a number column as they are.
TEST(GridDocuments, HtmlAndRtfGuardTextsThatReadAsFormulas)
{
    GridSnapshot grid;
    grid.title = u"花名册"_s;
    grid.columns = {{u"=1+1"_s, QString(), false, 80, Qt::AlignLeft},
                    {u"-5"_s, QString(), true, 80, Qt::AlignRight},
                    {u"备注"_s, QString(), false, 80, Qt::AlignLeft}};
    grid.rows = {{u"=A1"_s, -5, u"@SUM(A1)"_s}, {u"+86 10"_s, u"=HYPERLINK(1)"_s, u"a=b"_s}};
    const QList<QStringList> guarded{{u"'=1+1"_s, u"'-5"_s, u"备注"_s},
                                     {u"'=A1"_s, u"-5"_s, u"'@SUM(A1)"_s},
                                     {u"'+86 10"_s, u"'=HYPERLINK(1)"_s, u"a=b"_s}};
    QTemporaryDir dir;
    const QString htm = dir.filePath(u"花名册.htm"_s);
    const QString rtf = dir.filePath(u"花名册.rtf"_s);
    writeGridExport(grid, ExportFormat::Html, htm);
    writeGridExport(grid, ExportFormat::Word, rtf);
    const auto bytes = [](const QString &path) {
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must
        // return the bytes. A file that does not open gives empty bytes, on which the later checks
        // fail.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QString page = Gbk::decode(bytes(htm));
    EXPECT_TRUE(page.contains(u"<tr><th width=\"80\">'=1+1</th><th width=\"80\">'-5</th><th width=\"80\">备注</th></tr>"_s))
        << page.toStdString();
    EXPECT_TRUE(page.contains(u"<tr><td>'=A1</td><td align=\"right\">-5</td><td>'@SUM(A1)</td></tr>"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"<tr><td>'+86 10</td><td align=\"right\">'=HYPERLINK(1)</td><td>a=b</td></tr>"_s))
        << page.toStdString();
    EXPECT_EQ(rtfTableRows(bytes(rtf)), guarded);
}

// ---- workbook

class GridWorkbook : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each has an empty folder of its own that
    // is removed with the fixture.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(u"grid.xlsx"_s); }
};

TEST_F(GridWorkbook, ReadsBackWithTheSameCellsAndNumbersAsNumbers)
{
    writeGridExport(sampleGrid(), ExportFormat::Excel, path());
    const QStringList strings = sharedStrings(zipEntry(path(), "xl/sharedStrings.xml"));
    const QMap<QString, SheetCell> cells = sheetCells(zipEntry(path(), "xl/worksheets/sheet1.xml"));
    // Stops the test when the sheet could not be read; on an empty map the checks that certain
    // cells are absent would pass for nothing.
    ASSERT_FALSE(cells.isEmpty());

    // Looks up a text cell, whose value is an index into the shared strings. Any other type gives
    // an empty string, so a title or name written as a number fails the comparison.
    auto text = [&](const char *reference) {
        const SheetCell cell = cells.value(QLatin1String(reference));
        return cell.type == QLatin1String("s") ? strings.value(cell.value.toInt()) : QString();
    };
    const QList<QStringList> expected = sampleGridTexts();
    const char *columns[] = {"A", "B"};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 2; ++c) {
            const QByteArray reference = QByteArray(columns[c]) + QByteArray::number(r + 1);
            // An empty text must leave no cell at all rather than a cell with an empty string: B4,
            // the missing department in the last row, is such a case.
            if (expected.at(r).at(c).isEmpty())
                EXPECT_FALSE(cells.contains(QLatin1String(reference))) << reference.constData();
            else
                EXPECT_EQ(text(reference.constData()), expected.at(r).at(c)) << reference.constData();
        }
    }
    EXPECT_EQ(text("C1"), u"培训费用"_s);
    // A cell without a type is a number. Its value must be the bare 1234.5; currency sign and
    // grouping come from the cell's format, so the spreadsheet can still calculate with it.
    EXPECT_TRUE(cells.value(u"C2"_s).type.isEmpty());
    EXPECT_EQ(cells.value(u"C2"_s).value.toDouble(), 1234.5);
    EXPECT_TRUE(cells.value(u"C3"_s).type.isEmpty());
    EXPECT_EQ(cells.value(u"C3"_s).value.toDouble(), -20.0);
    EXPECT_FALSE(cells.contains(u"C4"_s));
    // The title row and two full rows have three cells each, the last row only its name: ten in
    // all.
    EXPECT_EQ(cells.size(), 3 + 3 + 3 + 1);

    // The money cells carry the grid's display format.
    const QByteArray styles = zipEntry(path(), "xl/styles.xml");
    EXPECT_TRUE(attributeValues(styles, "numFmt", "formatCode")
                    .contains(u"\"￥\"#,##0.00;\"-￥\"#,##0.00"_s));
    EXPECT_FALSE(cells.value(u"C2"_s).style.isEmpty());

    const QStringList widths = attributeValues(zipEntry(path(), "xl/worksheets/sheet1.xml"), "col", "width");
    // The widths are compared by order and not by value, since a workbook measures columns in
    // characters and the grid in pixels. Three entries are required first, because at() must not
    // run past the list.
    ASSERT_EQ(widths.size(), 3);
    EXPECT_LT(widths.at(0).toDouble(), widths.at(2).toDouble()); // 80 < 90 pixels
    EXPECT_LT(widths.at(2).toDouble(), widths.at(1).toDouble()); // 90 < 120 pixels
}

TEST_F(GridWorkbook, MissingFolderIsReportedNotWritten)
{
    const QString target = dir.filePath(u"missing/grid.xlsx"_s);
    // Caught by hand instead of with EXPECT_THROW, because the message has to be checked too: it
    // must name the folder. FAIL leaves the test at once if nothing is thrown.
    try {
        writeGridExport(sampleGrid(), ExportFormat::Excel, target);
        FAIL() << "no error for a missing folder";
    } catch (const ExportError &e) {
        EXPECT_TRUE(e.message().contains(dir.filePath(u"missing"_s))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(target));
}

struct NumberFormatCase {
    const char *display;
    const char *workbook;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NumberFormatCase. A failing case then shows both formats as text.
void PrintTo(const NumberFormatCase &c, std::ostream *os)
{
    *os << "'" << c.display << "' -> '" << c.workbook << "'";
}

class ExcelNumberFormatCase : public testing::TestWithParam<NumberFormatCase> {};

TEST_P(ExcelNumberFormatCase, MatchesTheDisplayFormat)
{
    EXPECT_EQ(excelNumberFormat(QString::fromUtf8(GetParam().display)), QString::fromUtf8(GetParam().workbook));
}

// The comma in "￥,0.00" asks for grouping wherever it stands, so the digits become #,##0.00, while
// literal text is quoted: the negative section's minus and currency sign turn into one quoted
// "-￥". An empty result means that no workbook format is given.
INSTANTIATE_TEST_SUITE_P(Formats, ExcelNumberFormatCase, testing::Values(
    NumberFormatCase{"￥,0.00;-￥,0.00", "\"￥\"#,##0.00;\"-￥\"#,##0.00"},
    NumberFormatCase{"0.00", "0.00"},
    NumberFormatCase{"0", "0"},
    NumberFormatCase{"#,##0.00", "#,##0.00"},
    NumberFormatCase{"#.##", "#.##"},
    // A literal percent sign must not scale; a trailing comma must not divide by 1000.
    NumberFormatCase{"0.0,%", "#,##0.0\"%\""},
    // An empty negative section borrows the positive one with a sign.
    NumberFormatCase{"0.00;;\"零\"", "0.00;\"-\"0.00;\"零\""},
    NumberFormatCase{"0.00000000;-0.00000000", "0.00000000;\"-\"0.00000000"},
    // Digits split by literal text: written as plain numbers.
    NumberFormatCase{"0-00", ""},
    NumberFormatCase{"", ""}));

} // namespace
