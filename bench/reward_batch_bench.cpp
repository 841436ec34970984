// 批量修改 of the reward and penalty list: 5,000 listed rewards and
// penalties of March 2024 (among the rows of a company of 20,000 employees,
// one row each) moved to 2024-04-10 the way the edit window saves them: the
// first row's date edited and derived, then the batch modify, which copies
// the changed columns onto every listed row and derives each row's sign and
// month from its own values before it is stored, all in one transaction.
// Measured against the same UPDATE per row ([奖惩日期], [所属月份] and the
// signed [奖惩金额] by [编号]), prepared once on a plain Qt connection, in one
// transaction on the same engine.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/reward_batch_bench [--rows N] [--listed N] [--runs N]
//
// Before every run (not timed) the listed rows are put back in March and the
// list is opened again, so every run does the same work. PostgreSQL is
// measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "affairs/rewards/rewardmodule.h"
#include "frame/records/recordactions.h"
#include "frame/operatorstate.h"
#include "frame/scope.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int rows = 20000;
    int listed = 5000;
    int runs = 5;
};

const QString kNewDate = u"2024-04-10"_s;
const QString kNewMonth = u"2024-04"_s;
// The list as the category tree or a query leaves it: the rows of March.
const QString kListSql = u"select * from [奖惩管理] where [所属月份]='2024-03' order by [编号]"_s;

// Every row a reward or a penalty with its signed amount; `listed` of them
// (every n-th by key) dated in March 2024, the others in February.
void putBackInMarch(Db &db, int rows, int listed)
{
    const int every = std::max(1, rows / listed);
    Transaction tx(db);
    db.exec(u"update [奖惩管理] set [奖惩日期]='2024-02-15',[所属月份]='2024-02'"_s);
    db.exec(u"update [奖惩管理] set [奖惩日期]='2024-03-08',[所属月份]='2024-03' where [编号] in "
                           "(select [编号] from [奖惩管理] where [编号] % ? = 0 order by [编号] limit ?)"_s,
            {every, listed});
    db.exec(u"update [奖惩管理] set [奖惩日期]='2024-03-21' where [所属月份]='2024-03' and [编号] % 2 = 1"_s);
    tx.commit();
}

void fillRewards(Db &db)
{
    Transaction tx(db);
    db.exec(u"update [奖惩管理] set [奖惩项目]='全勤奖',[奖惩类型]='奖励',[奖惩金额]=100+([编号] % 50),"
                           "[备注]='按月考勤' where [编号] % 3 <> 0"_s);
    db.exec(u"update [奖惩管理] set [奖惩项目]='迟到',[奖惩类型]='惩罚',[奖惩金额]=-(20+([编号] % 30)),"
                           "[备注]='按月考勤' where [编号] % 3 = 0"_s);
    tx.commit();
}

// What the edit window does on 保存 in batch mode after its question.
double ours(BenchDatabase &bench)
{
    RecordSet list(bench.db());
    list.setTable(u"奖惩管理"_s);
    // The list window's check of every row it writes, for an operator of the whole company.
    OperatorState op;
    op.depRight = u"总公司"_s;
    guardEmployeeRows(list, u"员工编号"_s, op);
    list.open(kListSql);
    QElapsedTimer t;
    t.start();
    list.first();
    list.edit();
    list.setValue(u"奖惩日期"_s, kNewDate);
    Rewards::deriveRow(list);
    RecordActions::batchModify(list, {}, Rewards::deriveRow, false);
    return msSince(t);
}

double bare(BenchDatabase &bench)
{
    Db &db = bench.db();
    // The engine's own text of each statement, written once here.
    const QString selectSql = db.translate(kListSql);
    const QString updateSql =
        db.translate(u"update [奖惩管理] set [奖惩日期]=?,[所属月份]=?,[奖惩金额]=? where [编号]=?"_s);
    return onHeldBareConnection(bench, [&](QSqlDatabase &conn) {
        // The list as read before the save (not timed, as ours is open already).
        struct Row {
            QVariant key;
            QString kind;
            double amount;
        };
        QList<Row> rows;
        QSqlQuery select(conn);
        select.setForwardOnly(true);
        checkBare(select.exec(selectSql), select);
        const QSqlRecord record = select.record();
        const int key = record.indexOf(u"编号"_s);
        const int kind = record.indexOf(u"奖惩类型"_s);
        const int amount = record.indexOf(u"奖惩金额"_s);
        while (select.next())
            rows << Row{select.value(key), select.value(kind).toString(), select.value(amount).toDouble()};
        select.finish();
        QSqlQuery update(conn);
        checkBare(update.prepare(updateSql), update);
        QElapsedTimer t;
        t.start();
        conn.transaction();
        for (const Row &r : rows) {
            const double a = r.kind == u"惩罚"_s ? -std::fabs(r.amount) : std::fabs(r.amount);
            update.bindValue(0, kNewDate);
            update.bindValue(1, kNewMonth);
            update.bindValue(2, a);
            update.bindValue(3, r.key);
            checkBare(update.exec(), update);
        }
        conn.commit();
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    createCompany(db, o.rows, {u"奖惩管理"_s});
    fillRewards(db);
    // Each run moves every listed row, date and month, and keeps every sign.
    auto check = [&]() {
        const int moved = db.scalar(u"select count(*) from [奖惩管理] where [奖惩日期]=? and [所属月份]=?"_s,
                                    {kNewDate, kNewMonth})
                              .toInt();
        const int left = db.scalar(u"select count(*) from [奖惩管理] where [所属月份]='2024-03'"_s).toInt();
        const int wrongSign = db.scalar(u"select count(*) from [奖惩管理] where "
                                                       "([奖惩类型]='奖励' and [奖惩金额]<0) or ([奖惩类型]='惩罚' and [奖惩金额]>0)"_s)
                                  .toInt();
        if (moved != o.listed || left != 0 || wrongSign != 0)
            throw std::runtime_error("the batch modify did not move every listed row with its sign");
    };
    // Alternating on the same company, each run from the same starting point.
    auto fromMarch = [&](double (*modify)(BenchDatabase &)) {
        return [&, modify](int) {
            putBackInMarch(db, o.rows, o.listed);
            const double ms = modify(bench);
            check();
            return ms;
        };
    };
    printResult(engine, u"批量修改 of %1 listed rewards among %2 into another month:"_s.arg(o.listed).arg(o.rows),
                bestInTurns(o.runs, fromMarch(bare), fromMarch(ours)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = intOption(argc, argv, "rows", o.rows);
    o.listed = std::max(1, intOption(argc, argv, "listed", o.listed));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    if (o.listed > o.rows)
        o.rows = o.listed;
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
