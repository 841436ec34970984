// A resignation of 2,000 picked employees of a company of 20,000, each with a
// contract and an insurance row, with both boxes ticked: the program's
// resignation (StaffMoves::resign) moves a slice of up to a thousand
// employees by one statement per table. Measured against the same work
// written set-based on a plain Qt connection, in one transaction: one
// INSERT…SELECT into the leavers, one UPDATE each of the contracts and the
// insurance rows matched to the archive's number and name, one DELETE, the
// picked numbers bound as one list.
//
// Then 2,000 of the leavers are re-hired, one at a time as the re-hire
// window saves them, each in its own transaction (StaffMoves::rehire and the
// re-hire row): measured against the fewest statements of one re-hire
// written by hand (INSERT…SELECT of the archive row and of the re-hire row,
// the DELETE, one UPDATE per linked table, the two restores).
// KORVAN_BENCH_DELAY_MS puts a network between both and the server.
// On a loaded development machine, ours against bare: the resignation
// 0.2-0.3 s against 0.35-0.48 s on SQLite, 0.15-0.23 s against 0.28-0.38 s
// on PostgreSQL, 0.33 s against 0.38 s with 0.5 ms each way (statements per
// employee took 15.7 s there); the re-hires 15-16 s against 9.8 s on SQLite
// (a commit each), 11.5 s against 5.0 s on PostgreSQL, 149 s against 106 s
// with 0.5 ms each way.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/staffmoves_bench [--rows N] [--picked N] [--rehires N] [--runs N]
//
// Every run resigns employees of its own, so the company must hold
// picked x runs x 2 of them. PostgreSQL is measured too when KORVAN_TEST_PG
// names a server.
#include "company.h"

#include "affairs/contracts/contractactions.h"
#include "affairs/transfers/staffmoves.h"
#include "archive/employeelinks.h"
#include "platform/db/db.h"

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
    int picked = 2000;
    int rehires = 2000;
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
    return ResignInput{u"辞职"_s, u"2024-05-31"_s, u"批量离职"_s, true, true};
}

double ourBatch(BenchDatabase &bench, const QList<Picked> &picked)
{
    QStringList numbers;
    for (const Picked &p : picked)
        numbers << p.number;
    QElapsedTimer t;
    t.start();
    Transaction tx(bench.db());
    StaffMoves::resign(bench.db(), u"总公司"_s, numbers, batchInput());
    tx.commit();
    return msSince(t);
}

// The same work written set-based on a plain Qt connection, in one
// transaction: one INSERT…SELECT into the leavers, the contracts and the
// insurance rows whose number and name match the archive row, then one
// DELETE, the picked numbers bound as one list.
double bareBatch(BenchDatabase &bench, const QList<Picked> &picked)
{
    Db &ours = bench.db();
    const QStringList columns = StaffMoves::sharedColumns(ours, u"人事档案"_s, u"员工离职"_s);
    const QString list = QLatin1Char('[') + columns.join(u"],["_s) + QLatin1Char(']');
    QStringList marks;
    QVariantList keys;
    for (const Picked &p : picked) {
        marks << u"?"_s;
        keys << p.number;
    }
    const QString in = marks.join(QLatin1Char(','));
    // The engine's own text of each statement, written once here.
    const QString copySql = ours.translate(
        u"insert into [员工离职] (%1,[离职类型],[离职时间],[备注]) select %1,?,?,? from [人事档案] where [编号] in (%2) order by [编号]"_s
            .arg(list, in));
    auto endSql = [&](const QString &table, const QString &column, const QString &state) {
        return ours.translate(u"update [%1] set [%2]='%3' where [员工编号] in (%4) and exists "
                                             "(select 1 from [人事档案] a where a.[编号]=[%1].[员工编号] and a.[姓名]=[%1].[员工姓名])"_s
                                  .arg(table, column, state, in));
    };
    const QString contractSql = endSql(u"合同管理"_s, u"合同状态"_s, u"解除"_s);
    const QString insuranceSql = endSql(u"保险管理"_s, u"保险状态"_s, u"退保中"_s);
    const QString deleteSql = ours.translate(u"delete from [人事档案] where [编号] in (%1)"_s.arg(in));
    const ResignInput input = batchInput();
    return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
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
        run(copySql, QVariantList{input.kind, input.date, input.remark} + keys);
        run(contractSql, keys);
        run(insuranceSql, keys);
        run(deleteSql, keys);
        db.commit();
        return msSince(t);
    });
}

// Re-hires, one leaver at a time as the re-hire window saves them: each in a
// transaction of its own, the leaver row moved back into the archive under
// its own number and filed as a re-hire, his rows carried to his department
// and post, his contracts and insurance restored.
RehireInput rehireInput()
{
    return RehireInput{u"返聘"_s, u"2024-07-01"_s, u"批量复职"_s, true, true, {}};
}

double ourRehires(BenchDatabase &bench, const QList<qint64> &leavers)
{
    Db &db = bench.db();
    QElapsedTimer t;
    t.start();
    for (qint64 id : leavers) {
        Transaction tx(db);
        StaffMoves::insertRehireRow(db, StaffMoves::rehire(db, u"总公司"_s, id, rehireInput()));
        tx.commit();
    }
    return msSince(t);
}

// The same re-hires written by hand, one transaction each with the fewest
// statements: the archive row and the re-hire row copied from the leaver row
// by INSERT…SELECT, the leaver row deleted, one UPDATE per linked table
// carrying the department (and the post where the table keeps it) from the
// archive row, then the contract and insurance restores.
double bareRehires(BenchDatabase &bench, const QList<qint64> &leavers)
{
    Db &ours = bench.db();
    const QStringList back = StaffMoves::sharedColumns(ours, u"员工离职"_s, u"人事档案"_s);
    QStringList filed;
    for (const QString &c : StaffMoves::sharedColumns(ours, u"员工离职"_s, u"员工复职"_s)) {
        if (c != u"备注"_s)
            filed << c;
    }
    const QString backList = QLatin1Char('[') + back.join(u"],["_s) + QLatin1Char(']');
    const QString filedList = QLatin1Char('[') + filed.join(u"],["_s) + QLatin1Char(']');
    QStringList sqls;
    sqls << ours.translate(u"insert into [人事档案] (%1) select %1 from [员工离职] where [id]=?"_s.arg(backList))
         << ours.translate(u"insert into [员工复职] (%1,[复职类型],[复职时间],[备注]) select %1,?,?,? from [员工离职] where [id]=?"_s
                               .arg(filedList))
         << ours.translate(u"delete from [员工离职] where [id]=?"_s);
    const qsizetype cascadeFrom = sqls.size();
    for (const QString &table : TransferDepartmentTables) {
        const bool job = JobLinkedTables.contains(table);
        sqls << ours.translate(u"update [%1] set [所属部门]=a.[所属部门]%2 from [人事档案] a "
                                              "where a.[编号]=? and [%1].[员工编号]=a.[编号]"_s
                                   .arg(table, job ? u",[职务]=a.[职务]"_s : QString()));
    }
    const qsizetype restoreFrom = sqls.size();
    sqls << ours.translate(u"update [合同管理] set [合同状态]=%1 where [员工编号]=? and [员工姓名]=? and [合同状态]='解除'"_s
                               .arg(Contracts::restoredStateSql()))
         << ours.translate(u"update [保险管理] set [保险状态]='投保中' "
                                          "where [员工编号]=? and [员工姓名]=? and ([保险状态] is null or [保险状态]<>'投保中')"_s);
    const RehireInput input = rehireInput();
    // Each leaver's number and name, as the re-hire window shows them.
    QList<std::pair<QString, QString>> who;
    for (qint64 id : leavers) {
        const Rows r = ours.query(u"select [编号],[姓名] from [员工离职] where [id]=?"_s, {id});
        who.append({r.data.at(0).at(0).toString(), r.data.at(0).at(1).toString()});
    }
    return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
        QList<QSqlQuery> qs;
        for (const QString &sql : sqls) {
            QSqlQuery q(db);
            checkBare(q.prepare(sql), q);
            qs << q;
        }
        auto run = [&](qsizetype i, const QVariantList &binds) {
            QSqlQuery &q = qs[i];
            for (qsizetype b = 0; b < binds.size(); ++b)
                q.bindValue(int(b), binds.at(b));
            checkBare(q.exec(), q);
        };
        QElapsedTimer t;
        t.start();
        for (qsizetype i = 0; i < leavers.size(); ++i) {
            const qint64 id = leavers.at(i);
            const auto &[number, name] = who.at(i);
            db.transaction();
            run(0, {id});
            run(1, {input.kind, input.date, input.remark, id});
            run(2, {id});
            for (qsizetype c = cascadeFrom; c < restoreFrom; ++c)
                run(c, {number});
            run(restoreFrom, {number, name});
            run(restoreFrom + 1, {number, name});
            db.commit();
        }
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows, {u"合同管理"_s, u"保险管理"_s});
    const Rows all = bench.db().query(u"select [编号],[姓名] from [人事档案] order by [编号]"_s);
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
            marks << u"?"_s;
        }
        const QString in = marks.join(QLatin1Char(','));
        const int n = int(picked.size());
        if (db.scalar(u"select count(*) from [员工离职] where [编号] in (%1)"_s.arg(in), binds).toInt() != n
            || db.scalar(u"select count(*) from [人事档案] where [编号] in (%1)"_s.arg(in), binds).toInt() != 0
            || db.scalar(u"select count(*) from [合同管理] where [合同状态]='解除' and [员工编号] in (%1)"_s.arg(in), binds).toInt() != n
            || db.scalar(u"select count(*) from [保险管理] where [保险状态]='退保中' and [员工编号] in (%1)"_s.arg(in), binds).toInt() != n)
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
                u"resignation of %1 of %2 employees (contracts and insurance ticked):"_s.arg(o.picked).arg(o.rows),
                bestInTurns(o.runs, batch(bareBatch, 0), batch(ourBatch, 1)));

    // The leavers of each run's batches come back, the bare side's and ours
    // in turns, each run with leavers of its own.
    auto rehires = [&](double (*rehire)(BenchDatabase &, const QList<qint64> &), int offset) {
        return [&, rehire, offset](int run) {
            const QList<Picked> picked = pickedEmployees(all, 2 * run + offset, batches, o.rehires);
            QVariantList binds;
            QStringList marks;
            for (const Picked &p : picked) {
                binds << p.number;
                marks << u"?"_s;
            }
            QList<qint64> leavers;
            for (const QVariantList &r :
                 db.query(u"select [id] from [员工离职] where [编号] in (%1) order by [编号]"_s.arg(marks.join(QLatin1Char(','))),
                          binds)
                     .data)
                leavers << r.at(0).toLongLong();
            const double ms = rehire(bench, leavers);
            const QString in = marks.join(QLatin1Char(','));
            const int n = int(picked.size());
            if (db.scalar(u"select count(*) from [人事档案] where [编号] in (%1)"_s.arg(in), binds).toInt() != n
                || db.scalar(u"select count(*) from [员工离职] where [编号] in (%1)"_s.arg(in), binds).toInt() != 0
                || db.scalar(u"select count(*) from [员工复职] where [编号] in (%1)"_s.arg(in), binds).toInt() != n
                || db.scalar(u"select count(*) from [合同管理] where [合同状态]='解除' and [员工编号] in (%1)"_s.arg(in), binds).toInt() != 0
                || db.scalar(u"select count(*) from [保险管理] where [保险状态]='投保中' and [员工编号] in (%1)"_s.arg(in), binds).toInt() != n)
                throw std::runtime_error("the re-hire did not bring back every leaver");
            return ms;
        };
    };
    printResult(engine, u"re-hire of %1 leavers, one at a time (contracts and insurance ticked):"_s.arg(o.rehires),
                bestInTurns(o.runs, rehires(bareRehires, 0), rehires(ourRehires, 1)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = intOption(argc, argv, "rows", o.rows);
    o.picked = std::max(1, intOption(argc, argv, "picked", o.picked));
    o.rehires = std::clamp(intOption(argc, argv, "rehires", o.rehires), 1, o.picked);
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
