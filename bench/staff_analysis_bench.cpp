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
#include "platform/ui/datebox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSqlDatabase>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 20000;
    int runs = 5;
};

const QStringList kDeps = {u"总公司\\销售部"_s, u"总公司\\生产部\\一车间"_s, u"总公司\\生产部\\二车间"_s, u"总公司\\财务部"_s};

QString day(const QDate &d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

// Rows of `columns` in statements of 100, all in one transaction.
void insertMany(Db &db, const QString &table, const QStringList &columns, int rows,
                const std::function<QVariantList(int)> &row)
{
    QStringList marks(columns.size(), u"?"_s);
    const QString tuple = u"("_s + marks.join(u","_s) + u")"_s;
    const QString head = u"insert into [%1] ([%2]) values "_s.arg(table, columns.join(u"],["_s));
    Transaction tx(db);
    for (int start = 0; start < rows; start += 100) {
        QStringList tuples;
        QVariantList binds;
        for (int i = start; i < std::min(rows, start + 100); ++i) {
            tuples << tuple;
            binds << row(i);
        }
        db.exec(head + tuples.join(u","_s), binds);
    }
    tx.commit();
}

// The departments of fillCompany with their headcounts, joining dates over
// four years, and in 2024 a transfer for every fifth employee, a leaver for
// every tenth and a re-hire for every twentieth.
void prepareCompany(Db &db, const Options &o)
{
    createCompany(db, o.employees);
    addCompanyDepartments(db, {u"5000"_s, u"9000"_s, u"4000"_s, u""_s, u"6000"_s});
    for (const QString &dep : kDeps)
        for (int p = 0; p < 5; ++p)
            db.exec(u"insert into [部门编制] ([部门名],[岗位名称],[编制人数]) values (?,?,?)"_s, {dep, u"岗位%1"_s.arg(p), 100 + p});
    db.exec(u"update [人事档案] set [职务]=null where [年龄]<23"_s);
    for (int age = 20; age < 60; ++age)
        db.exec(u"update [人事档案] set [调入时间]=? where [年龄]=?"_s, {day(QDate(2021, 1, 10).addDays((age - 20) * 36)), age});
    const QDate year(2024, 1, 1);
    insertMany(db, u"员工调动"_s, {u"员工编号"_s, u"所属部门"_s, u"原部门"_s, u"新部门"_s, u"调动时间"_s}, o.employees / 5,
               [&](int i) {
                   return QVariantList{companyNumber(i * 5), kDeps.at((i + 1) % 4), kDeps.at(i % 4), kDeps.at((i + 1) % 4),
                                       day(year.addDays(i % 366))};
               });
    insertMany(db, u"员工离职"_s, {u"编号"_s, u"姓名"_s, u"所属部门"_s, u"调入时间"_s, u"离职时间"_s}, o.employees / 10,
               [&](int i) {
                   return QVariantList{u"L%1"_s.arg(i), u"离%1"_s.arg(i), kDeps.at(i % 4), u"2019-05-01"_s,
                                       day(year.addDays((i * 7) % 366))};
               });
    insertMany(db, u"员工复职"_s, {u"编号"_s, u"姓名"_s, u"所属部门"_s, u"调入时间"_s, u"复职时间"_s}, o.employees / 20,
               [&](int i) {
                   return QVariantList{u"R%1"_s.arg(i), u"复%1"_s.arg(i), kDeps.at(i % 4),
                                       day(QDate(2023, 6, 1).addDays(i % 400)), day(year.addDays((i * 11) % 366))};
               });
}

double bareQueries(BenchDatabase &bench, const QStringList &sqls)
{
    return timedHeldBareFetch(bench, sqls);
}

const QString kFrom = u"'2024-01-01'"_s;
const QString kTo = u"'2024-12-31'"_s;

QStringList bareTurnover()
{
    return {
        u"select \"所属部门\",sum(case when \"调入时间\"<%1 then 1 else 0 end),"
          "sum(case when \"调入时间\">=%1 and \"调入时间\"<=%2 then 1 else 0 end) from \"人事档案\" group by \"所属部门\""_s
            .arg(kFrom, kTo),
        u"select \"所属部门\",count(*) from \"员工复职\" where (\"调入时间\"<%1 or \"调入时间\">%2) and "
          "(\"复职时间\">=%1 and \"复职时间\"<=%2) group by \"所属部门\""_s
            .arg(kFrom, kTo),
        u"select \"所属部门\",count(*) from \"员工离职\" where \"离职时间\">=%1 and \"离职时间\"<=%2 group by \"所属部门\""_s
            .arg(kFrom, kTo),
        u"select \"新部门\",count(*) from \"员工调动\" where \"调动时间\">=%1 and \"调动时间\"<=%2 group by \"新部门\""_s
            .arg(kFrom, kTo),
        u"select \"原部门\",count(*) from \"员工调动\" where \"调动时间\">=%1 and \"调动时间\"<=%2 group by \"原部门\""_s
            .arg(kFrom, kTo),
    };
}

// The counts, then what the side view shows of the first row (总公司\销售部):
// its positions and its employees per 职务.
QStringList bareEstablishment()
{
    return {u"select \"所属部门\",count(*),sum(case when \"性别\"='男' then 1 else 0 end),"
              "sum(case when \"性别\"='女' then 1 else 0 end) from \"人事档案\" where \"所属部门\" is not null "
              "group by \"所属部门\""_s,
            u"select \"岗位名称\",\"编制人数\" from \"部门编制\" where \"部门名\"='总公司\\销售部' order by \"岗位名称\""_s,
            u"select \"职务\" as \"岗位名称\",count(*) as \"实际人数\" from \"人事档案\" where (\"所属部门\"='总公司\\销售部' "
              "or substr(\"所属部门\",1,7)='总公司\\销售部\\') group by \"职务\" order by \"职务\" asc nulls first"_s};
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

    auto *bz = windows.as<TfrmFenxiBz>(u"TfrmFenxiBz"_s);
    bz->show();
    QApplication::processEvents();
    bz->analysisType()->setCurrentIndex(1);
    printResult(engine, u"部门编制分析 展开部门, %1 employees:"_s.arg(o.employees),
                bestInTurns(o.runs, [&](int) { return bareQueries(bench, bareEstablishment()); },
                            [&](int) {
                                const double ms = timed([&] { bz->runStat(); });
                                if (bz->recordSet().recordCount() != 5)
                                    throw std::runtime_error("the window does not list every department");
                                if (bz->actualGrid()->recordSet()->recordCount() != 2)
                                    throw std::runtime_error("the side view does not show the first row's jobs");
                                return ms;
                            }),
                {.after = " (target: at most 1.5x)"});
    bz->hide();

    auto *ld = windows.as<TfrmFenxiLd>(u"TfrmFenxiLd"_s);
    ld->show();
    QApplication::processEvents();
    ld->expandedButton()->setChecked(true);
    ld->fromDate()->setDate(QDate(2024, 1, 1));
    ld->toDate()->setDate(QDate(2024, 12, 31));
    printResult(engine, u"人员流动分析 展开部门, %1 employees:"_s.arg(o.employees),
                bestInTurns(o.runs, [&](int) { return bareQueries(bench, bareTurnover()); },
                            [&](int) {
                                const double ms = timed([&] { ld->runStat(); });
                                if (ld->recordSet().recordCount() != 6)
                                    throw std::runtime_error("the window does not list every department");
                                return ms;
                            }),
                {.after = " (target: at most 1.5x)"});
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
