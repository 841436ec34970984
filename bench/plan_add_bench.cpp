// 添加培训计划中的人员: the 2,000 participants of a training plan (employees of
// a company of 20,000) written as training records in one go, the way the
// add window's 保存 writes them: the plan's columns read, then one row per
// participant with its identity, the plan's columns and the typed hours,
// dates, cost, result and remark, in one transaction. Measured against the
// same two statements, prepared on a plain Qt connection, in one transaction
// on the same engine.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/plan_add_bench [--rows N] [--participants N] [--runs N]
//
// Before every run (not timed) the training records are emptied, so every
// run writes the same rows. PostgreSQL is measured too when KORVAN_TEST_PG
// names a server.
#include "company.h"

#include "affairs/training/planadd.h"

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
    int participants = 2000;
    int runs = 5;
};

const QString kPlan = u"年度安全培训"_s;
const QString kColumns = u"[员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]"_s;

// The plan with `participants` employees (every n-th by number), and nine
// other plans of 1,000 participants each beside it.
void preparePlans(Db &db, const Options &o)
{
    Transaction tx(db);
    const QString archive = u"[编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]"_s;
    const int every = std::max(1, o.rows / o.participants);
    db.exec(u"insert into [培训计划] ([培训计划],[主办部门],[培训课程],[培训类型],[培训形式],[培训机构],[培训地址],"
                           "[授课教师],[授课时数],[计划费用],[起始时间],[结束时间]) values "
                           "(?,'总公司\\人事部','安全教育','岗前','集中','安全学院','三楼','钱老师',8,300,'2024-04-01','2024-04-03')"_s,
            {kPlan});
    db.exec(u"insert into [培训计划人员] ([所属计划],%1) select ?,%2 from [人事档案] "
                           "where cast([编号] as integer) % ? = 0 order by [编号] limit ?"_s
                .arg(kColumns, archive),
            {kPlan, every, o.participants});
    for (int plan = 1; plan <= 9; ++plan)
        db.exec(u"insert into [培训计划人员] ([所属计划],%1) select ?,%2 from [人事档案] "
                               "where cast([编号] as integer) % 10 = ? order by [编号] limit 1000"_s
                    .arg(kColumns, archive),
                {u"计划%1"_s.arg(plan), plan});
    tx.commit();
}

PlanAdd::Entry entry()
{
    return PlanAdd::Entry{kPlan, kPlan, u"8"_s, u"300"_s, u"2024-04-01"_s,
                          u"2024-04-03"_s, u"合格"_s, u"首期"_s};
}

double ours(BenchDatabase &bench)
{
    QElapsedTimer t;
    t.start();
    PlanAdd::addParticipants(bench.db(), u"总公司"_s, entry());
    return msSince(t);
}

double bare(BenchDatabase &bench)
{
    Db &db = bench.db();
    // The engine's own text of each statement, written once here.
    const QString planSql = db.translate(
        u"select [主办部门],[培训课程],[培训类型],[培训形式],[培训机构],[培训地址],[授课教师] from [培训计划] where [培训计划]=?"_s);
    const QString insertSql = db.translate(
        u"insert into [培训管理] (%1,[培训计划],[主办部门],[培训课程],[培训类型],[培训形式],[培训机构],[培训地址],"
                       "[授课教师],[授课时数],[起始时间],[结束时间],[培训费用],[培训结果],[备注]) "
                       "select %1,?,?,?,?,?,?,?,?,?,?,?,?,?,? from [培训计划人员] where [所属计划]=? order by [编号]"_s
            .arg(kColumns));
    return onHeldBareConnection(bench, [&](QSqlDatabase &conn) {
        QSqlQuery plan(conn);
        checkBare(plan.prepare(planSql), plan);
        QSqlQuery insert(conn);
        checkBare(insert.prepare(insertSql), insert);
        const PlanAdd::Entry e = entry();
        QElapsedTimer t;
        t.start();
        conn.transaction();
        plan.bindValue(0, e.plan);
        checkBare(plan.exec(), plan);
        QVariantList binds = {e.plan};
        if (plan.next()) {
            for (int i = 0; i < 7; ++i)
                binds << plan.value(i);
        }
        plan.finish();
        binds << 8.0 << e.start << e.end << 300.0 << e.result << e.remark << e.participants;
        for (int i = 0; i < binds.size(); ++i)
            insert.bindValue(i, binds.at(i));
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
    preparePlans(db, o);
    // Each run writes one record per participant, with its own identity.
    auto check = [&]() {
        const int written = db.scalar(u"select count(*) from [培训管理] where [培训计划]=? and [培训课程]='安全教育'"_s,
                                      {kPlan})
                                .toInt();
        const int distinct = db.scalar(u"select count(*) from (select distinct [员工编号] from [培训管理]) d"_s).toInt();
        if (written != o.participants || distinct != o.participants)
            throw std::runtime_error("the plan's participants were not written once each");
    };
    auto fromEmpty = [&](double (*add)(BenchDatabase &)) {
        return [&, add](int) {
            db.exec(u"delete from [培训管理]"_s);
            const double ms = add(bench);
            check();
            return ms;
        };
    };
    printResult(engine,
                u"添加培训计划中的人员 of a plan of %1 participants (company %2):"_s.arg(o.participants).arg(o.rows),
                bestInTurns(o.runs, fromEmpty(bare), fromEmpty(ours)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = intOption(argc, argv, "rows", o.rows);
    o.participants = std::max(1, intOption(argc, argv, "participants", o.participants));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    if (o.participants > o.rows)
        o.rows = o.participants;
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
