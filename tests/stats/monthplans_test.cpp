// The month-wide runs on a database as it is created and filled by the
// program, without the engine's statistics: every statement they send is
// explained, and no access to a table that grows with the company repeats
// for every row of another without finding its rows by the employee. A run
// that walked a month's rows (or a whole table) per employee would cost the
// square of the company.
#include "attendance/sheetruns.h"
#include "salary/payroll/interfacedata.h"
#include "salary/payroll/salarycalc.h"
#include "salary/payroll/salarycopy.h"
#include "salary/payroll/salarysheet.h"
#include "salary/setup/salarymonths.h"
#include "stats/groupstatement.h"

#include "support/dbtest.h"
#include "support/queryplans.h"

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kRunMonth = u"2026-11"_s;
const QString kRunSet = u"生产人员"_s;
const QString kWholeCompany = u"总公司"_s;
const QString kRunDepartment = u"总公司\\生产部"_s;
// Enough rows that the server plans by the size of its tables, not by their
// first page.
constexpr int kCompanySize = 1500;

class MonthRunPlans : public DbTest {
protected:
    void prepare() override
    {
        const QString numbers = u"with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "_s.arg(kCompanySize);
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[性别],[基本工资],[本单位工龄]) "_s + numbers
                      + u"select 'E'||i,'员工'||i,?,case when i%2=0 then '男' else '女' end,3000+i,i%30 from n"_s,
                  {kRunDepartment});
        // Each employee's month in every source the runs read.
        for (const QString &source :
             {u"insert into [考勤信息] ([员工编号],[所属部门],[考勤项目],[项目数值],[所属月份]) %1 select 'E'||i,?,'事假',1,? from n"_s,
              u"insert into [考勤信息] ([员工编号],[所属部门],[考勤项目],[项目数值],[所属月份]) %1 select 'E'||i,?,'加班',2,? from n"_s,
              u"insert into [计件工资档案] ([员工编号],[所属部门],[金额],[所属月份]) %1 select 'E'||i,?,100,? from n"_s,
              u"insert into [计时工资档案] ([员工编号],[所属部门],[金额],[所属月份]) %1 select 'E'||i,?,50,? from n"_s,
              u"insert into [提成工资档案] ([员工编号],[所属部门],[提成金额],[所属月份]) %1 select 'E'||i,?,80,? from n"_s,
              u"insert into [奖惩管理] ([员工编号],[所属部门],[奖惩类型],[奖惩金额],[所属月份]) %1 select 'E'||i,?,'奖励',20,? from n"_s,
              u"insert into [考核管理] ([员工编号],[所属部门],[考核分值],[所属月份]) %1 select 'E'||i,?,80+i%20,? from n"_s,
              u"insert into [保险管理] ([员工编号],[所属部门],[保险类型],[保险状态],[个人支付金额],[所属月份]) %1 select 'E'||i,?,'养老保险','投保中',200,? from n"_s})
            db().exec(source.arg(numbers), {kRunDepartment, kRunMonth});
        db().exec(u"insert into [员工转正] ([员工编号],[转正时间]) "_s + numbers
                      + u"select 'E'||i,'2026-11-16' from n where i%10=0"_s);

        // Attendance items: two entered, two computed over them.
        for (const auto &[number, name, type, formula] :
             {std::tuple{1, "事假", "平时录入项目", ""}, std::tuple{2, "加班", "平时录入项目", ""},
              std::tuple{3, "出勤", "自动计算项目", "22-考勤1"}, std::tuple{4, "加班费天数", "自动计算项目", "考勤2*1.5"}})
            db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[是否显示],[项目类型],[公式]) values (?,?,?,?,?)"_s,
                      {number, QString::fromUtf8(name), true, QString::fromUtf8(type),
                       *formula ? QVariant(QString::fromUtf8(formula)) : QVariant()});

        // The set: interface items, and formulas over them, the attendance and the archive.
        db().exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {kRunSet, false});
        db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
                    "select ?,[编号],[姓名],[所属部门] from [人事档案]"_s,
                  {kRunSet});
        const struct {
            int number;
            const char *name, *source;
        } items[] = {{1, "基本工资", "基本工资"}, {2, "计件", "计件工资"},   {3, "计时", "计时工资"},
                     {4, "提成", "提成工资"},     {5, "奖励", "奖励金额"},   {6, "考核", "考核分值"},
                     {7, "养老", "养老保险"},     {8, "试用", "试用期天数不含周六日"}, {9, "事假扣款", "无"},
                     {10, "工龄工资", "无"},      {11, "应发合计", "无"},    {12, "个人所得税", "个人所得税"},
                     {13, "实发工资", "无"}};
        for (const auto &i : items)
            db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
                        "values (?,?,?,2,70,?,?)"_s,
                      {kRunSet, i.number, QString::fromUtf8(i.name), true, QString::fromUtf8(i.source)});
        for (const auto &[number, formula, condition] :
             {std::tuple{9, "工资1/21.75*考勤1", ""}, std::tuple{10, "人事档案.本单位工龄*10", "人事档案.性别='男'"},
              std::tuple{11, "工资1+工资2+工资3+工资4+工资5+工资10-工资9", ""}, std::tuple{12, "工资11-工资7", ""},
              std::tuple{13, "工资11-工资7-工资12", ""}}) {
            const qint64 item = db().scalar(u"select [id] from [工资帐套项目] where [工资帐套]=? and [序号]=?"_s, {kRunSet, number})
                                    .toLongLong();
            db().exec(u"insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件]) values (?,?,?,?,?)"_s,
                      {item, QString::fromUtf8(formula), QString::fromUtf8(formula), QString::fromUtf8(condition),
                       QString::fromUtf8(condition)});
        }
    }

    // Runs `run`, then explains every statement it sent and reports those
    // that walk a table per row.
    void expectNoWalks(const char *name, const std::function<void()> &run)
    {
        SCOPED_TRACE(name);
        // As the sheet and month windows do before every month-wide run.
        db().keepStatistics();
        StatementLog log(db());
        run();
        const QList<StatementLog::Statement> sent = log.take();
        ASSERT_FALSE(sent.isEmpty());
        for (const StatementLog::Statement &s : sent) {
            const QStringList walks = walksPerRow(db(), s.sql, s.binds, employeeSizedTables());
            EXPECT_TRUE(walks.isEmpty()) << walks.join(u"\n"_s).toStdString() << "\nin\n"
                                         << s.sql.toStdString() << "\nplan:\n"
                                         << planOf(db(), s.sql, s.binds).join(u"\n"_s).toStdString();
        }
    }
};
KORVAN_ENGINES(MonthRunPlans);

TEST_P(MonthRunPlans, NoMonthWideRunWalksAMonthPerRow)
{
    // The month's first fill finds it empty, whatever the plan; the refresh
    // of a filled month is what must find each row by the employee.
    AttendanceSheet::addJoiners(db(), kRunMonth, kWholeCompany);
    ASSERT_EQ(db().scalar(u"select count(*) from [考勤管理] where [所属月份]=?"_s, {kRunMonth}).toInt(), kCompanySize);
    db().exec(u"delete from [考勤管理] where [员工编号] in ('E3','E4')"_s);
    expectNoWalks("考勤 人事刷新 入职", [&] { AttendanceSheet::addJoiners(db(), kRunMonth, kWholeCompany); });
    ASSERT_EQ(db().scalar(u"select count(*) from [考勤管理] where [所属月份]=?"_s, {kRunMonth}).toInt(), kCompanySize);
    db().exec(u"delete from [人事档案] where [编号]='E7'"_s);
    expectNoWalks("考勤 人事刷新 离职", [&] { AttendanceSheet::removeLeavers(db(), kRunMonth, kWholeCompany); });
    expectNoWalks("数据汇总", [&] { AttendanceSheet::summarise(db(), kRunMonth, kWholeCompany); });
    expectNoWalks("考勤计算", [&] { AttendanceSheet::compute(db(), kRunMonth); });
    EXPECT_EQ(db().scalar(u"select sum([考勤3]) from [考勤管理] where [所属月份]=?"_s, {kRunMonth}).toDouble(),
              21.0 * (kCompanySize - 1));

    expectNoWalks("工资 新建月份", [&] { SalaryMonths::create(db(), kRunSet, kRunMonth); });
    db().exec(u"delete from [工资帐套员工] where [员工编号]='E9'"_s);
    expectNoWalks("工资 人事刷新 离职", [&] { SalarySheet::removeLeavers(db(), u"总公司"_s, kRunSet, kRunMonth); });
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('F1','新人',?)"_s, {kRunDepartment});
    db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) values (?,'F1','新人',?)"_s,
              {kRunSet, kRunDepartment});
    expectNoWalks("工资 人事刷新 入职", [&] { SalarySheet::addJoiners(db(), u"总公司"_s, kRunSet, kRunMonth); });
    SalaryMonths::create(db(), kRunSet, u"2026-10"_s);
    expectNoWalks("读取数据", [&] { SalaryCopy::fromMonth(db(), u"总公司"_s, kRunSet, u"2026-10"_s, kRunMonth, {u"工资9"_s, u"工资10"_s}); });
    expectNoWalks("接口数据", [&] { SalaryInterface::run(db(), kRunSet, kRunMonth, u"admin"_s); });
    expectNoWalks("工资计算", [&] { SalaryCalculation::run(db(), kRunSet, kRunMonth, u"5000"_s); });
    // E1: 3001 + 100 + 50 + 80 + 20 + 1 year * 0 (女) - 3001/21.75 * 1 day.
    EXPECT_NEAR(db().scalar(u"select [工资11] from [工资管理] where [员工编号]='E1' and [所属月份]=?"_s, {kRunMonth}).toDouble(),
                3001 + 100 + 50 + 80 + 20 - 3001 / 21.75, 0.01);

    // The statistics over the month tables.
    for (const auto &[source, condition, binds, group] :
         {std::tuple{u"工资管理"_s, u"[工资帐套]=?"_s, QVariantList{kRunSet}, QStringList{u"所属部门"_s}},
          std::tuple{u"工资管理"_s, u"[工资帐套]=?"_s, QVariantList{kRunSet}, QStringList{u"员工编号"_s, u"员工姓名"_s}},
          std::tuple{u"考勤管理"_s, QString(), QVariantList{}, QStringList{u"员工编号"_s}}}) {
        GroupQuery query;
        query.source = source;
        query.condition = condition;
        query.conditionBinds = binds;
        query.groupBy = group;
        query.count = true;
        query.items = {{source == u"工资管理"_s ? u"工资11"_s : u"考勤3"_s, u"合计"_s, StatAggregate::Kind::Sum}};
        query.fromMonth = u"2026-01"_s;
        query.toMonth = u"2026-12"_s;
        const GroupStatement statement = buildGroupStatement(query, db().dialect());
        expectNoWalks(qPrintable(source + group.join(QLatin1Char(','))), [&] { db().query(statement.sql, statement.binds); });
    }
}

// Another workstation is analyzing the fresh database (it holds the
// statistics lock), so the windows' statistics check goes on without: the
// server plans the refreshes and the questions before the runs knowing
// nothing of the tables, and takes the archive, whose declared row is wider
// than a page, for one row. No statement may walk a month or the archive per
// employee then either.
TEST_P(MonthRunPlans, WithoutStatisticsTheRefreshesAndTheQuestionsFindEachRowByTheEmployee)
{
    std::unique_ptr<Db> analyzing;
    if (engine() == Engine::Postgres) {
        analyzing = testDb().connectAgain();
        analyzing->scalar(u"select pg_advisory_lock(%1)"_s.arg(Db::kStatisticsLockKey));
    }
    const auto monthRows = [&](const QString &table, const QString &where, const QVariantList &values) {
        return db().query(u"select [员工编号] from [%1] where %2 order by [员工编号]"_s.arg(table, where), values).data.size();
    };
    // The attendance month with two joiners and a leaver.
    AttendanceSheet::addJoiners(db(), kRunMonth, kWholeCompany);
    db().exec(u"delete from [考勤管理] where [员工编号] in ('E3','E4')"_s);
    db().exec(u"delete from [人事档案] where [编号]='E7'"_s);
    expectNoWalks("数据汇总's question", [&] {
        EXPECT_FALSE(AttendanceSheet::summaryQuestion(db(), kRunMonth, kWholeCompany).text.isEmpty());
    });
    expectNoWalks("考勤 人事刷新", [&] {
        AttendanceSheet::removeLeavers(db(), kRunMonth, kWholeCompany);
        AttendanceSheet::addJoiners(db(), kRunMonth, kWholeCompany);
        AttendanceSheet::refreshPassedBy(db(), kRunMonth, kWholeCompany, true, true);
    });
    EXPECT_EQ(monthRows(u"考勤管理"_s, u"[所属月份]=?"_s, {kRunMonth}), kCompanySize - 1);

    // The salary month with two joiners and a leaver.
    expectNoWalks("工资 新建月份", [&] { SalaryMonths::create(db(), kRunSet, kRunMonth); });
    db().exec(u"delete from [工资管理] where [员工编号] in ('E3','E4')"_s);
    db().exec(u"delete from [工资帐套员工] where [员工编号]='E9'"_s);
    db().exec(u"delete from [考勤管理] where [员工编号]='E5'"_s);
    expectNoWalks("接口数据's question", [&] {
        EXPECT_TRUE(SalaryInterface::missingRowsQuestion(db(), kRunSet, kRunMonth, kWholeCompany).text.contains(u"E3"_s));
    });
    expectNoWalks("工资计算's question", [&] {
        EXPECT_TRUE(SalaryCalculation::missingAttendanceQuestion(db(), kRunSet, kRunMonth, kWholeCompany).contains(u"E5"_s));
    });
    expectNoWalks("工资 人事刷新", [&] {
        SalarySheet::removeLeavers(db(), kWholeCompany, kRunSet, kRunMonth);
        SalarySheet::addJoiners(db(), kWholeCompany, kRunSet, kRunMonth);
        SalarySheet::refreshPassedBy(db(), kWholeCompany, kRunSet, kRunMonth, true, true);
    });
    // Every member but the one removed, with the archive's columns.
    EXPECT_EQ(monthRows(u"工资管理"_s, u"[工资帐套]=? and [所属月份]=? and [所属部门] is not null"_s, {kRunSet, kRunMonth}),
              kCompanySize - 2);

    // 添加人员 with the whole company picked, one employee twice: the set
    // gains the three members it lacks (E9, E11, E12), each once, and keeps
    // E7, whom the archive no longer holds.
    db().exec(u"delete from [工资帐套员工] where [员工编号] in ('E11','E12')"_s);
    db().exec(u"insert into [选择员工] ([员工编号],[操作员]) select [编号],'admin' from [人事档案] order by [编号]"_s);
    db().exec(u"insert into [选择员工] ([员工编号],[操作员]) values ('E11','admin')"_s);
    expectNoWalks("添加人员", [&] { EXPECT_EQ(SalaryMembers::addPicked(db(), kWholeCompany, kRunSet, u"admin"_s), 3); });
    EXPECT_EQ(monthRows(u"工资帐套员工"_s, u"[工资帐套]=?"_s, {kRunSet}), kCompanySize);
}

} // namespace
