/*
 * Checks what WorkbookReader makes of good, damaged and oversized workbooks, and the number and
 * date rules beneath it. Most tests take a committed sample or build a file in a temporary folder,
 * open it, and compare cells, counts or the exact message. Cells are addressed from row 1 and
 * column 1, and a position without a value reads as an empty string. The limits tests pack their
 * sheets through StreamedPart, and one of them also watches the process's peak memory. The last
 * two tests call the workbookparts functions directly, without a file.
 */
#include "platform/workbook/workbookparts.h"
#include "platform/workbook/workbookreader.h"
#include "support/picturecaps.h"
#include "support/workbookzip.h"
#include "streamedworkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

using workbookparts::NumberKind;

namespace {

QString sample(const QString &name)
{
    // The macro has to expand to a string literal, since it is joined to "/" at compile time.
    return QStringLiteral(KORVAN_WORKBOOK_SAMPLES "/") + name;
}

// The file is closed, and so flushed, when `file` goes out of scope, so the caller can open the
// path at once. A failed ASSERT ends this helper but not the calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The process's peak resident memory so far, in bytes.
qint64 peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes.
    return static_cast<qint64>(usage.ru_maxrss) * 1024;
}

// The parameter is a file name in the samples folder, so the same expectations run once for each
// format.
class SampleWorkbook : public ::testing::TestWithParam<const char *> {};

// Both committed samples hold the same sheet; .xls reads as BIFF records,
// .xlsx through its zip parts.
TEST_P(SampleWorkbook, ReadsTheFirstSheetAsText)
{
    QString error;
    const auto book = WorkbookReader::open(sample(QString::fromLatin1(GetParam())), &error);
    // ASSERT rather than EXPECT, because the lines below dereference `book`.
    ASSERT_TRUE(book) << error.toStdString();
    EXPECT_EQ(book->rowCount(), 3);
    EXPECT_EQ(book->columnCount(), 6);
    EXPECT_EQ(book->header(), (QStringList{u"编号"_s, u"姓名"_s, u"金额"_s,
                                           u"备注"_s, u"入职日期"_s,
                                           u"打卡时间"_s}));
    // D2 was never written, and it has to come back as an empty string without shifting the dates
    // after it.
    const QStringList second{u"1001"_s, u"张三"_s, u"2.5"_s, QString(),
                             u"2024-01-31"_s, u"2024-01-31 08:30:15"_s};
    const QStringList third{u"1002"_s, u"李四 Li"_s, u"-0.125"_s,
                            u"外聘"_s, QString(), QString()};
    // Columns count from 1 and the lists from 0, hence at(c - 1).
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(book->cell(2, c), second.at(c - 1)) << "row 2 column " << c;
        EXPECT_EQ(book->cell(3, c), third.at(c - 1)) << "row 3 column " << c;
    }
    // One row below and one column beyond the 3 by 6 sheet: asking outside it gives an empty
    // string instead of failing.
    EXPECT_EQ(book->cell(4, 1), QString());
    EXPECT_EQ(book->cell(2, 7), QString());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SampleWorkbook, ::testing::Values("sample.xls", "sample.xlsx"));

// The kind is told by the content, not the extension.
TEST(WorkbookFiles, ContentDecidesTheKind)
{
    QTemporaryDir dir;
    // Each sample is copied under the other's extension, so a reader that trusted the name would
    // pick the wrong format for both.
    ASSERT_TRUE(QFile::copy(sample(u"sample.xlsx"_s), dir.filePath(u"zip.xls"_s)));
    ASSERT_TRUE(QFile::copy(sample(u"sample.xls"_s), dir.filePath(u"biff.xlsx"_s)));
    for (const QString &name : {u"zip.xls"_s, u"biff.xlsx"_s}) {
        QString error;
        const auto book = WorkbookReader::open(dir.filePath(name), &error);
        ASSERT_TRUE(book) << error.toStdString();
        EXPECT_EQ(book->cell(2, 1), u"1001"_s) << name.toStdString();
        EXPECT_EQ(book->cell(2, 5), u"2024-01-31"_s) << name.toStdString();
    }
}

// Whatever is no workbook gives a message naming the file, never a crash.
TEST(WorkbookFiles, NoWorkbookGivesAClearMessage)
{
    QTemporaryDir dir;
    const QString textXls = dir.filePath(u"名单.xls"_s);
    const QString textXlsx = dir.filePath(u"名单.xlsx"_s);
    const QString emptyXls = dir.filePath(u"empty.xls"_s);
    const QString brokenOle = dir.filePath(u"broken.xls"_s);
    const QString otherZip = dir.filePath(u"other.xlsx"_s);
    const QString noSheet = dir.filePath(u"nosheet.xlsx"_s);
    const QString truncatedZip = dir.filePath(u"truncated.xlsx"_s);
    writeFile(textXls, "编号\t姓名\r\n1001\t张三\r\n");
    writeFile(textXlsx, "编号,姓名\n1001,张三\n");
    writeFile(emptyXls, QByteArray());
    // A familiar opening is not enough: eight signature bytes followed by 600 bytes of filler must
    // get the same message as plain text.
    writeFile(brokenOle, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x7f'));
    writeZip(otherZip, {{"readme.txt", "not a workbook"}});
    // Unlike otherZip this one has a workbook part, but it lists no sheet, so it gets a message of
    // its own.
    writeZip(noSheet, {{"xl/workbook.xml", "<workbook><sheets/></workbook>"}});
    writeFile(truncatedZip, QByteArray("PK\x03\x04", 4) + QByteArray(40, '\0'));

    // The path is put in with native separators, so every expectation has to convert it the same
    // way.
    const QString notWorkbook = u"文件【%1】不是 Excel 工作簿，无法读取！"_s;
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {textXls, notWorkbook.arg(QDir::toNativeSeparators(textXls))},
        {textXlsx, notWorkbook.arg(QDir::toNativeSeparators(textXlsx))},
        {emptyXls, notWorkbook.arg(QDir::toNativeSeparators(emptyXls))},
        {brokenOle, notWorkbook.arg(QDir::toNativeSeparators(brokenOle))},
        {otherZip, notWorkbook.arg(QDir::toNativeSeparators(otherZip))},
        {truncatedZip, notWorkbook.arg(QDir::toNativeSeparators(truncatedZip))},
        {noSheet, u"文件【%1】不是可读取的 Excel 工作簿：工作簿中没有工作表！"_s
                      .arg(QDir::toNativeSeparators(noSheet))},
        {dir.filePath(u"missing.xlsx"_s),
         u"文件【%1】不存在，无法读取！"_s
             .arg(QDir::toNativeSeparators(dir.filePath(u"missing.xlsx"_s)))},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(WorkbookReader::open(c.path, &error)) << c.path.toStdString();
        EXPECT_EQ(error, c.message);
    }
    // The error pointer is optional; a refusal without one must simply return nothing.
    EXPECT_FALSE(WorkbookReader::open(textXls)); // no message wanted
}

// Damaged copies of the samples (cut at every 256 bytes, or with bytes
// overwritten) are read or refused, never a crash.
TEST(WorkbookFiles, DamagedSamplesNeverCrash)
{
    QTemporaryDir dir;
    for (const QString &name : {u"sample.xls"_s, u"sample.xlsx"_s}) {
        QFile file(sample(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        const QString path = dir.filePath(name);
        // Damage starts at byte 8, so the first eight bytes stay intact and the file still looks
        // like its own kind. The positions tried are 8, 264, 520 and so on.
        for (qsizetype at = 8; at < whole.size(); at += 256) {
            QByteArray overwritten = whole;
            // Sixteen bytes replace sixteen, so the length and all later offsets stay as they
            // were, except close to the end, where the copy grows a little.
            overwritten.replace(at, 16, QByteArray(16, '\xff'));
            for (const QByteArray &damaged : {whole.left(at), overwritten}) {
                writeFile(path, damaged);
                QString error;
                // Opening successfully is fine too, since some damage hits bytes that do not
                // matter. Only a refusal is checked, and it has to name the file.
                if (!WorkbookReader::open(path, &error)) {
                    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
                }
            }
        }
    }
}

// Parts other writers produce: rich-text runs with phonetic guides, inline
// strings, booleans, cached formula texts, custom and built-in date formats,
// the 1904 date system, an absolute relation target, a sheet that is not the
// first part, and cells far from A1.
TEST(WorkbookFiles, ReadsXlsxPartsOfOtherWriters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"other.xlsx"_s);
    // The sheet listed first is rId9, which leads to data.xml, so the text in sheet1.xml must not
    // turn up. A cell's `s` is a position in cellXfs, not in cellStyleXfs: s="1" picks format 164,
    // a date, and s="4" picks 166, a time.
    writeZip(path, {
        {"xl/workbook.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
  xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
 <workbookPr date1904="1"/>
 <sheets><sheet name="数据" sheetId="7" rel:id="rId9"/><sheet name="其他" sheetId="1" rel:id="rId1"/></sheets>
</workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
 <Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>
 <Relationship Id="rId9" Type="worksheet" Target="/xl/worksheets/data.xml"/>
</Relationships>)"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>错</t></is></c></row></sheetData></worksheet>"},
        {"xl/sharedStrings.xml",
         R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2">
 <si><t xml:space="preserve"> 姓名 </t></si>
 <si><r><rPr><b/></rPr><t>人事</t></r><r><t>档案</t></r><rPh sb="0" eb="2"><t>じんじ</t></rPh></si>
</sst>)"},
        {"xl/styles.xml",
         R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
 <numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/>
  <numFmt numFmtId="165" formatCode="0.00&quot;天&quot;;[Red]\-0.00"/><numFmt numFmtId="166" formatCode="[h]:mm:ss"/></numFmts>
 <cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
 <cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="22"/><xf numFmtId="166"/></cellXfs>
</styleSheet>)"},
        {"xl/worksheets/data.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
 <row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><r><t>内</t></r><r><t>联</t></r></is></c></row>
 <row r="3"><c r="A3" t="b"><v>1</v></c><c r="B3" t="b"><v>0</v></c><c r="C3" t="str"><f>A1&amp;"x"</f><v>算出</v></c>
  <c r="D3" s="1"><v>43860</v></c><c r="E3" s="2"><v>12</v></c><c r="F3" s="3"><v>43860.5</v></c><c r="G3" s="4"><v>0.75</v></c></row>
 <row r="5"><c r="AB5"><v>1E-3</v></c><c r="AC5" s="2"/></row>
</sheetData></worksheet>)"},
    });
    QString error;
    const auto book = WorkbookReader::open(path, &error);
    ASSERT_TRUE(book) << error.toStdString();
    // Row 5 is the last one with a value. AB is column 26 + 2 = 28, and AC5 has a style but no
    // value, so it does not widen the sheet to 29.
    EXPECT_EQ(book->rowCount(), 5);
    EXPECT_EQ(book->columnCount(), 28);
    // The spaces around the first title are kept, the runs of the second are joined without its
    // phonetic guide, and the inline runs of the third are joined as well.
    EXPECT_EQ(book->header().mid(0, 3),
              (QStringList{u" 姓名 "_s, u"人事档案"_s, u"内联"_s}));
    // The sheet has no row 2 at all; the gap reads as empty and the rows after it keep their
    // numbers.
    EXPECT_EQ(book->cell(2, 1), QString());
    EXPECT_EQ(book->cell(3, 1), u"TRUE"_s);
    EXPECT_EQ(book->cell(3, 2), u"FALSE"_s);
    EXPECT_EQ(book->cell(3, 3), u"算出"_s);
    // The same day is 45322 in the 1900 system, 1462 more, so ignoring date1904 would give a date
    // four years off.
    EXPECT_EQ(book->cell(3, 4), u"2024-01-31"_s); // 43860 days after 1904-01-01
    // Format 165 has a quoted unit and [Red], whose d is no day; neither may turn the 12 into a
    // date.
    EXPECT_EQ(book->cell(3, 5), u"12"_s);
    EXPECT_EQ(book->cell(3, 6), u"2024-01-31 12:00:00"_s);
    // 0.75 of a day is 18 hours.
    EXPECT_EQ(book->cell(3, 7), u"18:00:00"_s);
    // The value is stored as 1E-3, so the text comes from the parsed number and not from the
    // characters in the file.
    EXPECT_EQ(book->cell(5, 28), u"0.001"_s);
    EXPECT_EQ(book->cell(5, 27), QString());
}

// Hostile workbooks are refused in memory bounded by the cells read: the
// far-out rows and columns a sheet names cost nothing before the reader
// refuses them, and a zip part is unpacked piece by piece, never whole.
TEST(WorkbookLimits, HostileWorkbooksAreRefusedInBoundedMemory)
{
    QTemporaryDir dir;
    const QByteArray sheetHead = "<worksheet><sheetData>";
    const QByteArray sheetTail = "</sheetData></worksheet>";
    // About 100 KB: a value in the sheet's last column (XFD) on each of 3000 rows.
    StreamedPart farColumn;
    // XFD is column 24 * 676 + 6 * 26 + 4 = 16384, the number the expected message names.
    farColumn.head = sheetHead;
    for (int r = 1; r <= 3000; ++r)
        farColumn.head += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    farColumn.tail = sheetTail;
    // Under 1 KB: one value at row 2000000000.
    StreamedPart farRow{sheetHead + R"(<row r="1"><c r="A1" t="inlineStr"><is><t>编号</t></is></c></row>)"
                            R"(<row r="2000000000"><c><v>7</v></c></row>)",
                        {}, 0, sheetTail};
    // Zip bombs: 60 MB of blanks inside the sheet packs to some 60 KB and is
    // stopped as it unpacks; 100 MB is refused by its declared size.
    StreamedPart bomb{sheetHead, QByteArray(60 * 1024, ' '), 1024, sheetTail};
    // 100 KB repeated 1024 times is 100 MB, above the 64 MB limit. The 60 MB of `bomb` stay below
    // it, so that one gets past the size check and only the packing ratio can refuse it.
    StreamedPart bigBomb{sheetHead, QByteArray(100 * 1024, ' '), 1024, sheetTail};

    const struct {
        const char *name;
        StreamedPart *sheet;
        QString reason;
    } cases[] = {
        {"far-column.xlsx", &farColumn, u"工作表的第16384列有数据，最多只能导入256列！"_s},
        {"far-row.xlsx", &farRow, u"工作表的第2000000000行有数据，最多只能导入65536行！"_s},
        {"bomb.xlsx", &bomb,
         u"压缩包中的【xl/worksheets/sheet1.xml】解压后超过压缩大小的100倍，不是正常的工作簿！"_s},
        {"big-bomb.xlsx", &bigBomb, u"压缩包中的【xl/worksheets/sheet1.xml】解压后大于64 MB！"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeStreamedWorkbook(path, *c.sheet);
        // All four files are small on disk, so it is what they hold that gets them refused, not
        // their own size.
        EXPECT_LT(QFileInfo(path).size(), 2 * 1024 * 1024);
        // Taken after the file is written, so that the memory used for packing does not count as
        // the reader's.
        const qint64 before = peakMemory();
        QString error;
        EXPECT_FALSE(WorkbookReader::open(path, &error));
        // Reading a padded grid, or the bomb's part whole, would need
        // gigabytes; the reader keeps to a few megabytes.
        EXPECT_LT(peakMemory() - before, 64 * 1024 * 1024);
        EXPECT_EQ(error, u"文件【%1】超出了可以导入的范围：%2"_s.arg(QDir::toNativeSeparators(path), c.reason));
    }
}

// Only cells holding a value are kept: a sheet whose values lie far apart
// (row 60000, column 250), with formatted empty cells farther out still,
// holds as many cells as it has values.
TEST(WorkbookLimits, FarApartValuesHoldOnlyTheirCells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sparse.xlsx"_s);
    // IP is column 9 * 26 + 16 = 250. The styled cells at XFD60000 and A1048576 lie beyond the 256
    // columns and 65536 rows allowed, yet they hold no value and so must not cause a refusal.
    StreamedPart sheet{R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></row>)"
                       R"(<row r="60000"><c r="IP60000"><v>2</v></c><c r="XFD60000" s="1"/></row>)"
                       R"(<row r="1048576"><c r="A1048576" s="1"/></row></sheetData></worksheet>)",
                       {}, 0, {}};
    writeStreamedWorkbook(path, sheet);
    QString error;
    const auto book = WorkbookReader::open(path, &error);
    ASSERT_TRUE(book) << error.toStdString();
    EXPECT_EQ(book->rowCount(), 60000);
    EXPECT_EQ(book->columnCount(), 250);
    // Only A1 and IP60000 count; a filled grid of this extent would have 60000 * 250 = 15 million
    // cells.
    EXPECT_EQ(book->cellCount(), 2);
    EXPECT_EQ(book->cell(60000, 250), u"2"_s);
    EXPECT_EQ(book->cell(30000, 100), QString());
}

// The other limits, made small: the file, a part's declared or actual
// unpacked size, the cells and the shared texts each refuse the workbook
// naming the file.
TEST(WorkbookLimits, EachLimitRefusesNamingTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"名单.xlsx"_s);
    // Rows and cells carry no `r` attribute, so the reader has to place them by their order. The
    // 300 rows of one cell each give 300 cells.
    StreamedPart sheet{"<worksheet><sheetData>", "<row><c><v>5</v></c></row>", 300, "</sheetData></worksheet>"};
    writeStreamedWorkbook(path, sheet);
    // The workbook opens under the default limits, so each refusal below comes from the one limit
    // that was lowered.
    ASSERT_TRUE(WorkbookReader::open(path));
    const QString prefix = u"文件【%1】超出了可以导入的范围："_s.arg(QDir::toNativeSeparators(path));
    WorkbookReader::Limits smallFile;
    // Messages give sizes in whole megabytes, so 100 bytes appears as 0 MB.
    smallFile.fileBytes = 100;
    WorkbookReader::Limits smallPart;
    // The sheet unpacks to over 7800 bytes (300 rows of 26), while the two other parts stay under
    // 1000, so the sheet is the part named.
    smallPart.partBytes = 1000;
    WorkbookReader::Limits fewCells;
    // One fewer than the sheet holds, so the very last cell crosses the limit.
    fewCells.cells = 299;
    const struct {
        const char *name;
        WorkbookReader::Limits limits;
        QString reason;
    } cases[] = {
        {"file", smallFile, u"文件大于0 MB！"_s},
        {"part", smallPart, u"压缩包中的【xl/worksheets/sheet1.xml】解压后大于0 MB！"_s},
        {"cells", fewCells, u"工作表中有数据的单元格多于299个！"_s},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(WorkbookReader::open(path, &error, c.limits)) << c.name;
        EXPECT_EQ(error, prefix + c.reason) << c.name;
    }
}

TEST(WorkbookParts, NumbersAndDates)
{
    using workbookparts::numberText;
    using workbookparts::serialText;
    EXPECT_EQ(numberText(1001.0), u"1001"_s);
    // Negative zero must lose its sign.
    EXPECT_EQ(numberText(-0.0), u"0"_s);
    EXPECT_EQ(numberText(2.5), u"2.5"_s);
    // The text has as many digits as it takes to get the same double back, so the rounding error
    // of the sum stays visible.
    EXPECT_EQ(numberText(0.1 + 0.2), u"0.30000000000000004"_s);
    EXPECT_EQ(numberText(123456789012.0), u"123456789012"_s);
    // This is 2 to the power 53, up to which every whole number is exact in a double; it is still
    // written out in full, while 1e20 below takes an exponent.
    EXPECT_EQ(numberText(9007199254740992.0), u"9007199254740992"_s);
    EXPECT_EQ(numberText(1e20), u"1e+20"_s);

    EXPECT_EQ(serialText(45322, NumberKind::Date, false), u"2024-01-31"_s);
    // 0.3543402778 of a day is 30615 seconds, which is 8 h 30 min 15 s.
    EXPECT_EQ(serialText(45322.3543402778, NumberKind::DateTime, false), u"2024-01-31 08:30:15"_s);
    // 0.9999999 of a day is 86399.99 seconds. Rounding to whole seconds reaches 86400, and that
    // has to carry into the next date rather than show 24:00:00.
    EXPECT_EQ(serialText(45322.9999999, NumberKind::DateTime, false), u"2024-02-01 00:00:00"_s);
    EXPECT_EQ(serialText(0.5, NumberKind::Time, false), u"12:00:00"_s);
    // Excel counts a 29 February 1900 that never existed as serial 60. Serial 1 is 1 January, but
    // from 61 (1 March) on the serials run one ahead of the real days, so the two ranges need
    // different offsets.
    EXPECT_EQ(serialText(1, NumberKind::Date, false), u"1900-01-01"_s);
    EXPECT_EQ(serialText(61, NumberKind::Date, false), u"1900-03-01"_s);
    // In the 1904 system serial 0 is itself a valid day, the first one.
    EXPECT_EQ(serialText(0, NumberKind::Date, true), u"1904-01-01"_s);
    // A serial before the first day gives an empty string, not an invented date.
    EXPECT_EQ(serialText(-1, NumberKind::Date, false), QString());
}

TEST(WorkbookParts, FormatKinds)
{
    // Letters such as d, m, y, h and s count only outside quotes and brackets: "days" in quotes
    // and the d of [Red] leave a number a number. The exception is [h], which is elapsed hours and
    // makes a time. An m is a month in mmm-yy but minutes beside h, so h:mm must not come out as a
    // date with a time.
    const struct {
        const char *code;
        NumberKind kind;
    } codes[] = {
        {"General", NumberKind::Number},
        {"0.00", NumberKind::Number},
        {"0.00E+00", NumberKind::Number},
        {"#,##0\"元\";[Red]-#,##0\"元\"", NumberKind::Number},
        {"\"days\" 0", NumberKind::Number},
        {"[$-804]0.00", NumberKind::Number},
        {"yyyy-mm-dd", NumberKind::Date},
        {"yyyy\"年\"m\"月\"d\"日\"", NumberKind::Date},
        {"[$-F800]dddd, mmmm dd, yyyy", NumberKind::Date},
        {"mmm-yy", NumberKind::Date},
        {"yyyy/m/d h:mm", NumberKind::DateTime},
        {"h:mm:ss", NumberKind::Time},
        {"[h]:mm", NumberKind::Time},
        {"[Red]hh\\:mm", NumberKind::Time},
    };
    for (const auto &c : codes)
        EXPECT_EQ(workbookparts::formatCodeKind(QString::fromUtf8(c.code)), c.kind) << c.code;
    // A built-in id stands without a format code, so its kind has to be known from the number
    // alone. Neighbours with different answers, such as 31 and 32, catch a range that is off by
    // one.
    const struct {
        int id;
        NumberKind kind;
    } ids[] = {{0, NumberKind::Number},  {2, NumberKind::Number},    {14, NumberKind::Date},
               {17, NumberKind::Date},   {20, NumberKind::Time},     {22, NumberKind::DateTime},
               {31, NumberKind::Date},   {32, NumberKind::Time},     {46, NumberKind::Time},
               {49, NumberKind::Number}, {57, NumberKind::Date},     {59, NumberKind::Number}};
    for (const auto &c : ids)
        EXPECT_EQ(workbookparts::builtinFormatKind(c.id), c.kind) << c.id;
}

} // namespace
