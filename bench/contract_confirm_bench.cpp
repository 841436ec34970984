// 转正【所有试用员工】 over the probation contracts of a company of 20,000
// employees with a contract each, 5,000 of them on probation: per contract a
// [员工转正] row copied from it, the employee's base pay and the contract's
// state, all in one transaction. Measured against the bare SQL of the same
// work written set-based on a plain Qt connection, in one transaction on
// the same engine: one INSERT…SELECT of the selection's rows and one UPDATE
// each of the pays and the contracts, prepared once.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/contract_confirm_bench [--rows N] [--probation N] [--runs N]
//
// Before every run (not timed) the same contracts are put back on probation
// and the confirmation rows are removed, so every run does the same work.
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "affairs/contracts/contractactions.h"
#include "platform/text/datetext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int rows = 20000;
    int probation = 5000;
    int runs = 3;
};

const QDate kToday(2024, 5, 10);

// The list's selection of 转正【所有试用员工】 for an operator of the whole company.
const QString kCondition =
    u"where ([所属部门]='总公司' or left([所属部门],4)='总公司\\') and [合同状态]='试用'"_s;

// Every contract in force, then `probation` of them (every n-th by key) on
// probation with their pays; no confirmation rows.
void putOnProbation(Db &db, int rows, int probation)
{
    Transaction tx(db);
    db.exec(u"delete from [员工转正]"_s);
    db.exec(u"update [合同管理] set [合同状态]='生效',[是否转正]='是'"_s);
    const int every = std::max(1, rows / probation);
    db.exec(u"update [合同管理] set [合同状态]='试用',[是否转正]='否' where [编号] in "
                           "(select [编号] from [合同管理] where [编号] % ? = 0 order by [编号] limit ?)"_s,
            {every, probation});
    tx.commit();
}

double ours(BenchDatabase &bench)
{
    QElapsedTimer t;
    t.start();
    Contracts::confirmAll(bench.db(), u"总公司"_s, kCondition, {}, kToday);
    return msSince(t);
}

double bare(BenchDatabase &bench)
{
    Db &db = bench.db();
    // The engine's own text of each statement, written once here.
    // The same selection; left() is a function of ours on the local file, so
    // the bare connection takes the engine's own substr() there.
    QString condition = kCondition;
    if (db.engine() == Engine::Sqlite)
        condition.replace(u"left([所属部门],4)"_s, u"substr([所属部门],1,4)"_s);
    // A statement per table over the whole selection: the rows copied in key
    // order, each employee's pay from the last of his selected contracts
    // (0 when it has none), then the contracts' state.
    const QString insertSql = db.translate(u"insert into [员工转正] ([员工编号],[员工姓名],[所属部门],[职称],[职务],[工种],[等级],[身份证号],"
        "[试用期基本工资],[转正后基本工资],[是否转正],[转正时间]) "
        "select [员工编号],[员工姓名],[所属部门],[职称],[职务],[工种],[等级],[身份证号],"
        "[试用期基本工资],[转正后基本工资],'是',? from [合同管理] "_s + condition + u" order by [编号]"_s);
    const QString paySql = db.translate(
        u"update [人事档案] set [基本工资]=c.[pay] from (select [员工编号],coalesce([转正后基本工资],0) as [pay],"
                       "row_number() over (partition by [员工编号] order by [编号] desc) as [rn] from [合同管理] "_s
        + condition + u") c where c.[rn]=1 and [人事档案].[编号]=c.[员工编号]"_s);
    const QString stateSql =
        db.translate(u"update [合同管理] set [是否转正]='是',[合同状态]='生效' "_s + condition);
    const QString date = DateText::date(kToday);
    return onHeldBareConnection(bench, [&](QSqlDatabase &conn) {
        QSqlQuery insert(conn), pay(conn), state(conn);
        checkBare(insert.prepare(insertSql), insert);
        checkBare(pay.prepare(paySql), pay);
        checkBare(state.prepare(stateSql), state);
        QElapsedTimer t;
        t.start();
        conn.transaction();
        insert.bindValue(0, date);
        checkBare(insert.exec(), insert);
        checkBare(pay.exec(), pay);
        checkBare(state.exec(), state);
        conn.commit();
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    createCompany(db, o.rows, {u"合同管理"_s});
    db.exec(u"update [合同管理] set [有无期限]='有期限',[试用期基本工资]=2500,[转正后基本工资]=3000+([编号] % 1000)+0.5,"
                           "[职称]='工程师',[职务]='组长',[身份证号]='110101199001011234'"_s);
    // Each run confirms every selected contract: the pays, rows and states all written.
    auto check = [&]() {
        const int rows = db.scalar(u"select count(*) from [员工转正] where [是否转正]='是' and [转正时间]=?"_s,
                                   {DateText::date(kToday)})
                             .toInt();
        const int left = db.scalar(u"select count(*) from [合同管理] where [合同状态]='试用'"_s).toInt();
        const int paid = db.scalar(u"select count(*) from [人事档案] a where [基本工资]=(select [转正后基本工资] "
                                                  "from [合同管理] c where c.[员工编号]=a.[编号] and c.[合同状态]='生效')"_s)
                             .toInt();
        if (rows != o.probation || left != 0 || paid < o.probation)
            throw std::runtime_error("the confirmation did not reach every probation contract");
    };
    // Alternating on the same company, each run from the same starting point.
    auto fromProbation = [&](double (*confirm)(BenchDatabase &)) {
        return [&, confirm](int) {
            putOnProbation(db, o.rows, o.probation);
            const double ms = confirm(bench);
            check();
            return ms;
        };
    };
    printResult(engine, u"转正【所有试用员工】 of %1 probation contracts among %2:"_s.arg(o.probation).arg(o.rows),
                bestInTurns(o.runs, fromProbation(bare), fromProbation(ours)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = intOption(argc, argv, "rows", o.rows);
    o.probation = std::max(1, intOption(argc, argv, "probation", o.probation));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    if (o.probation > o.rows)
        o.rows = o.probation;
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
