// 接口数据 and 工资计算 of a salary set of 60 items over a month of 5,000
// members (--members N for another size), each with a month of attendance
// and of wage entries, on the database as the program leaves it: created with
// the shipped schema and filled by the program's own statements, never
// analyzed or vacuumed, so SQLite plans without statistics as it does for the
// user (the server's own autovacuum does what it does for the user too).
//
// The set: 11 interface items ([系统接口]) filled by 接口数据 from their
// sources: 基本工资 (item 1) from the archive, 养老保险 (item 5) from the
// insurance rows in force, and items 31..39: the month's piece-rate,
// time-rate and commission wages, rewards, penalties, the assessment score,
// 当月实际天数, 工作日天数不含周六日 and 试用期天数不含周六日 around the
// month's confirmations; 6 items typed in; 6 formulas over them and the
// attendance columns, 16 more over the typed and interface items, a chain
// of totals (应发合计 with the wage entries, rewards and penalties,
// 扣款合计, 应税所得, the income tax over seven brackets, 实发工资, 实发取整)
// and 21 items (40..60) derived from the first 30, one of them from the tax
// and two from the net pay. Every member has a row of the month in
// [考勤管理], and the formulas read its columns (考勤1..考勤5) as well as the
// archive's base pay that 接口数据 brings into item 1.
//
// Three measurements, each ours against the bare SQL of the same work on one
// plain Qt connection held open across all runs (as the program holds its
// own), in one transaction per run, as an expert writes it:
//   工资计算  SalaryCalculation::run against one hand-written UPDATE in which
//            each item is computed once, one step per level of the items'
//            dependencies, in the fastest form of the chain on the engine
//            (--forms times every form);
//   接口数据  SalaryInterface::run against the month's confirmations read and
//            one hand-written UPDATE from every source at once (a pivot per
//            employee of the sources' union, the confirmations' day counts
//            written into it);
//   both     接口数据 then 工资计算, the total;
//   held     工资计算 as the sheet runs it (the month held and its lock read
//            inside the transaction) against the same run in a plain
//            transaction.
// Each is printed as the best and the median of the runs, of the wall time
// and of the CPU time (this process's and, on the server, that of the two
// connections' backends), ours against bare: on a machine shared with other
// work the CPU time varies far less than the wall time.
// Before the runs, the plan of the program's 工资计算 UPDATE and of the bare
// one: SQLite's explain query plan, the server's EXPLAIN lines of its scans,
// joins and indexes; again after the runs when it changed meanwhile.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/payroll_bench [--runs N] [--members N] [--forms 1] [--growth N]
//       [--locks S]
//
// --growth N: then four workstations, each a connection of its own, run
// 工资计算 of the month N times each in turns, and the size of [工资管理]
// (the server's with its indexes and dead row versions, the local file's
// whole file) is printed before and after.
// --locks S: then, on a database filled afresh and its month calculated once
// (as the program leaves it), four workstations, each a thread with a
// connection of its own, work on the month for S seconds, all at once, each as its window does
// (锁定 and 解锁 of the months window, 工资计算 of the sheet, refused while
// the month is locked): first each locks and calculates (the month's close:
// locked once, then found locked), then each locks, unlocks and calculates;
// the size of [工资管理] before and after each, with the actions done and
// the rows the locks wrote.
//
// Before every run (not timed) the month's columns the run writes are set
// back to 0, so every run does the same work; every run's 60 column sums are
// checked against the first run's, so ours and bare leave the same month.
// PostgreSQL is measured too when KORVAN_TEST_PG names a server; its
// settings that bear on writing are printed first.
#include "company.h"

#include "salary/payroll/interfacedata.h"
#include "salary/payroll/salarycalc.h"
#include "salary/setup/salarymonths.h"

#include "platform/db/sqlliteral.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kSet = u"生产人员"_s;
const QString kMonth = u"2024-05"_s;
const QString kOtherMonth = u"2024-04"_s;
const QString kThreshold = u"5000"_s;
const QString kOperator = u"admin"_s;
constexpr int kItems = 60;

// The interface items by 序号 and their sources.
const struct {
    int number;
    const char *source;
} kInterface[] = {
    {1, "基本工资"}, {5, "养老保险"},  {31, "计件工资"},     {32, "计时工资"},           {33, "提成工资"},
    {34, "奖励金额"}, {35, "惩罚金额"}, {36, "考核分值"}, {37, "当月实际天数"}, {38, "工作日天数不含周六日"},
    {39, "试用期天数不含周六日"},
};

// A computed item: its formula as [公式] stores it, and the same value
// written by hand, {n} standing for the value of item n.
struct Computed {
    int number;
    const char *formula;
    const char *byHand;
};

const Computed kFormulas[] = {
    {9, "工资1/21.75*考勤1", "round([工资1]/21.75*[考勤1],2)"},
    {10, "工资1/21.75*考勤2*0.4", "round([工资1]/21.75*[考勤2]*0.4,2)"},
    {11, "工资1/21.75/8*考勤3*1.5", "round([工资1]/21.75/8*[考勤3]*1.5,2)"},
    {12, "考勤4*30", "round([考勤4]*30,2)"},
    {13, "iif(考勤1+考勤2>0,0,200)", "round(case when [考勤1]+[考勤2]>0 then 0 else 200 end,2)"},
    {14, "考勤5*20", "round([考勤5]*20,2)"},
    {15, "工资4*50", "round([工资4]*50,2)"},
    {16, "round(工资3*1.2,0)", "round(round([工资3]*1.2,0),2)"},
    {17, "300", "300"},
    {18, "iif(工资2>2500,200,100)", "case when [工资2]>2500 then 200 else 100 end"},
    {19, "工资2*0.05", "round([工资2]*0.05,2)"},
    {20, "工资1*0.02", "round([工资1]*0.02,2)"},
    {21, "工资15+工资16", "round({15}+{16},2)"},
    {22, "工资3/4", "round([工资3]/4.0,2)"},
    {23, "工资5+工资6", "round([工资5]+[工资6],2)"},
    {24, "工资7+工资8", "round([工资7]+[工资8],2)"},
    {25,
     "工资1+工资2+工资11+工资12+工资13+工资21+工资17+工资18+工资19+工资20-工资9-工资10-工资14+工资31+工资32+工资33+"
     "工资34-工资35",
     "round([工资1]+[工资2]+{11}+{12}+{13}+{21}+{17}+{18}+{19}+{20}-{9}-{10}-{14}+{31}+{32}+{33}+{34}-{35},2)"},
    {26, "工资23+工资24", "round({23}+{24},2)"},
    {27, "工资25-工资26", "round({25}-{26},2)"},
    {28, "工资27", nullptr}, // the income tax: written below
    {29, "工资27-工资28", "round({27}-{28},2)"},
    {30, "round(工资29,0)", "round(round({29},0),2)"},
};

struct BracketRow {
    int level;
    double from, to, rate, deduction;
};
const BracketRow kBrackets[] = {{1, 0, 3000, 3, 0},          {2, 3000, 12000, 10, 210},   {3, 12000, 25000, 20, 1410},
                                {4, 25000, 35000, 25, 2660}, {5, 35000, 55000, 30, 4410}, {6, 55000, 80000, 35, 7160},
                                {7, 80000, 1e8, 45, 15160}};

// The tax by hand: the brackets from the top, as an operator reads them.
const char *kTaxByHand
    = "case when ({27}-5000)>80000 then round(({27}-5000)*0.45-15160,2) when ({27}-5000)>55000 then "
      "round(({27}-5000)*0.35-7160,2) when ({27}-5000)>35000 then round(({27}-5000)*0.3-4410,2) when ({27}-5000)>25000 "
      "then round(({27}-5000)*0.25-2660,2) when ({27}-5000)>12000 then round(({27}-5000)*0.2-1410,2) when "
      "({27}-5000)>3000 "
      "then round(({27}-5000)*0.1-210,2) when ({27}-5000)>0 then round(({27}-5000)*0.03,2) else 0 end";

// Items 40..60: a tenth of item n-30 (so 58 reads the tax, 59 and 60 the net pay).
constexpr int kFirstDerived = 40;
QString derivedFormula(int number)
{
    return u"工资%1*0.1"_s.arg(number - 30);
}

QString interfaceSource(int number)
{
    for (const auto &item : kInterface)
        if (item.number == number)
            return QString::fromUtf8(item.source);
    return {};
}

// Every run's wall and CPU time of both sides.
struct Samples {
    std::vector<double> oursWall, oursCpu, bareWall, bareCpu;
};

double bestOf(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

// A side's run: its wall time and its CPU time, both of its timed part.
struct Timed {
    double wall = 0;
    double cpu = 0;
};

// Runs `bare` and then `ours`, in turns, `runs` times.
Samples inTurns(int runs, const std::function<Timed(int)> &bare, const std::function<Timed(int)> &ours)
{
    Samples s;
    for (int run = 0; run < runs; ++run) {
        const Timed b = bare(run);
        s.bareWall.push_back(b.wall);
        s.bareCpu.push_back(b.cpu);
        const Timed o = ours(run);
        s.oursWall.push_back(o.wall);
        s.oursCpu.push_back(o.cpu);
    }
    return s;
}

// "<what> wall: ours <best>/<median> ms bare <best>/<median> ms ratio
// <best>/<median>; cpu: the same" on one line.
void printSamples(Engine engine, const QString &what, const Samples &s)
{
    const auto part = [](const char *name, const std::vector<double> &ours, const std::vector<double> &bare) {
        return QString::asprintf("%s ours %.1f/%.1f ms bare %.1f/%.1f ms ratio %.2f/%.2f", name, bestOf(ours), medianOf(ours),
                                 bestOf(bare), medianOf(bare), bestOf(ours) / bestOf(bare), medianOf(ours) / medianOf(bare));
    };
    std::printf("%-8s %s (best/median of %d)\n           %s\n           %s\n", engine == Engine::Sqlite ? "sqlite" : "postgres",
                what.toUtf8().constData(), int(s.oursWall.size()), qPrintable(part("wall:", s.oursWall, s.bareWall)),
                qPrintable(part("cpu: ", s.oursCpu, s.bareCpu)));
    std::fflush(stdout);
}

// The columns a run writes, as "[工资n]=0" each.
QStringList zeroed(const QList<int> &numbers)
{
    QStringList sets;
    for (int n : numbers)
        sets << u"[工资%1]=0"_s.arg(n);
    return sets;
}

QList<int> interfaceNumbers()
{
    QList<int> numbers;
    for (const auto &item : kInterface)
        numbers << item.number;
    return numbers;
}

QList<int> formulaNumbers()
{
    QList<int> numbers;
    for (const Computed &c : kFormulas)
        numbers << c.number;
    for (int n = kFirstDerived; n <= kItems; ++n)
        numbers << n;
    return numbers;
}

// The month's sources of the interface items for every member, and the
// same for the month before (which must not count): three piece-rate
// entries, time-rate entries for half of them, a commission for a third,
// rewards (one of them negative now and then) and penalties, two
// assessments, the pension insurance in force (and one ended for some),
// a medical insurance no item reads, and a confirmation for one member in
// twenty (twice for one in forty).
void fillSources(Db &db)
{
    const QString key = u"cast([编号] as integer)"_s;
    for (const QString &month : {kOtherMonth, kMonth}) {
        db.exec(u"insert into [计件工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[单价],[数量],[金额]) "
                  "select [编号],[姓名],[所属部门],?,1.5,n.k*10+[年龄]%7,1.5*(n.k*10+[年龄]%7) from [人事档案], "
                  "(select 1 as k union all select 2 union all select 3) n"_s,
                {month});
        db.exec(u"insert into [计时工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[单价],[数量],[金额]) "
                  "select [编号],[姓名],[所属部门],?,20,n.k*4,20*n.k*4 from [人事档案], "
                  "(select 1 as k union all select 2) n where "_s
                    + key + u"%2=0"_s,
                {month});
        db.exec(u"insert into [提成工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[业务量],[提成比例],[提成金额]) "
                  "select [编号],[姓名],[所属部门],?,10000+[年龄]*100,0.02,(10000+[年龄]*100)*0.02 from [人事档案] where "_s
                    + key + u"%3=0"_s,
                {month});
        db.exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[所属月份],[奖惩类型],[奖惩金额]) "
                  "select [编号],[姓名],[所属部门],?,'奖励',case when "_s
                    + key + u"%17=0 then -50 else 100+[年龄]*5 end from [人事档案] where "_s + key + u"%2=1"_s,
                {month});
        db.exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[所属月份],[奖惩类型],[奖惩金额]) "
                  "select [编号],[姓名],[所属部门],?,'惩罚',case when [年龄]%2=0 then -30 else 20 end from [人事档案] where "_s
                    + key + u"%5=0"_s,
                {month});
        db.exec(u"insert into [考核管理] ([员工编号],[员工姓名],[所属部门],[所属月份],[考核分值]) "
                  "select [编号],[姓名],[所属部门],?,60+[年龄]%30+n.k from [人事档案], "
                  "(select 1 as k union all select 5) n order by n.k,[编号]"_s,
                {month});
        // Insurance counts whatever its month.
        db.exec(u"insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[所属月份],[保险类型],[保险状态],[个人支付金额]) "
                  "select [编号],[姓名],[所属部门],?,n.t,n.s,round([基本工资]*0.08,2) from [人事档案], "
                  "(select '养老保险' as t,'投保中' as s union all select '医疗保险','投保中') n where ?='2024-05' or "_s
                    + key + u"%10=0"_s,
                {month, month});
    }
    db.exec(u"insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[所属月份],[保险类型],[保险状态],[个人支付金额]) "
              "select [编号],[姓名],[所属部门],'2023-12','养老保险','退保中',999 from [人事档案] where "_s
                + key + u"%7=0"_s);
    const Rows members = db.query(u"select [编号] from [人事档案] order by [编号]"_s);
    for (int i = 0; i < int(members.size()); ++i) {
        const QString number = members.data.at(i).at(0).toString();
        if (i % 20 == 0)
            db.exec(u"insert into [员工转正] ([员工编号],[是否转正],[转正时间]) values (?,'是',?)"_s,
                    {number, QDate(2024, 5, 1 + i / 20 % 31).toString(Qt::ISODate)});
        if (i % 40 == 0)
            db.exec(u"insert into [员工转正] ([员工编号],[是否转正],[转正时间]) values (?,'是',?)"_s,
                    {number, QDate(2024, 5, 1 + i / 40 % 10).toString(Qt::ISODate)});
        if (i % 20 == 7)
            db.exec(u"insert into [员工转正] ([员工编号],[是否转正],[转正时间]) values (?,'是','2024-04-15')"_s, {number});
    }
}

void fill(Db &db, int employees)
{
    createCompany(db, employees);
    Transaction tx(db);
    db.exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {kSet, false});
    QHash<int, QString> formulas;
    for (const Computed &c : kFormulas)
        formulas.insert(c.number, QString::fromUtf8(c.formula));
    for (int n = kFirstDerived; n <= kItems; ++n)
        formulas.insert(n, derivedFormula(n));
    // The base pay of the archive: a few high earners.
    db.exec(u"update [人事档案] set [基本工资]=3000+[年龄]%20*250+case when [年龄]%13=0 then 60000 else 0 end"_s);
    for (int n = 1; n <= kItems; ++n) {
        const qint64 id = db.insertReturningKey(
            u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
              "values (?,?,?,2,70,?,?)"_s,
            {kSet, n, u"项目%1"_s.arg(n), true,
             n == 28 ? u"个人所得税"_s : interfaceSource(n).isEmpty() ? u"无"_s : interfaceSource(n)},
            u"id"_s);
        if (formulas.contains(n))
            db.exec(u"insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件]) values (?,?,?,'','')"_s,
                    {id, formulas.value(n), formulas.value(n)});
    }
    db.exec(u"delete from [个人所得税]"_s);
    for (const BracketRow &b : kBrackets)
        db.exec(u"insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (?,?,?,?,?)"_s,
                {b.level, b.from, b.to, b.rate, b.deduction});
    const QString unlocked = db.dialect().boolLiteral(false);
    for (const QString &month : {kOtherMonth, kMonth}) {
        // A month of attendance: days of leave, sick leave, overtime hours,
        // night shifts and late arrivals.
        db.exec(u"insert into [考勤管理] "
                  "([所属月份],[员工编号],[员工姓名],[所属部门],[考勤1],[考勤2],[考勤3],[考勤4],[考勤5],[锁定]) "
                  "select ?,[编号],[姓名],[所属部门],[年龄]%4*0.5,[年龄]%3,[年龄]%11*2,[年龄]%6,[年龄]%5,"_s
                    + unlocked + u" from [人事档案] order by [编号]"_s,
                {month});
        // The typed items: post pay, a bonus base, years of service and
        // three insurances.
        db.exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[工资2],[工资3],"
                  "[工资4],[工资6],[工资7],[工资8],[锁定]) select ?,?,[编号],[姓名],[所属部门],"
                  "1000+[年龄]%7*300,2000+[年龄]%9*500,[年龄]%30,[基本工资]*0.02,[基本工资]*0.005,[基本工资]*0.12,"_s
                    + unlocked + u" from [人事档案] order by [编号]"_s,
                {kSet, month});
    }
    fillSources(db);
    tx.commit();
    // The month's interface items as the sheet's 接口数据 leaves them, after
    // its statistics check (on the server, tables never analyzed plan the
    // run's joins as if they were empty).
    db.keepStatistics();
    SalaryInterface::run(db, kSet, kMonth, kOperator);
}

// The month's columns of `numbers` back at 0, untimed. Nothing is vacuumed
// or analyzed: every run finds the table as the runs before it left it, as
// the program's runs find it.
void resetMonth(Db &db, const QList<int> &numbers)
{
    db.exec(u"update [工资管理] set "_s + zeroed(numbers).join(QLatin1Char(',')) + u" where [工资帐套]=? and [所属月份]=?"_s,
            {kSet, kMonth});
}

// The month's column sums, as one text.
QString fingerprint(Db &db)
{
    QStringList sums;
    for (int n = 1; n <= kItems; ++n)
        sums << u"sum([工资%1])"_s.arg(n);
    const Rows rows = db.query(u"select "_s + sums.join(QLatin1Char(','))
                                   + u" from [工资管理] where [工资帐套]=? and [所属月份]=?"_s,
                               {kSet, kMonth});
    QStringList out;
    for (const QVariant &v : rows.data.at(0))
        out << QString::number(v.toDouble(), 'f', 2);
    return out.join(QLatin1Char(' '));
}

// The forms the hand-written UPDATE can take.
enum class ChainForm {
    // Level k a materialized common table expression that adds its items'
    // values to the row of the level before: each value computed once and
    // stored with the level's row.
    Materialized,
    // Level k a subquery over level k-1 that the planner may not merge into
    // the query reading it ("offset 0"): each value computed once, the rows
    // passed on from level to level without being stored.
    Fenced,
    // No levels: every item's value written out in full over the month's
    // columns in one UPDATE joined to the attendance, an item read by others
    // computed again wherever it is read.
    Flat,
};

const char *formName(ChainForm form)
{
    switch (form) {
    case ChainForm::Materialized:
        return "materialized levels";
    case ChainForm::Fenced:
        return "fenced subqueries";
    case ChainForm::Flat:
        return "flat";
    }
    return "";
}

// Each item's value by hand: {n} item n's value, [工资n] and [考勤n] the
// month's columns.
QHash<int, QString> itemsByHand()
{
    QHash<int, QString> byHand;
    for (const Computed &c : kFormulas)
        byHand.insert(c.number, c.byHand ? QString::fromUtf8(c.byHand) : QString::fromUtf8(kTaxByHand));
    for (int n = kFirstDerived; n <= kItems; ++n)
        byHand.insert(n, u"round({%1}*0.1,2)"_s.arg(n - 30));
    return byHand;
}

const QString kAttendanceJoin = u"[考勤管理].[员工编号]=[工资管理].[员工编号] and [考勤管理].[所属月份]=[工资管理].[所属月份]"_s;

// The flat UPDATE: every value written out over the month's columns.
QString flatSql(Db &db)
{
    const QHash<int, QString> byHand = itemsByHand();
    static const QRegularExpression computed(u"\\{(\\d+)\\}"_s);
    QHash<int, QString> expanded;
    std::function<QString(int)> expand = [&](int n) -> QString {
        if (const auto it = expanded.constFind(n); it != expanded.cend())
            return *it;
        QString v = byHand.value(n);
        v.replace(QRegularExpression(u"\\[工资(\\d+)\\]"_s), u"[工资管理].[工资\\1]"_s);
        v.replace(QRegularExpression(u"\\[考勤(\\d+)\\]"_s), u"[考勤管理].[考勤\\1]"_s);
        QString out;
        qsizetype from = 0;
        for (auto it = computed.globalMatch(v); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int item = m.captured(1).toInt();
            out += v.mid(from, m.capturedStart() - from)
                + (byHand.contains(item) ? u"("_s + expand(item) + u")"_s : u"[工资管理].[工资%1]"_s.arg(item));
            from = m.capturedEnd();
        }
        out += v.mid(from);
        expanded.insert(n, out);
        return out;
    };
    QStringList sets;
    for (int n : formulaNumbers())
        sets << u"[工资%1]="_s.arg(n) + expand(n);
    return db.translate(u"update [工资管理] set "_s + sets.join(QLatin1Char(',')) + u" from [考勤管理] where "_s + kAttendanceJoin
                        + u" and [工资管理].[工资帐套]='%1' and [工资管理].[所属月份]='%2'"_s.arg(kSet, kMonth));
}

// The items each level of the hand-written chain computes: an item reads
// only items of lower levels.
const QList<QList<int>> kLevels = {
    {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24},
    {21, 26, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 52, 53, 54},
    {25, 51, 56},
    {27, 55},
    {28, 57},
    {29, 58},
    {30, 59},
    {60},
};

// The UPDATE by hand in `form`: level k adds its items' values to the row
// of the level before, [v<n>] for item n.
QString bareSql(Db &db, ChainForm form)
{
    if (form == ChainForm::Flat)
        return flatSql(db);
    const QHash<int, QString> byHand = itemsByHand();
    QStringList base{u"[工资管理].[编号] as [rid]"_s};
    for (int n = 1; n <= 8; ++n)
        base << u"[工资管理].[工资%1]"_s.arg(n);
    for (int n = 31; n <= 36; ++n)
        base << u"[工资管理].[工资%1]"_s.arg(n);
    for (int n = 1; n <= 5; ++n)
        base << u"[考勤管理].[考勤%1]"_s.arg(n);
    const QString first = u"c0 as (select "_s + base.join(QLatin1Char(',')) + u" from [工资管理] join [考勤管理] on "_s
                          + kAttendanceJoin
                          + u" where [工资管理].[工资帐套]='%1' and [工资管理].[所属月份]='%2')"_s.arg(kSet, kMonth);
    static const QRegularExpression computed(u"\\{(\\d+)\\}"_s);
    static const QRegularExpression column(u"\\[(工资|考勤)(\\d+)\\]"_s);
    static const QRegularExpression named(u"p\\.(\\[[^\\]]+\\])"_s);
    // Each level's values over the level before: p.[工资n] and p.[考勤n] a
    // column of the month, p.[v<n>] item n's value of an earlier level.
    QList<QStringList> values;
    for (const QList<int> &level : kLevels) {
        QStringList out;
        for (int n : level) {
            QString v = byHand.value(n);
            v.replace(column, u"p.[\\1\\2]"_s);
            QRegularExpressionMatch m;
            while ((m = computed.match(v)).hasMatch()) {
                const int item = m.captured(1).toInt();
                v.replace(m.capturedStart(), m.capturedLength(),
                          byHand.contains(item) ? u"p.[v%1]"_s.arg(item) : u"p.[工资%1]"_s.arg(item));
            }
            // On the server each value is cast to the column's type, as the
            // column would keep it: the next level then computes on numbers
            // of six decimals, where the bare values' digits would grow
            // with every multiplication (1.3-2.4 times as long).
            if (db.engine() == Engine::Postgres)
                v = u"cast(("_s + v + u") as numeric(19,6))"_s;
            out << v + u" as [v%1]"_s.arg(n);
        }
        values << out;
    }
    // Level k carries on, of what the levels before it hold, what a later
    // level or the UPDATE reads: the month's columns later levels read and
    // every value computed so far.
    QStringList levels{first};
    QString last = u"c0"_s;
    // SQLite takes an offset only after a limit; -1 is none.
    const QString fence = db.engine() == Engine::Sqlite ? u" limit -1 offset 0"_s : u" offset 0"_s;
    for (int k = 1; k <= kLevels.size(); ++k) {
        QStringList carried{u"p.[rid]"_s};
        for (int j = k; j < kLevels.size(); ++j) {
            for (auto it = named.globalMatch(values.at(j).join(QLatin1Char(' '))); it.hasNext();) {
                const QString name = u"p."_s + it.next().captured(1);
                if (!name.startsWith(u"p.[v"_s) && !carried.contains(name))
                    carried << name;
            }
        }
        for (int j = 0; j < k - 1; ++j) {
            for (int n : kLevels.at(j))
                carried << u"p.[v%1]"_s.arg(n);
        }
        const QString select = u"select "_s + (carried + values.at(k - 1)).join(QLatin1Char(',')) + u" from "_s + last + u" p"_s;
        if (form == ChainForm::Materialized) {
            levels << u"c%1 as materialized (%2)"_s.arg(k).arg(select);
            last = u"c%1"_s.arg(k);
        } else {
            last = u"("_s + select + fence + u")"_s;
        }
    }
    QStringList sets;
    for (int n : formulaNumbers())
        sets << u"[工资%1]=x.[v%1]"_s.arg(n);
    return db.translate(u"with "_s + levels.join(QLatin1Char(',')) + u" update [工资管理] set "_s + sets.join(QLatin1Char(','))
                        + u" from "_s + last + u" x where [工资管理].[编号]=x.[rid]"_s);
}

// Monday to Friday from `from` to `to`.
int weekdays(QDate from, const QDate &to)
{
    int n = 0;
    for (; from <= to; from = from.addDays(1))
        n += from.dayOfWeek() < 6 ? 1 : 0;
    return n;
}

// 接口数据 by hand: the month's confirmations read, then one UPDATE of the
// eleven columns from a pivot per employee of every source's amounts (item
// number k), the day counts of the confirmed written in as values, the
// month's rows joined to it and written by their key (the server hashes the
// join, where finding each employee's row by the index on the set, the month
// and the employee took longer). Every member is in the archive, so every member has a row of
// the pivot (its base pay); a member without an amount of another source
// keeps that column's value.
double bareInterfaceRun(Db &db, QSqlDatabase &conn)
{
    const QDate first(2024, 5, 1), last(2024, 5, 31);
    const QString month = u"'"_s + kMonth + u"'"_s;
    const QString confirmations = db.translate(
        u"select [员工编号],[转正时间] from [员工转正] where [转正时间]>='2024-05-01' and [转正时间]<='2024-05-31' and "
          "[员工编号] in (select [员工编号] from [工资管理] where [工资帐套]='%1' and [所属月份]='%2') order by [转正时间],[id]"_s
            .arg(kSet, kMonth));
    const QStringList sources{
        u"select [编号],[基本工资],1 from [人事档案]"_s,
        u"select [员工编号],sum([个人支付金额]),5 from [保险管理] where [保险类型]='养老保险' and [保险状态]='投保中' group by [员工编号]"_s,
        u"select [员工编号],sum([金额]),31 from [计件工资档案] where [所属月份]=%1 group by [员工编号]"_s.arg(month),
        u"select [员工编号],sum([金额]),32 from [计时工资档案] where [所属月份]=%1 group by [员工编号]"_s.arg(month),
        u"select [员工编号],sum([提成金额]),33 from [提成工资档案] where [所属月份]=%1 group by [员工编号]"_s.arg(month),
        u"select [员工编号],sum([奖惩金额]),34 from [奖惩管理] where [奖惩类型]='奖励' and [所属月份]=%1 group by [员工编号]"_s.arg(month),
        u"select [员工编号],sum(abs([奖惩金额])),35 from [奖惩管理] where [奖惩类型]='惩罚' and [所属月份]=%1 group by [员工编号]"_s
            .arg(month),
        u"select a.[员工编号],a.[考核分值],36 from [考核管理] a where a.[所属月份]=%1 and a.[编号]=(select max(b.[编号]) "
          "from [考核管理] b where b.[所属月份]=a.[所属月份] and b.[员工编号]=a.[员工编号])"_s
            .arg(month),
        u"select [员工编号],[金额],[k] from d"_s,
    };
    QStringList pivot{u"[员工编号]"_s};
    QStringList sets;
    for (int k : {1, 5, 31, 32, 33, 34, 35, 36, 38, 39}) {
        pivot << u"max(case when [k]=%1 then 1 end) as [h%1],max(case when [k]=%1 then [金额] end) as [a%1]"_s.arg(k);
        const QString otherwise = k == 38 ? u"23"_s : u"[工资管理].[工资%1]"_s.arg(k);
        sets << u"[工资%1]=case when x.[h%1]=1 then x.[a%1] else %2 end"_s.arg(k).arg(otherwise);
    }
    sets << u"[工资37]=31"_s;
    QSqlQuery q(conn);
    QElapsedTimer t;
    t.start();
    conn.transaction();
    checkBare(q.exec(confirmations), q);
    std::map<QString, QDate> confirmed;
    while (q.next())
        confirmed[q.value(0).toString()] = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
    QStringList days;
    for (const auto &[employee, c] : confirmed) {
        days << u"('%1',%2,38)"_s.arg(employee).arg(weekdays(c, last))
             << u"('%1',%2,39)"_s.arg(employee).arg(weekdays(first, c.addDays(-1)));
    }
    const QString sql = db.translate(
        u"with d([员工编号],[金额],[k]) as (values "_s + days.join(QLatin1Char(',')) + u"), s([员工编号],[金额],[k]) as ("_s
        + sources.join(u" union all "_s) + u") update [工资管理] set "_s + sets.join(QLatin1Char(','))
        + u" from (select m.[编号] as [rid],p.* from [工资管理] m join (select "_s + pivot.join(QLatin1Char(','))
        + u" from s group by [员工编号]) p on p.[员工编号]=m.[员工编号] where m.[工资帐套]='%1' and m.[所属月份]='%2') x "
          "where [工资管理].[编号]=x.[rid]"_s
              .arg(kSet, kMonth));
    checkBare(q.exec(sql), q);
    conn.commit();
    return msSince(t);
}

double bareCalculation(QSqlDatabase &conn, const QString &sql)
{
    QSqlQuery q(conn);
    QElapsedTimer t;
    t.start();
    conn.transaction();
    checkBare(q.exec(sql), q);
    conn.commit();
    return msSince(t);
}

double oursCalculation(Db &db)
{
    QElapsedTimer t;
    t.start();
    // As the sheet does before every month-wide run.
    db.keepStatistics();
    SalaryCalculation::run(db, kSet, kMonth, kThreshold);
    return msSince(t);
}

double oursInterface(Db &db)
{
    QElapsedTimer t;
    t.start();
    // As the sheet does before every month-wide run.
    db.keepStatistics();
    SalaryInterface::run(db, kSet, kMonth, kOperator);
    return msSince(t);
}

// The bare side's connection: a plain Qt connection opened once and held
// across every run, as the program holds its own.
class HeldConnection {
public:
    explicit HeldConnection(const BenchDatabase &bench) : m_conn(bench.openBare(kName)) {}
    ~HeldConnection()
    {
        m_conn.close();
        m_conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(kName);
    }
    HeldConnection(const HeldConnection &) = delete;
    HeldConnection &operator=(const HeldConnection &) = delete;
    QSqlDatabase &conn() { return m_conn; }

private:
    static inline const QString kName = u"held bare"_s;
    QSqlDatabase m_conn;
};

// The plan of `sql` (the engine's SQL, every value written in) as the engine
// chooses it on the database as it stands: SQLite's explain query plan on
// the program's connection (the statement calls the functions the program
// adds to it), or the server's EXPLAIN without running it, the lines naming
// its scans, joins and indexes.
QStringList planOf(Db &db, QSqlDatabase &conn, const QString &sql)
{
    QStringList lines;
    if (db.engine() == Engine::Sqlite) {
        for (const QVariantList &row : db.query(u"explain query plan "_s + sql).data)
            lines << row.last().toString();
        return lines;
    }
    QSqlQuery q(conn);
    checkBare(q.exec(u"explain "_s + sql), q);
    static const QRegularExpression shown(u"Scan|Index|Join|Nested Loop|Hash|Update|Materialize|Subquery|CTE"_s);
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line.contains(shown))
            lines << line;
    }
    return lines;
}

// The program's 工资计算 UPDATE with the set and the month written in, in
// the engine's SQL.
QString programStatement(Db &db)
{
    QString sql = SalaryCalculation::statement(db, kSet, kThreshold);
    for (const QString &value : {kSet, kMonth})
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, sqlQuote(value));
    return db.translate(sql);
}

void printPlan(Engine engine, const char *whose, const QStringList &plan)
{
    std::printf("%-8s plan of %s:\n", engine == Engine::Sqlite ? "sqlite" : "postgres", whose);
    for (const QString &line : plan)
        std::printf("           %s\n", qPrintable(line));
    std::fflush(stdout);
}

// The form of the hand-written chain each engine runs fastest, as timed by
// --forms: on both engines the fenced levels pass each row on as it is
// computed, where the materialized ones store every level's rows first (at
// 5,000 members about half the time of the materialized levels on both);
// the flat UPDATE computes the totals again wherever they are read, ten
// times as long.
ChainForm fastestForm(Engine)
{
    return ChainForm::Fenced;
}

// The month table's size as the engine keeps it: on the server with its
// indexes and its dead row versions, on the local file the whole file.
// On the server: the table's own pages and its indexes apart, and how many
// of the updates so far found room on their row's page (HOT: no new index
// entries, the old version pruned from the page by a later visit).
QString serverTableDetail(BenchDatabase &bench)
{
    if (bench.engine() == Engine::Sqlite)
        return {};
    Db &db = bench.db();
    db.exec(u"select pg_stat_force_next_flush()"_s);
    const Rows r = db.query(u"select pg_relation_size('\"工资管理\"'), pg_indexes_size('\"工资管理\"'), "
                             "n_tup_upd, n_tup_hot_upd, n_dead_tup, autovacuum_count, "
                             "(select avg(pg_column_size(t.*))::int from \"工资管理\" t) "
                             "from pg_stat_user_tables where relname='工资管理'"_s);
    if (r.isEmpty())
        return {};
    const QVariantList &v = r.data.first();
    return u" [table %1 MB, indexes %2 MB; rows of %7 bytes; %3 updates, %4 on their page; %5 dead; %6 autovacuums]"_s
        .arg(v.at(0).toDouble() / (1024 * 1024), 0, 'f', 1)
        .arg(v.at(1).toDouble() / (1024 * 1024), 0, 'f', 1)
        .arg(v.at(2).toLongLong())
        .arg(v.at(3).toLongLong())
        .arg(v.at(4).toLongLong())
        .arg(v.at(5).toLongLong())
        .arg(v.at(6).toInt());
}

double tableMiB(BenchDatabase &bench)
{
    if (bench.engine() == Engine::Sqlite)
        return double(QFileInfo(bench.file()).size() + QFileInfo(bench.file() + u"-wal"_s).size()) / (1024 * 1024);
    return bench.db().scalar(u"select pg_total_relation_size('\"工资管理\"')"_s).toDouble() / (1024 * 1024);
}

// Four workstations, each its own connection, run 工资计算 of the month
// `rounds` times each in turns, as an office recalculating one month would:
// the month table's size before and after.
void measureGrowth(BenchDatabase &bench, int rounds)
{
    constexpr int kWorkstations = 4;
    std::vector<std::unique_ptr<Db>> workstations;
    for (int w = 0; w < kWorkstations; ++w)
        workstations.push_back(bench.openAgain());
    const double before = tableMiB(bench);
    for (int round = 0; round < rounds; ++round) {
        for (auto &workstation : workstations)
            SalaryCalculation::run(*workstation, kSet, kMonth, kThreshold);
    }
    std::printf("%-8s [工资管理] after %d workstations x %d runs of 工资计算: %.1f MB, before %.1f MB\n",
                bench.engine() == Engine::Sqlite ? "sqlite" : "postgres", kWorkstations, rounds, tableMiB(bench), before);
    std::fflush(stdout);
}

// Four workstations, each a thread with its own connection, work on the
// month for `seconds` at once, each as its window does, and the month
// table's size before and after is printed. Closing the month, each locks
// it and calculates (refused while it is locked), again and again: the month
// is locked once, every later lock finds it locked. With `unlocking` each
// locks, unlocks and calculates in turn, in its own order: about every
// second lock or unlock changes the month's state, and each change writes
// every row of the month (the lock is kept in each row).
void measureLockChurn(BenchDatabase &bench, int seconds, bool unlocking)
{
    constexpr int kWorkstations = 4;
    struct Tally {
        int locks = 0;
        int unlocks = 0;
        int calculations = 0;
        int refused = 0;   // calculations of a locked month
        int waitedOut = 0; // actions that waited out the local file's busy timeout
        qint64 written = 0; // rows the locks and unlocks wrote
        QString failure;
    };
    std::vector<Tally> tallies(kWorkstations);
    const double before = tableMiB(bench);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> workstations;
    for (int w = 0; w < kWorkstations; ++w) {
        workstations.emplace_back([&, w] {
            Tally &tally = tallies[w];
            try {
                const std::unique_ptr<Db> db = bench.openAgain();
                const MonthTable months = SalaryMonths::table(kSet);
                const auto act = [&](int step) {
                    switch (unlocking ? step % 3 : 2 * (step % 2)) {
                    case 0:
                        tally.written += months.setLocked(*db, kMonth, true);
                        ++tally.locks;
                        break;
                    case 1:
                        tally.written += months.setLocked(*db, kMonth, false);
                        ++tally.unlocks;
                        break;
                    default:
                        // As the sheet's 工资计算: the statistics, then the
                        // run holding the month, refused when it is locked.
                        db->keepStatistics();
                        if (months.runUnlocked(*db, kMonth, [&] { SalaryCalculation::run(*db, kSet, kMonth, kThreshold); }))
                            ++tally.calculations;
                        else
                            ++tally.refused;
                        break;
                    }
                };
                for (int step = w; clock.elapsed() < seconds * 1000LL; ++step) {
                    // The window shows a file held past the busy timeout
                    // and the operator tries again.
                    try {
                        act(step);
                    } catch (const EngineError &e) {
                        if (e.cause() != EngineError::Cause::LockedFile)
                            throw;
                        ++tally.waitedOut;
                    }
                }
            } catch (const std::exception &e) {
                tally.failure = QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread &t : workstations)
        t.join();
    Tally all;
    for (const Tally &t : tallies) {
        if (!t.failure.isEmpty())
            throw std::runtime_error("a workstation failed: " + t.failure.toStdString());
        all.locks += t.locks;
        all.unlocks += t.unlocks;
        all.calculations += t.calculations;
        all.refused += t.refused;
        all.waitedOut += t.waitedOut;
        all.written += t.written;
    }
    std::printf("%-8s [工资管理] after %d workstations %s the month for %d s: %.1f MB, before %.1f MB "
                "(%d locks, %d unlocks writing %lld rows; %d calculations, %d refused as locked; %d waited out the file's lock)\n",
                bench.engine() == Engine::Sqlite ? "sqlite" : "postgres", kWorkstations,
                unlocking ? "locked, unlocked and calculated" : "locked and calculated", seconds, tableMiB(bench), before,
                all.locks, all.unlocks, static_cast<long long>(all.written), all.calculations, all.refused, all.waitedOut);
    std::printf("%s\n", qPrintable(serverTableDetail(bench)));
    std::fflush(stdout);
}

void measure(Engine engine, int employees, int runs, bool forms, int growthRounds)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    QElapsedTimer setup;
    setup.start();
    fill(db, employees);
    std::printf("%-8s %d members, the run's statement %d characters, filled in %.1f s\n",
                engine == Engine::Sqlite ? "sqlite" : "postgres", employees,
                int(SalaryCalculation::statement(db, kSet, kThreshold).size()), msSince(setup) / 1000);
    // Every interface item found its source.
    for (int n : interfaceNumbers()) {
        if (db.scalar(u"select sum([工资%1]) from [工资管理] where [工资帐套]=? and [所属月份]=?"_s.arg(n), {kSet, kMonth})
                .toDouble()
            <= 0)
            throw std::runtime_error(u"item %1 was not filled from %2"_s.arg(n).arg(interfaceSource(n)).toStdString());
    }
    // Every member has a row of the month's attendance, which the formulas read.
    if (db.scalar(u"select count(*) from [工资管理] m where m.[工资帐套]=? and m.[所属月份]=? and not exists (select 1 from "
                    "[考勤管理] a where a.[所属月份]=m.[所属月份] and a.[员工编号]=m.[员工编号])"_s,
                  {kSet, kMonth})
            .toInt()
        != 0)
        throw std::runtime_error("a member has no attendance in the month");
    HeldConnection held(bench);
    QSqlDatabase &conn = held.conn();
    CpuClock cpu;
    cpu.watchConnections(db, conn);
    const ChainForm form = fastestForm(engine);
    const QString sql = bareSql(db, form);
    const QString ourSql = programStatement(db);
    const QStringList ourPlan = planOf(db, conn, ourSql);
    const QStringList barePlan = planOf(db, conn, sql);
    printPlan(engine, "工资计算's UPDATE", ourPlan);
    printPlan(engine, (u"the bare UPDATE ("_s + QString::fromUtf8(formName(form)) + u")"_s).toUtf8().constData(), barePlan);
    // Every run of every measurement leaves the same month.
    QString expected;
    auto check = [&]() {
        const QString got = fingerprint(db);
        if (expected.isEmpty())
            expected = got;
        else if (got != expected)
            throw std::runtime_error(
                (u"the month differs from the first run's: "_s + got + u" / "_s + expected).toStdString());
    };
    const QList<int> formulas = formulaNumbers();
    const QList<int> interfaceItems = interfaceNumbers();
    const QList<int> both = interfaceItems + formulas;
    auto side = [&](const QList<int> &reset, const std::function<double()> &timed) {
        return [&, reset, timed](int) {
            resetMonth(db, reset);
            const double from = cpu.nowMs();
            const double ms = timed();
            const double used = cpu.nowMs() - from;
            check();
            return Timed{ms, used};
        };
    };
    if (forms) {
        // Every form of the bare chain, each best of `runs`.
        for (ChainForm f : {ChainForm::Materialized, ChainForm::Fenced, ChainForm::Flat}) {
            const QString formSql = bareSql(db, f);
            double best = 1e300;
            for (int run = 0; run < runs; ++run)
                best = std::min(best, side(formulas, [&] { return bareCalculation(conn, formSql); })(run).wall);
            std::printf("%-8s bare 工资计算 of %d members as %s (%d characters): %.1f ms\n",
                        engine == Engine::Sqlite ? "sqlite" : "postgres", employees, formName(f), int(formSql.size()), best);
            std::fflush(stdout);
        }
    }
    const Samples calculation = inTurns(runs, side(formulas, [&] { return bareCalculation(conn, sql); }),
                                        side(formulas, [&] { return oursCalculation(db); }));
    printSamples(engine, u"工资计算 of %1 members:"_s.arg(employees), calculation);
    const Samples interfaceData = inTurns(runs, side(interfaceItems, [&] { return bareInterfaceRun(db, conn); }),
                                          side(interfaceItems, [&] { return oursInterface(db); }));
    printSamples(engine, u"接口数据 of %1 members:"_s.arg(employees), interfaceData);
    const Samples total
        = inTurns(runs, side(both, [&] { return bareInterfaceRun(db, conn) + bareCalculation(conn, sql); }),
                  side(both, [&] { return oursInterface(db) + oursCalculation(db); }));
    printSamples(engine, u"接口数据+工资计算 of %1 members:"_s.arg(employees), total);
    // The window's run holds the month and reads its lock inside the
    // transaction; measured against the same run in a bare transaction.
    const MonthTable months = SalaryMonths::table(kSet);
    const Samples heldMonth = inTurns(
        runs, side(formulas, [&] {
            QElapsedTimer t;
            t.start();
            Transaction tx(db);
            SalaryCalculation::run(db, kSet, kMonth, kThreshold);
            tx.commit();
            return msSince(t);
        }),
        side(formulas, [&] {
            QElapsedTimer t;
            t.start();
            db.keepStatistics();
            if (!months.runUnlocked(db, kMonth, [&] { SalaryCalculation::run(db, kSet, kMonth, kThreshold); }))
                throw std::runtime_error("the month is locked");
            return msSince(t);
        }));
    printSamples(engine, u"工资计算 holding the month (against a plain transaction) of %1 members:"_s.arg(employees), heldMonth);
    // The server's autovacuum may have analyzed the tables meanwhile.
    const QStringList ourPlanAfter = planOf(db, conn, ourSql);
    if (ourPlanAfter != ourPlan)
        printPlan(engine, "工资计算's UPDATE after the runs", ourPlanAfter);
    if (growthRounds > 0)
        measureGrowth(bench, growthRounds);
}

// The lock churn on a month as the program leaves it once made and
// calculated, not on the runs' rewritten one: its size at the start is the
// office's.
void measureLocks(Engine engine, int employees, int lockSeconds)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    fill(db, employees);
    db.keepStatistics();
    if (!SalaryMonths::table(kSet).runUnlocked(db, kMonth, [&] { SalaryCalculation::run(db, kSet, kMonth, kThreshold); }))
        throw std::runtime_error("the month is locked");
    std::printf("%s\n", qPrintable(serverTableDetail(bench)));
    measureLockChurn(bench, lockSeconds, false);
    SalaryMonths::table(kSet).setLocked(db, kMonth, false);
    measureLockChurn(bench, lockSeconds, true);
}

// The server's settings that bear on the cost of writing.
void printServerSettings()
{
    BenchDatabase bench(Engine::Postgres);
    const Rows rows = bench.db().query(
        u"select name,current_setting(name) from pg_settings where name in ('fsync','synchronous_commit',"
          "'full_page_writes','wal_level','shared_buffers','work_mem','max_wal_size','checkpoint_timeout','jit') order by name"_s);
    QStringList settings;
    for (const QVariantList &r : rows.data)
        settings << r.at(0).toString() + u"="_s + r.at(1).toString();
    std::printf("postgres %s, %s\n", qPrintable(bench.db().scalar(u"select version()"_s).toString().section(u" "_s, 0, 1)),
                qPrintable(settings.join(u", "_s)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, intOption(argc, argv, "runs", 5));
    const int members = std::max(1, intOption(argc, argv, "members", 5000));
    const bool forms = intOption(argc, argv, "forms", 0) != 0;
    const int growth = std::max(0, intOption(argc, argv, "growth", 0));
    const int lockSeconds = std::max(0, intOption(argc, argv, "locks", 0));
    return measureOnBothEngines([&](Engine engine) {
        if (engine == Engine::Postgres)
            printServerSettings();
        measure(engine, members, runs, forms, growth);
        if (lockSeconds > 0)
            measureLocks(engine, members, lockSeconds);
    });
}
