// 工资计算: the formulas of a salary set over one month, the income tax from
// the brackets, and the passes that bring every item up to date, checked
// against values computed by hand and against the formula rows run one by
// one in the documented order.
#include "salary/payroll/salarycalc.h"

#include "salary/setup/salaryformula.h"

#include "support/dbtest.h"
#include "support/queryplans.h"
#include "support/updatelog.h"

#include <QHash>

#include <functional>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kSet = u"生产人员"_s;
const QString kMonth = u"2024-05"_s;
const QString kTax = u"个人所得税"_s;

struct ItemDef {
    int number;
    const char *name;
    int decimals;
    bool tax;
};
struct FormulaDef {
    int number; // the item's 序号
    const char *formula, *condition;
};
struct BracketDef {
    int level;
    double from, to, rate, deduction;
};

class SalaryCalc : public DbTest {
protected:
    void prepare() override
    {
        db().exec(u"delete from [个人所得税]"_s);
    }
    void insertItems(const QString &set, QList<ItemDef> items)
    {
        for (const ItemDef &i : items)
            db().exec(
                u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[系统接口]) values (?,?,?,?,?)"_s,
                {set, i.number, QString::fromUtf8(i.name), i.decimals, i.tax ? kTax : u"无"_s});
    }
    void insertFormulas(const QString &set, const QList<FormulaDef> &formulas)
    {
        for (const FormulaDef &f : formulas) {
            const qint64 item
                = db().scalar(u"select [id] from [工资帐套项目] where [工资帐套]=? and [序号]=?"_s, {set, f.number})
                      .toLongLong();
            db().exec(u"insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件]) values (?,?,?,?,?)"_s,
                      {item, QString::fromUtf8(f.formula), QString::fromUtf8(f.formula), QString::fromUtf8(f.condition),
                       QString::fromUtf8(f.condition)});
        }
    }
    void insertBrackets(const QList<BracketDef> &brackets)
    {
        for (const BracketDef &b : brackets)
            db().exec(u"insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (?,?,?,?,?)"_s,
                      {b.level, b.from, b.to, b.rate, b.deduction});
    }
    // A salary row with the given items' values, every other item 0.
    void insertRow(const QString &set, const QString &month, const QString &number, const QList<std::pair<int, double>> &values)
    {
        QStringList columns{u"[工资帐套]"_s, u"[所属月份]"_s, u"[员工编号]"_s};
        QVariantList binds{set, month, number};
        for (const auto &[item, value] : values) {
            columns << u"[工资%1]"_s.arg(item);
            binds << value;
        }
        db().exec(u"insert into [工资管理] (%1) values (%2)"_s
                      .arg(columns.join(QLatin1Char(',')), QStringList(binds.size(), u"?"_s).join(QLatin1Char(','))),
                  binds);
    }
    void insertAttendance(const QString &month, const QString &number, int item, double value)
    {
        db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[考勤%1]) values (?,?,?)"_s.arg(item),
                  {month, number, value});
    }
    // The rows of the table, ordered by set, month and employee: the
    // employee and the items 1..`items`, each with `decimals` decimals.
    QStringList sheet(int items, int decimals = 2, const QString &where = u"1=1"_s)
    {
        QStringList columns;
        for (int n = 1; n <= items; ++n)
            columns << u"[工资%1]"_s.arg(n);
        const Rows rows = db().query(u"select [工资帐套],[所属月份],[员工编号],%1 from [工资管理] where %2 "
                                       "order by [工资帐套],[所属月份],[员工编号]"_s
                                         .arg(columns.join(QLatin1Char(',')), where));
        QStringList out;
        for (const QVariantList &r : rows.data) {
            QStringList cells{r.at(0).toString(), r.at(1).toString(), r.at(2).toString()};
            for (int i = 3; i < r.size(); ++i)
                cells << (r.at(i).isNull() ? u"<null>"_s : QString::number(r.at(i).toDouble(), 'f', decimals));
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    void calculate(const QString &threshold = u"5000"_s) { SalaryCalculation::run(db(), kSet, kMonth, threshold); }
};
KORVAN_ENGINES(SalaryCalc);

// ---- A worked run ----

// 基本工资, 事假扣款 over the attendance item 考勤2 (days of leave),
// 应发合计, 养老保险 typed in, 个人所得税 on gross minus insurance, 实发工资
// after tax; a threshold of 5000 and three brackets.
const QList<ItemDef> kExampleItems = {{1, "基本工资", 2, false}, {2, "事假扣款", 2, false},  {3, "应发合计", 2, false},
                                      {4, "养老保险", 2, false}, {5, "个人所得税", 2, true}, {6, "实发工资", 2, false}};
const QList<FormulaDef> kExampleFormulas
    = {{2, "工资1/21.75*考勤2", ""}, {3, "工资1-工资2", ""}, {5, "工资3-工资4", ""}, {6, "工资3-工资4-工资5", ""}};
const QList<BracketDef> kExampleBrackets = {{1, 0, 3000, 3, 0}, {2, 3000, 12000, 10, 210}, {3, 12000, 25000, 20, 1410}};

class WorkedRun : public SalaryCalc {
protected:
    void fill(bool reversed)
    {
        auto order = [reversed](auto list) {
            if (reversed)
                std::reverse(list.begin(), list.end());
            return list;
        };
        insertItems(kSet, order(kExampleItems));
        insertFormulas(kSet, order(kExampleFormulas));
        insertBrackets(order(kExampleBrackets));
        insertItems(u"管理人员"_s, kExampleItems);
        insertFormulas(u"管理人员"_s, {{3, "1", ""}});
        // A1 two days of leave, A2 none, A3 one, A4 no attendance row this
        // month: his days count as 0 (the sheet asks before the run). Every
        // tax starts at 999.
        insertRow(kSet, kMonth, u"A1"_s, {{1, 8000}, {4, 500}, {5, 999}});
        insertRow(kSet, kMonth, u"A2"_s, {{1, 20000}, {4, 1000}, {5, 999}});
        insertRow(kSet, kMonth, u"A3"_s, {{1, 5000}, {4, 400}, {5, 999}});
        insertRow(kSet, kMonth, u"A4"_s, {{1, 9000}, {2, 50}, {4, 600}, {5, 999}});
        insertAttendance(kMonth, u"A1"_s, 2, 2);
        insertAttendance(kMonth, u"A2"_s, 2, 0);
        insertAttendance(kMonth, u"A3"_s, 2, 1);
        insertAttendance(u"2024-04"_s, u"A4"_s, 2, 3);
        // Another month and another set, whatever their columns hold.
        insertRow(kSet, u"2024-04"_s, u"A1"_s, {{1, 7000}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}});
        insertRow(u"管理人员"_s, kMonth, u"A1"_s, {{1, 7000}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}});
    }
    QStringList others() { return sheet(6, 2, u"[所属月份]<>'2024-05' or [工资帐套]<>'生产人员'"_s); }
    QStringList month() { return sheet(6, 2, u"[所属月份]='2024-05' and [工资帐套]='生产人员'"_s); }
};
KORVAN_ENGINES(WorkedRun);

// By hand:
//   A1 事假 8000/21.75*2 = 735.632.. -> 735.63, 应发 7264.37, taxable 7264.37-500-5000 = 1764.37,
//      tax 1764.37*3% = 52.9311 -> 52.93, 实发 7264.37-500-52.93 = 6711.44
//   A2 事假 0, 应发 20000, taxable 14000, tax 14000*20%-1410 = 1390, 实发 17610
//   A3 事假 5000/21.75 = 229.885.. -> 229.89, 应发 4770.11, taxable -629.89, tax 0, 实发 4370.11
//   A4 no attendance row: 事假 0, 应发 9000, taxable 3400, tax 3400*10%-210 = 130, 实发 8270
const QStringList kExampleResult = {
    u"生产人员|2024-05|A1|8000.00|735.63|7264.37|500.00|52.93|6711.44"_s,
    u"生产人员|2024-05|A2|20000.00|0.00|20000.00|1000.00|1390.00|17610.00"_s,
    u"生产人员|2024-05|A3|5000.00|229.89|4770.11|400.00|0.00|4370.11"_s,
    u"生产人员|2024-05|A4|9000.00|0.00|9000.00|600.00|130.00|8270.00"_s,
};

TEST_P(WorkedRun, EveryItemAndTheTaxAsComputedByHand)
{
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "items, formula rows and brackets stored in reverse order" : "stored in order");
        db().exec(u"delete from [工资管理]"_s);
        db().exec(u"delete from [考勤管理]"_s);
        db().exec(u"delete from [工资计算公式]"_s);
        db().exec(u"delete from [工资帐套项目]"_s);
        db().exec(u"delete from [个人所得税]"_s);
        fill(reversed);
        const QStringList before = others();
        calculate();
        EXPECT_EQ(month(), kExampleResult);
        EXPECT_EQ(others(), before);
    }
    // The run is one statement, joining the month's attendance (a step
    // reads it) and not the archive (none does).
    const QString sql = SalaryCalculation::statement(db(), kSet, u"5000"_s);
    EXPECT_TRUE(sql.startsWith(u"with c0 as (select "_s)) << sql.toStdString();
    EXPECT_EQ(sql.count(u"update "_s), 1);
    EXPECT_TRUE(sql.contains(u" left join [考勤管理] on "_s));
    EXPECT_FALSE(sql.contains(u"[人事档案]"_s));
}

// On a database as it is created, with no statistics, the run finds each
// salary row's attendance by month and employee together: never by walking
// the month's attendance rows for every salary row.
TEST_P(WorkedRun, TheMonthsAttendanceIsFoundByMonthAndEmployee)
{
    fill(false);
    const QString sql = SalaryCalculation::statement(db(), kSet, u"5000"_s);
    const QStringList plan = planOf(db(), db().translate(sql), {kSet, kMonth});
    const QString text = plan.join(QLatin1Char('\n'));
    if (engine() == Engine::Sqlite) {
        EXPECT_TRUE(text.contains(u"考勤管理 USING INDEX ix_考勤管理_所属月份_员工编号 (所属月份=? AND 员工编号=?)"_s)
                    || text.contains(u"考勤管理 USING COVERING INDEX ix_考勤管理_所属月份_员工编号 (所属月份=? AND 员工编号=?)"_s))
            << text.toStdString();
    } else {
        // The server joins by hashing or through the index on both columns;
        // no index on the month alone is there to walk.
        EXPECT_FALSE(text.contains(u"ix_考勤管理_所属月份 "_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Hash"_s) || text.contains(u"ix_考勤管理_所属月份_员工编号"_s)) << text.toStdString();
    }
}

// Every row of the month is written once by the run, whatever number of
// formula rows, passes and conditions it has; no other row is written, nor
// a row the run leaves as it was.
TEST_P(WorkedRun, EachRowOfTheMonthIsWrittenOnce)
{
    fill(false);
    logSalaryRowWrites(db());
    calculate();
    EXPECT_EQ(month(), kExampleResult);
    auto listed = [this](const QString &sql) {
        QStringList out;
        for (const QVariantList &r : db().query(sql).data)
            out << r.at(0).toString() + u"x"_s + r.at(1).toString();
        return out;
    };
    const QStringList monthRows = listed(
        u"select [编号],1 from [工资管理] where [所属月份]='2024-05' and [工资帐套]='生产人员' order by [编号]"_s);
    EXPECT_EQ(monthRows.size(), kExampleResult.size());
    EXPECT_EQ(listed(u"select [编号],count(*) from [写入] group by [编号] order by [编号]"_s), monthRows);
    // Run again, the month changes nowhere and no row is written; a row
    // changed meanwhile is the only one written.
    db().exec(u"delete from [写入]"_s);
    calculate();
    EXPECT_EQ(db().scalar(u"select count(*) from [写入]"_s).toInt(), 0);
    db().exec(u"update [工资管理] set [工资4]=[工资4]+1 where [员工编号]='A2' and [所属月份]='2024-05' and [工资帐套]='生产人员'"_s);
    db().exec(u"delete from [写入]"_s);
    calculate();
    EXPECT_EQ(db().scalar(u"select count(*) from [写入]"_s).toInt(), 1);
}

TEST_P(WorkedRun, ARefusedFormulaOrAFailingStatementLeavesTheMonthAsItWas)
{
    fill(false);
    const QStringList before = sheet(6);
    // A stored formula of the third item that the grammar refuses.
    db().exec(
        u"update [工资计算公式] set [公式]='工资1;delete from 工资管理' where [gsid]=(select [id] from [工资帐套项目] "
          "where [工资帐套]=? and [序号]=3)"_s,
        {kSet});
    try {
        calculate();
        FAIL() << "the refused formula ran";
    } catch (const expr::FormulaRefused &e) {
        EXPECT_EQ(e.itemName(), u"应发合计"_s);
        EXPECT_TRUE(e.message().startsWith(u"公式错误：导致不能继续进行！原因为：\r\n应发合计："_s));
    }
    EXPECT_EQ(sheet(6), before);

    // A trigger refusing the net pay of A2, written after the first statements.
    db().exec(u"update [工资计算公式] set [公式]='工资1-工资2' where [公式]='工资1;delete from 工资管理'"_s);
    if (engine() == Engine::Sqlite) {
        db().execRaw(
            u"create trigger \"实发上限\" before update of \"工资6\" on \"工资管理\" when new.\"工资6\">17000 "
              "begin select raise(abort, '实发工资超出上限'); end"_s);
    } else {
        db().execRaw(u"create function \"实发上限\"() returns trigger language plpgsql as $$ begin "
                       "if new.\"工资6\">17000 then raise exception '实发工资超出上限'; end if; return new; end $$"_s);
        db().execRaw(u"create trigger \"实发上限\" before update on \"工资管理\" for each row execute function \"实发上限\"()"_s);
    }
    try {
        calculate();
        FAIL() << "the trigger did not refuse";
    } catch (const expr::FormulaRefused &) {
        FAIL() << "no formula is refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"实发工资超出上限"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(sheet(6), before);
}

// ---- Tax by taxable amount ----

// Before a run whose formulas read attendance items, the members without a
// row in the month's attendance sheet: those the operator's 人事刷新 adds
// (his scope) named, the first five and "等", the others counted by why he
// cannot add them. Nothing is asked when no formula reads attendance or
// every member has a row.
TEST_P(SalaryCalc, MembersWithoutAttendanceAreNamedForTheOperatorsScope)
{
    insertItems(kSet, {{1, "基本工资", 2, false}, {2, "事假扣款", 2, false}});
    insertFormulas(kSet, {{2, "工资1/21.75*考勤2", ""}});
    const QStringList members{u"P1"_s, u"P2"_s, u"P3"_s, u"P4"_s, u"P5"_s, u"P6"_s, u"S1"_s, u"N1"_s, u"G1"_s, u"H1"_s};
    for (const QString &number : members)
        insertRow(kSet, kMonth, number, {{1, 5000}});
    db().exec(u"update [工资管理] set [员工姓名]='员工'||[员工编号]"_s);
    for (const QString &number : {u"P1"_s, u"P2"_s, u"P3"_s, u"P4"_s, u"P5"_s, u"P6"_s, u"H1"_s})
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,'总公司\\生产部\\一车间')"_s,
                  {number, u"员工"_s + number});
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('S1','员工S1','总公司\\销售部'),('N1','员工N1',null)"_s);
    // H1 has his row; G1 is no longer in the archive. Another month's rows count for nothing.
    insertAttendance(kMonth, u"H1"_s, 2, 1);
    insertAttendance(u"2024-04"_s, u"P1"_s, 2, 1);

    const QString tail = u"工资公式用到的考勤项目对这些员工将按 0 计算。\n是否继续计算工资？"_s;
    const QString how = u"在【考勤管理】中用【人事刷新】把他们加入考勤表。"_s;
    const struct {
        const char *scope;
        QString question;
    } cases[] = {
        {"总公司\\生产部",
         u"【2024-05】的考勤表中没有以下 6 名员工的考勤记录：P1 员工P1、P2 员工P2、P3 员工P3、P4 员工P4、P5 员工P5 等。"
           "可以先在【考勤管理】中打开该月，用【人事刷新】把他们加入考勤表。\n"
           "另有 1 名员工不在您的管理范围内，需由管理其所在部门的操作员"_s
             + how + u"\n另有 1 名员工在人事档案中没有所属部门，需先在人事档案中填写其所属部门，再"_s + how
             + u"\n另有 1 名员工已不在人事档案中，不能加入考勤表。\n"_s + tail},
        {"总公司\\销售部",
         u"【2024-05】的考勤表中没有以下 1 名员工的考勤记录：S1 员工S1。可以先在【考勤管理】中打开该月，用【人事刷新】把他们加入考勤表。\n"
           "另有 6 名员工不在您的管理范围内，需由管理其所在部门的操作员"_s
             + how + u"\n另有 1 名员工在人事档案中没有所属部门，需先在人事档案中填写其所属部门，再"_s + how
             + u"\n另有 1 名员工已不在人事档案中，不能加入考勤表。\n"_s + tail},
        // Nobody of 财务部: no one named, all counted.
        {"总公司\\财务部",
         u"【2024-05】的考勤表中没有 9 名员工的考勤记录。\n其中 7 名不在您的管理范围内，需由管理其所在部门的操作员"_s + how
             + u"\n其中 1 名在人事档案中没有所属部门，需先在人事档案中填写其所属部门，再"_s + how
             + u"\n其中 1 名已不在人事档案中，不能加入考勤表。\n"_s + tail},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scope);
        EXPECT_EQ(SalaryCalculation::missingAttendanceQuestion(db(), kSet, kMonth, QString::fromUtf8(c.scope)), c.question);
    }

    // Every member with a row: nothing to ask.
    for (const QString &number : members) {
        if (number != u"H1"_s)
            insertAttendance(kMonth, number, 1, 0);
    }
    EXPECT_EQ(SalaryCalculation::missingAttendanceQuestion(db(), kSet, kMonth, u"总公司"_s), QString());
    // No formula reading attendance: nothing to ask either.
    db().exec(u"delete from [考勤管理]"_s);
    db().exec(u"update [工资计算公式] set [公式]='工资1/21.75',[计算公式]='工资1/21.75'"_s);
    EXPECT_EQ(SalaryCalculation::missingAttendanceQuestion(db(), kSet, kMonth, u"总公司"_s), QString());
}

TEST_P(SalaryCalc, TaxByTaxableAmount)
{
    insertItems(kSet, {{1, "应税收入", 2, false}, {2, "个人所得税", 2, true}});
    insertFormulas(kSet, {{2, "工资1", ""}});
    insertBrackets(kExampleBrackets);
    struct Case {
        const char *employee;
        double income;
        const char *tax;
    };
    // Threshold 5000; brackets (0, 3000] 3%, (3000, 12000] 10% - 210,
    // (12000, 25000] 20% - 1410. Every tax starts at 999.
    const Case cases[] = {
        {"B01", 4000, "0.00"}, // negative
        {"B02", 5000, "0.00"}, // 0
        {"B03", 5000.01, "0.00"}, // 0.01*3% = 0.0003
        {"B04", 5000.37, "0.01"}, // 0.37*3% = 0.0111, rounded to 2 decimals
        {"B05", 6000, "30.00"}, // inside the first bracket
        {"B06", 8000, "90.00"}, // exactly the first bracket's upper bound
        {"B07", 8000.01, "90.00"}, // a cent above: 3000.01*10%-210 = 90.001
        {"B08", 8100, "100.00"}, // 3100*10%-210
        {"B09", 17000, "990.00"}, // exactly 12000: the second bracket
        {"B10", 17000.01, "990.00"}, // 12000.01*20%-1410 = 990.002
        {"B11", 30000, "3590.00"}, // exactly the top bracket's upper bound
        {"B12", 40000, "5590.00"}, // above it: still the top bracket
    };
    for (const Case &c : cases)
        insertRow(kSet, kMonth, QString::fromUtf8(c.employee), {{1, c.income}, {2, 999}});
    calculate();
    const QStringList rows = sheet(2);
    ASSERT_EQ(rows.size(), int(std::size(cases)));
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows.at(i).section(QLatin1Char('|'), 4), QString::fromUtf8(cases[i].tax)) << cases[i].employee;

    // A threshold that is no number counts as 0: 4000 is then taxed 10%.
    calculate(u"五千"_s);
    EXPECT_EQ(sheet(2).first().section(QLatin1Char('|'), 4), u"190.00"_s);
    // Without brackets a taxable amount above 0 keeps the tax it had.
    db().exec(u"delete from [个人所得税]"_s);
    db().exec(u"update [工资管理] set [工资2]=7"_s);
    calculate();
    const QStringList kept = sheet(2);
    EXPECT_EQ(kept.at(1).section(QLatin1Char('|'), 4), u"0.00"_s);
    EXPECT_EQ(kept.at(4).section(QLatin1Char('|'), 4), u"7.00"_s);
}

// The tax of every cent of 应发 from 7,500.00 to 8,499.99 (across the edge of
// the first bracket) and at every bracket's edges, against the tax computed
// here in whole ten-thousandths of a yuan: rounded half away from zero, the
// same cent on both engines. 8005.95 is taxed 90.595, which the local file
// reaches in binary a hair below the half.
TEST_P(SalaryCalc, TaxPaysTheExactDecimalCentAtEveryEdgeAndOverAHundredThousandCents)
{
    const QList<BracketDef> brackets = {{1, 0, 3000, 3, 0},          {2, 3000, 12000, 10, 210},
                                        {3, 12000, 25000, 20, 1410}, {4, 25000, 35000, 25, 2660},
                                        {5, 35000, 55000, 30, 4410}, {6, 55000, 80000, 35, 7160},
                                        {7, 80000, 1.0e9, 45, 15160}};
    insertItems(kSet, {{1, "应发", 2, false}, {2, "个人所得税", 2, true}});
    insertFormulas(kSet, {{2, "工资1", ""}});
    insertBrackets(brackets);
    const qint64 sweepFrom = 750000;
    const qint64 sweepCount = 100000;
    db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[工资1],[工资2]) "
                "with recursive n(k) as (select 0 union all select k+1 from n where k<?) "
                "select ?,?,'S'||k,(?+k)/100.0,999 from n"_s,
              {sweepCount - 1, kSet, kMonth, sweepFrom});
    QList<qint64> edges{499999, 500000, 500001, 100000000};
    for (const BracketDef &b : brackets) {
        const auto bound = qint64(std::llround(b.from * 100)) + 500000;
        edges << bound - 1 << bound << bound + 1;
    }
    for (qsizetype i = 0; i < edges.size(); ++i)
        insertRow(kSet, kMonth, u"E%1"_s.arg(i), {{1, double(edges.at(i)) / 100}, {2, 999}});
    calculate();

    // The tax of `cents` of 应发, in cents.
    const auto taxOf = [&brackets](qint64 cents) -> qint64 {
        const qint64 taxable = cents - 500000;
        if (taxable <= 0)
            return 0;
        for (const BracketDef &b : brackets) {
            if (taxable > std::llround(b.from * 100) && taxable <= std::llround(b.to * 100)) {
                const qint64 units = taxable * qint64(b.rate) - qint64(b.deduction) * 10000;
                const qint64 whole = units / 100;
                const qint64 rest = units % 100;
                return whole + (rest >= 50 ? 1 : rest <= -50 ? -1 : 0);
            }
        }
        return 99900;
    };
    const Rows rows = db().query(u"select [员工编号],[工资1],[工资2] from [工资管理]"_s);
    ASSERT_EQ(rows.data.size(), sweepCount + edges.size());
    int wrong = 0;
    for (const QVariantList &r : rows.data) {
        const qint64 cents = std::llround(r.at(1).toDouble() * 100);
        const double tax = r.at(2).toDouble();
        const qint64 expected = taxOf(cents);
        // The stored double is the decimal cent itself.
        if (tax != double(expected) / 100 && ++wrong <= 10)
            ADD_FAILURE() << r.at(0).toString().toStdString() << ": 应发 " << cents << " cents taxed " << tax << ", expected "
                          << expected << " cents";
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(db().scalar(u"select [工资2] from [工资管理] where [员工编号]=?"_s, {u"S%1"_s.arg(800595 - sweepFrom)})
                  .toDouble(),
              90.6);
}

// An item's decimals and a round() typed in a formula take the decimal half
// of a value computed in binary a hair below it.
TEST_P(SalaryCalc, ItemDecimalsAndATypedRoundTakeTheDecimalHalf)
{
    insertItems(kSet, {{1, "工资", 2, false},
                       {2, "补贴", 2, false},
                       {3, "税额", 4, false},
                       {4, "零头", 4, false},
                       {5, "扣回", 2, false}});
    insertFormulas(kSet, {{2, "((243.095-224.9)-工资1)", ""},
                          {3, "round((8005.95-5000)*0.1-210,2)", ""},
                          {4, "round(工资1+0.285,2)", ""},
                          {5, "工资1-(243.095-224.9)", ""}});
    insertRow(kSet, kMonth, u"E1"_s, {{1, 0}});
    calculate();
    EXPECT_EQ(sheet(5, 4), QStringList{u"生产人员|2024-05|E1|0.0000|18.2000|90.6000|0.2900|-18.2000"_s});
}

TEST_P(SalaryCalc, SixDecimalsAndDivisionByZero)
{
    insertItems(kSet, {{1, "计件金额", 2, false}, {2, "单价", 6, false}, {3, "件数", 0, false}, {4, "平均", 2, false}});
    insertFormulas(kSet, {{2, "工资1/3", ""}, {4, "工资1/工资3", ""}});
    insertRow(kSet, kMonth, u"C1"_s, {{1, 1}, {3, 0}, {4, 5}});
    insertRow(kSet, kMonth, u"C2"_s, {{1, 10}, {3, 4}});
    calculate();
    EXPECT_EQ(sheet(4, 6),
              (QStringList{u"生产人员|2024-05|C1|1.000000|0.333333|0.000000|0.000000"_s,
                           u"生产人员|2024-05|C2|10.000000|3.333333|4.000000|2.500000"_s}));
    // The scratch and bank amounts keep six decimals as well.
    db().exec(u"insert into [工资临时表] ([员工编号],[工资金额]) values ('C1',?)"_s, {0.123456});
    db().exec(u"insert into [银行代发] ([文本1],[文本9]) values ('C1',?)"_s, {0.654321});
    EXPECT_EQ(QString::number(db().scalar(u"select [工资金额] from [工资临时表]"_s).toDouble(), 'f', 6), u"0.123456"_s);
    EXPECT_EQ(QString::number(db().scalar(u"select [文本9] from [银行代发]"_s).toDouble(), 'f', 6), u"0.654321"_s);
}

// An item's decimals beyond the six its column keeps give the column's six
// on both engines, and an item reading a rounded one reads what is stored.
TEST_P(SalaryCalc, ValuesAreStoredAsTheColumnKeepsThemOnBothEngines)
{
    insertItems(kSet, {{1, "天数", 0, false}, {2, "比例", 4, false}, {3, "折算", 2, false}, {4, "细算", 9, false}});
    insertFormulas(kSet, {{2, "20/21", ""}, {3, "3000*工资2", ""}, {4, "工资1/7", ""}});
    insertRow(kSet, kMonth, u"C1"_s, {{1, 1}});
    calculate();
    EXPECT_EQ(sheet(4, 7), QStringList{u"生产人员|2024-05|C1|1.0000000|0.9524000|2857.2000000|0.1428570"_s});
}

// A result out of range refuses the whole run, naming the item and the
// first employee, and leaves the month as it was.
TEST_P(SalaryCalc, AResultOutOfRangeRefusesTheRunNamingTheItemAndTheEmployee)
{
    insertItems(kSet, {{1, "基本工资", 2, false}, {2, "应发", 2, false}, {3, "放大", 2, false}});
    insertFormulas(kSet, {{2, "工资1*2", ""}, {3, "工资2*99999999999*99999999999", "工资1>0"}});
    insertRow(kSet, kMonth, u"C1"_s, {{1, 0}});
    insertRow(kSet, kMonth, u"C2"_s, {{1, 10}});
    const QStringList before = sheet(3);
    try {
        calculate();
        ADD_FAILURE() << "the run went through";
    } catch (const expr::FormulaRefused &e) {
        EXPECT_EQ(e.message(), u"公式错误：导致不能继续进行！原因为：\r\n放大：员工【C2】的计算结果超出允许的范围（整数部分最多13位）"_s);
    }
    EXPECT_EQ(sheet(3), before);
}

TEST_P(SalaryCalc, ItemsWithoutAColumnAndOtherSetsTakeNoPart)
{
    insertItems(kSet, {{1, "基本工资", 2, false}, {61, "无列项目", 2, false}, {2, "奖金", 2, false}});
    insertFormulas(kSet, {{61, "工资1*100", ""}, {2, "工资1*2", ""}});
    insertItems(u"管理人员"_s, {{1, "基本工资", 2, false}});
    insertFormulas(u"管理人员"_s, {{1, "不存在+1", ""}});
    insertRow(kSet, kMonth, u"D1"_s, {{1, 100}});
    calculate();
    EXPECT_EQ(sheet(3), QStringList{u"生产人员|2024-05|D1|100.00|200.00|0.00"_s});
}

// ---- The run equals the documented item-by-item three passes ----

// The tax step and pass 2 of referenceRun.
void referenceTax(Db &db, const QString &set, const QString &month, double threshold, const SalaryFormula::Statement &taxStatement,
                  const QString &taxFormula, const QList<SalaryFormula::Statement> &all)
{
    const QString taxable = u"((%1)-%2)"_s.arg(taxFormula).arg(threshold);
    auto taxUpdate = [&](const QString &value, const QString &condition) {
        auto s = taxStatement;
        s.value = value;
        s.condition = condition;
        db.exec(s.sql(), {set, month});
    };
    taxUpdate(u"0"_s, taxable + u"<=0"_s);
    const Rows brackets
        = db.query(u"select [起始金额],[结束金额],[税率],[速扣] from [个人所得税] order by [起始金额]"_s);
    for (int i = 0; i < brackets.size(); ++i) {
        const QVariantList &b = brackets.data.at(i);
        QString condition = taxable + u">"_s + b.at(0).toString();
        if (i < brackets.size() - 1)
            condition += u" and "_s + taxable + u"<="_s + b.at(1).toString();
        taxUpdate(u"round(%1*%2/100.0-%3,%4)"_s
                      .arg(taxable, b.at(2).toString(), b.at(3).toString())
                      .arg(taxStatement.decimals),
                  u"("_s + condition + u")"_s);
    }
    const QString taxColumn = u"工资管理."_s + taxStatement.target;
    for (const auto &s : all) {
        if (s.reads.contains(taxColumn))
            db.exec(s.sql(), {set, month});
    }
}

// The documented passes, one statement per formula row: pass 1 every
// formula row of every item but the tax item, items in 序号 order, rows in
// [sid] order; the tax as one statement for 0 or less and one per bracket
// in ascending order, the top one without its upper bound; pass 2 the rows
// that read the tax column; pass 3 all rows again.
void referenceRun(Db &db, const QString &set, const QString &month, double threshold)
{
    const SalaryFormula::BasicFields basic = SalaryFormula::readBasicNames(db);
    const Rows items = db.query(u"select [id],[序号],[小数位数],[系统接口] from [工资帐套项目] where [工资帐套]=? "
                                  "and [序号] between 1 and 60 order by [序号]"_s,
                                {set});
    QList<SalaryFormula::Statement> all;
    std::optional<SalaryFormula::Statement> taxStatement;
    QString taxFormula;
    for (const QVariantList &item : items.data) {
        const Rows rows
            = db.query(u"select [公式],[条件] from [工资计算公式] where [gsid]=? order by [sid]"_s, {item.at(0)});
        for (const QVariantList &r : rows.data) {
            const auto s = SalaryFormula::statementOf(r.at(0).toString(), r.at(1).toString(), item.at(1).toInt(),
                                                      item.at(2), basic);
            if (item.at(3).toString() != kTax) {
                all << s;
            } else if (!taxStatement) {
                taxStatement
                    = SalaryFormula::statementOf(r.at(0).toString(), {}, item.at(1).toInt(), item.at(2), basic);
                taxFormula = SalaryFormula::parseFormula(r.at(0).toString(), basic).sql;
            }
        }
    }
    for (const auto &s : all)
        db.exec(s.sql(), {set, month});
    if (taxStatement)
        referenceTax(db, set, month, threshold, *taxStatement, taxFormula, all);
    for (const auto &s : all)
        db.exec(s.sql(), {set, month});
}

struct FormulaSet {
    const char *name;
    QList<ItemDef> items;
    QList<FormulaDef> formulas;
};

const QList<FormulaSet> kFormulaSets = {
    {"a formula reading a later item, one reading its own column",
     {{1, "甲", 2, false}, {2, "乙", 2, false}, {3, "丙", 2, false}, {4, "丁", 2, false}, {5, "戊", 2, false}},
     {{1, "工资3*2", ""}, {3, "工资2+1", ""}, {4, "工资4+1", ""}, {5, "工资1+工资4", ""}}},
    {"two conditional rows of one item",
     {{1, "甲", 2, false}, {2, "乙", 2, false}, {3, "丙", 2, false}, {4, "丁", 2, false}},
     {{3, "100", "工资2>10"},
      {3, "200+工资3", "工资2>20"},
      {4, "工资3*2", ""},
      {1, "工资3+考勤1", "人事档案.职务='组长'"}}},
    {"a chain of totals",
     {{1, "甲", 2, false}, {2, "乙", 2, false}, {3, "丙", 2, false}, {4, "丁", 2, false}, {5, "戊", 2, false}},
     {{3, "工资1+工资2", ""}, {4, "工资3*2", ""}, {5, "round(工资4/3,1)-工资1", ""}, {2, "考勤1*10", ""}}},
    {"formulas reading the tax column",
     {{1, "收入", 2, false},
      {2, "税前", 2, false},
      {3, "个人所得税", 1, true},
      {4, "实发", 2, false},
      {5, "累计", 2, false},
      {6, "奖励", 2, false},
      {7, "福利", 2, false},
      {10, "工资十", 2, false}},
     {{3, "工资2", ""},
      {2, "工资1-工资7", ""},
      {4, "工资2-工资3", ""},
      {5, "工资5+工资3", ""},
      {6, "50", "工资3>100"},
      {7, "工资4*0.01", ""},
      {10, "工资1+1", ""}}},
    {"the tax item first, reading a later item",
     {{1, "个人所得税", 2, true}, {2, "应发", 2, false}, {3, "实发", 2, false}, {4, "扣款", 2, false}},
     {{1, "工资2-工资4", ""}, {2, "工资4+8000", ""}, {3, "工资2-工资1", ""}, {4, "考勤1*100", ""}}},
    {"a tax formula over attendance: E3 without an attendance row counts it as 0",
     {{1, "收入", 2, false}, {2, "个人所得税", 2, true}, {3, "实发", 2, false}},
     {{2, "工资1-考勤1*100", ""}, {3, "工资1-工资2", ""}}},
};

TEST_P(SalaryCalc, TheRunEqualsTheDocumentedPasses)
{
    insertBrackets({{1, 0, 3000, 3, 0}, {2, 3000, 12000, 10, 210}, {3, 12000, 25000, 20, 1410}});
    const QList<QStringList> people{{u"E1"_s, u"组长"_s}, {u"E2"_s, u"工人"_s}, {u"E3"_s, u"组长"_s}};
    for (const QStringList &p : people)
        db().exec(u"insert into [人事档案] ([编号],[姓名],[职务]) values (?,?,?)"_s, {p[0], p[0], p[1]});
    insertAttendance(kMonth, u"E1"_s, 1, 3);
    insertAttendance(kMonth, u"E2"_s, 1, 0.5);
    const QList<QList<std::pair<int, double>>> values{{{1, 12000}, {2, 25}, {3, 7}, {4, 1}, {5, 2}, {7, 40}},
                                                      {{1, 3000}, {2, 15}, {4, 0}, {5, 10}},
                                                      {{1, 26000}, {2, 5}, {3, 300}, {4, 9}, {7, 1}, {10, 4}}};
    for (const FormulaSet &set : kFormulaSets) {
        SCOPED_TRACE(set.name);
        db().exec(u"delete from [工资帐套项目]"_s);
        db().exec(u"delete from [工资计算公式]"_s);
        insertItems(kSet, set.items);
        insertFormulas(kSet, set.formulas);
        auto reset = [&] {
            db().exec(u"delete from [工资管理]"_s);
            for (int i = 0; i < people.size(); ++i)
                insertRow(kSet, kMonth, people[i][0], values[i]);
        };
        reset();
        const QStringList start = sheet(10, 6);
        calculate();
        const QStringList fast = sheet(10, 6);
        EXPECT_NE(fast, start) << "the formulas wrote nothing";
        reset();
        // A member without an attendance row reads his items as 0: in the
        // documented passes, a row of zeros.
        insertAttendance(kMonth, u"E3"_s, 1, 0);
        referenceRun(db(), kSet, kMonth, 5000);
        db().exec(u"delete from [考勤管理] where [员工编号]='E3'"_s);
        EXPECT_EQ(fast, sheet(10, 6));
    }
}

// Sets as deep as the program takes: sixty items each reading the one
// before, each reading the one after (which passes 1 and 3 bring up to date
// one by one), and a chain whose every level nests three calls. Each runs on
// both engines and equals the formula rows run one by one.
struct DeepSet {
    const char *name;
    std::function<QString(int item)> formula; // empty: the item is typed in
};

const DeepSet kDeepSets[] = {
    {"sixty items, each the one before plus one",
     [](int k) { return k == 1 ? QString() : u"工资%1+1"_s.arg(k - 1); }},
    {"sixty items, each the one after plus one",
     [](int k) { return k == 60 ? QString() : u"工资%1+1"_s.arg(k + 1); }},
    {"sixty items nesting iif, round and abs at every level",
     [](int k) {
         return k == 1 ? QString() : u"iif(工资%1>0,round(abs(工资%1*1.01)+0.5,2),工资%1-1)"_s.arg(k - 1);
     }},
};

TEST_P(SalaryCalc, SixtyChainedItemsComputeOnBothEngines)
{
    for (const DeepSet &set : kDeepSets) {
        SCOPED_TRACE(set.name);
        db().exec(u"delete from [工资帐套项目]"_s);
        db().exec(u"delete from [工资计算公式]"_s);
        QList<ItemDef> items;
        QList<FormulaDef> formulas;
        QList<QByteArray> texts;
        for (int k = 1; k <= 60; ++k) {
            items.append({k, "项目", 2, false});
            texts.append(set.formula(k).toUtf8());
        }
        insertItems(kSet, items);
        for (int k = 1; k <= 60; ++k) {
            if (!texts.at(k - 1).isEmpty())
                formulas.append({k, texts.at(k - 1).constData(), ""});
        }
        insertFormulas(kSet, formulas);
        auto reset = [&] {
            db().exec(u"delete from [工资管理]"_s);
            insertRow(kSet, kMonth, u"E1"_s, {{1, 100}, {60, 7}});
            insertRow(kSet, kMonth, u"E2"_s, {{1, -3.5}, {60, -2}});
        };
        reset();
        calculate();
        const QStringList fast = sheet(60);
        reset();
        referenceRun(db(), kSet, kMonth, 5000);
        EXPECT_EQ(fast, sheet(60));
        EXPECT_NE(fast.value(0).section(QLatin1Char('|'), 3 + 30, 3 + 30), u"0.00"_s) << "the chain wrote nothing";
    }
}

// The same figure on both engines at the edges of what a double holds. A
// number typed with more significant digits than the local file computes
// exactly is refused alike; a product whose exact decimal has 16 digits just
// below a half is the one stated limit (README): the local file's double is
// the double of the half itself.
TEST_P(SalaryCalc, FiguresAtTheEdgesOfADouble)
{
    const struct {
        const char *formula;
        int decimals;
        const char *sqlite; // the stored value, or the refusal's words
        const char *server;
    } cases[] = {
        {"9999999999999.99", 2, "9999999999999.99", "9999999999999.99"},
        {"9999999999999.995", 2, "有效数字多于15位", "有效数字多于15位"},
        {"round(0.49999999999999994,0)", 0, "有效数字多于15位", "有效数字多于15位"},
        {"工资2*1", 2, "9999999999999.99", "9999999999999.99"},
        {"13.61*(19.77*19.5)", 4, "5246.8592", "5246.8592"},
        {"21.71*19.15*8.5", 4, "3533.8453", "3533.8453"},
        {"14.9423*16.3381*38.9773", 4, "9515.4812", "9515.4811"},
        // Exactly 34382.87724999999; the local file's double is not the
        // half's own but reads as it in 15 significant digits.
        {"70.6911*42.6913*11.393", 4, "34382.8773", "34382.8772"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formula);
        db().exec(u"delete from [工资帐套项目]"_s);
        db().exec(u"delete from [工资计算公式]"_s);
        db().exec(u"delete from [工资管理]"_s);
        insertItems(kSet, {{1, "结果", c.decimals, false}, {2, "上限", 2, false}});
        insertFormulas(kSet, {{1, c.formula, ""}});
        insertRow(kSet, kMonth, u"E1"_s, {{2, 9999999999999.99}});
        const QString expected = QString::fromUtf8(engine() == Engine::Sqlite ? c.sqlite : c.server);
        try {
            calculate();
            EXPECT_EQ(db().scalar(u"select [工资1] from [工资管理]"_s).toString(), expected);
        } catch (const expr::FormulaRefused &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(expected)) << e.what();
        }
    }
}

TEST(SalaryCalcText, NumbersAndTheTaxValue)
{
    EXPECT_EQ(SalaryCalculation::numberLiteral(0.03), u"0.03"_s);
    EXPECT_EQ(SalaryCalculation::numberLiteral(1000000), u"1000000"_s);
    EXPECT_EQ(SalaryCalculation::numberLiteral(-5.5), u"(-5.5)"_s);
    EXPECT_EQ(SalaryCalculation::numberLiteral(qQNaN()), u"0"_s);
    EXPECT_EQ(SalaryCalculation::thresholdValue(u" 3500.5 "_s), 3500.5);
    EXPECT_EQ(SalaryCalculation::thresholdValue(u"五千"_s), 0);
    EXPECT_EQ(SalaryCalculation::thresholdValue(u""_s), 0);
    EXPECT_EQ(SalaryCalculation::taxValue(u"T"_s, u"c"_s, {{0, 1000, 3, 0}, {1000, 2000, 10, -5}}, 2),
              u"case when T>1000 then round(T*0.1-(-5),2) when T>0 and T<=1000 then round(T*0.03-0,2) "
                "when T<=0 then 0 else c end"_s);
}

} // namespace
