#pragma once

// .xls workbooks written byte by byte, for tests that need one sound or
// damaged in a chosen way: BIFF8 records and the compound file around them.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

namespace xlsbytes {

inline void putU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

inline QByteArray record(quint16 type, const QByteArray &body)
{
    QByteArray out;
    putU16(out, type);
    putU16(out, quint16(body.size()));
    return out + body;
}

// A cell record's row, column and cell format.
inline QByteArray cellHead(quint16 row, quint16 column, quint16 xf)
{
    QByteArray out;
    putU16(out, row);
    putU16(out, column);
    putU16(out, xf);
    return out;
}

// A BIFF8 string of the shared string table: 16-bit length, flags, UTF-16
// (code units as given, so a lone surrogate stays one).
inline QByteArray wideString(const QString &text)
{
    QByteArray out;
    putU16(out, quint16(text.size()));
    out.append('\x01');
    for (const QChar c : text)
        putU16(out, c.unicode());
    return out;
}

// A LABELSST cell naming shared text `index`.
inline QByteArray labelSst(quint16 row, quint16 column, quint32 index)
{
    QByteArray body = cellHead(row, column, 0);
    putU32(body, index);
    return record(0x00FD, body);
}

// A LABEL cell holding `text` as a BIFF8 string.
inline QByteArray label(quint16 row, quint16 column, const QString &text)
{
    return record(0x0204, cellHead(row, column, 0) + wideString(text));
}

// A NUMBER cell.
inline QByteArray number(quint16 row, quint16 column, quint16 xf, double value)
{
    QByteArray body = cellHead(row, column, xf);
    body.append(reinterpret_cast<const char *>(&value), 8);
    return record(0x0203, body);
}

inline QByteArray bofRecord(quint16 kind)
{
    QByteArray bof;
    putU16(bof, 0x0600);
    putU16(bof, kind);
    bof.append(12, '\0');
    return record(0x0809, bof);
}

// The workbook stream: globals with two cell formats (general, a date), the
// shared string table `sst` (its body: counts and strings, perhaps with
// CONTINUE records after it) and one sheet of `cells`, ended by an EOF
// record unless `sheetEnds` is false.
inline QByteArray workbookStream(const QByteArray &sstRecords, const QByteArray &cells, bool sheetEnds = true)
{
    QByteArray globals = bofRecord(0x0005);
    for (const quint16 format : {quint16(0), quint16(14)}) {
        QByteArray xf(20, '\0');
        qToLittleEndian(format, xf.data() + 2);
        globals += record(0x00E0, xf);
    }
    globals += sstRecords;
    QByteArray sheetEntry;
    putU32(sheetEntry, 0); // the sheet's offset, set below
    sheetEntry += QByteArray("\0\0\x01\0S", 5);
    const qsizetype sheetOffsetAt = globals.size() + 4;
    globals += record(0x0085, sheetEntry) + record(0x000A, {});
    QByteArray sheet = bofRecord(0x0010) + cells;
    if (sheetEnds)
        sheet += record(0x000A, {});
    qToLittleEndian(quint32(globals.size()), globals.data() + sheetOffsetAt);
    return globals + sheet;
}

// An SST record declaring `unique` texts and holding `strings` (each as
// wideString gives it, or damaged by hand).
inline QByteArray sstRecord(quint32 unique, const QList<QByteArray> &strings)
{
    QByteArray body;
    putU32(body, unique);
    putU32(body, unique);
    for (const QByteArray &s : strings)
        body += s;
    return record(0x00FC, body);
}

// A compound file of 512-byte sectors holding `stream` as "Workbook":
// sector 0 the allocation table, sector 1 the directory, then the stream.
// A stream shorter than the mini-stream cutoff (4096 bytes) would belong in
// the mini stream: it is padded with zero bytes to the cutoff.
inline QByteArray compoundFile(QByteArray stream)
{
    if (stream.size() < 4096)
        stream.append(4096 - stream.size(), '\0');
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
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, end, 0) + entry(QStringLiteral("Workbook"), 2, free, 2, quint32(stream.size()));
    directory.append(512 - directory.size(), '\0');
    stream.append(streamSectors * 512 - stream.size(), '\0');
    return header + fat + directory + stream;
}

} // namespace xlsbytes
