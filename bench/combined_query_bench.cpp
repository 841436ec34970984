// The combined query on a company of 20,000 employees, each with one
// contract row: the example query of the builder (编号, 姓名 and 合同类型 of
// the employees aged 30 or more whose contract type holds a word) built,
// translated, bound and read into the record set the result window shows,
// against the same select run with plain QSqlQuery on the same engine. The
// best of the runs, taken in turns on the same company.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/combined_query_bench [--rows N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "archive/combinedquery.h"
#include "platform/db/recordset.h"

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
    int runs = 5;
};

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows, {u"合同管理"_s});
    bench.db().exec(u"update [人事档案] set [年龄]=20+(cast([编号] as integer)%30)"_s);
    bench.db().exec(u"update [合同管理] set [合同类型]=case when [编号]%3=0 then '固定期限' else '无固定期限' end"_s);

    combined::DisplayColumns display(bench.db(), u"bench"_s);
    display.clear();
    display.add(u"人事档案"_s, {u"编号"_s, u"姓名"_s});
    display.add(u"合同管理"_s, {u"合同类型"_s});
    QList<combined::Condition> conditions = {
        {u"年龄"_s, u">="_s, u"30"_s, u"并且"_s, {}, u"人事档案"_s},
        {u"合同类型"_s, u"模糊匹配"_s, u"无固定"_s, u"并且"_s, {},
         u"合同管理"_s},
    };
    const combined::BuiltQuery query = combined::buildQuery(bench.db(), display.rows(), conditions);
    const QString bareSql = u"select \"人事档案\".\"编号\" as \"编号\",\"人事档案\".\"姓名\" as \"姓名\","
                                           "\"合同管理\".\"合同类型\" as \"合同类型\" from \"人事档案\",\"合同管理\" "
                                           "where \"人事档案\".\"编号\"=\"合同管理\".\"员工编号\" and "
                                           "(\"人事档案\".\"年龄\">=? and \"合同管理\".\"合同类型\" like ?)"_s;

    int bareRows = 0;
    int found = 0;
    auto bare = [&](int) {
        bareRows = 0;
        return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
            QElapsedTimer t;
            t.start();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            checkBare(q.prepare(bareSql), q);
            q.addBindValue(u"30"_s);
            q.addBindValue(u"%无固定%"_s);
            checkBare(q.exec(), q);
            while (q.next())
                ++bareRows;
            return msSince(t);
        });
    };
    auto ours = [&](int) {
        RecordSet rows(bench.db());
        QElapsedTimer t;
        t.start();
        QList<combined::Condition> again = conditions;
        const combined::BuiltQuery built = combined::buildQuery(bench.db(), display.rows(), again);
        combined::openQuery(rows, built.text, built.values);
        const double ms = msSince(t);
        found = rows.recordCount();
        if (found != bareRows || found == 0)
            throw std::runtime_error("the combined query and the bare select found different rows");
        return ms;
    };
    const BestTimes best = bestInTurns(o.runs, bare, ours);
    printResult(engine, u"combined query, %1 employees with a contract each, %2 found:"_s.arg(o.rows).arg(found), best,
                {.width = 7});
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    o.rows = std::max(1, intOption(argc, argv, "rows", o.rows));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
