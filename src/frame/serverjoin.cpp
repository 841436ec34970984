#include "serverjoin.h"

#include "cipher.h"
#include "dm.h"

#include "platform/db/schema.h"
#include "platform/text/inifile.h"
#include "platform/text/textutil.h"

#include <QDir>

#include <stdexcept>

namespace {

[[noreturn]] void refuse(const QString &why)
{
    throw std::runtime_error(why.toStdString());
}

void checkSettings(const PgParams &server)
{
    if (server.user.trimmed().isEmpty())
        refuse(QStringLiteral("no user given (user=...)"));
    if (server.database.trimmed().isEmpty())
        refuse(QStringLiteral("no database given (dbname=...)"));
    if (server.host.trimmed().isEmpty())
        refuse(QStringLiteral("no server given (host=...)"));
    // The program deciphers the password and trims what its zero padding may
    // leave; a password that starts or ends with a blank or a control
    // character would not come back as typed.
    if (trimText(server.password) != server.password)
        refuse(QStringLiteral("a password that begins or ends with a blank cannot be kept in the settings"));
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
        refuse(QStringLiteral("the password cannot be enciphered: ") + QString::fromUtf8(e.what()));
    }
    const PgParams stored = settings.serverParams();
    if (stored.password != server.password || stored.host != server.host || stored.port != server.port)
        refuse(QStringLiteral("the password or the server's address does not come back unchanged from the settings"));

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

    outcome.settingsFile = QDir(programFolder).filePath(QStringLiteral("setini/init_ini.ini"));
    writeIniSection(outcome.settingsFile, QStringLiteral("setnet"),
                    {{QStringLiteral("net"), QStringLiteral("1")},
                     {QStringLiteral("sn"), settings.server},
                     {QStringLiteral("sa"), settings.user},
                     {QStringLiteral("pw"), settings.password},
                     {QStringLiteral("dn"), settings.database}});
    return outcome;
}
