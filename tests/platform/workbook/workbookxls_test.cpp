// .xls workbooks made here, record by record: a sheet costs its filled
// cells, whatever range it declares, and shared texts that go on in
// CONTINUE records read whole.
#include "platform/workbook/workbookreader.h"
#include "support/picturecaps.h"
#include "support/xlsbytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace xlsbytes;

namespace {

// The workbook stream: globals with two cell formats (general, a date), a
// shared string table whose third text goes on in a CONTINUE record, and a
// sheet that declares 65536 rows and 256 columns in its DIMENSION record.
QByteArray declaredRangeStream()
{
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
    const QByteArray sstRecords = record(0x00FC, sst) + record(0x003C, '\0' + QByteArray(9000 - first, 'a'));

    QByteArray dimension;
    putU32(dimension, 0);
    putU32(dimension, 65536);
    putU16(dimension, 0);
    putU16(dimension, 256);
    putU16(dimension, 0);
    QByteArray rk = cellHead(2, 2, 0);
    putU32(rk, (1001u << 2) | 0x02);
    const QByteArray cells = record(0x0200, dimension) + labelSst(0, 0, 0) + number(1, 1, 0, 2.5) + record(0x027E, rk)
        + number(3, 3, 1, 45322) + labelSst(4, 0, 2) + labelSst(65535, 255, 1);
    return workbookStream(sstRecords, cells);
}

// A sheet that declares 65536 rows by 256 columns costs its six cells: a
// reader that makes the declared grid needs some 270 MB.
TEST(WorkbookXls, ASheetCostsItsFilledCellsNotItsDeclaredRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"declared.xls"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(compoundFile(declaredRangeStream()));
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
