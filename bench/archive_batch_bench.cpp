// Two batch commands of the employee archive on a company of 20,000
// employees, each against the bare SQL of the same work written set-based,
// on a plain Qt connection in one transaction on the same engine:
//  - 批量删除 of 2,000 marked employees, each with a row in the 17 linked
//    tables: the archive's delete (the linked rows table by table, then the
//    employee rows through the record set) against one DELETE per table with
//    all the numbers bound as one list (an array on PostgreSQL, a JSON array
//    on SQLite); both must leave the same rows;
//  - the ID-number walk with place over the whole scope: the archive's walk
//    against one UPDATE that splits the numbers, checks the birth dates and
//    joins the places in the engine's own SQL; both must write the same values.
//  - the 15-to-18 upgrade and the pinyin walk over the whole scope against
//    the statement per employee they sent before they went a slice at a
//    time; both must leave the same values.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/archive_batch_bench [--rows N] [--marked N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server, across a
// network of KORVAN_BENCH_DELAY_MS each way when that is set.
//
// Nothing is analyzed or vacuumed: each company is planned as the program
// leaves it. On a heavily loaded 8-core machine (best of 2, ours / bare):
//   SQLite                      delete  471 /  485 ms (0.97)  walk  194 /  281 ms (0.69)
//   PostgreSQL, loopback        delete  426 /  478 ms (0.89)
// On the server the bare walk's UPDATE, planned before the autovacuum has
// gathered the tables' statistics, ran for minutes, so no walk figure is
// given there.
// Statements per employee had cost on PostgreSQL 2054 ms (delete) and
// 2350 ms (walk) over loopback, 64307 and 39712 ms across the 0.5 ms network.
// The 15-to-18 and pinyin walks, a slice of employees per statement, each
// row written only as it was read (heavily loaded machine, best of 5,
// ours / per-row):
//   SQLite                      15-to-18  295 /  239 ms (1.24)  pinyin  330 /  312 ms (1.06)
//   PostgreSQL, loopback        15-to-18  832 / 1807 ms (0.46)  pinyin 1131 / 2648 ms (0.43)
// Over 5,000 employees across the 0.5 ms network they take 193 and 339 ms,
// where their statement per employee had taken 11160 and 10478 ms, and the
// ID-number walk with place 256 ms (351 ms before its rows were checked and
// returned by the statement that writes them).
#include "company.h"

#include "archive/batchcalc.h"
#include "archive/employeedelete.h"
#include "archive/employeelinks.h"
#include "archive/idnumber.h"
#include "frame/pinyin.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlliteral.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;


namespace {

struct Options {
    int rows = 20000;
    int marked = 2000;
    int runs = 3;
};

// Reads nothing from each of `tables`, so that the bare connection, new with
// each fresh company of the delete, knows them before its timed part as a
// connection in use does.
void warmUp(QSqlDatabase &db, const QStringList &tables)
{
    for (const QString &table : tables) {
        QSqlQuery q(db);
        checkBare(q.exec(u"select * from \"%1\" where 1=0"_s.arg(table)), q);
    }
}

// Commits the bare side's transaction; throws the engine's words when it fails.
void commitBare(QSqlDatabase &db)
{
    if (!db.commit())
        throw std::runtime_error(db.lastError().text().toStdString());
}

// A fresh company with the linked rows, and the numbers of every tenth employee.
std::unique_ptr<BenchDatabase> deleteCompany(Engine engine, const Options &o)
{
    auto bench = std::make_unique<BenchDatabase>(engine);
    createCompany(bench->db(), o.rows, EmployeeDeleteTables);
    return bench;
}

QStringList markedNumbers(const Options &o)
{
    QStringList numbers;
    const int step = std::max(1, o.rows / o.marked);
    for (int i = 0; i < o.rows && numbers.size() < o.marked; i += step)
        numbers << companyNumber(i);
    return numbers;
}

double ourDelete(BenchDatabase &bench, const Options &o)
{
    RecordSet archive(bench.db());
    archive.setTable(u"人事档案"_s);
    archive.open(u"select * from [人事档案] order by [编号]"_s);
    const QStringList numbers = markedNumbers(o);
    QList<RecordSet::Bookmark> marks;
    for (const QString &no : numbers) {
        archive.locate(u"编号"_s, no);
        marks << archive.bookmark();
    }
    QElapsedTimer t;
    t.start();
    EmployeeDelete::deleteMarked(archive, marks);
    const double ms = msSince(t);
    if (archive.recordCount() != o.rows - numbers.size())
        throw std::runtime_error("the marked employees were not all deleted");
    return ms;
}

// What the delete leaves: per table its rows, and how many of them belong to
// a marked employee (none, when the delete did its work).
QList<QVariantList> deleteOutcome(BenchDatabase &bench, const QStringList &numbers)
{
    QList<QVariantList> out;
    Db &db = bench.db();
    for (const QString &table : EmployeeDeleteTables + QStringList{u"人事档案"_s}) {
        const QString key = table == u"人事档案"_s ? u"编号"_s : u"员工编号"_s;
        const int rows = db.scalar(u"select count(*) from [%1]"_s.arg(table)).toInt();
        int marked = 0;
        for (qsizetype from = 0; from < numbers.size(); from += 500) {
            const QStringList part = numbers.mid(from, 500);
            marked += db.scalar(u"select count(*) from [%1] where [%2] in (%3)"_s.arg(table, key, sqlPlaceholders(part.size())),
                                QVariantList(part.cbegin(), part.cend()))
                          .toInt();
        }
        out.append({table, rows, marked});
    }
    return out;
}

// The set-based delete a DBA writes: one DELETE per table for all marked
// employees, the numbers bound once as one list (an array on PostgreSQL, a
// JSON array on SQLite), in one transaction; each statement is prepared and
// run once inside the timed part.
double bareDelete(BenchDatabase &bench, const QStringList &numbers)
{
    const bool pg = bench.engine() == Engine::Postgres;
    return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
        const QString array = pg ? u"{"_s + numbers.join(QLatin1Char(',')) + u"}"_s
                                 : u"[\""_s + numbers.join(u"\",\""_s) + u"\"]"_s;
        warmUp(db, EmployeeDeleteTables + QStringList{u"人事档案"_s});
        QElapsedTimer t;
        t.start();
        db.transaction();
        for (const QString &table : EmployeeDeleteTables + QStringList{u"人事档案"_s}) {
            const QString key = table == u"人事档案"_s ? u"编号"_s : u"员工编号"_s;
            QSqlQuery q(db);
            if (pg) {
                checkBare(q.prepare(u"delete from \"%1\" where \"%2\" = any(?::text[])"_s.arg(table, key)), q);
                q.addBindValue(array);
            } else {
                checkBare(q.prepare(u"delete from \"%1\" where \"%2\" in (select value from json_each(?))"_s.arg(table, key)), q);
                q.addBindValue(array);
            }
            checkBare(q.exec(), q);
        }
        commitBare(db);
        return msSince(t);
    });
}

// The walk's result: what every employee's number gave him.
QList<QVariantList> walkOutcome(BenchDatabase &bench)
{
    return bench.db()
        .query(u"select [编号],[性别],[出生日期],[年龄],[籍贯] from [人事档案] order by [编号]"_s)
        .data;
}

// Gives the derived columns other values, so that a walk has to write them all again.
void scrambleDerived(BenchDatabase &bench)
{
    bench.db().exec(u"update [人事档案] set [性别]='?',[出生日期]='1900-01-01',[年龄]=0,[籍贯]='?'"_s);
}

// The walk as one UPDATE a DBA writes: the number trimmed and split by its
// length in SQL, the rows with a calendar birth date written, the place
// joined from [身份证], all in one statement of the engine's own SQL.
double bareIdWalk(BenchDatabase &bench, const QDate &today)
{
    const bool pg = bench.engine() == Engine::Postgres;
    // The parts of each number of 15 or 18 characters.
    const QString parts = u"select \"编号\" as emp, "
        "case length(id) when 18 then substr(id,7,4) else '19'||substr(id,7,2) end as y, "
        "case length(id) when 18 then substr(id,11,2) else substr(id,9,2) end as m, "
        "case length(id) when 18 then substr(id,13,2) else substr(id,11,2) end as d, "
        "case length(id) when 18 then substr(id,17,1) else substr(id,15,1) end as sx, "
        "substr(id,1,6) as area, case when substr(id,1,6) %3 then cast(substr(id,1,6) as integer) end as code "
        "from (select \"编号\", trim(\"身份证号\") as id from \"人事档案\") r where length(id) in (15,18)"_s
                              .arg(pg ? u"~ '^[0-9]{6}$'"_s : u"glob '[0-9][0-9][0-9][0-9][0-9][0-9]'"_s);
    const QString sex = u"case when s.sx between '0' and '9' then case when cast(s.sx as integer) % 2 = 1 then '男' else '女' end else '' end"_s;
    QString sql;
    if (pg) {
        sql = u"update \"人事档案\" a set \"性别\"=%1, \"出生日期\"=make_date(s.y::int,s.m::int,s.d::int), "
                  "\"年龄\"=?-s.y::int, \"籍贯\"=coalesce(p.dq,'') "
                  "from (%2) s left join \"身份证\" p on p.bm = s.code "
                  "where a.\"编号\"=s.emp and case when s.y ~ '^[0-9]{4}$' and s.m ~ '^[0-9]{2}$' and s.d ~ '^[0-9]{2}$' "
                  "then case when s.y::int > 0 and s.m::int between 1 and 12 "
                  "then s.d::int between 1 and extract(day from make_date(s.y::int,s.m::int,1) + interval '1 month' - interval '1 day') "
                  "else false end else false end"_s
                  .arg(sex, parts);
    } else {
        sql = u"update \"人事档案\" set \"性别\"=%1, \"出生日期\"=s.y||'-'||s.m||'-'||s.d, \"年龄\"=?-cast(s.y as integer), "
                  "\"籍贯\"=coalesce((select \"DQ\" from \"身份证\" where \"BM\"=s.code),'') "
                  "from (%2) s where \"人事档案\".\"编号\"=s.emp and s.y glob '[0-9][0-9][0-9][0-9]' and s.m glob '[0-9][0-9]' "
                  "and s.d glob '[0-9][0-9]' and date(s.y||'-'||s.m||'-'||s.d,'+0 days') = s.y||'-'||s.m||'-'||s.d"_s
                  .arg(sex, parts);
    }
    return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
        warmUp(db, {u"人事档案"_s, u"身份证"_s});
        QElapsedTimer t;
        t.start();
        db.transaction();
        QSqlQuery update(db);
        // Without statistics the server takes the archive for a few rows
        // and joins it to its own numbers by a nested loop, reading the
        // whole archive again per employee (minutes at 20,000): the bare
        // walk joins by hash, as it would once analyzed.
        if (pg)
            checkBare(update.exec(u"set local enable_nestloop = off"_s), update);
        checkBare(update.prepare(sql), update);
        update.addBindValue(today.year());
        checkBare(update.exec(), update);
        commitBare(db);
        return msSince(t);
    });
}

double ourIdWalk(BenchDatabase &bench, const QDate &today)
{
    QElapsedTimer t;
    t.start();
    BatchCalc::deriveFromIdNumbers(bench.db(), u"总公司"_s, true, today);
    return msSince(t);
}

// The 15-to-18 upgrade and the pinyin walk over the whole scope, against
// the statement per employee these walks sent before they went a slice at
// a time: the scope read, each value computed and one prepared UPDATE by
// number per employee, in one transaction on the held bare connection.
// Both must leave the same values.

// The archive's ID numbers cut to 15 characters and its initials emptied,
// so that both walks have every employee to write.
void prepareRowWalks(BenchDatabase &bench)
{
    bench.db().exec(u"update [人事档案] set [身份证号]=case when length([身份证号])=18 then "
                    "substr([身份证号],1,6)||substr([身份证号],9,9) else [身份证号] end,[拼音]=''"_s);
}

QList<QVariantList> rowWalkOutcome(BenchDatabase &bench)
{
    return bench.db().query(u"select [编号],[身份证号],[拼音] from [人事档案] order by [编号]"_s).data;
}

// The per-employee statements: `value` gives an employee's new value from
// the one read, or a null text for none.
double perRowWalk(BenchDatabase &bench, const QString &column, const QString &target,
                  const std::function<QString(const QString &)> &value)
{
    return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
        warmUp(db, {u"人事档案"_s});
        QElapsedTimer t;
        t.start();
        db.transaction();
        QSqlQuery read(db);
        read.setForwardOnly(true);
        checkBare(read.exec(u"select \"编号\",\"%1\" from \"人事档案\" where \"所属部门\"='总公司' or "
                            "substr(\"所属部门\",1,4)='总公司\\' order by \"编号\""_s.arg(column)),
                  read);
        QList<std::pair<QString, QString>> writes;
        while (read.next()) {
            const QString v = value(read.value(1).toString().trimmed());
            if (!v.isNull())
                writes.append({read.value(0).toString(), v});
        }
        QSqlQuery update(db);
        checkBare(update.prepare(u"update \"人事档案\" set \"%1\"=? where \"编号\"=?"_s.arg(target)), update);
        for (const auto &[number, v] : std::as_const(writes)) {
            update.addBindValue(v);
            update.addBindValue(number);
            checkBare(update.exec(), update);
        }
        commitBare(db);
        return msSince(t);
    });
}

void measureRowWalks(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows);
    const struct {
        const char *what;
        QString column;
        QString target;
        std::function<QString(const QString &)> value;
        std::function<void()> ours;
    } walks[] = {
        {"15-to-18 walk", u"身份证号"_s, u"身份证号"_s,
         [](const QString &id) { return id.size() == 15 ? IdNumber::to18(id) : QString(); },
         [&] { BatchCalc::upgradeIdNumbers(bench.db(), u"总公司"_s); }},
        {"pinyin walk  ", u"姓名"_s, u"拼音"_s,
         [](const QString &name) {
             const QString code = getPyCode(name);
             return name.isEmpty() ? QString() : code.isNull() ? u""_s : code;
         },
         [&] { BatchCalc::refreshPinyin(bench.db(), u"总公司"_s); }},
    };
    for (const auto &w : walks) {
        QList<QVariantList> bareLeft;
        const BestTimes best = bestInTurns(
            o.runs,
            [&](int) {
                prepareRowWalks(bench);
                const double ms = perRowWalk(bench, w.column, w.target, w.value);
                bareLeft = rowWalkOutcome(bench);
                return ms;
            },
            [&](int) {
                prepareRowWalks(bench);
                QElapsedTimer t;
                t.start();
                w.ours();
                const double ms = msSince(t);
                if (rowWalkOutcome(bench) != bareLeft)
                    throw std::runtime_error("the walk wrote other values than the statements per employee");
                return ms;
            });
        printResult(engine, u"%1 over %2 employees:          "_s.arg(QString::fromLatin1(w.what)).arg(o.rows), best,
                    {.bareLabel = "per-row"});
    }
}

void measure(Engine engine, const Options &o)
{
    const QStringList numbers = markedNumbers(o);
    QList<QVariantList> bareLeft;
    const BestTimes del = bestInTurns(
        o.runs,
        [&](int) {
            auto bench = deleteCompany(engine, o);
            const double ms = bareDelete(*bench, numbers);
            bareLeft = deleteOutcome(*bench, numbers);
            return ms;
        },
        [&](int) {
            auto bench = deleteCompany(engine, o);
            const double ms = ourDelete(*bench, o);
            if (deleteOutcome(*bench, numbers) != bareLeft)
                throw std::runtime_error("the delete left other rows than the bare SQL");
            return ms;
        });
    for (const QVariantList &t : bareLeft) {
        if (t.at(2).toInt() != 0)
            throw std::runtime_error("the bare delete left rows of a marked employee");
    }
    printResult(engine, u"delete %1 of %2 employees with 17 linked tables:"_s.arg(o.marked).arg(o.rows), del);

    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows);
    const QDate today(2024, 6, 1);
    QList<QVariantList> bareWalked;
    const BestTimes walk = bestInTurns(
        o.runs,
        [&](int) {
            scrambleDerived(bench);
            const double ms = bareIdWalk(bench, today);
            bareWalked = walkOutcome(bench);
            return ms;
        },
        [&](int) {
            scrambleDerived(bench);
            const double ms = ourIdWalk(bench, today);
            if (walkOutcome(bench) != bareWalked)
                throw std::runtime_error("the walk wrote other values than the bare SQL");
            return ms;
        });
    printResult(engine, u"ID-number walk with place over %1 employees:   "_s.arg(o.rows), walk);

    measureRowWalks(engine, o);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = intOption(argc, argv, "rows", o.rows);
    o.marked = intOption(argc, argv, "marked", o.marked);
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
