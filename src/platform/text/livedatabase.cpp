#include "livedatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId &) const = default;
};

// stat() follows links, so a link or a second hard link to the database has
// the database's identity. Only the file's metadata is read, never the file.
bool identify(const QString &path, FileId *id)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *id = {info.st_dev, info.st_ino};
    return true;
}

struct OpenFile {
    QString path;
    FileId id;
    int connections = 0;
};

const char *const kCompanions[] = {"-wal", "-shm", "-journal"};

QMutex g_mutex;
std::vector<OpenFile> g_open;

QString absolute(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

// Where `path` ends after following its links, one after another, also
// when the last one points at nothing yet: writing through a dangling link
// creates the file it names.
QString linkEnd(const QString &path)
{
    QString at = QFileInfo(path).absoluteFilePath();
    // As many links as the system itself follows before giving up.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo link(at);
        if (!link.isSymLink())
            break;
        at = link.symLinkTarget();
    }
    return at;
}

// A companion that does not exist yet (the -journal of a file in WAL mode)
// would be taken for the database's own the moment it is created; a link
// that points at it would create it.
bool namesMissingCompanion(const QString &path, const OpenFile &open)
{
    const QFileInfo target(linkEnd(path));
    const QString folder = target.absoluteDir().canonicalPath();
    if (folder.isEmpty() || folder != QFileInfo(open.path).absoluteDir().canonicalPath())
        return false;
    const QString base = QFileInfo(open.path).fileName();
    for (const char *suffix : kCompanions) {
        if (target.fileName() == base + QLatin1String(suffix))
            return true;
    }
    return false;
}

} // namespace

namespace LiveDatabase {

void opened(const QString &file)
{
    const QString path = absolute(file);
    FileId id;
    identify(path, &id);
    const QMutexLocker lock(&g_mutex);
    for (OpenFile &open : g_open) {
        if (open.path == path) {
            ++open.connections;
            open.id = id;
            return;
        }
    }
    g_open.push_back({path, id, 1});
}

void closed(const QString &file)
{
    const QString path = absolute(file);
    const QMutexLocker lock(&g_mutex);
    for (auto it = g_open.begin(); it != g_open.end(); ++it) {
        if (it->path == path) {
            if (--it->connections == 0)
                g_open.erase(it);
            return;
        }
    }
}

bool isLive(const QString &path)
{
    if (path.isEmpty())
        return false;
    FileId target;
    const bool exists = identify(path, &target);
    const QMutexLocker lock(&g_mutex);
    for (const OpenFile &open : g_open) {
        if (!exists) {
            if (namesMissingCompanion(path, open))
                return true;
            continue;
        }
        FileId now;
        if (target == open.id || (identify(open.path, &now) && target == now))
            return true;
        for (const char *suffix : kCompanions) {
            FileId companion;
            if (identify(open.path + QLatin1String(suffix), &companion) && target == companion)
                return true;
        }
    }
    return false;
}

QString refusal(const QString &path)
{
    return isLive(path) ? refusalText(path) : QString();
}

QString refusalText(const QString &path)
{
    return u"不能选择正在使用的数据库文件："_s + QDir::toNativeSeparators(path);
}

} // namespace LiveDatabase
