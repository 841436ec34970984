// A batch add of transfers with a new department and a new position on a
// company of 20,000 employees, each with a row in the 23 tables the
// department reaches: the program's batch add (Transfers::addTransfers, as
// the transfer window saves it) writes the transfer rows by multi-row
// INSERTs and the cascade by one UPDATE per table for a slice of up to a
// thousand employees, all in one transaction. Measured against the same
// work written set-based on a plain Qt connection, in one transaction: one
// INSERT…SELECT of the transfer rows from the archive and one UPDATE per
// table (department and position together), the picked numbers bound as one
// list. KORVAN_BENCH_DELAY_MS puts a network between both and the server.
// On a loaded development machine, ours against bare: SQLite 1.4-2.6 s
// against 1.1-1.9 s; PostgreSQL 0.5 s against 0.9-1.0 s; PostgreSQL with
// 0.5 ms each way 0.6-0.8 s against 1.0-1.3 s (a row and cascade per
// employee took 114 s there).
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/transfer_bench [--rows N] [--transfers N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "affairs/transfers/transfercascade.h"
#include "affairs/transfers/transfercheck.h"
#include "archive/employeelinks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int rows = 20000;
    int transfers = 1000;
    int runs = 3;
};

const QStringList kTransferColumns = {
    u"员工编号"_s, u"员工姓名"_s, u"原部门"_s,   u"原职务"_s,
    u"原基本工资"_s, u"所属部门"_s, u"新部门"_s, u"新职务"_s,
    u"新基本工资"_s, u"调动类型"_s, u"调动时间"_s, u"备注"_s,
};

// The employees picked for the batch: every n-th one, read as the picker
// holds them before the save starts.
QList<PickedEmployee> pickedEmployees(Db &db, const Options &o)
{
    const Rows rows = db.query(u"select [编号],[姓名],[所属部门],[职务],[基本工资] from [人事档案] order by [编号]"_s);
    QList<PickedEmployee> picked;
    const int step = std::max(1, o.rows / o.transfers);
    for (qsizetype i = 0; i < rows.size() && picked.size() < o.transfers; i += step) {
        const QVariantList &r = rows.data.at(i);
        picked << PickedEmployee{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(), r.at(4)};
    }
    return picked;
}

// The batch's shared inputs; `run` varies the texts so that every run writes.
TransferInput batchInput(int run)
{
    TransferInput input;
    input.departmentTicked = true;
    input.department = u"总公司\\销售部\\%1组"_s.arg(run);
    input.postTicked = true;
    input.post = u"主管%1"_s.arg(run);
    input.kind = u"调岗"_s;
    return input;
}

double ourBatch(BenchDatabase &bench, const QList<PickedEmployee> &picked, int run)
{
    Db &db = bench.db();
    const TransferInput input = batchInput(run);
    QStringList numbers;
    for (const PickedEmployee &e : picked)
        numbers << e.number;
    // The columns the operator typed, shared by every row.
    const TransferRowValues shared{kTransferColumns.mid(6),
                                   {input.department, input.post, 0, input.kind, u"2024-06-01"_s, u"批量调动"_s}};
    QElapsedTimer t;
    t.start();
    Transaction tx(db);
    Transfers::addTransfers(db, u"总公司"_s, numbers, input, shared);
    tx.commit();
    return msSince(t);
}

// The same work written set-based on a plain Qt connection, in one
// transaction: the transfer rows copied from the archive by one INSERT…SELECT
// and one UPDATE per table, the picked numbers bound as one list.
double bareBatch(BenchDatabase &bench, const QList<PickedEmployee> &picked, int run)
{
    const TransferInput input = batchInput(run);
    QStringList marks;
    QVariantList keys;
    for (const PickedEmployee &e : picked) {
        marks << u"?"_s;
        keys << e.number;
    }
    const QString in = marks.join(QLatin1Char(','));
    return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
        auto exec = [&](const QString &sql, const QVariantList &binds) {
            QSqlQuery q(db);
            checkBare(q.prepare(sql), q);
            for (qsizetype i = 0; i < binds.size(); ++i)
                q.bindValue(int(i), binds.at(i));
            checkBare(q.exec(), q);
        };
        QElapsedTimer t;
        t.start();
        db.transaction();
        exec(u"insert into \"员工调动\" (\"%1\") select \"编号\",\"姓名\",\"所属部门\",\"职务\",\"基本工资\",?,?,?,0,?,?,? "
                           "from \"人事档案\" where \"编号\" in (%2) order by \"编号\""_s
                .arg(kTransferColumns.join(u"\",\""_s), in),
            QVariantList{input.department, input.department, input.post, input.kind, u"2024-06-01"_s,
                         u"批量调动"_s}
                + keys);
        // [人事档案] first, then each linked table once, with the position
        // where the table keeps it.
        auto update = [&](const QString &table, const QString &key, bool post) {
            if (post) {
                exec(u"update \"%1\" set \"所属部门\"=?,\"职务\"=? where \"%2\" in (%3)"_s.arg(table, key, in),
                    QVariantList{input.department, input.post} + keys);
            } else {
                exec(u"update \"%1\" set \"所属部门\"=? where \"%2\" in (%3)"_s.arg(table, key, in),
                    QVariantList{input.department} + keys);
            }
        };
        update(u"人事档案"_s, u"编号"_s, true);
        for (const QString &table : TransferDepartmentTables)
            update(table, u"员工编号"_s, JobLinkedTables.contains(table));
        db.commit();
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows, TransferDepartmentTables);
    const QList<PickedEmployee> picked = pickedEmployees(bench.db(), o);
    // Both reach every picked employee's rows, the last table included.
    auto check = [&](int run) {
        const QVariantList binds = {batchInput(run).department, batchInput(run).post};
        if (bench.db().scalar(u"select count(*) from [提成工资档案] where [所属部门]=? and [职务]=?"_s, binds).toInt()
            != picked.size())
            throw std::runtime_error("the cascade did not reach every picked employee");
    };
    // Alternating on the same company, each run with texts of its own.
    auto batch = [&](double (*add)(BenchDatabase &, const QList<PickedEmployee> &, int), int offset) {
        return [&, add, offset](int run) {
            const double ms = add(bench, picked, 2 * run + offset);
            check(2 * run + offset);
            return ms;
        };
    };
    const BestTimes best = bestInTurns(o.runs, batch(bareBatch, 0), batch(ourBatch, 1));
    const int expected = static_cast<int>(picked.size()) * o.runs * 2;
    if (bench.db().scalar(u"select count(*) from [员工调动]"_s).toInt() != expected)
        throw std::runtime_error("the transfer rows were not all written");
    printResult(engine,
                u"batch add of %1 transfers (新部门, 新职务) on %2 employees with 23 linked tables:"_s
                    .arg(picked.size())
                    .arg(o.rows),
                best);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = intOption(argc, argv, "rows", o.rows);
    o.transfers = std::max(1, intOption(argc, argv, "transfers", o.transfers));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
