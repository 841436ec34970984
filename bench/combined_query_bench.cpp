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

namespace {

struct Options {
    int rows = 20000;
    int runs = 5;
};

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows, {QStringLiteral("合同管理")});
    bench.db().exec(QStringLiteral("update [人事档案] set [年龄]=20+(cast([编号] as integer)%30)"));
    bench.db().exec(QStringLiteral("update [合同管理] set [合同类型]=case when [编号]%3=0 then '固定期限' else '无固定期限' end"));

    combined::DisplayColumns display(bench.db(), QStringLiteral("bench"));
    display.clear();
    display.add(QStringLiteral("人事档案"), {QStringLiteral("编号"), QStringLiteral("姓名")});
    display.add(QStringLiteral("合同管理"), {QStringLiteral("合同类型")});
    QList<combined::Condition> conditions = {
        {QStringLiteral("年龄"), QStringLiteral(">="), QStringLiteral("30"), QStringLiteral("并且"), {}, QStringLiteral("人事档案")},
        {QStringLiteral("合同类型"), QStringLiteral("模糊匹配"), QStringLiteral("无固定"), QStringLiteral("并且"), {},
         QStringLiteral("合同管理")},
    };
    const combined::BuiltQuery query = combined::buildQuery(bench.db(), display.rows(), conditions);
    const QString bareSql = QStringLiteral("select \"人事档案\".\"编号\" as \"编号\",\"人事档案\".\"姓名\" as \"姓名\","
                                           "\"合同管理\".\"合同类型\" as \"合同类型\" from \"人事档案\",\"合同管理\" "
                                           "where \"人事档案\".\"编号\"=\"合同管理\".\"员工编号\" and "
                                           "(\"人事档案\".\"年龄\">=? and \"合同管理\".\"合同类型\" like ?)");

    int bareRows = 0;
    int found = 0;
    auto bare = [&](int) {
        bareRows = 0;
        return onBareConnection(bench, [&](QSqlDatabase &db) {
            QElapsedTimer t;
            t.start();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            checkBare(q.prepare(bareSql), q);
            q.addBindValue(QStringLiteral("30"));
            q.addBindValue(QStringLiteral("%无固定%"));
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
    printResult(engine, QStringLiteral("combined query, %1 employees with a contract each, %2 found:").arg(o.rows).arg(found), best,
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
