// Hires one by one into a company of 20,000 employees: each is the hiring
// window's save without the window (RecruitHiring::hire in its own
// transaction): the employee "Ly<n>" tested, the archive row from the talent
// with its 50 KB photo, the talent's status and the hiring row with the
// candidate's photo. Measured against the bare SQL of the same work on a
// plain Qt connection to the same engine: the candidates read once (their
// keys), then per hire on the server one statement that sets the talent
// hired, copies him into the archive and adds the hiring row from the
// candidate's row, photos and all; on the local file a transaction of those
// three statements. Each side holds its one connection across the runs and
// prepares its statements once.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/hiring_bench [--relay] [--employees N] [--hires N] [--runs N]
//
// 300 hires unless --hires says otherwise. --relay puts the server 0.5 ms
// away each way (KORVAN_BENCH_DELAY_MS=0.5 unless that names another delay).
// Before every run (not timed) the hires of the previous one are removed, so
// every run does the same work. The database is measured as the program
// leaves it: no statistics are gathered beyond what the server does by
// itself. PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "platform/db/recordset.h"
#include "recruit/hiring.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 20000;
    int hires = 300;
    int runs = 3;
};

const QString kPlan = u"春季招聘"_s;
const QString kDepartment = u"总公司\\生产部"_s;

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
    db.exec(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values ('J1',?,'招聘筛选')"_s, {kPlan});
    for (int k = 0; k < o.hires; ++k) {
        const QByteArray picture = photo(k);
        const QVariant id = db.insertReturningKey(
            u"insert into [人才储备] ([姓名],[性别],[出生日期],[年龄],[身份证号],[文化程度],[所学专业],[毕业院校],"
                           "[外语水平],[联系地址],[联系电话],[手机号码],[电子邮件],[特长],[状态],[Image]) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
            {u"人才%1"_s.arg(k), k % 2 ? u"男"_s : u"女"_s, u"1990-01-01"_s,
             34, u"ID%1"_s.arg(k), u"本科"_s, u"机械"_s, u"工学院"_s,
             u"英语四级"_s, u"北京路%1号"_s.arg(k), u"010"_s, u"139%1"_s.arg(k),
             u"a%1@b.c"_s.arg(k), u"焊接"_s, u"待聘"_s, picture},
            u"id"_s);
        db.exec(u"insert into [招聘筛选] ([rcid],[招聘计划],[招聘岗位],[姓名],[性别],[出生日期],[身份证号],"
                               "[联系电话],[手机号码],[筛选结果],[image]) values (?,?,'焊工',?,?,'1990-01-01',?,'010',?,'通过',?)"_s,
                {id, kPlan, u"人才%1"_s.arg(k), k % 2 ? u"男"_s : u"女"_s,
                 u"ID%1"_s.arg(k), u"139%1"_s.arg(k), picture});
    }
    tx.commit();
}

// The hires of a run undone (not timed).
void undo(Db &db)
{
    Transaction tx(db);
    db.exec(u"delete from [人事档案] where [编号] like 'Ly%'"_s);
    db.exec(u"delete from [招聘录用]"_s);
    db.exec(u"update [人才储备] set [状态]='待聘'"_s);
    tx.commit();
}

// The hiring row as the window leaves it before the save.
void newHiringRow(RecordSet &hiring)
{
    hiring.append();
    hiring.setValue(u"招聘计划"_s, kPlan);
    hiring.setValue(u"所属部门"_s, kDepartment);
    hiring.setValue(u"职务"_s, u"焊工"_s);
    hiring.setValue(u"基本工资"_s, u"3000"_s);
    hiring.setValue(u"录用日期"_s, u"2024-05-06"_s);
}

double ours(Db &db, const Options &o)
{
    RecordSet hiring(db);
    hiring.open(u"select * from [招聘录用] order by 录用日期 desc,招聘计划"_s);
    RecordSet candidates(db);
    const ListStatement statement = RecruitHiring::candidates(kPlan);
    QElapsedTimer t;
    t.start();
    candidates.open(statement.sql + u" order by [id]"_s, statement.binds);
    for (int i = 0; i < o.hires; ++i) {
        newHiringRow(hiring);
        Transaction tx(db);
        RecruitHiring::hire(db, hiring, candidates);
        tx.commit();
        candidates.next();
    }
    return msSince(t);
}

// The bare side: one plain Qt connection with its statements prepared once,
// kept for all the runs.
class Bare {
public:
    Bare(BenchDatabase &bench)
        : m_engine(bench.engine())
        , m_conn(bench.openBare(u"bare"_s))
        , m_candidates(m_conn)
        , m_hire(m_conn)
        , m_archive(m_conn)
        , m_status(m_conn)
        , m_hiring(m_conn)
    {
        Db &db = bench.db();
        m_candidates.setForwardOnly(true);
        checkBare(m_candidates.prepare(db.translate(u"select [id],[rcid] from [招聘筛选] where [招聘计划]=? and [筛选结果]=? "
                                                      "and [id] not in (select sxid from [招聘录用] where sxid is not null) "
                                                      "order by [id]"_s)),
                  m_candidates);
        // Archive column <- talent column.
        const QList<std::pair<const char *, const char *>> fromTalent = {
            {"姓名", "姓名"},         {"性别", "性别"},         {"出生日期", "出生日期"},   {"年龄", "年龄"},
            {"身份证号", "身份证号"}, {"政治面貌", "政治面貌"}, {"民族", "民族"},           {"籍贯", "籍贯"},
            {"婚否", "婚否"},         {"学位", "学位"},         {"第一学历", "文化程度"},   {"第一学历专业", "所学专业"},
            {"第一学历毕业院校", "毕业院校"}, {"毕业时间", "毕业时间"}, {"电脑水平", "电脑水平"}, {"外语水平1", "外语水平"},
            {"特长", "特长"},         {"家庭地址", "联系地址"}, {"联系电话", "联系电话"},   {"手机号码", "手机号码"},
            {"电子邮件", "电子邮件"}, {"Image", "Image"}};
        QStringList archiveColumns = {u"编号"_s};
        QStringList selected = {u"?"_s};
        for (const auto &[to, from] : fromTalent) {
            archiveColumns << QString::fromUtf8(to);
            selected << u"[t].[%1]"_s.arg(QString::fromUtf8(from));
        }
        for (const char *column : {"所属部门", "基本工资", "职务", "调入时间"}) {
            archiveColumns << QString::fromUtf8(column);
            selected << u"?"_s;
        }
        // The hiring row straight from the candidate's row, photo included.
        const QString hiringSql = u"insert into [招聘录用] ([招聘计划],[所属部门],[职务],[基本工资],[录用日期],[姓名],[性别],"
                                  "[出生日期],[联系电话],[手机号码],[身份证号],[招聘岗位],[rcid],[sxid],[image]) "
                                  "select ?,?,?,?,?,[姓名],[性别],[出生日期],[联系电话],[手机号码],[身份证号],[招聘岗位],"
                                  "[rcid],[id],[image] from [招聘筛选] where [id]=?"_s;
        if (m_engine == Engine::Postgres) {
            // All three writes in one statement, a transaction of its own:
            // one round trip a hire.
            const QString sql = u"with [t] as (update [人才储备] set [状态]=? where [id]=? returning *),"
                                "[a] as (insert into [人事档案] ([%1]) select %2 from [t]) "_s
                                    .arg(archiveColumns.join(u"],["_s), selected.join(QLatin1Char(',')))
                + hiringSql;
            checkBare(m_hire.prepare(db.translate(sql)), m_hire);
        } else {
            checkBare(m_archive.prepare(db.translate(u"insert into [人事档案] ([%1]) select %2 from [人才储备] [t] where [id]=?"_s
                                                         .arg(archiveColumns.join(u"],["_s), selected.join(QLatin1Char(','))))),
                      m_archive);
            checkBare(m_status.prepare(db.translate(u"update [人才储备] set [状态]=? where [id]=?"_s)), m_status);
            checkBare(m_hiring.prepare(db.translate(hiringSql)), m_hiring);
        }
    }
    ~Bare()
    {
        m_candidates = QSqlQuery();
        m_hire = QSqlQuery();
        m_archive = QSqlQuery();
        m_status = QSqlQuery();
        m_hiring = QSqlQuery();
        m_conn.close();
        m_conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"bare"_s);
    }

    double run(const Options &o)
    {
        QElapsedTimer t;
        t.start();
        // The candidates as the window lists them: only their keys are needed.
        m_candidates.bindValue(0, kPlan);
        m_candidates.bindValue(1, u"通过"_s);
        checkBare(m_candidates.exec(), m_candidates);
        QList<std::pair<QVariant, QVariant>> rows;
        while (m_candidates.next())
            rows.append({m_candidates.value(0), m_candidates.value(1)});
        m_candidates.finish();
        if (rows.size() < o.hires)
            throw std::runtime_error("too few candidates");
        const QVariantList hiringValues = {kPlan, kDepartment, u"焊工"_s, 3000, u"2024-05-06"_s};
        for (int i = 0; i < o.hires; ++i) {
            const auto &[screening, rcid] = rows.at(i);
            const QVariantList archiveValues = {u"Ly"_s + rcid.toString(), kDepartment, 3000, u"焊工"_s, u"2024-05-06"_s};
            if (m_engine == Engine::Postgres) {
                int b = 0;
                for (const QVariant &v : QVariantList{u"录用"_s, rcid} + archiveValues + hiringValues + QVariantList{screening})
                    m_hire.bindValue(b++, v);
                checkBare(m_hire.exec(), m_hire);
                continue;
            }
            m_conn.transaction();
            int b = 0;
            for (const QVariant &v : archiveValues + QVariantList{rcid})
                m_archive.bindValue(b++, v);
            checkBare(m_archive.exec(), m_archive);
            if (m_archive.numRowsAffected() != 1)
                throw std::runtime_error("no talent");
            m_status.bindValue(0, u"录用"_s);
            m_status.bindValue(1, rcid);
            checkBare(m_status.exec(), m_status);
            b = 0;
            for (const QVariant &v : hiringValues + QVariantList{screening})
                m_hiring.bindValue(b++, v);
            checkBare(m_hiring.exec(), m_hiring);
            m_conn.commit();
        }
        return msSince(t);
    }

private:
    Engine m_engine;
    QSqlDatabase m_conn;
    QSqlQuery m_candidates;
    QSqlQuery m_hire;
    QSqlQuery m_archive;
    QSqlQuery m_status;
    QSqlQuery m_hiring;
};

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    createCompany(db, o.employees);
    fill(db, o);
    // Each side's one connection, as the program keeps its own.
    const std::unique_ptr<Db> program = bench.openAgain();
    Bare bare(bench);
    auto check = [&]() {
        const int employees = db.scalar(u"select count(*) from [人事档案] where [编号] like 'Ly%' and [Image] is not null"_s).toInt();
        const int hired = db.scalar(u"select count(distinct [sxid]) from [招聘录用] where [image] is not null"_s).toInt();
        const int talents = db.scalar(u"select count(*) from [人才储备] where [状态]='录用'"_s).toInt();
        if (employees != o.hires || hired != o.hires || talents != o.hires)
            throw std::runtime_error("the hires did not write one employee, hiring row and status each");
    };
    auto fromStart = [&](const std::function<double()> &run) {
        return [&, run](int) {
            undo(db);
            const double ms = run();
            check();
            return ms;
        };
    };
    printResult(engine,
                u"%1 hires with 50 KB photos into a company of %2:"_s.arg(o.hires).arg(o.employees),
                bestInTurns(o.runs, fromStart([&] { return bare.run(o); }), fromStart([&] { return ours(*program, o); })));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // --relay: the server half a millisecond away each way, as across a network.
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--relay" && qEnvironmentVariableIsEmpty("KORVAN_BENCH_DELAY_MS"))
            qputenv("KORVAN_BENCH_DELAY_MS", "0.5");
    }
    Options o;
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.hires = std::max(1, intOption(argc, argv, "hires", o.hires));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
