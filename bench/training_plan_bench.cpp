// 添加人员 of the training plan window: 2,000 picked employees (of a company
// of 20,000) added to a plan that already holds 1,000 of them, among ten other
// plans of 1,000 participants each. The rule the window calls adds each
// picked employee the plan does not hold yet, once, in one transaction.
// Measured against the same INSERT … SELECT, prepared on a plain Qt
// connection, in one transaction on the same engine.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/training_plan_bench [--rows N] [--picked N] [--held N] [--runs N]
//
// Before every run (not timed) the plan is given back the participants it
// held, so every run adds the same employees. PostgreSQL is measured too when
// KORVAN_TEST_PG names a server.
#include "company.h"

#include "affairs/training/trainingplans.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int rows = 20000;
    int picked = 2000;
    int held = 1000;
    int runs = 5;
};

const QString kPlan = u"年度安全培训"_s;
const QString kOperator = u"admin"_s;
const QString kColumns = u"[员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]"_s;

// Every tenth employee picked by the operator, `picked` of them in number
// order; another operator's picks beside them; ten other plans of 1,000
// participants each.
void prepareCompany(Db &db, const Options &o)
{
    Transaction tx(db);
    const int every = std::max(1, o.rows / o.picked);
    db.exec(u"update [人事档案] set [职称]='技术员',[工种]='钳工',[等级]='三级'"_s);
    const QString archive = u"[编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]"_s;
    db.exec(u"insert into [选择员工] (%1,[操作员]) select %2,? from [人事档案] "
                           "where cast([编号] as integer) % ? = 0 order by [编号] limit ?"_s
                .arg(kColumns, archive),
            {kOperator, every, o.picked});
    db.exec(u"insert into [选择员工] (%1,[操作员]) select %2,'clerk' from [人事档案] order by [编号] limit 500"_s
                .arg(kColumns, archive));
    for (int plan = 1; plan <= 10; ++plan)
        db.exec(u"insert into [培训计划人员] ([所属计划],%1) select ?,%2 from [人事档案] "
                               "where cast([编号] as integer) % 10 = ? order by [编号] limit 1000"_s
                    .arg(kColumns, archive),
                {u"计划%1"_s.arg(plan), plan % 10});
    db.exec(u"insert into [培训计划] ([培训计划],[主办部门]) values (?,'总公司\\人事部')"_s, {kPlan});
    tx.commit();
}

// The plan holding the first `held` picked employees again.
void putBack(Db &db, const Options &o)
{
    Transaction tx(db);
    db.exec(u"delete from [培训计划人员] where [所属计划]=?"_s, {kPlan});
    db.exec(u"insert into [培训计划人员] ([所属计划],%1) select ?,%1 from [选择员工] "
                           "where [操作员]=? order by [sid] limit ?"_s
                .arg(kColumns),
            {kPlan, kOperator, o.held});
    tx.commit();
}

double ours(BenchDatabase &bench)
{
    QElapsedTimer t;
    t.start();
    TrainingPlans::addParticipants(bench.db(), u"总公司"_s, kPlan, kOperator);
    return msSince(t);
}

double bare(BenchDatabase &bench)
{
    // The engine's own text of the statement, written once here.
    const QString insertSql = bench.db().translate(
        u"insert into [培训计划人员] ([所属计划],%1) "
                       "select ?,s.[员工编号],s.[员工姓名],s.[所属部门],s.[职务],s.[职称],s.[工种],s.[等级],s.[身份证号] "
                       "from [选择员工] s where s.[sid] in "
                       "(select min([sid]) from [选择员工] where [操作员]=? group by [员工编号],[员工姓名]) "
                       "and not exists (select 1 from [培训计划人员] p where p.[所属计划]=? and p.[员工编号]=s.[员工编号] "
                       "and coalesce(p.[员工姓名],'')=coalesce(s.[员工姓名],'')) "
                       "order by s.[sid]"_s
            .arg(kColumns));
    return onHeldBareConnection(bench, [&](QSqlDatabase &conn) {
        QSqlQuery insert(conn);
        checkBare(insert.prepare(insertSql), insert);
        QElapsedTimer t;
        t.start();
        conn.transaction();
        insert.bindValue(0, kPlan);
        insert.bindValue(1, kOperator);
        insert.bindValue(2, kPlan);
        checkBare(insert.exec(), insert);
        conn.commit();
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    createCompany(db, o.rows);
    prepareCompany(db, o);
    // Each run leaves the plan holding every picked employee once.
    auto check = [&]() {
        const int held = db.scalar(u"select count(*) from [培训计划人员] where [所属计划]=?"_s, {kPlan}).toInt();
        const int distinct =
            db.scalar(u"select count(*) from (select distinct [员工编号] from [培训计划人员] where [所属计划]=?) d"_s,
                      {kPlan})
                .toInt();
        if (held != o.picked || distinct != o.picked)
            throw std::runtime_error("the plan does not hold every picked employee once");
    };
    // Alternating on the same company, each run from the same starting point.
    auto fromHeld = [&](double (*add)(BenchDatabase &)) {
        return [&, add](int) {
            putBack(db, o);
            const double ms = add(bench);
            check();
            return ms;
        };
    };
    printResult(engine,
                u"添加人员 of %1 picked employees into a plan holding %2 of them (company %3):"_s
                    .arg(o.picked)
                    .arg(o.held)
                    .arg(o.rows),
                bestInTurns(o.runs, fromHeld(bare), fromHeld(ours)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = intOption(argc, argv, "rows", o.rows);
    o.picked = std::max(1, intOption(argc, argv, "picked", o.picked));
    o.held = std::clamp(intOption(argc, argv, "held", o.held), 0, o.picked);
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    if (o.picked > o.rows)
        o.rows = o.picked;
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
