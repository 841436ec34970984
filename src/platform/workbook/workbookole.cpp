#include "workbookole.h"

#include "platform/text/guardedfile.h"

#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace workbookparts {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr qint64 kMiniSector = 64;

// The file's sectors as far as its size goes; reads fail beyond it.
struct Sectors {
    QFile &file;
    qint64 size;
    qint64 count() const { return (file.size() - size) / size; } // after the header sector

    QByteArray sector(quint32 id) const
    {
        if (qint64(id) >= count() || !file.seek((qint64(id) + 1) * size))
            return {};
        const QByteArray bytes = file.read(size);
        return bytes.size() == size ? bytes : QByteArray();
    }
};

// The chain from `start` through `table`; nullopt when it leaves the table,
// passes a sector or piece at or past `existing` (the ones the file holds),
// or loops (it can be no longer than the table).
std::optional<QList<quint32>> chain(quint32 start, const QList<quint32> &table, qint64 existing)
{
    QList<quint32> out;
    for (quint32 id = start; id != kEndOfChain; id = table.at(id)) {
        if (qsizetype(id) >= table.size() || qint64(id) >= existing || out.size() >= table.size())
            return std::nullopt;
        out.append(id);
    }
    return out;
}

// The sectors of `ids` one after the other, each read as 4-byte entries, up
// to `most` entries: a table needs no more entries than there are sectors
// (or pieces) to describe, however many sectors the header gives it.
std::optional<QList<quint32>> entriesOf(const Sectors &sectors, const QList<quint32> &ids, qint64 most)
{
    QList<quint32> out;
    out.reserve(std::min<qint64>(ids.size() * sectors.size / 4, most));
    for (const quint32 id : ids) {
        if (out.size() >= most)
            break;
        const QByteArray bytes = sectors.sector(id);
        if (bytes.isEmpty())
            return std::nullopt;
        for (qint64 at = 0; at < sectors.size && out.size() < most; at += 4)
            out.append(littleU32(bytes, at));
    }
    return out;
}

} // namespace

std::optional<CompoundStream> CompoundStream::open(const QString &path, const QStringList &names)
{
    CompoundStream out;
    out.m_file = std::make_unique<GuardedFile>(path);
    if (!out.m_file->open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = out.m_file->read(512);
    if (header.size() < 512 || !header.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return std::nullopt;
    const auto broken = []() -> std::optional<CompoundStream> { return std::nullopt; };
    const quint16 shift = littleU16(header, 30);
    if (shift != 9 && shift != 12)
        return broken();
    out.m_sectorSize = qint64(1) << shift;
    const Sectors sectors{*out.m_file, out.m_sectorSize};

    // The sectors of the allocation table: 109 in the header, the rest in a
    // chain of DIFAT sectors, each ending with the next one's number.
    const qint64 fatCount = littleU32(header, 44);
    if (fatCount > sectors.count())
        return broken();
    QList<quint32> fatSectors;
    for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.append(littleU32(header, 76 + 4 * i));
    quint32 difat = littleU32(header, 68);
    for (qint64 hops = 0; fatSectors.size() < fatCount; ++hops) {
        const QByteArray bytes = hops < sectors.count() ? sectors.sector(difat) : QByteArray();
        if (bytes.isEmpty())
            return broken();
        for (qint64 at = 0; at + 4 < out.m_sectorSize && fatSectors.size() < fatCount; at += 4)
            fatSectors.append(littleU32(bytes, at));
        difat = littleU32(bytes, out.m_sectorSize - 4);
    }
    const std::optional<QList<quint32>> fat = entriesOf(sectors, fatSectors, sectors.count());
    if (!fat)
        return broken();
    // Streams below 4096 bytes live in the mini stream: a header that sets
    // another cutoff is not of a workbook (every stream small, read piece by
    // piece through tables as large as the header claims).
    if (littleU32(header, 56) != 4096)
        return broken();

    // The directory: 128-byte entries; the root (entry 0) holds the mini stream.
    const std::optional<QList<quint32>> directorySectors = chain(littleU32(header, 48), *fat, sectors.count());
    if (!directorySectors || directorySectors->isEmpty())
        return broken();
    QByteArray directory;
    for (const quint32 id : *directorySectors) {
        const QByteArray bytes = sectors.sector(id);
        if (bytes.isEmpty())
            return broken();
        directory += bytes;
    }
    const quint32 rootStart = littleU32(directory, 116);
    const qint64 rootSize = littleU32(directory, 120);
    std::optional<qint64> found;
    for (qint64 at = 0; at + 128 <= directory.size() && !found; at += 128) {
        const qint64 nameBytes = std::min<qint64>(littleU16(directory, at + 64), 64);
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(directory.constData() + at),
                                                std::max<qint64>(nameBytes / 2 - 1, 0));
        if (directory.at(at + 66) == 2
            && std::any_of(names.cbegin(), names.cend(),
                           [&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; }))
            found = at;
    }
    if (!found)
        return std::nullopt;
    const quint32 start = littleU32(directory, *found + 116);
    out.m_size = littleU32(directory, *found + 120);
    if (out.m_size > out.m_file->size())
        return broken();

    if (out.m_size >= 4096) {
        const std::optional<QList<quint32>> streamSectors = chain(start, *fat, sectors.count());
        if (!streamSectors || streamSectors->size() * out.m_sectorSize < out.m_size)
            return broken();
        out.m_sectors = *streamSectors;
        return out;
    }
    // A small stream: 64-byte pieces of the root's mini stream, numbered by
    // the mini allocation table.
    const std::optional<QList<quint32>> miniFatSectors = chain(littleU32(header, 60), *fat, sectors.count());
    const std::optional<QList<quint32>> rootSectors = chain(rootStart, *fat, sectors.count());
    if (!miniFatSectors || !rootSectors || rootSize > rootSectors->size() * out.m_sectorSize)
        return broken();
    const qint64 rootPieces = rootSize / kMiniSector;
    const std::optional<QList<quint32>> miniFat = entriesOf(sectors, *miniFatSectors, rootPieces);
    const std::optional<QList<quint32>> pieces = miniFat ? chain(start, *miniFat, rootPieces) : std::nullopt;
    if (!pieces || pieces->size() * kMiniSector < out.m_size)
        return broken();
    out.m_isSmall = true;
    for (const quint32 piece : *pieces) {
        const qint64 at = qint64(piece) * kMiniSector;
        const qint64 sector = at / out.m_sectorSize;
        if (at + kMiniSector > rootSize || sector >= rootSectors->size())
            return broken();
        const QByteArray bytes = sectors.sector(rootSectors->at(sector));
        if (bytes.isEmpty())
            return broken();
        out.m_small += bytes.mid(at % out.m_sectorSize, kMiniSector);
    }
    out.m_small.truncate(out.m_size);
    return out;
}

QByteArray CompoundStream::read(qint64 offset, qint64 length)
{
    if (offset < 0 || length < 0 || offset + length > m_size)
        return {};
    if (m_isSmall)
        return m_small.mid(offset, length);
    QByteArray out;
    out.reserve(length);
    while (out.size() < length) {
        const qint64 at = offset + out.size();
        const qint64 within = at % m_sectorSize;
        const qint64 piece = std::min(length - out.size(), m_sectorSize - within);
        if (!m_file->seek((qint64(m_sectors.at(at / m_sectorSize)) + 1) * m_sectorSize + within))
            return {};
        const QByteArray bytes = m_file->read(piece);
        if (bytes.size() != piece)
            return {};
        out += bytes;
    }
    return out;
}

} // namespace workbookparts
