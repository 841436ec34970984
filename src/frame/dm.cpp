/*
 * Opens and holds the database connection and words the reasons why it could not be opened.
 * DataModuleCreate() reads the settings, turns down those that cannot work, then opens the local
 * SQLite file or the PostgreSQL server and hands the connection to adopt(). Callers reach it
 * through m_db, while m_ownedDb is set only when the module owns it. After a false return m_db is
 * null, so db() must not be called.
 */
#include "dm.h"

#include "cipher.h"

#include "platform/text/apppaths.h"
#include "platform/text/boundedfile.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/inifile.h"
#include "platform/text/textutil.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
const QString kSection = u"setnet"_s;
}

QString unwritableDatabaseText(const QString &file, const QString &engineText)
{
    const QFileInfo info(file);
    const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    // A file that does not exist is not called read-only. When neither test finds a cause, `why`
    // stays empty and the text names just the path.
    const bool fileLocked = info.exists() && !info.isWritable();
    const bool folderLocked = !QFileInfo(info.absolutePath()).isWritable();
    QString why;
    if (fileLocked && folderLocked)
        why = u"：这个文件和它所在的文件夹 %1 都是只读的"_s.arg(folder);
    else if (fileLocked)
        why = u"：这个文件是只读的"_s;
    else if (folderLocked)
        why = u"：它所在的文件夹 %1 不允许写入"_s.arg(folder);
    QString text = u"数据库连接错误！\n无法以写入方式打开数据库文件 "_s + path + why
        + u"。\n程序保存数据时要改写这个文件，并在同一文件夹中建立临时文件；"
          "请让这个文件和它所在的文件夹都可以写入，然后重新启动程序。"_s;
    const QString detail = readableDetail(engineText);
    if (!detail.isEmpty())
        text += u"\n数据库信息："_s + detail;
    return text;
}

NetConfig NetConfig::read(const QString &iniPath)
{
    const IniFile ini(iniPath);
    NetConfig c;
    c.fileTooLarge = ini.tooLarge();
    c.server = ini.readString(kSection, u"sn"_s, QString());
    c.password = ini.readString(kSection, u"pw"_s, QString());
    c.user = ini.readString(kSection, u"sa"_s, u"sa"_s);
    c.database = ini.readString(kSection, u"dn"_s, u"korvanedb"_s);
    c.saveCache = ini.readInteger(kSection, u"nn"_s, 0);
    c.net = ini.readInteger(kSection, u"net"_s, 0);
    return c;
}

PgParams NetConfig::serverParams() const
{
    PgParams p;
    std::tie(p.host, p.port) = splitServer(server);
    p.user = user;
    // decryptStr() throws on a text it cannot decipher; DataModuleCreate() has tried the same call
    // in settingsFault() before it gets here.
    p.password = trimText(decryptStr(password));
    p.database = database;
    return p;
}

std::pair<QString, int> splitServer(const QString &server)
{
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int port = server.mid(colon + 1).toInt(&ok);
        if (ok)
            return {server.left(colon), port};
    }
    return {server.isEmpty() ? u"127.0.0.1"_s : server, 5432};
}

void TDataModule1::adopt(std::unique_ptr<Db> db)
{
    // The pointer is taken from the member, as `db` is empty after the move. An earlier owned
    // connection is destroyed here; adopting null leaves the module unconnected.
    m_ownedDb = std::move(db);
    m_db = m_ownedDb.get();
    isAccess = m_db && m_db->isAccess();
}

void TDataModule1::use(Db &db)
{
    // Destroys a connection the module owns, so `db` must not be that one.
    m_ownedDb.reset();
    m_db = &db;
    isAccess = db.isAccess();
}

void TDataModule1::addHistory(const QString &content, const QString &result)
{
    // The values stand in the order of the column list, and the two must be changed together.
    // Needs an open connection.
    db().exec(u"insert into [历史记录]([操作员],[所属部门],[操作内容],[结果],[时间]) values (?,?,?,?,?)"_s,
              {op.oprName, op.depRight, content, result, DateText::stamp(Clock::now())},
              u"write the history log"_s);
}

namespace {

// What is wrong with connection settings that name no database the program
// can open, in the operator's words; empty when they are usable.
QString settingsFault(const NetConfig &config, const QString &settingsFile)
{
    const QString file = QDir::toNativeSeparators(settingsFile);
    if (config.net != 0 && config.net != 1)
        return u"连接设置文件【%1】中的 net=%2 不是可用的连接方式（0 为本地数据库文件，1 为数据库服务器）。"_s.arg(
            file, QString::number(config.net));
    try {
        // Called only to see whether it throws; the result is dropped. It runs for a local
        // database too, so an undecipherable "pw" stops the start whatever "net" says.
        decryptStr(config.password);
    } catch (const std::exception &) {
        return u"连接设置文件【%1】中的密码（pw）不是本程序保存的密码，无法解密。"_s.arg(file);
    }
    return {};
}

} // namespace

bool TDataModule1::DataModuleCreate()
{
    // Drops the former connection first, so that each early return below leaves connected() false,
    // also on a repeated call.
    m_ownedDb.reset();
    m_db = nullptr;
    isAccess = false;
    m_connectionError.clear();

    const QString settingsFile = AppPaths::file(u"setini/init_ini.ini"_s);
    const NetConfig config = NetConfig::read(settingsFile);
    saveCache = config.saveCache;
    // Only a warning: the start goes on with the defaults, and as "net" is then 0, the local file
    // is opened.
    if (config.fileTooLarge)
        prompt().message(u"配置文件【"_s + QDir::toNativeSeparators(settingsFile) + u"】大于"_s
                             + capText(FileCaps::settings) + u"，不是本程序的设置，已忽略；按默认设置连接数据库。"_s,
                         u"提示"_s, Prompt::Icon::Exclamation);

    // Settings that cannot be right are told as such, naming the file and
    // the setting, before anything is opened.
    if (const QString fault = settingsFault(config, settingsFile); !fault.isEmpty()) {
        m_connectionError = fault;
        prompt().message(u"数据库连接错误！\n"_s + fault, u"错误"_s, Prompt::Icon::Error);
        return false;
    }
    try {
        if (config.net == 0) {
            std::unique_ptr<Db> local = Db::openSqlite(AppPaths::file(u"database/database.db"_s));
            // Proved before adopt(): if it throws, `local` closes the connection and m_db is still
            // null.
            local->proveWritable();
            adopt(std::move(local));
        } else {
            adopt(Db::openPostgres(config.serverParams()));
        }
    } catch (const DatabaseUnwritable &e) {
        m_connectionError = e.message();
        prompt().message(unwritableDatabaseText(AppPaths::file(u"database/database.db"_s), e.message()),
                         u"错误"_s, Prompt::Icon::Error);
        return false;
    } catch (const std::exception &e) {
        m_ownedDb.reset();
        m_db = nullptr;
        isAccess = false;
        // The cause is kept for connectionError(); the operator is shown the short text alone.
        m_connectionError = QString::fromStdString(e.what());
        prompt().message(u"数据库连接错误！"_s, u"错误"_s, Prompt::Icon::Error);
        return false;
    }
    return true;
}
