// Two batch commands of the employee archive on a company of 20,000
// employees, each against the bare SQL of the same work in one transaction
// on the same engine:
//  - 批量删除 of 2,000 marked employees, each with a row in the 17 linked
//    tables: the archive's delete (linked rows, then the employee row through
//    the record set) against the same DELETEs prepared once;
//  - the ID-number walk with place over the whole scope: the archive's walk
//    against a loop that reads the rows, splits the numbers and runs one
//    prepared UPDATE per row.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/archive_batch_bench [--rows N] [--marked N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "archive/batchcalc.h"
#include "archive/employeedelete.h"
#include "archive/employeelinks.h"
#include "frame/scope.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

struct Options {
    int rows = 20000;
    int marked = 2000;
    int runs = 3;
};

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

double ourDelete(Engine engine, const Options &o)
{
    auto bench = deleteCompany(engine, o);
    RecordSet archive(bench->db());
    archive.setTable(QStringLiteral("人事档案"));
    archive.open(QStringLiteral("select * from [人事档案] order by [编号]"));
    const QStringList numbers = markedNumbers(o);
    QList<RecordSet::Bookmark> marks;
    for (const QString &no : numbers) {
        archive.locate(QStringLiteral("编号"), no);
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

double bareDelete(Engine engine, const Options &o)
{
    auto bench = deleteCompany(engine, o);
    const QStringList numbers = markedNumbers(o);
    return onBareConnection(*bench, [&](QSqlDatabase &db) {
        QList<QSqlQuery> statements;
        for (const QString &table : EmployeeDeleteTables + QStringList{QStringLiteral("人事档案")}) {
            QSqlQuery q(db);
            const QString key = table == QStringLiteral("人事档案") ? QStringLiteral("编号") : QStringLiteral("员工编号");
            checkBare(q.prepare(QStringLiteral("delete from \"%1\" where \"%2\"=?").arg(table, key)), q);
            statements << q;
        }
        QElapsedTimer t;
        t.start();
        db.transaction();
        for (const QString &no : numbers) {
            for (QSqlQuery &q : statements) {
                q.bindValue(0, no);
                checkBare(q.exec(), q);
            }
        }
        db.commit();
        return msSince(t);
    });
}

// The walk's work without any layer of ours: every row read, its number
// split, the place looked up in a map of [身份证], one prepared UPDATE per row.
double bareIdWalk(BenchDatabase &bench, const QDate &today)
{
    return onBareConnection(bench, [&](QSqlDatabase &db) {
        QElapsedTimer t;
        t.start();
        db.transaction();
        QHash<QString, QString> places;
        QSqlQuery areas(db);
        areas.setForwardOnly(true);
        checkBare(areas.exec(QStringLiteral("select \"bm\", \"dq\" from \"身份证\"")), areas);
        while (areas.next())
            places.insert(areas.value(0).toString(), areas.value(1).toString());
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        checkBare(rows.exec(QStringLiteral("select \"编号\", \"身份证号\" from \"人事档案\" order by \"编号\"")), rows);
        QList<std::pair<QString, QString>> numbers;
        while (rows.next())
            numbers.append({rows.value(0).toString(), rows.value(1).toString().trimmed()});
        QSqlQuery update(db);
        checkBare(update.prepare(QStringLiteral("update \"人事档案\" set \"性别\"=?, \"出生日期\"=?, \"年龄\"=?, \"籍贯\"=? where \"编号\"=?")),
              update);
        for (const auto &[no, id] : numbers) {
            if (id.size() != 18)
                continue;
            const QDate birth(id.mid(6, 4).toInt(), id.mid(10, 2).toInt(), id.mid(12, 2).toInt());
            if (!birth.isValid())
                continue;
            update.bindValue(0, id.at(16).digitValue() % 2 ? QStringLiteral("男") : QStringLiteral("女"));
            update.bindValue(1, birth.toString(QStringLiteral("yyyy-MM-dd")));
            update.bindValue(2, today.year() - birth.year());
            update.bindValue(3, places.value(QString::number(id.left(6).toInt())));
            update.bindValue(4, no);
            checkBare(update.exec(), update);
        }
        db.commit();
        return msSince(t);
    });
}

double ourIdWalk(BenchDatabase &bench, const QDate &today)
{
    QElapsedTimer t;
    t.start();
    BatchCalc::deriveFromIdNumbers(bench.db(), whereDep(QStringLiteral("总公司")), true, today);
    return msSince(t);
}

double best(int runs, const std::function<double()> &run)
{
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i)
        fastest = std::min(fastest, run());
    return fastest;
}

void measure(Engine engine, const Options &o)
{
    const char *name = engine == Engine::Sqlite ? "sqlite" : "postgres";
    const double bareDel = best(o.runs, [&] { return bareDelete(engine, o); });
    const double ourDel = best(o.runs, [&] { return ourDelete(engine, o); });
    std::printf("%-8s delete %d of %d employees with 17 linked tables: ours %8.1f ms  bare %8.1f ms  ratio %.2f\n", name,
                o.marked, o.rows, ourDel, bareDel, ourDel / bareDel);

    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows);
    const QDate today(2024, 6, 1);
    const double bareWalk = best(o.runs, [&] { return bareIdWalk(bench, today); });
    const double ourWalk = best(o.runs, [&] { return ourIdWalk(bench, today); });
    std::printf("%-8s ID-number walk with place over %d employees:    ours %8.1f ms  bare %8.1f ms  ratio %.2f\n", name,
                o.rows, ourWalk, bareWalk, ourWalk / bareWalk);
    std::fflush(stdout);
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
