// Workbooks damaged in one place each, in both readers: every one is
// refused naming the file and the part, text or cell, and none of its cells
// is read as empty or altered. The sound workbook they are made from reads
// exactly.
#include "platform/workbook/workbookreader.h"
#include "support/workbookzip.h"
#include "support/xlsbytes.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace xlsbytes;

namespace {

const QStringList kTexts{u"编号"_s, u"姓名"_s, u"所属部门"_s, u"叶一"_s, u"总公司\\生产部"_s};

QList<QByteArray> wideStrings(const QStringList &texts)
{
    QList<QByteArray> out;
    for (const QString &t : texts)
        out << wideString(t);
    return out;
}

// 编号 姓名 所属部门 / X1 叶一 总公司\生产部: the header and the name and
// department as shared texts, the number as a text of its own.
QByteArray soundCells()
{
    return labelSst(0, 0, 0) + labelSst(0, 1, 1) + labelSst(0, 2, 2) + label(1, 0, u"X1"_s) + labelSst(1, 1, 3)
        + labelSst(1, 2, 4);
}

QByteArray soundXls(const QByteArray &moreCells = {})
{
    return compoundFile(workbookStream(sstRecord(5, wideStrings(kTexts)), soundCells() + moreCells));
}

struct XlsxParts {
    QByteArray sheetRows; // the <row> elements after the header row
    bool sharedStrings = true;
    bool calculateOnLoad = false; // the workbook asks to be calculated when opened
    QByteArray styles = {}; // xl/styles.xml, none when empty
};

void writeXlsx(const QString &path, const XlsxParts &parts)
{
    QByteArray strings = "<sst>";
    for (const QString &t : kTexts)
        strings += "<si><t>" + t.toUtf8() + "</t></si>";
    strings += "</sst>";
    std::vector<std::pair<const char *, QByteArray>> zip{
        {"xl/workbook.xml", R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets>)"
                                + QByteArray(parts.calculateOnLoad ? R"(<calcPr calcId="124519" fullCalcOnLoad="1"/>)" : "")
                                + "</workbook>"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships><Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>)"
             + parts.sheetRows + "</sheetData></worksheet>"},
    };
    if (parts.sharedStrings)
        zip.push_back({"xl/sharedStrings.xml", strings});
    if (!parts.styles.isEmpty())
        zip.push_back({"xl/styles.xml", parts.styles});
    writeZip(path, zip);
}

// A FORMULA cell whose 8 result bytes are `result` (a double, or a type
// byte, a value byte at 2 and 0xFFFF at 6); its token array is empty.
QByteArray formula(quint16 row, quint16 column, const QByteArray &result)
{
    QByteArray body = cellHead(row, column, 0) + result;
    putU16(body, 0);
    putU32(body, 0);
    putU16(body, 0);
    return record(0x0006, body);
}

QByteArray typedResult(quint8 type, quint8 value)
{
    QByteArray out(8, '\0');
    out[0] = char(type);
    out[2] = char(value);
    out[6] = '\xFF';
    out[7] = '\xFF';
    return out;
}

QByteArray numberResult(double value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), 8);
}

// The STRING record after a formula whose result is a text.
QByteArray stringRecord(const QString &text)
{
    return record(0x0207, wideString(text));
}

// A BOOLERR cell of `bytes` after its head (a value and an error flag).
QByteArray boolErr(quint16 row, quint16 column, const QByteArray &bytes)
{
    return record(0x0205, cellHead(row, column, 0) + bytes);
}

// A MULRK record of whole-number RK values from `column`, its last column
// as given.
QByteArray mulRk(quint16 row, quint16 column, const QList<qint32> &values, quint16 lastColumn)
{
    QByteArray body;
    putU16(body, row);
    putU16(body, column);
    for (const qint32 v : values) {
        putU16(body, 0);
        putU32(body, quint32(v) << 2 | 0x02);
    }
    putU16(body, lastColumn);
    return record(0x00BD, body);
}

const QByteArray kSoundRow = R"(<row r="2"><c r="A2" t="inlineStr"><is><t>X1</t></is></c><c r="B2" t="s"><v>3</v></c><c r="C2" t="s"><v>4</v></c></row>)";

TEST(DamagedWorkbooks, TheSoundWorkbooksReadExactly)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath(u"sound.xls"_s);
    const QString xlsx = dir.filePath(u"sound.xlsx"_s);
    QFile file(xls);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(soundXls());
    file.close();
    writeXlsx(xlsx, {kSoundRow});
    for (const QString &path : {xls, xlsx}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        const auto book = WorkbookReader::open(path, &error);
        ASSERT_TRUE(book) << error.toStdString();
        EXPECT_EQ(book->header(), (QStringList{u"编号"_s, u"姓名"_s, u"所属部门"_s}));
        EXPECT_EQ(book->cell(2, 1), u"X1"_s);
        EXPECT_EQ(book->cell(2, 2), u"叶一"_s);
        EXPECT_EQ(book->cell(2, 3), u"总公司\\生产部"_s);
    }
}

// What follows the cell's name when a formula's result was not saved.
const QString kNoResult = u"是公式，文件中没有保存计算结果：请用电子表格程序打开并保存后再导入"_s;

TEST(DamagedWorkbooks, EachDamageRefusesTheWorkbookNamingWhereItIs)
{
    QList<QByteArray> five = wideStrings(kTexts);
    // The 5th text cut at its record's end: its last three bytes are missing.
    QList<QByteArray> cut = five;
    cut.last().chop(3);
    // The 5th text says it has 0xFFFF formatting runs, which never follow.
    QList<QByteArray> runs = five;
    {
        QByteArray rich;
        putU16(rich, quint16(kTexts.last().size()));
        rich.append('\x09');
        putU16(rich, 0xFFFF);
        for (const QChar c : kTexts.last())
            putU16(rich, c.unicode());
        runs.last() = rich;
    }
    QList<QByteArray> lone = five;
    lone.last() = wideString(u"a"_s + QChar(0xD800) + u"z"_s);

    const struct {
        const char *what;
        QByteArray xls;      // the .xls file, or
        XlsxParts xlsx;      // the .xlsx parts when xls is empty
        QString where;       // what the refusal names
    } cases[] = {
        {"xls: the table declares 6 texts and holds 5",
         compoundFile(workbookStream(sstRecord(6, five), soundCells())), {}, u"共享文字表已损坏：应有6条文字，第6条不完整或缺失"_s},
        {"xls: the last text cut at its record's end",
         compoundFile(workbookStream(sstRecord(5, cut), soundCells())), {}, u"第5条不完整或缺失"_s},
        {"xls: a text with 0xFFFF formatting runs",
         compoundFile(workbookStream(sstRecord(5, runs), soundCells())), {}, u"第5条不完整或缺失"_s},
        {"xls: a cell naming text 99", soundXls(labelSst(1, 3, 98)), {}, u"单元格D2引用的第99条共享文字不存在"_s},
        {"xls: a number that is NaN", soundXls(number(1, 3, 0, std::numeric_limits<double>::quiet_NaN())), {},
         u"单元格D2的记录已损坏"_s},
        {"xls: a formula's text without its STRING record", soundXls(formula(1, 3, typedResult(0, 0)) + label(1, 4, u"x"_s)),
         {}, u"单元格D2是公式，它的文字结果缺失"_s},
        {"xls: a formula's text at the sheet's end", soundXls(formula(1, 3, typedResult(0, 0))), {},
         u"单元格D2是公式，它的文字结果缺失"_s},
        {"xls: a formula result of type 7", soundXls(formula(1, 3, typedResult(7, 0))), {}, u"单元格D2的值无法识别"_s},
        {"xls: a formula error of code 0x55", soundXls(formula(1, 3, typedResult(2, 0x55))), {}, u"单元格D2的值无法识别"_s},
        {"xls: a formula boolean of 2", soundXls(formula(1, 3, typedResult(1, 2))), {}, u"单元格D2的值无法识别"_s},
        {"xls: a BOOLERR of 7 bytes", soundXls(record(0x0205, cellHead(1, 3, 0) + QByteArray(1, '\x01'))), {},
         u"单元格D2的记录已损坏"_s},
        {"xls: a BOOLERR error of code 0x55", soundXls(boolErr(1, 3, QByteArray("\x55\x01", 2))), {},
         u"单元格D2的值无法识别"_s},
        {"xls: a BOOLERR boolean of 2", soundXls(boolErr(1, 3, QByteArray("\x02\x00", 2))), {},
         u"单元格D2的值无法识别"_s},
        {"xls: a MULRK without a value", soundXls(mulRk(1, 3, {}, 3)), {}, u"单元格D2的记录已损坏"_s},
        {"xls: a MULRK naming more columns than it holds", soundXls(mulRk(1, 3, {1, 2}, 5)), {},
         u"单元格D2的记录已损坏"_s},
        {"xls: a cell given twice", soundXls(label(1, 3, u"甲"_s) + label(1, 3, u"乙"_s)), {},
         u"单元格D2出现了两次"_s},
        {"xls: a cell given again after later rows", soundXls(label(2, 0, u"甲"_s) + label(1, 1, u"乙"_s)), {},
         u"单元格B2出现了两次"_s},
        {"xls: two shared string tables",
         compoundFile(workbookStream(sstRecord(5, five) + sstRecord(5, five), soundCells())), {},
         u"工作簿中有两个共享文字表"_s},
        {"xls: the sheet ends without its EOF record",
         compoundFile(workbookStream(sstRecord(5, five), soundCells(), false)), {}, u"工作表没有结束记录"_s},
        {"xls: a cell with a lone surrogate", soundXls(label(1, 3, u"a"_s + QChar(0xD800) + u"z"_s)), {},
         u"单元格D2中有不成对的 UTF-16 代理项"_s},
        {"xls: a shared text with a lone surrogate", compoundFile(workbookStream(sstRecord(5, lone), soundCells())), {},
         u"工作簿中的第5条文字中有不成对的 UTF-16 代理项"_s},
        {"xlsx: a cell naming text 99", {}, {kSoundRow + R"(<row r="3"><c r="C3" t="s"><v>98</v></c></row>)"},
         u"单元格C3引用的第99条共享文字不存在"_s},
        {"xlsx: a shared-text cell without a number", {}, {kSoundRow + R"(<row r="3"><c r="C3" t="s"><v>x</v></c></row>)"},
         u"单元格C3应为共享文字的序号，却是【x】"_s},
        {"xlsx: shared-text cells without a shared-text part", {}, {kSoundRow, false},
         u"单元格A1引用了共享文字，但工作簿中没有共享文字表"_s},
        {"xlsx: a cell with a lone surrogate", {}, {kSoundRow + R"(<row r="3"><c r="D3" t="inlineStr"><is><t>a&#xD800;z</t></is></c></row>)"},
         u"sheet1.xml"_s},
        {"xlsx: a number that is NaN", {}, {kSoundRow + R"(<row r="3"><c r="D3"><v>NaN</v></c></row>)"},
         u"单元格D3中的数值【NaN】不是数"_s},
        {"xlsx: a formula without a saved result", {},
         {R"(<row r="2"><c r="A2" t="inlineStr"><is><t>X1</t></is></c><c r="B2" t="s"><v>3</v></c><c r="C2"><f>"总公司"&amp;"生产部"</f></c></row>)"},
         u"工作表的单元格C2"_s + kNoResult},
        {"xlsx: a formula with an empty result", {}, {kSoundRow + R"(<row r="3"><c r="C3"><f>1+1</f><v></v></c></row>)"},
         u"工作表的单元格C3"_s + kNoResult},
        {"xlsx: a text formula without a result", {}, {kSoundRow + R"(<row r="3"><c r="C3" t="str"><f>"张"&amp;"三"</f></c></row>)"},
         u"工作表的单元格C3"_s + kNoResult},
        {"xlsx: a formula of a workbook to be calculated when opened", {},
         {kSoundRow + R"(<row r="3"><c r="C3"><f>1+1</f><v>0</v></c></row>)", true, true},
         u"工作表的单元格C3"_s + kNoResult},
        {"xlsx: a cell given twice", {}, {kSoundRow + R"(<row r="3"><c r="D3"><v>1</v></c><c r="D3"><v>2</v></c></row>)"},
         u"单元格D3出现了两次"_s},
        {"xlsx: a row given again", {}, {kSoundRow + R"(<row r="3"><c r="D3"><v>1</v></c></row><row r="2"><c r="B2"><v>5</v></c></row>)"},
         u"单元格B2出现了两次"_s},
    };
    QTemporaryDir dir;
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.what);
        const QString path = dir.filePath(kase.xls.isEmpty() ? u"损坏.xlsx"_s : u"损坏.xls"_s);
        QFile::remove(path);
        if (kase.xls.isEmpty()) {
            writeXlsx(path, kase.xlsx);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(kase.xls);
        }
        QString error;
        EXPECT_FALSE(WorkbookReader::open(path, &error));
        EXPECT_TRUE(error.startsWith(u"文件【%1】不是可读取的 Excel 工作簿："_s.arg(QDir::toNativeSeparators(path))))
            << error.toStdString();
        EXPECT_TRUE(error.contains(kase.where)) << error.toStdString();
    }
}

// Formulas read as the results their workbook saved, and whole numbers of
// more digits than a double holds as their digits; the .xls reader has no
// such digits, its numbers being doubles already.
TEST(DamagedWorkbooks, FormulaResultsAndLongNumbersReadAsSaved)
{
    QTemporaryDir dir;
    const struct {
        const char *what;
        QByteArray cell; // row 3, column D
        QString text;
    } xlsCases[] = {
        {"a text result", formula(2, 3, typedResult(0, 0)) + stringRecord(u"总公司\\生产部"_s), u"总公司\\生产部"_s},
        {"a text result after its shared formula",
         formula(2, 3, typedResult(0, 0)) + record(0x04BC, QByteArray(10, '\0')) + stringRecord(u"张三"_s), u"张三"_s},
        {"a number result", formula(2, 3, numberResult(2)), u"2"_s},
        {"a boolean result", formula(2, 3, typedResult(1, 1)), u"TRUE"_s},
        {"an error result", formula(2, 3, typedResult(2, 0x2A)), u"#N/A"_s},
        {"an empty text result", formula(2, 3, typedResult(3, 0)), QString()},
        {"a BOOLERR error", boolErr(2, 3, QByteArray("\x07\x01", 2)), u"#DIV/0!"_s},
        {"a BOOLERR boolean", boolErr(2, 3, QByteArray("\x00\x00", 2)), u"FALSE"_s},
        {"a MULRK", mulRk(2, 2, {5, 6}, 3), u"6"_s},
        {"an 18-digit number", number(2, 3, 0, 110101199001011234.0), u"110101199001011230"_s},
    };
    for (const auto &c : xlsCases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(u"公式.xls"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(soundXls(c.cell + label(2, 0, u"X2"_s)));
        file.close();
        QString error;
        const auto book = WorkbookReader::open(path, &error);
        ASSERT_TRUE(book) << error.toStdString();
        EXPECT_EQ(book->cell(3, 4), c.text);
        EXPECT_EQ(book->cell(2, 3), u"总公司\\生产部"_s);
    }
    const struct {
        const char *what;
        QByteArray cell; // D3
        QString text;
    } xlsxCases[] = {
        {"a text result", R"(<c r="D3" t="str"><f>"总公司\"&amp;"生产部"</f><v>总公司\生产部</v></c>)", u"总公司\\生产部"_s},
        {"a number result", R"(<c r="D3"><f>1+1</f><v>2</v></c>)", u"2"_s},
        {"a shared formula's result", R"(<c r="D3"><f t="shared" si="0"/><v>3</v></c>)", u"3"_s},
        {"an empty text result", R"(<c r="D3" t="str"><f>""</f><v></v></c>)", QString()},
        {"an 18-digit number", R"(<c r="D3"><v>110101199001011234</v></c>)", u"110101199001011234"_s},
        {"a 17-digit negative number", R"(<c r="D3"><v>-12345678901234567</v></c>)", u"-12345678901234567"_s},
        {"an 18-digit formula result", R"(<c r="D3"><f>A1</f><v>110101199001011234</v></c>)", u"110101199001011234"_s},
        {"15 digits", R"(<c r="D3"><v>123456789012345</v></c>)", u"123456789012345"_s},
        {"an 18-digit number as Excel writes it", R"(<c r="D3"><v>1.10101199001011E+17</v></c>)",
         u"110101199001011000"_s},
    };
    for (const auto &c : xlsxCases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(u"公式.xlsx"_s);
        QFile::remove(path);
        writeXlsx(path, {kSoundRow + R"(<row r="3"><c r="A3" t="inlineStr"><is><t>X2</t></is></c>)" + c.cell + "</row>"});
        QString error;
        const auto book = WorkbookReader::open(path, &error);
        ASSERT_TRUE(book) << error.toStdString();
        EXPECT_EQ(book->cell(3, 4), c.text);
        EXPECT_EQ(book->cell(2, 3), u"总公司\\生产部"_s);
    }
}

// The zip at `path` with the part `name` made impossible to unpack: its
// packing method set to 77 (none known) in the directory and its own header,
// its own header placed past the end of the file, or its own header saying
// its name runs past the end of the file.
enum class Unpack { UnknownMethod, HeaderPastTheEnd, HeaderNamePastTheEnd };
void spoilZipPart(const QString &path, const QByteArray &name, Unpack how)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bool found = false;
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        if (bytes.mid(at + 46, qFromLittleEndian<quint16>(bytes.constData() + at + 28)) != name)
            continue;
        const quint32 local = qFromLittleEndian<quint32>(bytes.constData() + at + 42);
        ASSERT_EQ(bytes.mid(local, 4), QByteArray("PK\x03\x04"));
        switch (how) {
        case Unpack::UnknownMethod:
            qToLittleEndian<quint16>(77, bytes.data() + at + 10);
            qToLittleEndian<quint16>(77, bytes.data() + local + 8);
            break;
        case Unpack::HeaderPastTheEnd:
            qToLittleEndian<quint32>(quint32(bytes.size() + 100), bytes.data() + at + 42);
            break;
        case Unpack::HeaderNamePastTheEnd:
            qToLittleEndian<quint16>(0xFFFF, bytes.data() + local + 26);
            break;
        }
        found = true;
    }
    ASSERT_TRUE(found) << name.constData();
    file.seek(0);
    file.write(bytes);
}

// A part listed in the zip that cannot be unpacked refuses the workbook
// naming the part; it is never taken for a part the workbook lacks (a date
// read as its serial number without styles, shared texts or the sheet
// reported missing).
TEST(DamagedWorkbooks, APartThatCannotBeUnpackedRefusesTheWorkbookNamingIt)
{
    const QByteArray styles = R"(<styleSheet><cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)";
    const XlsxParts parts{kSoundRow + R"(<row r="3"><c r="A3" t="inlineStr"><is><t>X2</t></is></c><c r="D3" s="1"><v>45296</v></c></row>)",
                          true, false, styles};
    QTemporaryDir dir;
    const QString sound = dir.filePath(u"完好.xlsx"_s);
    writeXlsx(sound, parts);
    {
        QString error;
        const auto book = WorkbookReader::open(sound, &error);
        ASSERT_TRUE(book) << error.toStdString();
        EXPECT_EQ(book->cell(3, 4), u"2024-01-05"_s);
    }
    const struct {
        Unpack how;
        const char *what;
        QString said; // after 压缩包中的【<part>】
    } damages[] = {
        {Unpack::UnknownMethod, "unknown method", u"无法解压（使用了不支持的压缩方式）"_s},
        {Unpack::HeaderPastTheEnd, "header past the end", u"无法解压（文件头已损坏）"_s},
        {Unpack::HeaderNamePastTheEnd, "header's name past the end", u"已损坏"_s},
    };
    for (const char *name : {"xl/styles.xml", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml", "xl/workbook.xml",
                             "xl/_rels/workbook.xml.rels"}) {
        for (const auto &damage : damages) {
            SCOPED_TRACE(std::string(name) + ", " + damage.what);
            const QString path = dir.filePath(u"损坏.xlsx"_s);
            QFile::remove(path);
            writeXlsx(path, parts);
            spoilZipPart(path, name, damage.how);
            QString error;
            EXPECT_FALSE(WorkbookReader::open(path, &error));
            EXPECT_EQ(error, u"文件【%1】不是可读取的 Excel 工作簿：压缩包中的【%2】%3"_s.arg(
                                 QDir::toNativeSeparators(path), QString::fromUtf8(name), damage.said)
                                 + (damage.how == Unpack::HeaderNamePastTheEnd ? u"！"_s : u"，不是正常的工作簿！"_s));
        }
    }
}

// A BIFF5 workbook (Excel 5.0/95) of one sheet whose texts are bytes in
// `codePage`: A1 holds `bytes`.
QByteArray biff5Workbook(quint16 codePage, const QByteArray &bytes)
{
    const auto bof = [](quint16 kind) {
        QByteArray body;
        putU16(body, 0x0500);
        putU16(body, kind);
        body.append(4, '\0');
        return record(0x0809, body);
    };
    QByteArray page;
    putU16(page, codePage);
    QByteArray globals = bof(0x0005) + record(0x0042, page);
    QByteArray sheetEntry;
    putU32(sheetEntry, 0); // the sheet's offset, set below
    sheetEntry += QByteArray("\0\0\x01S", 4);
    const qsizetype offsetAt = globals.size() + 4;
    globals += record(0x0085, sheetEntry) + record(0x000A, {});
    QByteArray label = cellHead(0, 0, 0);
    putU16(label, quint16(bytes.size()));
    label += bytes;
    const QByteArray sheet = bof(0x0010) + record(0x0204, label) + record(0x000A, {});
    qToLittleEndian(quint32(globals.size()), globals.data() + offsetAt);
    return compoundFile(globals + sheet);
}

// BIFF5 texts read in the workbook's own code page, as Chinese, Japanese and
// Western workbooks of the time wrote them; a code page no decoder reads is
// refused naming it, never read as other characters.
TEST(DamagedWorkbooks, Biff5TextsReadInTheirCodePage)
{
    const struct {
        quint16 codePage;
        QByteArray bytes;
        QString text; // empty: refused
    } cases[] = {
        {950, QByteArray::fromHex("b3afa46aa4e5"), u"陳大文"_s},
        {932, QByteArray::fromHex("8e52936391be9859"), u"山田太郎"_s},
        {1252, QByteArray::fromHex("436166e9"), u"Café"_s},
        {936, "\xD5\xC5\xC8\xFD", u"张三"_s},
        {1361, "\x88\x61", {}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codePage);
        const QString path = dir.filePath(u"book%1.xls"_s.arg(c.codePage));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(biff5Workbook(c.codePage, c.bytes));
        file.close();
        QString error;
        const auto book = WorkbookReader::open(path, &error);
        if (c.text.isEmpty()) {
            EXPECT_FALSE(book);
            EXPECT_EQ(error, u"文件【%1】不是可读取的 Excel 工作簿：工作簿的文字使用代码页1361，无法按原样读取！"_s.arg(
                                 QDir::toNativeSeparators(path)));
            continue;
        }
        ASSERT_TRUE(book) << error.toStdString();
        EXPECT_EQ(book->cell(1, 1), c.text);
    }
}

} // namespace
