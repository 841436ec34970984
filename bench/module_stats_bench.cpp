// The field statistics of the affairs modules and the leaver analysis over
// 20,000 employees with a year of contract, training, assessment, certificate
// and insurance rows and 2,000 leavers: each module on a few-valued column,
// the contracts also on 签约时间 (a value per day), the leavers by 所属部门 in
// a year's range. The computed rows (statement built, run through our layer)
// against the bare GROUP BY of the same statement fetched with plain
// QSqlQuery on the same engine; then the window's run (grid and three charts
// filled) in absolute time.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/module_stats_bench [--employees N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "statbench.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/datebox.h"
#include "stats/fieldstatform.h"
#include "stats/leavers.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 20000;
    int runs = 5;
    int leavers = 2000;
};

// `day` days after 2024-01-01 as the engine computes it, `day` an SQL integer.
QString dayOfYear(const Db &db, const QString &day)
{
    return db.engine() == Engine::Postgres ? u"cast('2024-01-01' as date)+(%1)"_s.arg(day)
                                           : u"date('2024-01-01','+'||(%1)||' days')"_s.arg(day);
}

void prepareCompany(Db &db, const Options &o)
{
    const QStringList tables = {u"合同管理"_s, u"培训管理"_s, u"考核管理"_s, u"证照管理"_s, u"保险管理"_s};
    createCompany(db, o.employees, tables);
    const QString day = u"[编号]-365*([编号]/365)"_s;
    db.exec(u"update [合同管理] set [签约时间]=%1,[合同类型]=case [编号]-3*([编号]/3) when 0 then '固定期限' "
              "when 1 then '无固定期限' else '劳务' end"_s
                .arg(dayOfYear(db, day)));
    db.exec(u"update [培训管理] set [起始时间]=%1,[培训费用]=100*([编号]-5*([编号]/5)),[培训类型]=case [编号]-4*([编号]/4) "
              "when 0 then '岗前' when 1 then '技能' when 2 then '管理' else '安全' end"_s
                .arg(dayOfYear(db, day)));
    db.exec(u"update [考核管理] set [考核日期]=%1,[考核等级]=case [编号]-4*([编号]/4) when 0 then '优' when 1 then '良' "
              "when 2 then '中' else '差' end"_s
                .arg(dayOfYear(db, day)));
    db.exec(u"update [证照管理] set [取证日期]=%1,[证照类型]=case [编号]-3*([编号]/3) when 0 then '驾照' "
              "when 1 then '上岗证' else '职称证' end"_s
                .arg(dayOfYear(db, day)));
    db.exec(u"update [保险管理] set [登记时间]=%1,[投保等级]=case [编号]-3*([编号]/3) when 0 then '一级' "
              "when 1 then '二级' else '三级' end"_s
                .arg(dayOfYear(db, day)));
    const Rows people = db.query(u"select [编号],[姓名],[所属部门] from [人事档案] order by [编号]"_s);
    Transaction tx(db);
    const int n = std::min(o.leavers, int(people.size()));
    for (int i = 0; i < n; ++i)
        db.exec(u"insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型],[离职时间]) values (?,?,?,?,?)"_s,
                {people.data.at(i).at(0), people.data.at(i).at(1), people.data.at(i).at(2), u"辞职"_s,
                 QDate(2024, 1, 1).addDays(i % 365).toString(u"yyyy-MM-dd"_s)});
    tx.commit();
}

struct Item {
    QString window;
    QString field;
    int rows; // the groups the statistic must list
};

FieldStatQuery queryOf(const FieldStatMember &m, const Item &item)
{
    return FieldStatQuery{.table = m.table,
                          .field = item.field,
                          .countField = m.countField,
                          .measure = m.measure,
                          .rangeColumn = m.rangeColumn,
                          .from = QDate(2024, 1, 1),
                          .to = QDate(2024, 12, 31)};
}

// The statement as the engine runs it, the bound dates written in.
QString bareSql(const Db &db, const FieldStatStatement &st)
{
    QString sql = db.translate(st.sql);
    for (const QVariant &b : st.binds)
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, u"'%1'"_s.arg(b.toString()));
    return sql;
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    prepareCompany(bench.db(), o);
    StatBenchShell shell(bench);
    TDataModule1 &dm = shell.dm;
    WindowRegistry &windows = shell.windows;

    const QList<Item> items = {
        {u"TfrmfenxiHetong"_s, u"合同类型"_s, 3}, {u"TfrmfenxiHetong"_s, u"签约时间"_s, 365},
        {u"TfrmFenxiPx"_s, u"培训类型"_s, 4},     {u"TfrmFenxiKaohe"_s, u"考核等级"_s, 4},
        {u"TfrmfenxiZhengzhao"_s, u"证照类型"_s, 3}, {u"TfrmFenxiBaoxian"_s, u"投保等级"_s, 3},
        {u"TfrmfenxiLizhi"_s, u"所属部门"_s, -1},
    };
    for (const Item &item : items) {
        auto *form = windows.as<FieldStatForm>(item.window);
        if (auto *leavers = qobject_cast<TfrmfenxiLizhi *>(form)) {
            leavers->FormShow();
            leavers->fromDate()->setDate(QDate(2024, 1, 1));
            leavers->toDate()->setDate(QDate(2024, 12, 31));
        }
        const FieldStatStatement st = fieldStatStatement(queryOf(form->member(), item), dm.db().dialect());
        const QString bare = bareSql(dm.db(), st);
        int expected = item.rows;
        if (expected < 0)
            expected = dm.db().scalar(u"select count(distinct [所属部门]) from [员工离职]"_s).toInt();
        const auto ours = [&](int) {
            QElapsedTimer t;
            t.start();
            const FieldStatResult r = runFieldStat(dm.db(), fieldStatStatement(queryOf(form->member(), item), dm.db().dialect()));
            const double ms = msSince(t);
            if (r.rows.size() != expected)
                throw std::runtime_error("the statistic does not list every group");
            return ms;
        };
        const auto bareRun = [&](int) {
            return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
                QElapsedTimer t;
                t.start();
                const QList<QVariantList> rows = bareFetch(db, bare);
                const double ms = msSince(t);
                if (rows.size() != expected)
                    throw std::runtime_error("the bare query lists another number of groups");
                return ms;
            });
        };
        const QString what = u"%1 %2, %3 employees:"_s.arg(form->member().caption, item.field).arg(o.employees);
        printResult(engine, what, bestInTurns(o.runs, bareRun, ours), {.after = " (target: at most 2x)"});

        double best = 1e300;
        for (int run = 0; run < o.runs; ++run) {
            QElapsedTimer t;
            t.start();
            form->getData(item.field);
            QApplication::processEvents();
            best = std::min(best, msSince(t));
            if (form->grid()->recordSet()->recordCount() != expected)
                throw std::runtime_error("the grid does not list every group");
        }
        std::printf("%-8s %s grid and charts filled in %.1f ms\n", engine == Engine::Postgres ? "postgres" : "sqlite",
                    qPrintable(what), best);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    o.leavers = std::min(o.leavers, o.employees);
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
