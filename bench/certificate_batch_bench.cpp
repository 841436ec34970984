// 批量添加 of a certificate with a 200 KB picture for 1,000 picked employees
// (of a company of 20,000), the way the edit window saves it: the first row
// typed and stored, then one row per further picked employee with the
// certificate's columns and picture copied from the first, each with its
// employee's identity, all in one transaction. Measured against the same
// INSERT per employee with the picture's bytes bound, prepared once on a
// plain Qt connection, in one transaction on the same engine.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/certificate_batch_bench [--rows N] [--picked N] [--runs N]
//
// Before every run (not timed) the certificates are emptied, so every run
// writes the same rows. PostgreSQL is measured too when KORVAN_TEST_PG names
// a server.
#include "company.h"

#include "frame/records/recordactions.h"
#include "frame/operatorstate.h"
#include "frame/scope.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int rows = 20000;
    int picked = 1000;
    int runs = 3;
};

const QString kOperator = u"admin"_s;
const QString kIdentity = u"[员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]"_s;

QByteArray picture()
{
    QByteArray bytes(200 * 1024, Qt::Uninitialized);
    QRandomGenerator random(20240315);
    for (char &b : bytes)
        b = static_cast<char>(random.bounded(256));
    return bytes;
}

// Every n-th employee picked by the operator, `picked` of them.
void pickEmployees(Db &db, const Options &o)
{
    Transaction tx(db);
    const int every = std::max(1, o.rows / o.picked);
    db.exec(u"insert into [选择员工] (%1,[操作员]) select [编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],? "
                           "from [人事档案] where cast([编号] as integer) % ? = 0 order by [编号] limit ?"_s
                .arg(kIdentity),
            {kOperator, every, o.picked});
    tx.commit();
}

// The certificate as typed into the edit window.
const QList<std::pair<QString, QVariant>> &certificate()
{
    static const QList<std::pair<QString, QVariant>> fields = {
        {u"证照编号"_s, u"A-2024-001"_s}, {u"证照名称"_s, u"特种作业操作证"_s},
        {u"证照类型"_s, u"操作证"_s},     {u"有无期限"_s, u"有期限"_s},
        {u"发证机关"_s, u"安全生产监督管理局"_s},
        {u"取证日期"_s, u"2024-03-15"_s}, {u"生效日期"_s, u"2024-03-15"_s},
        {u"到期日期"_s, u"2030-03-14"_s}, {u"证照期限"_s, 0},
        {u"备注"_s, u"年审合格"_s}};
    return fields;
}

double ours(BenchDatabase &bench, const QByteArray &bytes)
{
    Db &db = bench.db();
    RecordSet picked(db);
    picked.open(u"select * from [选择员工] where [操作员]=? order by [sid]"_s, {kOperator});
    RecordSet list(db);
    list.setTable(u"证照管理"_s);
    // The list window's check of every row it writes, for an operator of the whole company.
    OperatorState op;
    op.depRight = u"总公司"_s;
    guardEmployeeRows(list, u"员工编号"_s, op);
    list.open(u"select * from [证照管理] where [员工编号]='0'"_s);
    QElapsedTimer t;
    t.start();
    list.append();
    for (const auto &[field, value] : certificate())
        list.setValue(field, value);
    list.setValue(u"image"_s, bytes);
    RecordActions::batchAdd(list, picked, u"总公司"_s, true);
    return msSince(t);
}

double bare(BenchDatabase &bench, const QByteArray &bytes)
{
    Db &db = bench.db();
    QStringList names;
    QStringList marks;
    for (const auto &[field, value] : certificate()) {
        names << QLatin1Char('[') + field + QLatin1Char(']');
        marks << u"?"_s;
    }
    const QString insertSql = db.translate(u"insert into [证照管理] (%1,%2,[image]) values (?,?,?,?,?,?,?,?,%3,?)"_s
                                               .arg(kIdentity, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    const QString pickedSql =
        db.translate(u"select %1 from [选择员工] where [操作员]=? order by [sid]"_s.arg(kIdentity));
    return onHeldBareConnection(bench, [&](QSqlDatabase &conn) {
        // The picked employees as the picker hands them over (not timed).
        QList<QVariantList> employees;
        QSqlQuery select(conn);
        select.setForwardOnly(true);
        checkBare(select.prepare(pickedSql), select);
        select.bindValue(0, kOperator);
        checkBare(select.exec(), select);
        while (select.next()) {
            QVariantList row;
            for (int i = 0; i < 8; ++i)
                row << select.value(i);
            employees << row;
        }
        select.finish();
        QSqlQuery insert(conn);
        checkBare(insert.prepare(insertSql), insert);
        QElapsedTimer t;
        t.start();
        conn.transaction();
        for (const QVariantList &employee : employees) {
            int i = 0;
            for (const QVariant &v : employee)
                insert.bindValue(i++, v);
            for (const auto &[field, value] : certificate())
                insert.bindValue(i++, value);
            insert.bindValue(i, bytes);
            checkBare(insert.exec(), insert);
        }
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
    const QByteArray bytes = picture();
    // Each run writes one certificate per picked employee, each with the picture.
    auto check = [&]() {
        const int rows = db.scalar(u"select count(*) from [证照管理] where [证照编号]='A-2024-001'"_s).toInt();
        const int distinct = db.scalar(u"select count(distinct [员工编号]) from [证照管理]"_s).toInt();
        const QVariant last = db.scalar(u"select [image] from [证照管理] order by [编号] desc"_s);
        if (rows != o.picked || distinct != o.picked || last.toByteArray() != bytes)
            throw std::runtime_error("the batch add did not give every picked employee the certificate and its picture");
    };
    auto fromEmpty = [&](double (*add)(BenchDatabase &, const QByteArray &)) {
        return [&, add](int) {
            db.exec(u"delete from [证照管理]"_s);
            const double ms = add(bench, bytes);
            check();
            return ms;
        };
    };
    printResult(engine,
                u"批量添加 of a certificate with a 200 KB picture for %1 picked employees (company %2):"_s
                    .arg(o.picked)
                    .arg(o.rows),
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
