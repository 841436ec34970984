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

namespace {

struct Options {
    int rows = 20000;
    int transfers = 1000;
    int runs = 3;
};

const QStringList kTransferColumns = {
    QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("原部门"),   QStringLiteral("原职务"),
    QStringLiteral("原基本工资"), QStringLiteral("所属部门"), QStringLiteral("新部门"), QStringLiteral("新职务"),
    QStringLiteral("新基本工资"), QStringLiteral("调动类型"), QStringLiteral("调动时间"), QStringLiteral("备注"),
};

// The employees picked for the batch: every n-th one, read as the picker
// holds them before the save starts.
QList<PickedEmployee> pickedEmployees(Db &db, const Options &o)
{
    const Rows rows = db.query(QStringLiteral("select [编号],[姓名],[所属部门],[职务],[基本工资] from [人事档案] order by [编号]"));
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
    input.department = QStringLiteral("总公司\\销售部\\%1组").arg(run);
    input.postTicked = true;
    input.post = QStringLiteral("主管%1").arg(run);
    input.kind = QStringLiteral("调岗");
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
                                   {input.department, input.post, 0, input.kind, QStringLiteral("2024-06-01"), QStringLiteral("批量调动")}};
    QElapsedTimer t;
    t.start();
    Transaction tx(db);
    Transfers::addTransfers(db, numbers, input, shared);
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
        marks << QStringLiteral("?");
        keys << e.number;
    }
    const QString in = marks.join(QLatin1Char(','));
    return onBareConnection(bench, [&](QSqlDatabase &db) {
        auto run = [&](const QString &sql, const QVariantList &binds) {
            QSqlQuery q(db);
            checkBare(q.prepare(sql), q);
            for (qsizetype i = 0; i < binds.size(); ++i)
                q.bindValue(int(i), binds.at(i));
            checkBare(q.exec(), q);
        };
        QElapsedTimer t;
        t.start();
        db.transaction();
        run(QStringLiteral("insert into \"员工调动\" (\"%1\") select \"编号\",\"姓名\",\"所属部门\",\"职务\",\"基本工资\",?,?,?,0,?,?,? "
                           "from \"人事档案\" where \"编号\" in (%2) order by \"编号\"")
                .arg(kTransferColumns.join(QStringLiteral("\",\"")), in),
            QVariantList{input.department, input.department, input.post, input.kind, QStringLiteral("2024-06-01"),
                         QStringLiteral("批量调动")}
                + keys);
        // [人事档案] first, then each linked table once, with the position
        // where the table keeps it.
        auto update = [&](const QString &table, const QString &key, bool post) {
            if (post) {
                run(QStringLiteral("update \"%1\" set \"所属部门\"=?,\"职务\"=? where \"%2\" in (%3)").arg(table, key, in),
                    QVariantList{input.department, input.post} + keys);
            } else {
                run(QStringLiteral("update \"%1\" set \"所属部门\"=? where \"%2\" in (%3)").arg(table, key, in),
                    QVariantList{input.department} + keys);
            }
        };
        update(QStringLiteral("人事档案"), QStringLiteral("编号"), true);
        for (const QString &table : TransferDepartmentTables)
            update(table, QStringLiteral("员工编号"), JobLinkedTables.contains(table));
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
        if (bench.db().scalar(QStringLiteral("select count(*) from [提成工资档案] where [所属部门]=? and [职务]=?"), binds).toInt()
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
    if (bench.db().scalar(QStringLiteral("select count(*) from [员工调动]")).toInt() != expected)
        throw std::runtime_error("the transfer rows were not all written");
    printResult(engine,
                QStringLiteral("batch add of %1 transfers (新部门, 新职务) on %2 employees with 23 linked tables:")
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
