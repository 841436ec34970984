// 1,000 hires one by one into a company of 20,000 employees: each is the
// hiring window's save without the window (RecruitHiring::hire in its own
// transaction): the employee "Ly<n>" tested, the archive row from the talent
// with its 50 KB photo, the talent's status and the hiring row with the
// candidate's photo. Measured against the bare SQL of the same work on a
// plain Qt connection, a transaction per hire on the same engine: the
// candidates read once, then per hire an INSERT…SELECT of the archive row
// from the talent row, the UPDATE of its status and the INSERT of the hiring
// row, prepared once.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/hiring_bench [--employees N] [--hires N] [--runs N]
//
// Before every run (not timed) the hires of the previous one are removed, so
// every run does the same work. PostgreSQL is measured too when
// KORVAN_TEST_PG names a server.
#include "company.h"

#include "platform/db/recordset.h"
#include "recruit/hiring.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <stdexcept>

namespace {

struct Options {
    int employees = 20000;
    int hires = 1000;
    int runs = 3;
};

const QString kPlan = QStringLiteral("春季招聘");
const QString kDepartment = QStringLiteral("总公司\\生产部");

// 50 KB that stand for a photo.
QByteArray photo(int seed)
{
    QByteArray bytes(50 * 1024, Qt::Uninitialized);
    quint32 x = 2463534242u + quint32(seed);
    for (char &c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

// The talents with their photos and one passed screening row each in the plan.
void fill(Db &db, const Options &o)
{
    Transaction tx(db);
    db.exec(QStringLiteral("insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values ('J1',?,'招聘筛选')"), {kPlan});
    for (int k = 0; k < o.hires; ++k) {
        const QByteArray picture = photo(k);
        const QVariant id = db.insertReturningKey(
            QStringLiteral("insert into [人才储备] ([姓名],[性别],[出生日期],[年龄],[身份证号],[文化程度],[所学专业],[毕业院校],"
                           "[外语水平],[联系地址],[联系电话],[手机号码],[电子邮件],[特长],[状态],[Image]) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("人才%1").arg(k), k % 2 ? QStringLiteral("男") : QStringLiteral("女"), QStringLiteral("1990-01-01"),
             34, QStringLiteral("ID%1").arg(k), QStringLiteral("本科"), QStringLiteral("机械"), QStringLiteral("工学院"),
             QStringLiteral("英语四级"), QStringLiteral("北京路%1号").arg(k), QStringLiteral("010"), QStringLiteral("139%1").arg(k),
             QStringLiteral("a%1@b.c").arg(k), QStringLiteral("焊接"), QStringLiteral("待聘"), picture},
            QStringLiteral("id"));
        db.exec(QStringLiteral("insert into [招聘筛选] ([rcid],[招聘计划],[招聘岗位],[姓名],[性别],[出生日期],[身份证号],"
                               "[联系电话],[手机号码],[筛选结果],[image]) values (?,?,'焊工',?,?,'1990-01-01',?,'010',?,'通过',?)"),
                {id, kPlan, QStringLiteral("人才%1").arg(k), k % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                 QStringLiteral("ID%1").arg(k), QStringLiteral("139%1").arg(k), picture});
    }
    tx.commit();
    db.optimize();
}

// The hires of a run undone (not timed).
void undo(Db &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("delete from [人事档案] where [编号] like 'Ly%'"));
    db.exec(QStringLiteral("delete from [招聘录用]"));
    db.exec(QStringLiteral("update [人才储备] set [状态]='待聘'"));
    tx.commit();
}

// The hiring row as the window leaves it before the save.
void newHiringRow(RecordSet &hiring)
{
    hiring.append();
    hiring.setValue(QStringLiteral("招聘计划"), kPlan);
    hiring.setValue(QStringLiteral("所属部门"), kDepartment);
    hiring.setValue(QStringLiteral("职务"), QStringLiteral("焊工"));
    hiring.setValue(QStringLiteral("基本工资"), QStringLiteral("3000"));
    hiring.setValue(QStringLiteral("录用日期"), QStringLiteral("2024-05-06"));
}

double ours(BenchDatabase &bench, const Options &o)
{
    // A connection of its own, as the program opens it.
    const std::unique_ptr<Db> own = bench.openAgain();
    Db &db = *own;
    RecordSet hiring(db);
    hiring.open(QStringLiteral("select * from [招聘录用] order by 录用日期 desc,招聘计划"));
    RecordSet candidates(db);
    const ListStatement statement = RecruitHiring::candidates(kPlan);
    QElapsedTimer t;
    t.start();
    candidates.open(statement.sql + QStringLiteral(" order by [id]"), statement.binds);
    for (int i = 0; i < o.hires; ++i) {
        newHiringRow(hiring);
        Transaction tx(db);
        RecruitHiring::hire(db, hiring, candidates);
        tx.commit();
        candidates.next();
    }
    return msSince(t);
}

double bare(BenchDatabase &bench, const Options &o)
{
    Db &db = bench.db();
    const QString candidatesSql = db.translate(QStringLiteral("select * from [招聘筛选] where [招聘计划]=? and [筛选结果]=? "
                                                              "and [id] not in (select sxid from [招聘录用] where sxid is not null) "
                                                              "order by [id]"));
    // Archive column <- talent column; the hiring row's columns follow.
    const QList<std::pair<const char *, const char *>> fromTalent = {
        {"姓名", "姓名"},         {"性别", "性别"},         {"出生日期", "出生日期"},   {"年龄", "年龄"},
        {"身份证号", "身份证号"}, {"政治面貌", "政治面貌"}, {"民族", "民族"},           {"籍贯", "籍贯"},
        {"婚否", "婚否"},         {"学位", "学位"},         {"第一学历", "文化程度"},   {"第一学历专业", "所学专业"},
        {"第一学历毕业院校", "毕业院校"}, {"毕业时间", "毕业时间"}, {"电脑水平", "电脑水平"}, {"外语水平1", "外语水平"},
        {"特长", "特长"},         {"家庭地址", "联系地址"}, {"联系电话", "联系电话"},   {"手机号码", "手机号码"},
        {"电子邮件", "电子邮件"}, {"Image", "Image"}};
    QStringList archiveColumns = {QStringLiteral("编号")};
    QStringList selected = {QStringLiteral("?")};
    for (const auto &[to, from] : fromTalent) {
        archiveColumns << QString::fromUtf8(to);
        selected << QStringLiteral("[%1]").arg(QString::fromUtf8(from));
    }
    for (const char *column : {"所属部门", "基本工资", "职务", "调入时间"}) {
        archiveColumns << QString::fromUtf8(column);
        selected << QStringLiteral("?");
    }
    // The archive row straight from the talent row, its photo never leaving the server.
    const QString archiveSql = db.translate(QStringLiteral("insert into [人事档案] ([%1]) select %2 from [人才储备] where id=?")
                                                .arg(archiveColumns.join(QStringLiteral("],[")), selected.join(QLatin1Char(','))));
    const QString statusSql = db.translate(QStringLiteral("update [人才储备] set [状态]=? where id=?"));
    const QStringList hiringColumns = {QStringLiteral("招聘计划"), QStringLiteral("所属部门"), QStringLiteral("职务"),
                                       QStringLiteral("基本工资"), QStringLiteral("录用日期"), QStringLiteral("姓名"),
                                       QStringLiteral("性别"),     QStringLiteral("出生日期"), QStringLiteral("联系电话"),
                                       QStringLiteral("手机号码"), QStringLiteral("身份证号"), QStringLiteral("招聘岗位"),
                                       QStringLiteral("rcid"),     QStringLiteral("sxid"),     QStringLiteral("image")};
    const QString hiringSql = db.translate(QStringLiteral("insert into [招聘录用] ([%1]) values (%2)")
                                               .arg(hiringColumns.join(QStringLiteral("],[")),
                                                    QStringList(hiringColumns.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    return onBareConnection(bench, [&](QSqlDatabase &conn) {
        QSqlQuery candidates(conn);
        candidates.setForwardOnly(true);
        checkBare(candidates.prepare(candidatesSql), candidates);
        QSqlQuery archive(conn);
        checkBare(archive.prepare(archiveSql), archive);
        QSqlQuery status(conn);
        checkBare(status.prepare(statusSql), status);
        QSqlQuery insertHiring(conn);
        checkBare(insertHiring.prepare(hiringSql), insertHiring);
        QElapsedTimer t;
        t.start();
        // The candidates as the window lists them, photos included.
        candidates.bindValue(0, kPlan);
        candidates.bindValue(1, QStringLiteral("通过"));
        checkBare(candidates.exec(), candidates);
        QList<QVariantList> rows;
        const QSqlRecord shape = candidates.record();
        while (candidates.next()) {
            QVariantList row;
            for (int c = 0; c < shape.count(); ++c)
                row << candidates.value(c);
            rows << row;
        }
        candidates.finish();
        const auto at = [&](const QVariantList &row, const QString &column) {
            return row.value(shape.indexOf(column));
        };
        // Each hire its own transaction of three statements.
        for (int i = 0; i < o.hires; ++i) {
            const QVariantList &candidate = rows.at(i);
            const QVariant rcid = at(candidate, QStringLiteral("rcid"));
            conn.transaction();
            int b = 0;
            for (const QVariant &v : {QVariant(QStringLiteral("Ly") + rcid.toString()), QVariant(kDepartment), QVariant(3000),
                                      QVariant(QStringLiteral("焊工")), QVariant(QStringLiteral("2024-05-06")), rcid}) {
                archive.bindValue(b++, v);
            }
            checkBare(archive.exec(), archive);
            if (archive.numRowsAffected() != 1)
                throw std::runtime_error("no talent");
            status.bindValue(0, QStringLiteral("录用"));
            status.bindValue(1, rcid);
            checkBare(status.exec(), status);
            b = 0;
            for (const QVariant &v : {QVariant(kPlan), QVariant(kDepartment), QVariant(QStringLiteral("焊工")), QVariant(3000),
                                      QVariant(QStringLiteral("2024-05-06"))})
                insertHiring.bindValue(b++, v);
            for (const char *column : {"姓名", "性别", "出生日期", "联系电话", "手机号码", "身份证号", "招聘岗位", "rcid", "id", "image"})
                insertHiring.bindValue(b++, at(candidate, QString::fromUtf8(column)));
            checkBare(insertHiring.exec(), insertHiring);
            conn.commit();
        }
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    createCompany(db, o.employees);
    fill(db, o);
    auto check = [&]() {
        const int employees = db.scalar(QStringLiteral("select count(*) from [人事档案] where [编号] like 'Ly%' and [Image] is not null")).toInt();
        const int hired = db.scalar(QStringLiteral("select count(distinct [sxid]) from [招聘录用] where [image] is not null")).toInt();
        const int talents = db.scalar(QStringLiteral("select count(*) from [人才储备] where [状态]='录用'")).toInt();
        if (employees != o.hires || hired != o.hires || talents != o.hires)
            throw std::runtime_error("the hires did not write one employee, hiring row and status each");
    };
    auto fromStart = [&](double (*run)(BenchDatabase &, const Options &)) {
        return [&, run](int) {
            undo(db);
            const double ms = run(bench, o);
            check();
            return ms;
        };
    };
    printResult(engine,
                QStringLiteral("%1 hires with 50 KB photos into a company of %2:").arg(o.hires).arg(o.employees),
                bestInTurns(o.runs, fromStart(bare), fromStart(ours)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.hires = std::max(1, intOption(argc, argv, "hires", o.hires));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
