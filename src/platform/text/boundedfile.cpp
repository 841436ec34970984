#include "boundedfile.h"

#include "guardedfile.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

BoundedFile readBoundedFile(const QString &path, qint64 maxBytes)
{
    BoundedFile out;
    if (!QFileInfo::exists(path))
        return out;
    GuardedFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.status = BoundedFile::Status::Unreadable;
        out.error = file.errorString();
        return out;
    }
    // The size first, so that a file far beyond the cap costs nothing; the
    // read itself is bounded too, for files whose size is not known ahead.
    if (file.size() > maxBytes) {
        out.status = BoundedFile::Status::TooLarge;
        return out;
    }
    out.bytes = file.read(maxBytes + 1);
    if (out.bytes.size() > maxBytes) {
        out.bytes.clear();
        out.status = BoundedFile::Status::TooLarge;
        return out;
    }
    out.status = BoundedFile::Status::Read;
    return out;
}

QString capText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return u"%1 MB"_s.arg(bytes / (1024 * 1024));
    return u"%1 KB"_s.arg(bytes / 1024);
}
