// .xls workbooks made here, record by record: a sheet costs its filled
// cells, whatever range it declares, and shared texts that go on in
// CONTINUE records read whole.
#include "platform/workbook/workbookreader.h"
#include "support/picturecaps.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void putU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray record(quint16 type, const QByteArray &body)
{
    QByteArray out;
    putU16(out, type);
    putU16(out, quint16(body.size()));
    return out + body;
}

// A cell record's row, column and cell format.
QByteArray cellHead(quint16 row, quint16 column, quint16 xf)
{
    QByteArray out;
    putU16(out, row);
    putU16(out, column);
    putU16(out, xf);
    return out;
}

// A BIFF8 string of the shared string table: 16-bit length, flags, UTF-16.
QByteArray wideString(const QString &text)
{
    QByteArray out;
    putU16(out, quint16(text.size()));
    out.append('\x01');
    for (const QChar c : text)
        putU16(out, c.unicode());
    return out;
}

// The workbook stream: globals with two cell formats (general, a date), a
// shared string table whose third text goes on in a CONTINUE record, and a
// sheet that declares 65536 rows and 256 columns in its DIMENSION record.
QByteArray workbookStream()
{
    QByteArray bof;
    putU16(bof, 0x0600);
    putU16(bof, 0x0005);
    bof.append(12, '\0');
    QByteArray globals = record(0x0809, bof);
    for (const quint16 format : {quint16(0), quint16(14)}) {
        QByteArray xf(20, '\0');
        qToLittleEndian(format, xf.data() + 2);
        globals += record(0x00E0, xf);
    }
    // 9000 one-byte characters: 8213 fit the SST record, the rest follow in
    // a CONTINUE record that starts with the flags of the rest.
    QByteArray sst;
    putU32(sst, 3);
    putU32(sst, 3);
    sst += wideString(u"编号"_s) + wideString(u"总公司\\生产部"_s);
    putU16(sst, 9000);
    sst.append('\0');
    const qsizetype first = 8224 - sst.size();
    sst.append(first, 'a');
    globals += record(0x00FC, sst) + record(0x003C, '\0' + QByteArray(9000 - first, 'a'));
    QByteArray sheetEntry;
    putU32(sheetEntry, 0); // the sheet's offset, set below
    sheetEntry += QByteArray("\0\0\x01\0S", 5);
    const qsizetype sheetOffsetAt = globals.size() + 4;
    globals += record(0x0085, sheetEntry) + record(0x000A, {});

    QByteArray sheetBof;
    putU16(sheetBof, 0x0600);
    putU16(sheetBof, 0x0010);
    sheetBof.append(12, '\0');
    QByteArray dimension;
    putU32(dimension, 0);
    putU32(dimension, 65536);
    putU16(dimension, 0);
    putU16(dimension, 256);
    putU16(dimension, 0);
    QByteArray sheet = record(0x0809, sheetBof) + record(0x0200, dimension);
    const auto labelSst = [](quint16 row, quint16 column, quint32 index) {
        QByteArray body = cellHead(row, column, 0);
        putU32(body, index);
        return record(0x00FD, body);
    };
    const auto number = [](quint16 row, quint16 column, quint16 xf, double value) {
        QByteArray body = cellHead(row, column, xf);
        body.append(reinterpret_cast<const char *>(&value), 8);
        return record(0x0203, body);
    };
    QByteArray rk = cellHead(2, 2, 0);
    putU32(rk, (1001u << 2) | 0x02);
    sheet += labelSst(0, 0, 0) + number(1, 1, 0, 2.5) + record(0x027E, rk) + number(3, 3, 1, 45322)
        + labelSst(4, 0, 2) + labelSst(65535, 255, 1) + record(0x000A, {});
    qToLittleEndian(quint32(globals.size()), globals.data() + sheetOffsetAt);
    return globals + sheet;
}

// A compound file of 512-byte sectors holding `stream` as "Workbook":
// sector 0 the allocation table, sector 1 the directory, then the stream.
QByteArray compoundFile(QByteArray stream)
{
    const quint32 end = 0xFFFFFFFE;
    const quint32 free = 0xFFFFFFFF;
    const quint32 streamSectors = quint32((stream.size() + 511) / 512);
    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    for (const quint16 v : {quint16(0x3E), quint16(3), quint16(0xFFFE), quint16(9), quint16(6)})
        putU16(header, v);
    header.append(10, '\0');
    for (const quint32 v : {1u, 1u, 0u, 4096u, end, 0u, end, 0u, 0u})
        putU32(header, v);
    while (header.size() < 512)
        putU32(header, free);
    QByteArray fat;
    putU32(fat, 0xFFFFFFFD);
    putU32(fat, end);
    for (quint32 s = 0; s < streamSectors; ++s)
        putU32(fat, s + 1 < streamSectors ? s + 3 : end);
    while (fat.size() < 512)
        putU32(fat, free);
    const auto entry = [&](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (const QChar c : name)
            putU16(e, c.unicode());
        e.append(64 - e.size(), '\0');
        putU16(e, quint16((name.size() + 1) * 2));
        e.append(char(type));
        e.append('\x01');
        for (const quint32 v : {free, free, child})
            putU32(e, v);
        e.append(36, '\0');
        putU32(e, start);
        putU32(e, size);
        putU32(e, 0);
        return e;
    };
    QByteArray directory = entry(u"Root Entry"_s, 5, 1, end, 0)
        + entry(u"Workbook"_s, 2, free, 2, quint32(stream.size()));
    directory.append(512 - directory.size(), '\0');
    stream.append(streamSectors * 512 - stream.size(), '\0');
    return header + fat + directory + stream;
}

// A sheet that declares 65536 rows by 256 columns costs its six cells: a
// reader that makes the declared grid needs some 270 MB.
TEST(WorkbookXls, ASheetCostsItsFilledCellsNotItsDeclaredRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"declared.xls"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(compoundFile(workbookStream()));
    file.close();

    const PeakMemoryGrowth memory;
    QString error;
    const auto book = WorkbookReader::open(path, &error);
    ASSERT_TRUE(book) << error.toStdString();
    EXPECT_LT(memory.growth(), kHundredMegabytes);
    EXPECT_EQ(book->cellCount(), 6);
    EXPECT_EQ(book->rowCount(), 65536);
    EXPECT_EQ(book->columnCount(), 256);
    EXPECT_EQ(book->cell(1, 1), u"编号"_s);
    EXPECT_EQ(book->cell(2, 2), u"2.5"_s);
    EXPECT_EQ(book->cell(3, 3), u"1001"_s);
    EXPECT_EQ(book->cell(4, 4), u"2024-01-31"_s);
    EXPECT_EQ(book->cell(5, 1), QString(9000, u'a'));
    EXPECT_EQ(book->cell(65536, 256), u"总公司\\生产部"_s);
    EXPECT_EQ(book->cell(30000, 100), QString());
}

} // namespace
