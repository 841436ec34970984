// 添加领用 of the item issue list for 2,000 picked employees (among a company
// of 20,000) of an item whose stock is kept: the batch add as the issue form
// saves it, one issue row per employee, the rows after the first stored many
// to a statement, and the item's [数量] lowered by their quantities through
// the list's hook of all rows at once, all in one transaction.
// Measured against the bare SQL of the same work written set-based on a
// plain Qt connection, in one transaction on the same engine: one
// INSERT…SELECT of the picked employees joined to the archive and one UPDATE
// of the stock, prepared once.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/item_issue_bench [--rows N] [--picked N] [--runs N]
//
// Before every run (not timed) the issues are deleted and the stock set
// back, so every run does the same work. PostgreSQL is measured too when
// KORVAN_TEST_PG names a server.
#include "company.h"

#include "frame/records/recordactions.h"
#include "office/itemissues.h"
#include "frame/operatorstate.h"
#include "frame/scope.h"
#include "platform/db/recordset.h"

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
    int picked = 2000;
    int runs = 5;
};

const QString kOperator = u"admin"_s;
const QString kItem = u"A01"_s;
constexpr double kStock = 100000;
constexpr double kQuantity = 3;

// Every n-th employee picked by the operator, `picked` of them.
void pickEmployees(Db &db, const Options &o)
{
    Transaction tx(db);
    const int every = std::max(1, o.rows / o.picked);
    db.exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[操作员]) select [编号],[姓名],[所属部门],? "
                           "from [人事档案] where cast([编号] as integer) % ? = 0 order by [编号] limit ?"_s,
            {kOperator, every, o.picked});
    db.exec(u"insert into [物品管理] ([物品编号],[物品名称],[物品类型],[单价],[数量],[金额],[计算库存]) "
                           "values (?,'钢笔','文具',2.5,?,0,'是')"_s,
            {kItem, kStock});
    tx.commit();
}

// The issue as typed into the issue form.
const QList<std::pair<QString, QVariant>> &issue()
{
    static const QList<std::pair<QString, QVariant>> fields = {
        {u"物品编号"_s, kItem},           {u"物品名称"_s, u"钢笔"_s},
        {u"物品类型"_s, u"文具"_s}, {u"单价"_s, 2.5},
        {u"领用数量"_s, kQuantity},       {u"金额"_s, 2.5 * kQuantity},
        {u"领用日期"_s, u"2024-06-15"_s}, {u"备注"_s, u"办公用"_s}};
    return fields;
}

double ours(BenchDatabase &bench)
{
    Db &db = bench.db();
    RecordSet picked(db);
    picked.open(u"select * from [选择员工] where [操作员]=? order by [sid]"_s, {kOperator});
    RecordSet list(db);
    list.setTable(u"物品领用"_s);
    // The list window's check of every row it writes, for an operator of the whole company.
    OperatorState op;
    op.depRight = u"总公司"_s;
    guardEmployeeRows(list, u"员工编号"_s, op);
    list.open(u"select * from [物品领用] where [员工编号]='0'"_s);
    // The list's hooks as the issue form hands them to its batch add.
    const AfterWrite moves = ItemIssues::stockMoves(ItemIssues::issues());
    const AfterInserts movesTogether = ItemIssues::stockMovesTogether(ItemIssues::issues());
    QElapsedTimer t;
    t.start();
    list.append();
    for (const auto &[field, value] : issue())
        list.setValue(field, value);
    RecordActions::batchAdd(list, picked, u"总公司"_s, false, moves, movesTogether);
    return msSince(t);
}

double bare(BenchDatabase &bench)
{
    Db &db = bench.db();
    QStringList names;
    QStringList marks;
    for (const auto &[field, value] : issue()) {
        names << QLatin1Char('[') + field + QLatin1Char(']');
        marks << u"?"_s;
    }
    // One INSERT…SELECT of the picked employees as the archive holds them,
    // in the order picked, and one UPDATE of the stock by the rows inserted.
    const QString insertSql = db.translate(
        u"insert into [物品领用] ([员工编号],[员工姓名],[所属部门],%1) select a.[编号],a.[姓名],a.[所属部门],%2 "
                       "from [选择员工] s join [人事档案] a on a.[编号]=s.[员工编号] where s.[操作员]=? order by s.[sid]"_s
            .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    const QString updateSql =
        db.translate(u"update [物品管理] set [数量]=[数量]+? where [物品编号]=? and [计算库存]='是'"_s);
    return onHeldBareConnection(bench, [&](QSqlDatabase &conn) {
        QSqlQuery insert(conn);
        checkBare(insert.prepare(insertSql), insert);
        QSqlQuery update(conn);
        checkBare(update.prepare(updateSql), update);
        QElapsedTimer t;
        t.start();
        conn.transaction();
        int i = 0;
        for (const auto &[field, value] : issue())
            insert.bindValue(i++, value);
        insert.bindValue(i, kOperator);
        checkBare(insert.exec(), insert);
        update.bindValue(0, -kQuantity * insert.numRowsAffected());
        update.bindValue(1, kItem);
        checkBare(update.exec(), update);
        conn.commit();
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    createCompany(db, o.rows);
    pickEmployees(db, o);
    // Each run writes one issue per picked employee and lowers the stock once per row.
    auto check = [&]() {
        const int rows = db.scalar(u"select count(distinct [员工编号]) from [物品领用] where [物品编号]=?"_s, {kItem}).toInt();
        const double stock = db.scalar(u"select [数量] from [物品管理] where [物品编号]=?"_s, {kItem}).toDouble();
        if (rows != o.picked || stock != kStock - kQuantity * o.picked)
            throw std::runtime_error("the batch add did not write every picked employee's issue with its stock move");
    };
    auto fromEmpty = [&](double (*add)(BenchDatabase &)) {
        return [&, add](int) {
            db.exec(u"delete from [物品领用]"_s);
            db.exec(u"update [物品管理] set [数量]=? where [物品编号]=?"_s, {kStock, kItem});
            const double ms = add(bench);
            check();
            return ms;
        };
    };
    printResult(engine, u"添加领用 of a stock-kept item for %1 picked employees among %2:"_s.arg(o.picked).arg(o.rows),
                bestInTurns(o.runs, fromEmpty(bare), fromEmpty(ours)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = intOption(argc, argv, "rows", o.rows);
    o.picked = std::max(1, intOption(argc, argv, "picked", o.picked));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    if (o.picked > o.rows)
        o.rows = o.picked;
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
