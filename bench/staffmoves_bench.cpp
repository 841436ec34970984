// A resignation of 2,000 picked employees of a company of 20,000, each with a
// contract and an insurance row: per employee the archive row is copied into
// [员工离职], deleted from [人事档案], and the contract and insurance states
// set, all in one transaction with both boxes ticked. Measured against the
// same INSERT…SELECT, DELETE and two UPDATEs per employee, prepared once on a
// plain Qt connection, in one transaction on the same engine.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/staffmoves_bench [--rows N] [--picked N] [--runs N]
//
// Every run resigns employees of its own, so the company must hold
// picked x runs x 2 of them. PostgreSQL is measured too when KORVAN_TEST_PG
// names a server.
#include "company.h"

#include "affairs/transfers/staffmoves.h"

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
    int picked = 2000;
    int runs = 3;
};

struct Picked {
    QString number;
    QString name;
};

// The employees of batch `batch`: every `batches`-th one from the batch's offset.
QList<Picked> pickedEmployees(const Rows &all, int batch, int batches, int count)
{
    QList<Picked> picked;
    for (qsizetype i = batch; i < all.size() && picked.size() < count; i += batches)
        picked << Picked{all.data.at(i).at(0).toString(), all.data.at(i).at(1).toString()};
    return picked;
}

ResignInput batchInput()
{
    return ResignInput{QStringLiteral("辞职"), QStringLiteral("2024-05-31"), QStringLiteral("批量离职"), true, true};
}

double ourBatch(BenchDatabase &bench, const QList<Picked> &picked)
{
    QStringList numbers;
    for (const Picked &p : picked)
        numbers << p.number;
    QElapsedTimer t;
    t.start();
    Transaction tx(bench.db());
    StaffMoves::resign(bench.db(), numbers, batchInput());
    tx.commit();
    return msSince(t);
}

double bareBatch(BenchDatabase &bench, const QList<Picked> &picked)
{
    Db &ours = bench.db();
    const QStringList columns = StaffMoves::sharedColumns(ours, QStringLiteral("人事档案"), QStringLiteral("员工离职"));
    const QString list = QLatin1Char('[') + columns.join(QStringLiteral("],[")) + QLatin1Char(']');
    // The engine's own text of each statement, written once here.
    const QString copySql = ours.translate(
        QStringLiteral("insert into [员工离职] (%1,[离职类型],[离职时间],[备注]) select %1,?,?,? from [人事档案] where [编号]=?").arg(list));
    const QString deleteSql = ours.translate(QStringLiteral("delete from [人事档案] where [编号]=?"));
    const QString contractSql = ours.translate(QStringLiteral("update [合同管理] set [合同状态]='解除' where [员工编号]=? and [员工姓名]=?"));
    const QString insuranceSql = ours.translate(QStringLiteral("update [保险管理] set [保险状态]='退保中' where [员工编号]=? and [员工姓名]=?"));
    const ResignInput input = batchInput();
    return onBareConnection(bench, [&](QSqlDatabase &db) {
        QSqlQuery copy(db), remove(db), contract(db), insurance(db);
        checkBare(copy.prepare(copySql), copy);
        checkBare(remove.prepare(deleteSql), remove);
        checkBare(contract.prepare(contractSql), contract);
        checkBare(insurance.prepare(insuranceSql), insurance);
        QElapsedTimer t;
        t.start();
        db.transaction();
        for (const Picked &p : picked) {
            copy.bindValue(0, input.kind);
            copy.bindValue(1, input.date);
            copy.bindValue(2, input.remark);
            copy.bindValue(3, p.number);
            checkBare(copy.exec(), copy);
            remove.bindValue(0, p.number);
            checkBare(remove.exec(), remove);
            for (QSqlQuery *q : {&contract, &insurance}) {
                q->bindValue(0, p.number);
                q->bindValue(1, p.name);
                checkBare(q->exec(), *q);
            }
        }
        db.commit();
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows, {QStringLiteral("合同管理"), QStringLiteral("保险管理")});
    const Rows all = bench.db().query(QStringLiteral("select [编号],[姓名] from [人事档案] order by [编号]"));
    const int batches = o.runs * 2;
    if (all.size() < qsizetype(o.picked) * batches)
        throw std::runtime_error("the company is too small for that many runs");
    Db &db = bench.db();
    // Each batch moves all its employees and ends all their rows.
    auto check = [&](const QList<Picked> &picked) {
        QVariantList binds;
        QStringList marks;
        for (const Picked &p : picked) {
            binds << p.number;
            marks << QStringLiteral("?");
        }
        const QString in = marks.join(QLatin1Char(','));
        const int n = int(picked.size());
        if (db.scalar(QStringLiteral("select count(*) from [员工离职] where [编号] in (%1)").arg(in), binds).toInt() != n
            || db.scalar(QStringLiteral("select count(*) from [人事档案] where [编号] in (%1)").arg(in), binds).toInt() != 0
            || db.scalar(QStringLiteral("select count(*) from [合同管理] where [合同状态]='解除' and [员工编号] in (%1)").arg(in), binds).toInt() != n
            || db.scalar(QStringLiteral("select count(*) from [保险管理] where [保险状态]='退保中' and [员工编号] in (%1)").arg(in), binds).toInt() != n)
            throw std::runtime_error("the resignation did not reach every picked employee");
    };
    // Alternating on the same company, each run with employees of its own.
    auto batch = [&](double (*resign)(BenchDatabase &, const QList<Picked> &), int offset) {
        return [&, resign, offset](int run) {
            const QList<Picked> picked = pickedEmployees(all, 2 * run + offset, batches, o.picked);
            const double ms = resign(bench, picked);
            check(picked);
            return ms;
        };
    };
    printResult(engine,
                QStringLiteral("resignation of %1 of %2 employees (contracts and insurance ticked):").arg(o.picked).arg(o.rows),
                bestInTurns(o.runs, batch(bareBatch, 0), batch(ourBatch, 1)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = intOption(argc, argv, "rows", o.rows);
    o.picked = std::max(1, intOption(argc, argv, "picked", o.picked));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
