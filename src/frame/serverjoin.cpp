#include "serverjoin.h"

#include "cipher.h"
#include "dm.h"

#include "platform/db/schema.h"
#include "platform/text/inifile.h"
#include "platform/text/textutil.h"

#include <QDir>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// At most this many names of what a refused database lacks are listed.
constexpr qsizetype kGapsNamed = 5;

// Ends every refusal: the reason, that the settings stay as they were, and
// the server's own words when it gave any.
[[noreturn]] void refuse(const QString &reason, const QString &serverWords = {})
{
    QString text = reason + u"没有写入连接设置。"_s;
    const QString detail = readableDetail(serverWords);
    if (!detail.isEmpty())
        text += u"\n数据库信息："_s + detail;
    throw std::runtime_error(text.toStdString());
}

void checkSettings(const PgParams &server)
{
    if (server.user.trimmed().isEmpty())
        refuse(u"没有给出服务器的用户名（user=...）；"_s);
    if (server.database.trimmed().isEmpty())
        refuse(u"没有给出数据库名称（dbname=...）；"_s);
    if (server.host.trimmed().isEmpty())
        refuse(u"没有给出服务器地址（host=...）；"_s);
    // The program deciphers the password and trims what its zero padding may
    // leave; a password that starts or ends with a blank or a control
    // character would not come back as typed.
    if (trimText(server.password) != server.password)
        refuse(u"密码的开头或结尾是空白字符，连接设置无法保存这样的密码；"_s);
}

// "数据库 korvanedb（服务器 hr-server:5432）" for the messages.
QString databaseText(const PgParams &server)
{
    return u"数据库 %1（服务器 %2）"_s.arg(server.database, serverText(server));
}

// Opens the named database itself; only when the server has none of that
// name, creates it through the maintenance database and opens it then.
std::unique_ptr<Db> openOrCreate(const PgParams &stored, JoinOutcome &outcome)
{
    const QString cannotConnect =
        u"无法连接%1，请检查服务器地址、用户名、密码以及该用户连接这个数据库的权限；"_s.arg(databaseText(stored));
    try {
        return Db::openPostgres(stored);
    } catch (const DatabaseMissing &) {
        // Created below.
    } catch (const DbError &e) {
        refuse(cannotConnect, e.message());
    }
    try {
        outcome.createdDatabase = createPgDatabaseIfMissing(stored);
    } catch (const DbError &e) {
        refuse(u"服务器上没有%1，也无法创建它：创建数据库要连接服务器的维护数据库 postgres，并需要创建数据库的权限；"_s
                   .arg(databaseText(stored)),
               e.message());
    }
    try {
        return Db::openPostgres(stored);
    } catch (const DbError &e) {
        refuse(cannotConnect, e.message());
    }
}

// "[人事档案]、[管理员].[一级部门]、… 等": the first kGapsNamed of `gaps`.
QString namedGaps(const QList<SchemaGap> &gaps)
{
    QStringList names;
    for (const SchemaGap &gap : gaps.first(std::min(gaps.size(), kGapsNamed)))
        names.append(gap.column.isEmpty() ? u"[%1]"_s.arg(gap.table) : u"[%1].[%2]"_s.arg(gap.table, gap.column));
    return names.join(u"、"_s) + (gaps.size() > kGapsNamed ? u" 等"_s : QString());
}

// Refuses a database that lacks more of the schema than 升级软件 adds; the
// columns it adds are kept in the outcome.
void requireProgramTables(Db &db, const PgParams &stored, JoinOutcome &outcome)
{
    QList<SchemaGap> lacking;
    qsizetype tablesLacking = 0;
    for (const SchemaGap &gap : schemaGaps(db)) {
        const UpgradeColumn column{gap.table, gap.column};
        if (!gap.column.isEmpty() && upgradeColumns().contains(column)) {
            outcome.missingColumns.append(column);
            continue;
        }
        lacking.append(gap);
        if (gap.column.isEmpty())
            ++tablesLacking;
    }
    if (lacking.isEmpty())
        return;
    if (tablesLacking == shippedSchema().tables.size())
        refuse(u"%1中已有其他数据表，但没有本程序的任何数据表，不能作为本程序的数据库；"_s.arg(databaseText(stored)));
    QStringList counts;
    if (tablesLacking > 0)
        counts.append(u"%1 张数据表"_s.arg(tablesLacking));
    if (lacking.size() > tablesLacking)
        counts.append(u"%1 个字段"_s.arg(lacking.size() - tablesLacking));
    refuse(u"%1不是完整的本程序数据库：缺少 %2（%3），升级软件不能补全；"_s.arg(databaseText(stored),
                                                                             counts.join(u"、"_s), namedGaps(lacking)));
}

} // namespace

QString serverText(const PgParams &server)
{
    return server.host + QLatin1Char(':') + QString::number(server.port);
}

JoinOutcome joinServer(const PgParams &server, const QString &programFolder)
{
    checkSettings(server);
    NetConfig settings;
    settings.net = 1;
    settings.server = serverText(server);
    settings.user = server.user;
    settings.database = server.database;
    try {
        settings.password = server.password.isEmpty() ? QString() : encryptStr(server.password);
    } catch (const std::exception &e) {
        refuse(u"无法加密该密码（%1）；"_s.arg(QString::fromUtf8(e.what())));
    }
    const PgParams stored = settings.serverParams();
    if (stored.password != server.password || stored.host != server.host || stored.port != server.port)
        refuse(u"密码或服务器地址写入连接设置后不能原样读回（密码中可能有连接设置无法保存的字符）；"_s);

    JoinOutcome outcome;
    {
        const std::unique_ptr<Db> db = openOrCreate(stored, outcome);
        QStringList tables;
        try {
            tables = db->tables();
            if (!tables.isEmpty())
                requireProgramTables(*db, stored, outcome);
        } catch (const DbError &e) {
            refuse(u"无法读取%1中已有的数据表；"_s.arg(databaseText(stored)), e.message());
        }
        if (tables.isEmpty()) {
            try {
                createDatabase(*db);
            } catch (const DbError &e) {
                refuse(u"无法在%1中建立本程序的数据表，没有建立任何表；"_s.arg(databaseText(stored)), e.message());
            }
            outcome.createdTables = true;
        }
    }

    outcome.settingsFile = QDir(programFolder).filePath(u"setini/init_ini.ini"_s);
    try {
        writeIniSection(outcome.settingsFile, u"setnet"_s,
                        {{u"net"_s, u"1"_s},
                         {u"sn"_s, settings.server},
                         {u"sa"_s, settings.user},
                         {u"pw"_s, settings.password},
                         {u"dn"_s, settings.database}});
    } catch (const std::runtime_error &e) {
        throw std::runtime_error((u"无法写入连接设置文件："_s + QString::fromUtf8(e.what())).toStdString());
    }
    return outcome;
}
