// korvane-db: creates and checks the program's database, and takes a
// workstation onto a server.
//
//   korvane-db create --sqlite FILE
//   korvane-db create --pg "host=... port=... user=... password=... dbname=..."
//   korvane-db check  --sqlite FILE | --pg "..."
//   korvane-db ddl    --sqlite | --pg
//   korvane-db join   --pg "host=... port=... user=... dbname=..."
//
// join asks for the server's password without showing it (or reads one line
// of standard input when that is not a terminal), creates the database and
// its tables when they are missing and writes the [setnet] section of
// setini/init_ini.ini beside the program ($KORVAN_HOME when set).
#include "frame/serverjoin.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/text/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

int usage()
{
    std::fputs("usage: korvane-db create|check --sqlite FILE | --pg CONNINFO\n"
               "       korvane-db ddl --sqlite|--pg\n"
               "       korvane-db join --pg CONNINFO\n",
               stderr);
    return 2;
}

void say(const QString &text, FILE *to = stdout)
{
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
}

// One line of standard input; on a terminal its echo is off while it is typed.
QString readPassword(const QString &promptText)
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fputs(promptText.toUtf8().constData(), stderr);
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputc('\n', stderr);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

int create(const QString &engine, const QString &target)
{
    std::unique_ptr<Db> db;
    if (engine == QLatin1String("--sqlite")) {
        if (QFile::exists(target)) {
            say(u"korvane-db: %1 already exists; nothing was changed"_s.arg(target), stderr);
            return 1;
        }
        const QString folder = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(folder)) {
            say(u"korvane-db: cannot make the folder %1"_s.arg(folder), stderr);
            return 1;
        }
        db = Db::openSqlite(target, true);
    } else {
        const PgParams p = PgParams::fromConnInfo(target);
        createPgDatabaseIfMissing(p);
        db = Db::openPostgres(p);
        if (!db->tables().isEmpty()) {
            say(u"korvane-db: database %1 already holds tables; nothing was changed"_s.arg(p.database), stderr);
            return 1;
        }
    }
    try {
        createDatabase(*db);
    } catch (...) {
        if (engine == QLatin1String("--sqlite")) {
            db.reset();
            QFile::remove(target);
        }
        throw;
    }
    say(u"created %1 tables in %2"_s.arg(shippedSchema().tables.size()).arg(db->location()));
    return 0;
}

int check(const QString &engine, const QString &target)
{
    auto db = engine == QLatin1String("--sqlite") ? Db::openSqlite(target) : Db::openPostgres(PgParams::fromConnInfo(target));
    const QStringList missing = checkDatabase(*db);
    for (const QString &m : missing)
        say(m);
    if (!missing.isEmpty())
        return 1;
    say(u"the database matches the schema"_s);
    return 0;
}

int join(const QString &connInfo)
{
    PgParams server = PgParams::fromConnInfo(connInfo);
    if (server.password.isEmpty())
        server.password = readPassword(u"Password of %1 on %2: "_s.arg(server.user, server.host));
    const JoinOutcome outcome = joinServer(server, AppPaths::programFolder());
    const QString where = u"%1 on %2:%3"_s.arg(server.database, server.host, QString::number(server.port));
    if (outcome.createdDatabase)
        say(u"created the database "_s + where);
    if (outcome.createdTables)
        say(u"created %1 tables in %2"_s.arg(shippedSchema().tables.size()).arg(where));
    for (const QString &m : outcome.missing)
        say(m);
    if (!outcome.missing.isEmpty())
        say(u"the database lacks what is listed above; 升级软件 of the program adds the columns"_s);
    say(u"wrote %1: the program connects to %2"_s.arg(QDir::toNativeSeparators(outcome.settingsFile), where));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString command = args.at(0);
    const QString engine = args.at(1);
    if (engine != QLatin1String("--sqlite") && engine != QLatin1String("--pg"))
        return usage();

    try {
        if (command == QLatin1String("ddl") && args.size() == 2) {
            const auto ddl = schemaDdl(shippedSchema(), engine == QLatin1String("--pg") ? Engine::Postgres : Engine::Sqlite);
            for (const QString &s : ddl)
                say(s + QLatin1Char(';'));
            return 0;
        }
        if (args.size() != 3)
            return usage();
        if (command == QLatin1String("create"))
            return create(engine, args.at(2));
        if (command == QLatin1String("check"))
            return check(engine, args.at(2));
        if (command == QLatin1String("join") && engine == QLatin1String("--pg"))
            return join(args.at(2));
        return usage();
    } catch (const std::exception &e) {
        say(u"korvane-db: "_s + QString::fromUtf8(e.what()), stderr);
        return 1;
    }
}
