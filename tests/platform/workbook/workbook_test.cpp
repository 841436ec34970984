#include "platform/workbook/workbookparts.h"
#include "platform/workbook/workbookreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

using workbookparts::NumberKind;

namespace {

QString sample(const QString &name)
{
    return QStringLiteral(KORVAN_WORKBOOK_SAMPLES "/") + name;
}

// Writes a zip holding `parts` (name, content).
void writeZip(const QString &path, const std::vector<std::pair<const char *, QByteArray>> &parts)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    // libzip reads the buffers at close; `parts` lives until then.
    for (const auto &[name, content] : parts) {
        zip_source_t *source =
            zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class SampleWorkbook : public ::testing::TestWithParam<const char *> {};

// Both committed samples hold the same sheet; .xls reads through freexl,
// .xlsx through its zip parts.
TEST_P(SampleWorkbook, ReadsTheFirstSheetAsText)
{
    QString error;
    const auto book = WorkbookReader::open(sample(QString::fromLatin1(GetParam())), &error);
    ASSERT_TRUE(book) << error.toStdString();
    EXPECT_EQ(book->rowCount(), 3);
    EXPECT_EQ(book->columnCount(), 6);
    EXPECT_EQ(book->header(), (QStringList{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("金额"),
                                           QStringLiteral("备注"), QStringLiteral("入职日期"),
                                           QStringLiteral("打卡时间")}));
    const QStringList second{QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("2.5"), QString(),
                             QStringLiteral("2024-01-31"), QStringLiteral("2024-01-31 08:30:15")};
    const QStringList third{QStringLiteral("1002"), QStringLiteral("李四 Li"), QStringLiteral("-0.125"),
                            QStringLiteral("外聘"), QString(), QString()};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(book->cell(2, c), second.at(c - 1)) << "row 2 column " << c;
        EXPECT_EQ(book->cell(3, c), third.at(c - 1)) << "row 3 column " << c;
    }
    EXPECT_EQ(book->cell(4, 1), QString());
    EXPECT_EQ(book->cell(2, 7), QString());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SampleWorkbook, ::testing::Values("sample.xls", "sample.xlsx"));

// The kind is told by the content, not the extension.
TEST(WorkbookFiles, ContentDecidesTheKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(sample(QStringLiteral("sample.xlsx")), dir.filePath(QStringLiteral("zip.xls"))));
    ASSERT_TRUE(QFile::copy(sample(QStringLiteral("sample.xls")), dir.filePath(QStringLiteral("biff.xlsx"))));
    for (const QString &name : {QStringLiteral("zip.xls"), QStringLiteral("biff.xlsx")}) {
        QString error;
        const auto book = WorkbookReader::open(dir.filePath(name), &error);
        ASSERT_TRUE(book) << error.toStdString();
        EXPECT_EQ(book->cell(2, 1), QStringLiteral("1001")) << name.toStdString();
        EXPECT_EQ(book->cell(2, 5), QStringLiteral("2024-01-31")) << name.toStdString();
    }
}

// Whatever is no workbook gives a message naming the file, never a crash.
TEST(WorkbookFiles, NoWorkbookGivesAClearMessage)
{
    QTemporaryDir dir;
    const QString textXls = dir.filePath(QStringLiteral("名单.xls"));
    const QString textXlsx = dir.filePath(QStringLiteral("名单.xlsx"));
    const QString emptyXls = dir.filePath(QStringLiteral("empty.xls"));
    const QString brokenOle = dir.filePath(QStringLiteral("broken.xls"));
    const QString otherZip = dir.filePath(QStringLiteral("other.xlsx"));
    const QString noSheet = dir.filePath(QStringLiteral("nosheet.xlsx"));
    const QString truncatedZip = dir.filePath(QStringLiteral("truncated.xlsx"));
    writeFile(textXls, "编号\t姓名\r\n1001\t张三\r\n");
    writeFile(textXlsx, "编号,姓名\n1001,张三\n");
    writeFile(emptyXls, QByteArray());
    writeFile(brokenOle, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x7f'));
    writeZip(otherZip, {{"readme.txt", "not a workbook"}});
    writeZip(noSheet, {{"xl/workbook.xml", "<workbook><sheets/></workbook>"}});
    writeFile(truncatedZip, QByteArray("PK\x03\x04", 4) + QByteArray(40, '\0'));

    const QString notWorkbook = QStringLiteral("文件【%1】不是 Excel 工作簿，无法读取！");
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
        {noSheet, QStringLiteral("文件【%1】不是可读取的 Excel 工作簿：工作簿中没有工作表！")
                      .arg(QDir::toNativeSeparators(noSheet))},
        {dir.filePath(QStringLiteral("missing.xlsx")),
         QStringLiteral("文件【%1】不存在，无法读取！")
             .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("missing.xlsx"))))},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(WorkbookReader::open(c.path, &error)) << c.path.toStdString();
        EXPECT_EQ(error, c.message);
    }
    EXPECT_FALSE(WorkbookReader::open(textXls)); // no message wanted
}

// Damaged copies of the samples (cut at every 256 bytes, or with bytes
// overwritten) are read or refused, never a crash.
TEST(WorkbookFiles, DamagedSamplesNeverCrash)
{
    QTemporaryDir dir;
    for (const QString &name : {QStringLiteral("sample.xls"), QStringLiteral("sample.xlsx")}) {
        QFile file(sample(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        const QString path = dir.filePath(name);
        for (qsizetype at = 8; at < whole.size(); at += 256) {
            QByteArray overwritten = whole;
            overwritten.replace(at, 16, QByteArray(16, '\xff'));
            for (const QByteArray &damaged : {whole.left(at), overwritten}) {
                writeFile(path, damaged);
                QString error;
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
    const QString path = dir.filePath(QStringLiteral("other.xlsx"));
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
    EXPECT_EQ(book->rowCount(), 5);
    EXPECT_EQ(book->columnCount(), 28);
    EXPECT_EQ(book->header().mid(0, 3),
              (QStringList{QStringLiteral(" 姓名 "), QStringLiteral("人事档案"), QStringLiteral("内联")}));
    EXPECT_EQ(book->cell(2, 1), QString());
    EXPECT_EQ(book->cell(3, 1), QStringLiteral("TRUE"));
    EXPECT_EQ(book->cell(3, 2), QStringLiteral("FALSE"));
    EXPECT_EQ(book->cell(3, 3), QStringLiteral("算出"));
    EXPECT_EQ(book->cell(3, 4), QStringLiteral("2024-01-31")); // 43860 days after 1904-01-01
    EXPECT_EQ(book->cell(3, 5), QStringLiteral("12"));
    EXPECT_EQ(book->cell(3, 6), QStringLiteral("2024-01-31 12:00:00"));
    EXPECT_EQ(book->cell(3, 7), QStringLiteral("18:00:00"));
    EXPECT_EQ(book->cell(5, 28), QStringLiteral("0.001"));
    EXPECT_EQ(book->cell(5, 27), QString());
}

TEST(WorkbookParts, NumbersAndDates)
{
    using workbookparts::numberText;
    using workbookparts::serialText;
    EXPECT_EQ(numberText(1001.0), QStringLiteral("1001"));
    EXPECT_EQ(numberText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(numberText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(numberText(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(numberText(123456789012.0), QStringLiteral("123456789012"));
    EXPECT_EQ(numberText(9007199254740992.0), QStringLiteral("9007199254740992"));
    EXPECT_EQ(numberText(1e20), QStringLiteral("1e+20"));

    EXPECT_EQ(serialText(45322, NumberKind::Date, false), QStringLiteral("2024-01-31"));
    EXPECT_EQ(serialText(45322.3543402778, NumberKind::DateTime, false), QStringLiteral("2024-01-31 08:30:15"));
    EXPECT_EQ(serialText(45322.9999999, NumberKind::DateTime, false), QStringLiteral("2024-02-01 00:00:00"));
    EXPECT_EQ(serialText(0.5, NumberKind::Time, false), QStringLiteral("12:00:00"));
    EXPECT_EQ(serialText(1, NumberKind::Date, false), QStringLiteral("1900-01-01"));
    EXPECT_EQ(serialText(61, NumberKind::Date, false), QStringLiteral("1900-03-01"));
    EXPECT_EQ(serialText(0, NumberKind::Date, true), QStringLiteral("1904-01-01"));
    EXPECT_EQ(serialText(-1, NumberKind::Date, false), QString());
}

TEST(WorkbookParts, FormatKinds)
{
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
