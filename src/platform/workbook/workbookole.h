#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

#include <memory>
#include <optional>

// A stream of an OLE2 compound file (the container of a .xls workbook),
// read where it is asked for: the stream's sectors are listed once (four
// bytes each) and each read seeks to them, so the stream is never held
// whole. A stream below the mini-stream cutoff (4 KB) is held whole. Broken
// chains (a loop, a sector outside the file) make open() fail, as a file
// that is no compound file does.
namespace workbookparts {

// Little-endian numbers at `at` of `bytes`; 0 where the bytes end first.
inline quint16 littleU16(const QByteArray &bytes, qint64 at)
{
    return at >= 0 && at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}
inline quint32 littleU32(const QByteArray &bytes, qint64 at)
{
    return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

class CompoundStream {
public:
    // The first stream of `path` named one of `names` (compared ignoring
    // case); nullopt when the file is no (whole) compound file or has no
    // such stream.
    static std::optional<CompoundStream> open(const QString &path, const QStringList &names);

    qint64 size() const { return m_size; }
    // `length` bytes from `offset`; empty when they lie beyond the stream or
    // the file cannot be read there.
    QByteArray read(qint64 offset, qint64 length);

    CompoundStream(CompoundStream &&) = default;
    CompoundStream &operator=(CompoundStream &&) = default;

private:
    CompoundStream() = default;

    std::unique_ptr<QFile> m_file;
    qint64 m_sectorSize = 512;
    QList<quint32> m_sectors; // the stream's sectors in order (not for a small stream)
    QByteArray m_small;        // the whole stream, when it lives in the mini stream
    bool m_isSmall = false;
    qint64 m_size = 0;
};

} // namespace workbookparts
