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
// of standard input when that is not a terminal), connects to the named
// database, creates it (through the maintenance database "postgres") when the
// server has none of that name and its tables when it holds none, refuses a
// database that lacks more of the schema than 升级软件 adds, and writes the
// [setnet] section of setini/init_ini.ini beside the program ($KORVAN_HOME
// when set). Its messages are Chinese.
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
        server.password = readPassword(u"服务器 %1 上用户 %2 的密码："_s.arg(serverText(server), server.user));
    JoinOutcome outcome;
    try {
        outcome = joinServer(server, AppPaths::programFolder());
    } catch (const std::exception &e) {
        say(QString::fromUtf8(e.what()), stderr);
        return 1;
    }
    const QString where = u"服务器 %1 上的数据库 %2"_s.arg(serverText(server), server.database);
    if (outcome.createdDatabase)
        say(u"已创建"_s + where);
    if (outcome.createdTables)
        say(u"已在%1中建立 %2 张数据表"_s.arg(where, QString::number(shippedSchema().tables.size())));
    for (const UpgradeColumn &c : outcome.missingColumns)
        say(u"缺少新版本的字段 [%1].[%2]"_s.arg(c.table, c.column));
    if (!outcome.missingColumns.isEmpty())
        say(u"请登录程序后执行 帮助中心 → 升级软件，补充以上字段。"_s);
    say(u"已写入 %1：程序将连接%2"_s.arg(QDir::toNativeSeparators(outcome.settingsFile), where));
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
