// 开始统计 of the work-log monitor on a company of 20,000 employees with
// 60,000 work-log rows: the window's run (both marking UPDATEs in one
// transaction, then the list of every employee in the grid) against the same
// two UPDATEs and a bare fetch of the listed columns with plain QSqlQuery on
// the same engine; the best of the runs, taken in turns on the same company.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/worklog_bench [--rows N] [--logs N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "admin/jkrizhi.h"
#include "frame/dm.h"
#include "frame/shell/shellcontext.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int rows = 20000;
    int logs = 60000;
    int runs = 5;
};

const QDate kFirstDay(2024, 5, 1);
// The work logs spread over this many days; the run picks the first.
constexpr int kDays = 20;

// Work log k: employee k % rows, on one of kDays days.
void fillWorkLogs(Db &db, const Options &o)
{
    constexpr int perStatement = 400;
    Transaction tx(db);
    for (int start = 0; start < o.logs; start += perStatement) {
        const int end = std::min(o.logs, start + perStatement);
        QStringList tuples;
        QVariantList binds;
        for (int k = start; k < end; ++k) {
            tuples << u"(?,?)"_s;
            binds << companyNumber(k % o.rows) << kFirstDay.addDays((k * 7) % kDays).toString(Qt::ISODate);
        }
        db.exec(u"insert into [web_Rizhi] ([员工编号],[日志日期]) values "_s + tuples.join(QLatin1Char(',')),
                binds);
    }
    tx.commit();
}

int markedCount(Db &db)
{
    return db.scalar(u"select count(*) from [人事档案] where [日志]=1"_s).toInt();
}

// The monitor's run on its own connection, the list shown.
double ours(BenchDatabase &bench, const Options &o)
{
    TDataModule1 dm;
    dm.adopt(bench.openAgain());
    dm.companyName = u"总公司"_s;
    WindowRegistry windows(dm);
    registerWorkLogWindows(windows);
    auto *w = windows.as<TfrmJkrizhi>(u"TfrmJkrizhi"_s);
    w->show();
    QApplication::processEvents();
    w->findChild<QDateEdit *>(u"DateTimePicker1"_s)->setDate(kFirstDay);
    auto *run = w->findChild<QToolButton *>(u"SpeedButton4"_s);
    QElapsedTimer t;
    t.start();
    run->click();
    QApplication::processEvents();
    const double ms = msSince(t);
    if (w->recordSet().recordCount() != o.rows)
        throw std::runtime_error("the list does not hold every employee");
    w->hide();
    return ms;
}

double bare(BenchDatabase &bench)
{
    const QString day = kFirstDay.toString(Qt::ISODate);
    return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        QElapsedTimer t;
        t.start();
        db.transaction();
        checkBare(q.exec(u"update \"人事档案\" set \"日志\"=0"_s), q);
        checkBare(q.prepare(u"update \"人事档案\" set \"日志\"=1 where \"编号\" in "
                                           "(select \"员工编号\" from web_rizhi where \"日志日期\"=?)"_s),
                  q);
        q.addBindValue(day);
        checkBare(q.exec(), q);
        checkBare(db.commit(), q);
        bareFetch(db, u"select \"编号\",\"姓名\",\"所属部门\",\"日志\" from \"人事档案\" order by \"编号\""_s);
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows);
    fillWorkLogs(bench.db(), o);
    // Every employee has a log on each (k*7 % kDays)-th day; the first day's writers.
    const int expected =
        bench.db().scalar(u"select count(distinct [员工编号]) from [web_Rizhi] where [日志日期]=?"_s,
                          {kFirstDay.toString(Qt::ISODate)}).toInt();
    // Each side starts from no marks and must mark the first day's writers.
    auto unmarked = [&](const std::function<double()> &mark, const char *wrong) {
        return [&, mark, wrong](int) {
            bench.db().exec(u"update [人事档案] set [日志]=null"_s);
            const double ms = mark();
            if (markedCount(bench.db()) != expected)
                throw std::runtime_error(wrong);
            return ms;
        };
    };
    printResult(engine,
                u"work-log run, %1 employees, %2 logs, %3 marked:"_s.arg(o.rows).arg(o.logs).arg(expected),
                bestInTurns(o.runs, unmarked([&] { return bare(bench); }, "the bare run marked other employees"),
                            unmarked([&] { return ours(bench, o); }, "the monitor marked other employees")),
                {.after = " (target: at most 2x)"});
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    o.rows = std::max(1, intOption(argc, argv, "rows", o.rows));
    o.logs = std::max(0, intOption(argc, argv, "logs", o.logs));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
