// 工资构成分析, 工资增长分析, both 帐套合并统计 on 按部门统计 and the 计件, 计时
// and 提成工资汇总统计 on 所属部门 over two sets of 30 items with 20,000
// members for twelve months and a year of piece-rate, time-rate and
// commission entries: each run in its window (checks, statement, scratch
// rows where the window writes them, the grid, footer and chart) against the
// bare statements of the same result on a plain QSqlQuery of the same
// engine; the best of the runs, taken in turns on the same data.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/salary_analysis_bench [--employees N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "statbench.h"

#include "platform/db/sqltranslator.h"
#include "platform/ui/datagrid.h"
#include "stats/mergedstats.h"
#include "stats/monthrange.h"
#include "stats/salaryanalysis.h"
#include "stats/salaryanalysisforms.h"
#include "stats/wagestats.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    // Scales the data: an employee gets 24 sheet rows (2 sets x 12 months) and 36 wage entries (3
    // tables x 12 months), so the default 20,000 makes 480,000 and 720,000 rows.
    int employees = 20000;
    int runs = 5;
};

// Doubles as the row count expected from 工资构成分析, which lists one row per item.
const int kItems = 30;
const QString kSet = u"生产"_s;
const QString kSecond = u"管理"_s;

// The month is padded to two digits because the statements compare months as text with between:
// month(3) gives 2024-03, while an unpadded 2024-3 would sort after 2024-10.
QString month(int m)
{
    return u"2024-%1"_s.arg(m, 2, 10, QLatin1Char('0'));
}

// Two sets of 30 items with a sheet row of every employee in each month of
// 2024, and a piece-rate, time-rate and commission entry of every employee
// in each month.
void prepareData(Db &db, const Options &o)
{
    // The company comes first, since every bulk insert below selects its rows from [人事档案].
    createCompany(db, o.employees);
    for (const QString &set : {kSet, kSecond}) {
        db.exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {set, false});
        QStringList columns;
        QStringList values;
        // Item k is registered with number k and its values go to column [工资k], so an item's
        // number alone names its column in the statements built later.
        for (int k = 1; k <= kItems; ++k) {
            db.exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示]) values (?,?,?,2,70,?)"_s,
                    {set, k, u"项目%1"_s.arg(k), true});
            columns << u"[工资%1]"_s.arg(k);
            // The value depends on the employee's age and the item, with a fraction of 0 to 0.75:
            // for item 7 at age 30 it is 30*7 + 0.25*3 = 210.75. Sets and months do not change it.
            values << u"[年龄]*%1+0.25*%2"_s.arg(k).arg(k % 4);
        }
        for (int m = 1; m <= 12; ++m)
            db.exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[职务],%1) "
                      "select ?,?,[编号],[姓名],[所属部门],[职务],%2 from [人事档案]"_s
                        .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                    {set, month(m)});
    }
    for (int m = 1; m <= 12; ++m) {
        db.exec(u"insert into [计件工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[计件产品],[数量],[金额]) "
                  "select [编号],[姓名],[所属部门],?,'产品',[年龄],[年龄]*2.5 from [人事档案]"_s,
                {month(m)});
        db.exec(u"insert into [计时工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[计时工序],[数量],[金额]) "
                  "select [编号],[姓名],[所属部门],?,'工序',[年龄],[年龄]*1.5 from [人事档案]"_s,
                {month(m)});
        db.exec(u"insert into [提成工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[提成类型],[业务量],[提成金额]) "
                  "select [编号],[姓名],[所属部门],?,'销售',[年龄]*10,[年龄]*0.5 from [人事档案]"_s,
                {month(m)});
    }
}

// Qt emits activated only when a user chooses an entry, not on setCurrentIndex, so it is emitted
// by hand to run whatever the window has connected to it. A text missing from the box gives index
// -1, which clears the choice.
void pick(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
    Q_EMIT box->activated(box->currentIndex());
}

double ours(GroupStatForm &w, int rows)
{
    QElapsedTimer t;
    t.start();
    w.runStat();
    // Events posted by the run, such as pending layout and repaint, are handled before the clock
    // is read and so count as part of the window's time.
    QApplication::processEvents();
    const double ms = msSince(t);
    // Checked after the clock is read, so the test costs the window nothing; a run with a missing
    // result or another row count ends in an exception instead of a time.
    if (!w.result() || w.result()->recordCount() != rows)
        throw std::runtime_error("the window does not list every row");
    return ms;
}

// The SQL is kept untranslated, with [ ] names and ? placeholders; bare translates it for the
// engine. The binds must stand in the order of the placeholders.
struct Statement {
    QString sql;
    QVariantList binds;
};

// The writes in one transaction, then the select fetched row by row.
double bare(BenchDatabase &bench, const QList<Statement> &writes, const Statement &select, int rows)
{
    const Engine engine = bench.db().engine();
    return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
        QElapsedTimer t;
        // The clock covers translating, preparing, executing and fetching; getting the connection
        // is left out.
        t.start();
        // With no writes no transaction is opened and only the select is timed.
        if (!writes.isEmpty()) {
            db.transaction();
            for (const Statement &w : writes) {
                QSqlQuery q(db);
                q.prepare(translateSql(w.sql, engine));
                for (const QVariant &v : w.binds)
                    q.addBindValue(v);
                checkBare(q.exec(), q);
            }
            db.commit();
        }
        QSqlQuery q(db);
        // Must be set before the query is prepared; it lets the driver drop rows already passed,
        // as the loop only moves forward.
        q.setForwardOnly(true);
        q.prepare(translateSql(select.sql, engine));
        for (const QVariant &v : select.binds)
            q.addBindValue(v);
        checkBare(q.exec(), q);
        const int n = q.record().count();
        // Rows are stored as QVariants, so the baseline also pays for reading and keeping each
        // value and not just for executing the statement.
        QList<QVariantList> fetched;
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.append(q.value(i));
            fetched.append(std::move(row));
        }
        const double ms = msSince(t);
        if (fetched.size() != rows)
            throw std::runtime_error("the bare statement lists other rows");
        return ms;
    });
}

// Holds the statement of the window's latest run, so the window has to run once before this is
// called.
Statement lastOf(const GroupStatForm &w)
{
    return {w.lastStatement().sql, w.lastStatement().binds};
}

void report(Engine engine, const QString &what, const BestTimes &best)
{
    printResult(engine, what, best, {.after = " (target: at most 2x)"});
}

void measure(Engine engine, const Options &o)
{
    // Declared before the shell, so the database is destroyed after the shell that uses it.
    BenchDatabase bench(engine);
    prepareData(bench.db(), o);
    StatBenchShell shell(bench);
    TDataModule1 &dm = shell.dm;
    WindowRegistry &windows = shell.windows;
    dm.op.rightGzMan = true;
    Db &db = bench.db();
    // Every employee has rows in each set, month and wage table, so the departments of the archive
    // are also the row count expected of each statistic grouped by department.
    const int departments = db.scalar(u"select count(distinct [所属部门]) from [人事档案]"_s).toInt();
    const QString size = u"%1 members x 12 months"_s.arg(o.employees);

    {
        auto *w = windows.as<TfrmfenxiGzGc>(u"TfrmfenxiGzGc"_s);
        w->show();
        pick(w->ComboBox5(), kSet);
        pick(w->ComboBox6(), u"项目1"_s);
        setYear2024(*w);
        QStringList sums;
        // Written by hand because the shapes differ: the baseline fetches one row of 31 sums, the
        // 30 items plus item 1 again as the item picked above, while the window turns its figures
        // into 30 rows.
        for (int k = 1; k <= kItems; ++k)
            sums << u"sum([工资%1])"_s.arg(k);
        sums << u"sum([工资1])"_s;
        const Statement select{u"select "_s + sums.join(QLatin1Char(',')) +
                                   u" from [工资管理] where [工资帐套]=? and [所属月份] between ? and ?"_s,
                               {kSet, month(1), month(12)}};
        report(engine, u"工资构成分析, %1, %2 items:"_s.arg(size).arg(kItems),
               bestInTurns(o.runs, [&](int) { return bare(bench, {}, select, 1); }, [&](int) { return ours(*w, kItems); }));
        w->hide();
    }
    {
        auto *w = windows.as<TfrmfenxiGzZz>(u"TfrmfenxiGzZz"_s);
        w->show();
        pick(w->ComboBox5(), kSet);
        pick(w->ComboBox6(), u"项目7"_s);
        setYear2024(*w);
        // An untimed run first, so that lastOf has a statement to return; 12 is one row for each
        // month of 2024.
        ours(*w, 12);
        const Statement select = lastOf(*w);
        report(engine, u"工资增长分析, %1:"_s.arg(size),
               bestInTurns(o.runs, [&](int) { return bare(bench, {}, select, 12); }, [&](int) { return ours(*w, 12); }));
        w->hide();
    }
    {
        auto *w = windows.as<TfrmFenxiGzhb>(u"TfrmFenxiGzhb"_s);
        w->show();
        for (const QString &set : {kSet, kSecond}) {
            QTreeWidgetItem *item = w->ListView1()->findItems(set, Qt::MatchExactly).value(0);
            w->ListView1()->setCurrentItem(item);
            // addItems runs once per set, with that set both current and selected in the list.
            item->setSelected(true);
            w->addItems();
        }
        setYear2024(*w);
        selectPageQuietly(*w, u"按部门统计"_s);
        ours(*w, departments);
        const Statement select = lastOf(*w);
        report(engine, u"相同工资项目帐套合并统计 按部门统计, 2 sets, %1:"_s.arg(size),
               bestInTurns(o.runs, [&](int) { return bare(bench, {}, select, departments); },
                           [&](int) { return ours(*w, departments); }));
        w->hide();
    }
    {
        auto *w = windows.as<TfrmfenxiGzhbUn>(u"TfrmfenxiGzhbUn"_s);
        w->show();
        // The last field is the item's number and has to agree with its name: 项目3 lies in [工资3],
        // the column the baseline's insert reads.
        const QList<MergedItem> items = {{kSet, u"项目3"_s, 3}, {kSecond, u"项目5"_s, 5}};
        for (const MergedItem &m : items) {
            pick(w->ComboBox5(), m.set);
            pick(w->ComboBox6(), m.item);
            w->addItem();
        }
        setYear2024(*w);
        selectPageQuietly(*w, u"按部门统计"_s);
        ours(*w, departments);
        const Statement select = lastOf(*w);
        // The delete clears the operator's scratch rows before the inserts. Without it each run
        // would add another year of both items, 480,000 rows at the default size, and later runs
        // would group ever more rows.
        QList<Statement> writes{{u"delete from [工资汇总表] where [opr]=?"_s, {u"admin"_s}}};
        for (const MergedItem &m : items)
            writes.append({u"insert into [工资汇总表] ([员工编号],[员工姓名],[所属部门],[所属月份],[金额],[职务],[职称],[工种],[等级],[opr]) "
                             "select [员工编号],[员工姓名],[所属部门],[所属月份],[工资%1],[职务],[职称],[工种],[等级],? from [工资管理] "
                             "where [工资帐套]=? and [所属月份] between ? and ?"_s
                               .arg(m.number),
                           {u"admin"_s, m.set, month(1), month(12)}});
        report(engine, u"不同工资项目帐套合并统计 按部门统计, 2 items, %1:"_s.arg(size),
               bestInTurns(o.runs, [&](int) { return bare(bench, writes, select, departments); },
                           [&](int) { return ours(*w, departments); }));
        w->hide();
    }
    // One window class serves all three tables; the table name is put into Label2 before the
    // window is shown and run.
    for (const char *table : {"计件工资档案", "计时工资档案", "提成工资档案"}) {
        auto *w = windows.as<TfrmfenxiGzElse>(u"TfrmfenxiGzElse"_s);
        w->Label2()->setText(QString::fromUtf8(table));
        w->show();
        setYear2024(*w);
        selectPageQuietly(*w, u"所属部门"_s);
        // Repeated for each table, so the statement taken next belongs to this table and not to
        // the one before.
        ours(*w, departments);
        const Statement select = lastOf(*w);
        report(engine, u"%1 统计 所属部门, %2:"_s.arg(QString::fromUtf8(table), size),
               bestInTurns(o.runs, [&](int) { return bare(bench, {}, select, departments); },
                           [&](int) { return ours(*w, departments); }));
        w->hide();
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    // Values below 1 are raised to 1: with --employees 0 one employee is still created, and with
    // --runs 0 one run is still timed.
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
