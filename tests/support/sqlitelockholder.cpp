// Another workstation on the same database file, for the locking tests: it
// takes a lock, says so on stdout, holds the lock until a line arrives on
// stdin, then lets go and exits.
//
//   sqlite-lock-holder FILE read    BEGIN and a SELECT of [选择员工]: a read
//                                   snapshot; prints "held <rows>", and at the
//                                   end "saw <rows>" (still its snapshot) and
//                                   commits.
//   sqlite-lock-holder FILE write   BEGIN IMMEDIATE and one insert: the write
//                                   lock; prints "held", rolls back at the end.
//   sqlite-lock-holder FILE commit MS
//                                   the same, then after MS milliseconds commits
//                                   the insert by itself and exits.
//   sqlite-lock-holder FILE peek    a client passing by: prints "rows <rows>"
//                                   of [选择员工] and closes the file at once
//                                   (the last one to close it deletes the -wal).
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

void say(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void waitForEnd()
{
    std::string line;
    std::getline(std::cin, line);
}

QString count(Db &db)
{
    return db.scalar(u"select count(*) from [选择员工]"_s).toString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && !(args.size() == 4 && args.at(2) == QLatin1String("commit")))
        return 2;
    try {
        auto db = Db::openSqlite(args.at(1));
        if (args.at(2) == QLatin1String("peek")) {
            say(u"rows "_s + count(*db));
            return 0;
        }
        if (args.at(2) == QLatin1String("read")) {
            db->execRaw(u"BEGIN"_s);
            say(u"held "_s + count(*db));
            waitForEnd();
            say(u"saw "_s + count(*db));
            db->execRaw(u"COMMIT"_s);
            return 0;
        }
        if (args.at(2) == QLatin1String("write")) {
            db->execRaw(u"BEGIN IMMEDIATE"_s);
            db->exec(u"insert into [选择员工] ([员工编号],[操作员]) values ('held','holder')"_s);
            say(u"held"_s);
            waitForEnd();
            db->execRaw(u"ROLLBACK"_s);
            return 0;
        }
        if (args.at(2) == QLatin1String("commit")) {
            db->execRaw(u"BEGIN IMMEDIATE"_s);
            db->exec(u"insert into [选择员工] ([员工编号],[操作员]) values ('held','holder')"_s);
            say(u"held"_s);
            QThread::msleep(args.at(3).toULong());
            db->execRaw(u"COMMIT"_s);
            return 0;
        }
        return 2;
    } catch (const std::exception &e) {
        say(u"error "_s + QString::fromUtf8(e.what()));
        return 1;
    }
}
