// 部门编制分析 and 人员流动分析 in 展开部门 over 20,000 employees with a year of
// transfers, leavers and re-hires: the windows' runs (the department rows,
// the grouping queries rolled up per row, the operator's scratch rows
// written and read back, the two rates, the grid, the charts and the side
// view of the first row) against the bare statements of the same counts
// (the GROUP BY of each source, and for the establishment the side view's
// positions and employees per 职务 of the first row) fetched with plain
// QSqlQuery on the same engine; the best of the runs, taken in turns on the
// same data.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/staff_analysis_bench [--employees N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "statbench.h"

#include "stats/fenxiBz.h"
#include "stats/fenxiLd.h"
#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSqlDatabase>

#include <algorithm>
#include <stdexcept>

namespace {

using S = QString;

struct Options {
    int employees = 20000;
    int runs = 5;
};

const QStringList kDeps = {S("总公司\\销售部"), S("总公司\\生产部\\一车间"), S("总公司\\生产部\\二车间"), S("总公司\\财务部")};

QString day(const QDate &d)
{
    return d.toString(S("yyyy-MM-dd"));
}

// Rows of `columns` in statements of 100, all in one transaction.
void insertMany(Db &db, const QString &table, const QStringList &columns, int rows,
                const std::function<QVariantList(int)> &row)
{
    QStringList marks(columns.size(), S("?"));
    const QString tuple = S("(") + marks.join(S(",")) + S(")");
    const QString head = S("insert into [%1] ([%2]) values ").arg(table, columns.join(S("],[")));
    Transaction tx(db);
    for (int start = 0; start < rows; start += 100) {
        QStringList tuples;
        QVariantList binds;
        for (int i = start; i < std::min(rows, start + 100); ++i) {
            tuples << tuple;
            binds << row(i);
        }
        db.exec(head + tuples.join(S(",")), binds);
    }
    tx.commit();
}

// The departments of fillCompany with their headcounts, joining dates over
// four years, and in 2024 a transfer for every fifth employee, a leaver for
// every tenth and a re-hire for every twentieth.
void prepareCompany(Db &db, const Options &o)
{
    createCompany(db, o.employees);
    addCompanyDepartments(db, {S("5000"), S("9000"), S("4000"), S(""), S("6000")});
    for (const QString &dep : kDeps)
        for (int p = 0; p < 5; ++p)
            db.exec(S("insert into [部门编制] ([部门名],[岗位名称],[编制人数]) values (?,?,?)"), {dep, S("岗位%1").arg(p), 100 + p});
    db.exec(S("update [人事档案] set [职务]=null where [年龄]<23"));
    for (int age = 20; age < 60; ++age)
        db.exec(S("update [人事档案] set [调入时间]=? where [年龄]=?"), {day(QDate(2021, 1, 10).addDays((age - 20) * 36)), age});
    const QDate year(2024, 1, 1);
    insertMany(db, S("员工调动"), {S("员工编号"), S("所属部门"), S("原部门"), S("新部门"), S("调动时间")}, o.employees / 5,
               [&](int i) {
                   return QVariantList{companyNumber(i * 5), kDeps.at((i + 1) % 4), kDeps.at(i % 4), kDeps.at((i + 1) % 4),
                                       day(year.addDays(i % 366))};
               });
    insertMany(db, S("员工离职"), {S("编号"), S("姓名"), S("所属部门"), S("调入时间"), S("离职时间")}, o.employees / 10,
               [&](int i) {
                   return QVariantList{S("L%1").arg(i), S("离%1").arg(i), kDeps.at(i % 4), S("2019-05-01"),
                                       day(year.addDays((i * 7) % 366))};
               });
    insertMany(db, S("员工复职"), {S("编号"), S("姓名"), S("所属部门"), S("调入时间"), S("复职时间")}, o.employees / 20,
               [&](int i) {
                   return QVariantList{S("R%1").arg(i), S("复%1").arg(i), kDeps.at(i % 4),
                                       day(QDate(2023, 6, 1).addDays(i % 400)), day(year.addDays((i * 11) % 366))};
               });
    db.optimize();
}

double bareQueries(BenchDatabase &bench, const QStringList &sqls)
{
    return timedBareFetch(bench, sqls);
}

const QString kFrom = S("'2024-01-01'");
const QString kTo = S("'2024-12-31'");

QStringList bareTurnover()
{
    return {
        S("select \"所属部门\",sum(case when \"调入时间\"<%1 then 1 else 0 end),"
          "sum(case when \"调入时间\">=%1 and \"调入时间\"<=%2 then 1 else 0 end) from \"人事档案\" group by \"所属部门\"")
            .arg(kFrom, kTo),
        S("select \"所属部门\",count(*) from \"员工复职\" where (\"调入时间\"<%1 or \"调入时间\">%2) and "
          "(\"复职时间\">=%1 and \"复职时间\"<=%2) group by \"所属部门\"")
            .arg(kFrom, kTo),
        S("select \"所属部门\",count(*) from \"员工离职\" where \"离职时间\">=%1 and \"离职时间\"<=%2 group by \"所属部门\"")
            .arg(kFrom, kTo),
        S("select \"新部门\",count(*) from \"员工调动\" where \"调动时间\">=%1 and \"调动时间\"<=%2 group by \"新部门\"")
            .arg(kFrom, kTo),
        S("select \"原部门\",count(*) from \"员工调动\" where \"调动时间\">=%1 and \"调动时间\"<=%2 group by \"原部门\"")
            .arg(kFrom, kTo),
    };
}

// The counts, then what the side view shows of the first row (总公司\销售部):
// its positions and its employees per 职务.
QStringList bareEstablishment()
{
    return {S("select \"所属部门\",count(*),sum(case when \"性别\"='男' then 1 else 0 end),"
              "sum(case when \"性别\"='女' then 1 else 0 end) from \"人事档案\" where \"所属部门\" is not null "
              "group by \"所属部门\""),
            S("select \"岗位名称\",\"编制人数\" from \"部门编制\" where \"部门名\"='总公司\\销售部' order by \"岗位名称\""),
            S("select \"职务\" as \"岗位名称\",count(*) as \"实际人数\" from \"人事档案\" where (\"所属部门\"='总公司\\销售部' "
              "or substr(\"所属部门\",1,7)='总公司\\销售部\\') group by \"职务\" order by \"职务\" asc nulls first")};
}

template <typename Run>
double timed(Run run)
{
    QElapsedTimer t;
    t.start();
    run();
    QApplication::processEvents();
    return msSince(t);
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    prepareCompany(bench.db(), o);
    StatBenchShell shell(bench);
    WindowRegistry &windows = shell.windows;

    auto *bz = windows.as<TfrmFenxiBz>(S("TfrmFenxiBz"));
    bz->show();
    QApplication::processEvents();
    bz->analysisType()->setCurrentIndex(1);
    printResult(engine, S("部门编制分析 展开部门, %1 employees:").arg(o.employees),
                bestInTurns(o.runs, [&](int) { return bareQueries(bench, bareEstablishment()); },
                            [&](int) {
                                const double ms = timed([&] { bz->runStat(); });
                                if (bz->recordSet().recordCount() != 5)
                                    throw std::runtime_error("the window does not list every department");
                                if (bz->actualGrid()->recordSet()->recordCount() != 2)
                                    throw std::runtime_error("the side view does not show the first row's jobs");
                                return ms;
                            }),
                {.after = " (target: at most 2x)"});
    bz->hide();

    auto *ld = windows.as<TfrmFenxiLd>(S("TfrmFenxiLd"));
    ld->show();
    QApplication::processEvents();
    ld->expandedButton()->setChecked(true);
    ld->fromDate()->setDate(QDate(2024, 1, 1));
    ld->toDate()->setDate(QDate(2024, 12, 31));
    printResult(engine, S("人员流动分析 展开部门, %1 employees:").arg(o.employees),
                bestInTurns(o.runs, [&](int) { return bareQueries(bench, bareTurnover()); },
                            [&](int) {
                                const double ms = timed([&] { ld->runStat(); });
                                if (ld->recordSet().recordCount() != 6)
                                    throw std::runtime_error("the window does not list every department");
                                return ms;
                            }),
                {.after = " (target: at most 2x)"});
    ld->hide();
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
