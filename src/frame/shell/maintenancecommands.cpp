/*
 * Empties and recreates the cache folder, and upgrades an older database, for two menu commands.
 * refreshRemoteData leaves the disk work to recreateCacheFolder, which hands back an error text or
 * nothing, and one message box follows either way. Paths pass between QString and std::filesystem
 * through two small converters. The deletions report through error codes instead of exceptions, so
 * that one failing entry does not end the run.
 */
#include "maintenancecommands.h"

#include "platform/db/db.h"
#include "platform/text/apppaths.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace fs = std::filesystem;

namespace {

fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// The reverse of nativePath. It relies on native() being a std::string, as on POSIX systems.
QString shownPath(const fs::path &path)
{
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path.native())));
}

QString systemText(const std::error_code &ec)
{
    return QString::fromLocal8Bit(ec.message());
}

// Deletes what `folder` holds and then the folder itself. A link is deleted
// as a link, never followed out of the folder. An entry that cannot be
// deleted stays and the rest goes on; the first such entry is kept in
// `firstFailure`.
void removeTree(const fs::path &folder, QString &firstFailure)
{
    const auto note = [&firstFailure](const fs::path &entry, const std::error_code &ec) {
        // A file that stays also makes each folder above it fail as not empty. Keeping the first
        // text names the file that is the cause, not its parents.
        if (firstFailure.isEmpty())
            firstFailure = u"无法删除 %1（%2）"_s.arg(shownPath(entry), systemText(ec));
    };
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        note(folder, ec);
        return;
    }
    for (const fs::directory_entry &entry : it) {
        std::error_code kindError;
        // is_directory follows links, so a link to a folder needs the second test; it then falls
        // through to fs::remove, which deletes the link itself.
        const bool isFolder = entry.is_directory(kindError) && !entry.is_symlink(kindError);
        if (isFolder) {
            removeTree(entry.path(), firstFailure);
            continue;
        }
        std::error_code removeError;
        // fs::remove also returns false, without an error, for an entry that is already gone; that
        // is no failure.
        if (!fs::remove(entry.path(), removeError) && removeError)
            note(entry.path(), removeError);
    }
    std::error_code removeError;
    if (!fs::remove(folder, removeError) && removeError)
        note(folder, removeError);
}

} // namespace

std::optional<QString> recreateCacheFolder()
{
    const fs::path folder = nativePath(AppPaths::file(u"down"_s));
    QString firstFailure;
    std::error_code ec;
    // symlink_status looks at down itself, so a link to a folder counts as a link and is removed
    // below, leaving its target untouched.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::is_directory(status))
        removeTree(folder, firstFailure);
    else if (fs::is_symlink(status) && !fs::remove(folder, ec) && ec)
        firstFailure = u"无法删除 %1（%2）"_s.arg(shownPath(folder), systemText(ec));

    const QString cannotCreate = u"无法创建文件夹 %1："_s.arg(shownPath(folder));
    // Anything still under the name stops the creation. A plain file is not deleted above, so it
    // arrives here with firstFailure empty and gets the text about a file of that name.
    if (fs::exists(fs::symlink_status(folder, ec)))
        return cannotCreate + (firstFailure.isEmpty() ? u"同名的文件已存在"_s : firstFailure);
    std::error_code createError;
    if (!fs::create_directory(folder, createError))
        return cannotCreate + systemText(createError);
    return std::nullopt;
}

void refreshRemoteData()
{
    if (const std::optional<QString> failure = recreateCacheFolder()) {
        KorvanApplication::showError(*failure);
        return;
    }
    prompt().message(u"操作成功! "_s, u"系统提示 "_s, Prompt::Icon::Information);
}

void upgradeDatabase(Db &db)
{
    try {
        upgradeSchemaColumns(db);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"升级软件失败，数据库保持原样。"_s);
        return;
    }
    prompt().message(u"升级完毕！"_s, u"提示"_s, Prompt::Icon::Information);
}
