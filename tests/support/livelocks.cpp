/*
 * Checks through /proc that an open SQLite file is still locked by this process. liveLockProblem()
 * takes the file's inode from stat, looks for it in /proc/locks, then reads the process's
 * descriptor links for deleted -wal or -shm files. What it finds is joined into one text.
 */
#include "livelocks.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Whether /proc/locks lists a lock of process `pid` on inode `inode`. A line
// reads "1: POSIX  ADVISORY  READ 5048 fe:00:10952801 1073741826 1073742335",
// a waiter's "1: -> POSIX ...".
bool holdsLockOn(qint64 pid, quint64 inode)
{
    QFile locks(u"/proc/locks"_s);
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Fields are counted from "POSIX" because a waiter's "->" shifts them by one. In the first
        // sample line it is field 1, so the pid 5048 is field 4 and fe:00:10952801, ending in the
        // inode, field 5.
        const qsizetype kind = fields.indexOf("POSIX");
        if (kind < 0 || fields.size() <= kind + 4)
            continue;
        const QList<QByteArray> id = fields.at(kind + 4).split(':');
        if (fields.at(kind + 3).toLongLong() == pid && id.size() == 3 && id.at(2).toULongLong() == inode)
            return true;
    }
    return false;
}

} // namespace

QString liveLockProblem(const QString &file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return u"the database file %1 is gone"_s.arg(file);
    QStringList problems;
    if (!holdsLockOn(::getpid(), info.st_ino))
        problems.append(u"the process holds no lock on %1"_s.arg(file));
    const QDir descriptors(u"/proc/self/fd"_s);
    for (const QString &fd : descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        // readlink writes no terminating zero, so the length it returns bounds the text below.
        const ssize_t length = ::readlink(QFile::encodeName(descriptors.filePath(fd)).constData(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const QString opened = QFile::decodeName(QByteArray(target, length));
        if (opened.endsWith(u" (deleted)"_s) && (opened.contains(u"-wal"_s) || opened.contains(u"-shm"_s)))
            problems.append(u"descriptor %1 points at %2"_s.arg(fd, opened));
    }
    return problems.join(u"; "_s);
}
