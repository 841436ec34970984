// A batch add of transfers with a new department and a new position on a
// company of 20,000 employees, each with a row in the 23 tables the
// department reaches: per picked employee the transfer row is inserted and
// the cascade run (the archive row, 23 department and 15 position updates),
// all in one transaction. Measured against the same INSERTs and UPDATEs,
// prepared once on a plain Qt connection, in one transaction on the same
// engine.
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

// The values of a transfer row: the employee's own, then the shared ones.
QVariantList transferRow(const PickedEmployee &e, const TransferInput &input)
{
    return Transfers::employeeColumns(e, input).values
           + QVariantList{input.department, input.post, 0, input.kind, QStringLiteral("2024-06-01"), QStringLiteral("批量调动")};
}

double ourBatch(BenchDatabase &bench, const QList<PickedEmployee> &picked, int run)
{
    Db &db = bench.db();
    const TransferInput input = batchInput(run);
    QStringList marks;
    for (qsizetype i = 0; i < kTransferColumns.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("insert into [员工调动] ([%1]) values (%2)")
                               .arg(kTransferColumns.join(QStringLiteral("],[")), marks.join(QLatin1Char(',')));
    QElapsedTimer t;
    t.start();
    Transaction tx(db);
    for (const PickedEmployee &e : picked) {
        db.exec(insert, transferRow(e, input), QStringLiteral("write the transfer"));
        Transfers::upDep(db, e.number, Transfers::changeOf(input));
    }
    tx.commit();
    return msSince(t);
}

double bareBatch(BenchDatabase &bench, const QList<PickedEmployee> &picked, int run)
{
    const TransferInput input = batchInput(run);
    return onBareConnection(bench, [&](QSqlDatabase &db) {
        QStringList marks;
        for (qsizetype i = 0; i < kTransferColumns.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery insert(db);
        checkBare(insert.prepare(QStringLiteral("insert into \"员工调动\" (\"%1\") values (%2)")
                                     .arg(kTransferColumns.join(QStringLiteral("\",\"")), marks.join(QLatin1Char(',')))),
                  insert);
        // [人事档案] first, then the linked tables, department before position.
        QList<QSqlQuery> updates;
        auto prepare = [&](const QString &table, const QString &column, const QString &key) {
            QSqlQuery q(db);
            checkBare(q.prepare(QStringLiteral("update \"%1\" set \"%2\"=? where \"%3\"=?").arg(table, column, key)), q);
            updates << q;
        };
        prepare(QStringLiteral("人事档案"), QStringLiteral("所属部门"), QStringLiteral("编号"));
        for (const QString &table : TransferDepartmentTables)
            prepare(table, QStringLiteral("所属部门"), QStringLiteral("员工编号"));
        const qsizetype positionFrom = updates.size();
        prepare(QStringLiteral("人事档案"), QStringLiteral("职务"), QStringLiteral("编号"));
        for (const QString &table : JobLinkedTables)
            prepare(table, QStringLiteral("职务"), QStringLiteral("员工编号"));

        QElapsedTimer t;
        t.start();
        db.transaction();
        for (const PickedEmployee &e : picked) {
            const QVariantList row = transferRow(e, input);
            for (int i = 0; i < row.size(); ++i)
                insert.bindValue(i, row.at(i));
            checkBare(insert.exec(), insert);
            for (qsizetype i = 0; i < updates.size(); ++i) {
                QSqlQuery &q = updates[i];
                q.bindValue(0, i < positionFrom ? input.department : input.post);
                q.bindValue(1, e.number);
                checkBare(q.exec(), q);
            }
        }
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
