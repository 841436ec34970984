// korvane-db: creates and checks the program's database.
//
//   korvane-db create --sqlite FILE
//   korvane-db create --pg "host=... port=... user=... password=... dbname=..."
//   korvane-db check  --sqlite FILE | --pg "..."
//   korvane-db ddl    --sqlite | --pg
#include "db.h"
#include "schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: korvane-db create|check --sqlite FILE | --pg CONNINFO\n"
               "       korvane-db ddl --sqlite|--pg\n",
               stderr);
    return 2;
}

void say(const QString &text, FILE *to = stdout)
{
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
}

// Creates the server database named in `p` when it does not exist yet.
void ensurePgDatabase(const PgParams &p)
{
    PgParams admin = p;
    admin.database = QStringLiteral("postgres");
    auto db = Db::openPostgres(admin);
    const QVariant exists = db->scalar(QStringLiteral("select 1 from pg_database where datname=?"), {p.database});
    if (!exists.isValid())
        db->execRaw(QStringLiteral("create database \"%1\"").arg(QString(p.database).replace(QLatin1Char('"'), QLatin1String("\"\""))),
                    QStringLiteral("create the database"));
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
        if (command == QLatin1String("ddl")) {
            const auto ddl = schemaDdl(shippedSchema(), engine == QLatin1String("--pg") ? Engine::Postgres : Engine::Sqlite);
            for (const QString &s : ddl)
                say(s + QLatin1Char(';'));
            return 0;
        }
        if (args.size() != 3)
            return usage();
        const QString target = args.at(2);
        std::unique_ptr<Db> db;
        if (command == QLatin1String("create")) {
            if (engine == QLatin1String("--sqlite")) {
                if (QFile::exists(target)) {
                    say(QStringLiteral("korvane-db: %1 already exists; nothing was changed").arg(target), stderr);
                    return 1;
                }
                db = Db::openSqlite(target, true);
            } else {
                const PgParams p = PgParams::fromConnInfo(target);
                ensurePgDatabase(p);
                db = Db::openPostgres(p);
                if (!db->tables().isEmpty()) {
                    say(QStringLiteral("korvane-db: database %1 already holds tables; nothing was changed").arg(p.database), stderr);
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
            say(QStringLiteral("created %1 tables in %2").arg(shippedSchema().tables.size()).arg(db->location()));
            return 0;
        }
        if (command == QLatin1String("check")) {
            db = engine == QLatin1String("--sqlite") ? Db::openSqlite(target) : Db::openPostgres(PgParams::fromConnInfo(target));
            const QStringList missing = checkDatabase(*db);
            for (const QString &m : missing)
                say(m);
            if (!missing.isEmpty())
                return 1;
            say(QStringLiteral("the database matches the schema"));
            return 0;
        }
        return usage();
    } catch (const std::exception &e) {
        say(QStringLiteral("korvane-db: ") + QString::fromUtf8(e.what()), stderr);
        return 1;
    }
}
