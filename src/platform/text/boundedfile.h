#pragma once

#include <QByteArray>
#include <QString>

// Files of the program's own (settings, layouts, report templates) read
// whole, but never more than what such a file holds: a file beyond its cap
// is not read at all, and the program goes on with its defaults after
// telling the operator.
struct BoundedFile {
    enum class Status { Read, Missing, Unreadable, TooLarge };
    Status status = Status::Missing;
    QByteArray bytes;
    // Unreadable: the file system's reason.
    QString error;

    bool read() const { return status == Status::Read; }
};

// At most `maxBytes` of the file at `path`: Read with its bytes, Missing,
// Unreadable, or TooLarge when it holds more (nothing beyond maxBytes + 1
// is ever read, even from a file that grows meanwhile).
BoundedFile readBoundedFile(const QString &path, qint64 maxBytes);

// "1 MB", "512 KB": a cap as the notices name it.
QString capText(qint64 bytes);

// The caps of the program's own text files.
namespace FileCaps {
// setini/init_ini.ini, title.txt, title_db.txt: a few kilobytes each.
inline constexpr qint64 settings = 1024 * 1024;
// A report template under report/: a few hundred fields and labels.
inline constexpr qint64 reportTemplate = 4 * 1024 * 1024;
// A prepared report saved by the preview: every page's drawn items.
inline constexpr qint64 preparedReport = 64 * 1024 * 1024;
} // namespace FileCaps
