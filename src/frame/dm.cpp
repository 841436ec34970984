#include "dm.h"

#include "cipher.h"

#include "platform/text/apppaths.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/inifile.h"
#include "platform/text/textutil.h"
#include "platform/ui/prompt.h"

namespace {
const QString kSection = QStringLiteral("setnet");
}

NetConfig NetConfig::read(const QString &iniPath)
{
    const IniFile ini(iniPath);
    NetConfig c;
    c.server = ini.readString(kSection, QStringLiteral("sn"), QString());
    c.password = ini.readString(kSection, QStringLiteral("pw"), QString());
    c.user = ini.readString(kSection, QStringLiteral("sa"), QStringLiteral("sa"));
    c.database = ini.readString(kSection, QStringLiteral("dn"), QStringLiteral("korvanedb"));
    c.saveCache = ini.readInteger(kSection, QStringLiteral("nn"), 0);
    c.net = ini.readInteger(kSection, QStringLiteral("net"), 0);
    return c;
}

PgParams NetConfig::serverParams() const
{
    PgParams p;
    std::tie(p.host, p.port) = splitServer(server);
    p.user = user;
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
    return {server.isEmpty() ? QStringLiteral("127.0.0.1") : server, 5432};
}

void TDataModule1::adopt(std::unique_ptr<Db> db)
{
    m_ownedDb = std::move(db);
    m_db = m_ownedDb.get();
    isAccess = m_db && m_db->isAccess();
}

void TDataModule1::use(Db &db)
{
    m_ownedDb.reset();
    m_db = &db;
    isAccess = db.isAccess();
}

void TDataModule1::addHistory(const QString &content, const QString &result)
{
    db().exec(QStringLiteral("insert into [历史记录]([操作员],[所属部门],[操作内容],[结果],[时间]) values (?,?,?,?,?)"),
              {op.oprName, op.depRight, content, result, DateText::stamp(Clock::now())},
              QStringLiteral("write the history log"));
}

bool TDataModule1::DataModuleCreate()
{
    m_ownedDb.reset();
    m_db = nullptr;
    isAccess = false;
    m_connectionError.clear();

    const NetConfig config = NetConfig::read(AppPaths::file(QStringLiteral("setini/init_ini.ini")));
    saveCache = config.saveCache;

    try {
        if (config.net == 0) {
            decryptStr(config.password); // a "pw" that cannot be deciphered is a broken configuration
            adopt(Db::openSqlite(AppPaths::file(QStringLiteral("database/database.db"))));
        } else if (config.net == 1) {
            adopt(Db::openPostgres(config.serverParams()));
        } else {
            throw DbError(QStringLiteral("open the database"),
                          QStringLiteral("setini/init_ini.ini: net=%1 names no database").arg(config.net));
        }
    } catch (const std::exception &e) {
        m_ownedDb.reset();
        m_db = nullptr;
        isAccess = false;
        m_connectionError = QString::fromStdString(e.what());
        prompt().message(QStringLiteral("数据库连接错误！"), QStringLiteral("错误"), Prompt::Icon::Error);
        return false;
    }
    return true;
}
