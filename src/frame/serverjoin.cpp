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

[[noreturn]] void refuse(const QString &why)
{
    throw std::runtime_error(why.toStdString());
}

void checkSettings(const PgParams &server)
{
    if (server.user.trimmed().isEmpty())
        refuse(u"no user given (user=...)"_s);
    if (server.database.trimmed().isEmpty())
        refuse(u"no database given (dbname=...)"_s);
    if (server.host.trimmed().isEmpty())
        refuse(u"no server given (host=...)"_s);
    // The program deciphers the password and trims what its zero padding may
    // leave; a password that starts or ends with a blank or a control
    // character would not come back as typed.
    if (trimText(server.password) != server.password)
        refuse(u"a password that begins or ends with a blank cannot be kept in the settings"_s);
}

// "host:port" as the settings keep the server; an IPv6 address takes its
// port too, so the last colon always parts the two.
QString serverText(const PgParams &server)
{
    return server.host + QLatin1Char(':') + QString::number(server.port);
}

} // namespace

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
        refuse(u"the password cannot be enciphered: "_s + QString::fromUtf8(e.what()));
    }
    const PgParams stored = settings.serverParams();
    if (stored.password != server.password || stored.host != server.host || stored.port != server.port)
        refuse(u"the password or the server's address does not come back unchanged from the settings"_s);

    JoinOutcome outcome;
    outcome.createdDatabase = createPgDatabaseIfMissing(server);
    {
        auto db = Db::openPostgres(stored);
        if (db->tables().isEmpty()) {
            createDatabase(*db);
            outcome.createdTables = true;
        } else {
            outcome.missing = checkDatabase(*db);
        }
    }

    outcome.settingsFile = QDir(programFolder).filePath(u"setini/init_ini.ini"_s);
    writeIniSection(outcome.settingsFile, u"setnet"_s,
                    {{u"net"_s, u"1"_s},
                     {u"sn"_s, settings.server},
                     {u"sa"_s, settings.user},
                     {u"pw"_s, settings.password},
                     {u"dn"_s, settings.database}});
    return outcome;
}
