// Workbooks from outside that are damaged or too big for what they hold:
// every part read must parse, no cell holds more than Excel allows, and a
// big sheet costs its cells, compactly, never a padded grid.
#include "platform/workbook/workbookreader.h"
#include "support/picturecaps.h"
#include "support/workbookzip.h"
#include "streamedworkbook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kGoodStrings = R"(<sst><si><t>总公司\生产部</t></si></sst>)";
const QByteArray kGoodStyles = R"(<styleSheet><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)";
const QByteArray kGoodSheet =
    R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>45322</v></c></row></sheetData></worksheet>)";
const QByteArray kGoodTypes = R"(<Types><Default Extension="xml" ContentType="application/xml"/></Types>)";

// A workbook of good parts, `name` replaced by `content`.
void writeWorkbookWith(const QString &path, const char *name, const QByteArray &content)
{
    std::vector<std::pair<const char *, QByteArray>> parts{
        {"[Content_Types].xml", kGoodTypes},      {"xl/workbook.xml", kWorkbookXml},
        {"xl/_rels/workbook.xml.rels", kRelsXml}, {"xl/sharedStrings.xml", kGoodStrings},
        {"xl/styles.xml", kGoodStyles},           {"xl/worksheets/sheet1.xml", kGoodSheet}};
    for (auto &[partName, partContent] : parts) {
        if (qstrcmp(partName, name) == 0)
            partContent = content;
    }
    writeZip(path, parts);
}

// A piece that packs some 40 times, as text does that is partly varied:
// 2 KB of letters that repeat only 64 KB later, beyond what deflate looks
// back, then 62 KB of one letter.
QByteArray looselyPackingPiece()
{
    QByteArray piece(64 * 1024, 'x');
    quint32 seed = 12345;
    for (int i = 0; i < 2048; ++i) {
        seed = seed * 1103515245u + 12345u;
        piece[i] = char('a' + (seed >> 16) % 26);
    }
    return piece;
}

// Every part the reader reads is checked: one that is no well-formed XML,
// or that declares a DTD (entities), refuses the workbook naming the file
// and the part, the Chinese sentence first; nothing of it is read in part.
TEST(WorkbookDamage, APartThatDoesNotParseRefusesTheWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"名单.xlsx"_s);
    writeWorkbookWith(path, "", {});
    QString error;
    const auto good = WorkbookReader::open(path, &error);
    ASSERT_TRUE(good) << error.toStdString();
    EXPECT_EQ(good->cell(1, 1), u"总公司\\生产部"_s);
    EXPECT_EQ(good->cell(1, 2), u"2024-01-31"_s);

    const QString broken = u"压缩包中的【%1】已损坏，不是正确的 XML（第"_s;
    const QString dtd = u"压缩包中的【%1】含有文档类型定义（DTD），不是正常的工作簿！"_s;
    const struct {
        const char *part;
        QByteArray content;
        QString reason; // the start of the reason after the file's name
    } cases[] = {
        {"xl/sharedStrings.xml", R"(<sst><si><t>总公司\生产部</si></sst>)", broken},
        {"xl/sharedStrings.xml",
         R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY d "总公司">]><sst><si><t>&d;\生产部</t></si></sst>)", dtd},
        {"xl/sharedStrings.xml",
         R"(<!DOCTYPE sst [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><sst><si><t>&b;</t></si></sst>)",
         dtd},
        {"xl/styles.xml", R"(<styleSheet><cellXfs><xf numFmtId="14"></cellXfs></styleSheet>)", broken},
        {"xl/workbook.xml", QByteArray(kWorkbookXml).chopped(3), broken},
        {"xl/_rels/workbook.xml.rels", QByteArray(kRelsXml) + "<Relationship/>", broken},
        {"[Content_Types].xml", R"(<Types><Default Extension="xml"</Types>)", broken},
        {"xl/worksheets/sheet1.xml", R"(<worksheet><sheetData><row><c t="s"><v>0</v></row></sheetData></worksheet>)", broken},
        {"xl/worksheets/sheet1.xml", R"(<worksheet><sheetData><row><c t="str"><v>&x;</v></c></row></sheetData></worksheet>)",
         broken},
    };
    const QString prefix = u"文件【%1】不是可读取的 Excel 工作簿："_s.arg(QDir::toNativeSeparators(path));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part + std::string(" ") + c.content.toStdString());
        writeWorkbookWith(path, c.part, c.content);
        QString message;
        EXPECT_FALSE(WorkbookReader::open(path, &message));
        EXPECT_TRUE(message.startsWith(prefix + c.reason.arg(QString::fromLatin1(c.part)))) << message.toStdString();
    }
}

// A cell holds at most 32,767 characters. A longer one is refused naming
// the cell (or the shared text), in bounded memory: a 63 MB cell in a 2 MB
// file is stopped after a megabyte, never held whole by the XML parser.
TEST(WorkbookLimits, TooLongTextsAreRefusedNamingTheCellInBoundedMemory)
{
    QTemporaryDir dir;
    const QByteArray piece = looselyPackingPiece();
    const qint64 sixtyThreeMegabytes = 63 * 16; // pieces of 64 KB
    const QByteArray sheetHead = "<worksheet><sheetData><row r=\"1\">";
    const QByteArray sheetTail = "</row></sheetData></worksheet>";
    const QByteArray onShared = sheetHead + R"(<c r="A1" t="s"><v>0</v></c>)" + sheetTail;
    StreamedPart hugeInline{sheetHead + R"(<c r="A1" t="inlineStr"><is><t>)", piece, sixtyThreeMegabytes,
                            "</t></is></c>" + sheetTail};
    StreamedPart longValue{sheetHead + R"(<c r="A1"><v>1</v></c></row><row r="2"><c r="B2" t="str"><v>)",
                           QByteArray(40000, 'y'), 1, "</v></c>" + sheetTail};
    StreamedPart sharedSheet{onShared, {}, 0, {}};
    StreamedPart hugeShared{"<sst><si><t>", piece, sixtyThreeMegabytes, "</t></si></sst>"};
    StreamedPart longShared{"<sst><si><t>a</t></si><si><r><t>", QByteArray(20000, 'z'), 1,
                            "</t></r><r><t>" + QByteArray(20000, 'z') + "</t></r></si></sst>"};
    StreamedPart hugeBetweenRows{sheetHead + "</row>", piece, sixtyThreeMegabytes, "</sheetData></worksheet>"};
    StreamedPart longestAllowed{sheetHead + R"(<c r="C1" t="inlineStr"><is><t>)", QByteArray(32767, 'w'), 1,
                                "</t></is></c>" + sheetTail};

    const struct {
        const char *name;
        StreamedPart *sheet;
        StreamedPart *strings;
        QString reason; // empty: the workbook reads
    } cases[] = {
        {"huge-inline.xlsx", &hugeInline, nullptr, u"工作表的单元格A1中的文字多于32767个字符！"_s},
        {"long-value.xlsx", &longValue, nullptr, u"工作表的单元格B2中的文字多于32767个字符！"_s},
        {"huge-shared.xlsx", &sharedSheet, &hugeShared, u"工作簿中的第1条文字多于32767个字符！"_s},
        {"long-shared.xlsx", &sharedSheet, &longShared, u"工作簿中的第2条文字多于32767个字符！"_s},
        {"huge-between-rows.xlsx", &hugeBetweenRows, nullptr,
         u"压缩包中的【xl/worksheets/sheet1.xml】有一段内容多于1 MB，不是正常的工作簿！"_s},
        {"longest-allowed.xlsx", &longestAllowed, nullptr, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeStreamedWorkbook(path, *c.sheet, c.strings);
        EXPECT_LT(QFileInfo(path).size(), 3 * 1024 * 1024);
        const PeakMemoryGrowth memory;
        QString error;
        const auto book = WorkbookReader::open(path, &error);
        EXPECT_LT(memory.growth(), kHundredMegabytes);
        if (c.reason.isEmpty()) {
            ASSERT_TRUE(book) << error.toStdString();
            EXPECT_EQ(book->cell(1, 3), QString(32767, u'w'));
            continue;
        }
        EXPECT_FALSE(book);
        EXPECT_EQ(error, u"文件【%1】超出了可以导入的范围：%2"_s.arg(QDir::toNativeSeparators(path), c.reason));
    }
}

// 1.95 million cells, just below the cells limit, are kept as positions and
// texts back to back: well under 100 MB, where a text object a cell took
// three times that.
TEST(WorkbookLimits, ManyCellsAreKeptCompactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"many.xlsx"_s);
    QByteArray row = "<row>";
    for (int c = 0; c < 30; ++c)
        row += "<c><v>12345</v></c>";
    row += "</row>";
    StreamedPart sheet{"<worksheet><sheetData>", row, 65000, "</sheetData></worksheet>"};
    writeStreamedWorkbook(path, sheet);
    // The sheet repeats one row, so it packs far more than a real one.
    WorkbookReader::Limits limits;
    limits.partRatio = 1'000'000;
    const PeakMemoryGrowth memory;
    QString error;
    const auto book = WorkbookReader::open(path, &error, limits);
    ASSERT_TRUE(book) << error.toStdString();
    EXPECT_LT(memory.growth(), kHundredMegabytes);
    EXPECT_EQ(book->cellCount(), 1'950'000);
    EXPECT_EQ(book->rowCount(), 65000);
    EXPECT_EQ(book->columnCount(), 30);
    EXPECT_EQ(book->cell(65000, 30), u"12345"_s);
    EXPECT_EQ(book->cell(1, 1), u"12345"_s);
    EXPECT_EQ(book->cell(65000, 31), QString());
}

void putLe(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A zip of `entries` empty stored files f0000000, f0000001 ... (their names
// padded with x to `nameBytes`) with a Zip64 end record when there are more
// than 65535.
QByteArray zipOfEmptyFiles(qint64 entries, int nameBytes = 8)
{
    QByteArray locals;
    QByteArray central;
    locals.reserve(entries * 40);
    central.reserve(entries * 56);
    for (qint64 i = 0; i < entries; ++i) {
        const QByteArray name = (QByteArray("f") + QByteArray::number(i).rightJustified(7, '0')).leftJustified(nameBytes, 'x');
        const qint64 offset = locals.size();
        putLe(locals, 0x04034b50, 4);
        putLe(locals, 20, 2);
        locals.append(QByteArray(22, '\0')); // flags, method, time, date, crc and sizes: 0
        putLe(locals, quint64(name.size()), 2);
        putLe(locals, 0, 2);
        locals += name;
        putLe(central, 0x02014b50, 4);
        putLe(central, 20, 2);
        putLe(central, 20, 2);
        central.append(QByteArray(20, '\0'));
        putLe(central, quint64(name.size()), 2);
        central.append(QByteArray(12, '\0')); // extra, comment, disk, attributes
        putLe(central, quint64(offset), 4);
        central += name;
    }
    QByteArray end;
    const qint64 centralAt = locals.size();
    if (entries > 65535) {
        const qint64 recordAt = centralAt + central.size();
        putLe(end, 0x06064b50, 4);
        putLe(end, 44, 8);
        putLe(end, 45, 2);
        putLe(end, 45, 2);
        putLe(end, 0, 8);
        putLe(end, quint64(entries), 8);
        putLe(end, quint64(entries), 8);
        putLe(end, quint64(central.size()), 8);
        putLe(end, quint64(centralAt), 8);
        putLe(end, 0x07064b50, 4);
        putLe(end, 0, 4);
        putLe(end, quint64(recordAt), 8);
        putLe(end, 1, 4);
    }
    putLe(end, 0x06054b50, 4);
    putLe(end, 0, 4);
    putLe(end, quint64(std::min<qint64>(entries, 0xFFFF)), 2);
    putLe(end, quint64(std::min<qint64>(entries, 0xFFFF)), 2);
    putLe(end, quint64(central.size()), 4);
    putLe(end, quint64(centralAt), 4);
    putLe(end, 0, 2);
    return locals + central + end;
}

// `zip` with a comment holding a decoy end record that speaks of five files
// in a directory of a few bytes: a reader taking the last record it finds
// would judge the zip by it.
QByteArray withDecoyEndRecord(QByteArray zip)
{
    QByteArray decoy;
    putLe(decoy, 0x06054b50, 4);
    putLe(decoy, 0, 4);
    putLe(decoy, 5, 2);
    putLe(decoy, 5, 2);
    putLe(decoy, 100, 4);
    putLe(decoy, 0, 4);
    putLe(decoy, 0, 2);
    zip.chop(2); // the real record's comment length
    putLe(zip, quint64(decoy.size()), 2);
    return zip + decoy;
}

// A 64 MB compound file whose header gives every sector to the allocation
// table (through a DIFAT chain) and sets the mini-stream cutoff to
// 0xFFFFFFFF, so that every stream would be read piece by piece.
QByteArray hostileCompoundFile()
{
    const qint64 size = 64LL * 1024 * 1024;
    QByteArray file(size, '\0');
    const QByteArray magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    file.replace(0, 8, magic);
    const auto put32 = [&](qint64 at, quint32 v) { qToLittleEndian(v, file.data() + at); };
    qToLittleEndian(quint16(0x3E), file.data() + 24);
    qToLittleEndian(quint16(3), file.data() + 26);
    qToLittleEndian(quint16(0xFFFE), file.data() + 28);
    qToLittleEndian(quint16(9), file.data() + 30);
    qToLittleEndian(quint16(6), file.data() + 32);
    put32(44, quint32(size / 512 - 1)); // every sector a table sector
    put32(48, 0);                        // the directory at sector 0
    put32(56, 0xFFFFFFFF);               // the mini-stream cutoff
    put32(60, 0xFFFFFF00);               // the mini table past the file
    put32(68, 109);                      // the DIFAT chain
    put32(72, quint32(size / 512));
    for (int i = 0; i < 109; ++i)
        put32(76 + 4 * i, quint32(i + 1));
    return file;
}

// Shapes within the caps that cost far more than their size: elements
// nested a million deep in a .xlsx part, a compound file whose header makes
// its tables as large as the file, a zip of hundreds of thousands of empty
// files (also behind a decoy end record), a directory of long names, 58 MB
// in one CDATA section or comment broken by a '<' every 500 bytes. Each is refused as damaged or beyond the limits, in memory bounded
// as a photo's (+100 MB); the time each took is recorded.
TEST(WorkbookLimits, CostlyShapesAreRefusedInBoundedMemory)
{
    QTemporaryDir dir;
    StreamedPart nestedSheet{"<worksheet><sheetData>", "<x>", 2'500'000, "</sheetData></worksheet>"};
    StreamedPart nestedCell{R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is>)", "<r>", 1'000'000,
                            "</is></c></row></sheetData></worksheet>"};
    StreamedPart sharedSheet{R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>)",
                             {}, 0, {}};
    StreamedPart nestedShared{"<sst><si>", "<r>", 1'000'000, "</si></sst>"};
    // 58 MB in one CDATA section of a cell, and as a comment between rows,
    // a '<' every 500 bytes.
    const QByteArray everyFiveHundred = QByteArray(499, 'a') + '<';
    StreamedPart cdataCell{R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t><![CDATA[)",
                           everyFiveHundred, 116'000, "]]></t></is></c></row></sheetData></worksheet>"};
    StreamedPart commentRows{R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></row><!--)", everyFiveHundred,
                             116'000, "--></sheetData></worksheet>"};
    const QString stretch = u"超出了可以导入的范围：压缩包中的【xl/worksheets/sheet1.xml】有一段内容多于1 MB，不是正常的工作簿！"_s;
    const QString deep = u"不是可读取的 Excel 工作簿：压缩包中的【%1】的元素嵌套多于256层，不是正常的工作簿！"_s;
    const struct {
        const char *name;
        StreamedPart *sheet;
        StreamedPart *strings;
        QByteArray bytes; // the file itself when no parts are given
        QString reason;
    } cases[] = {
        {"nested-sheet.xlsx", &nestedSheet, nullptr, {}, deep.arg(u"xl/worksheets/sheet1.xml"_s)},
        {"nested-cell.xlsx", &nestedCell, nullptr, {}, deep.arg(u"xl/worksheets/sheet1.xml"_s)},
        {"nested-shared.xlsx", &sharedSheet, &nestedShared, {}, deep.arg(u"xl/sharedStrings.xml"_s)},
        {"hostile.xls", nullptr, nullptr, hostileCompoundFile(), u"不是 Excel 工作簿，无法读取！"_s},
        {"empty-files.xlsx", nullptr, nullptr, zipOfEmptyFiles(600'000),
         u"超出了可以导入的范围：压缩包中有600000个文件，多于10000个，不是正常的工作簿！"_s},
        {"fewer-empty-files.xlsx", nullptr, nullptr, zipOfEmptyFiles(20'000),
         u"超出了可以导入的范围：压缩包中有20000个文件，多于10000个，不是正常的工作簿！"_s},
        {"decoy-end.xlsx", nullptr, nullptr, withDecoyEndRecord(zipOfEmptyFiles(600'005)),
         u"超出了可以导入的范围：压缩包中有600005个文件，多于10000个，不是正常的工作簿！"_s},
        {"long-names.xlsx", nullptr, nullptr, zipOfEmptyFiles(4'000, 7'000),
         u"超出了可以导入的范围：压缩包的文件目录大于4 MB，不是正常的工作簿！"_s},
        {"cdata-cell.xlsx", &cdataCell, nullptr, {}, u"超出了可以导入的范围：工作表的单元格A1中的文字多于32767个字符！"_s},
        {"comment-rows.xlsx", &commentRows, nullptr, {}, stretch},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.sheet) {
            writeStreamedWorkbook(path, *c.sheet, c.strings);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        // The nested parts repeat one tag, so they pack far more than a
        // real part; the packing ratio is let pass to reach the nesting.
        WorkbookReader::Limits limits;
        limits.partRatio = 1'000'000;
        QElapsedTimer clock;
        clock.start();
        const PeakMemoryGrowth memory;
        QString error;
        EXPECT_FALSE(WorkbookReader::open(path, &error, limits));
        EXPECT_LT(memory.growth(), kHundredMegabytes);
        RecordProperty(c.name, std::to_string(clock.elapsed()) + " ms");
        EXPECT_EQ(error, u"文件【%1】"_s.arg(QDir::toNativeSeparators(path)) + c.reason);
    }
}

} // namespace
