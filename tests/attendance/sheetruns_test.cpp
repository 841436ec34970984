// The month-wide runs of the monthly attendance sheet on a real database:
// the summary of the daily records within a scope, the computed items in
// number order over the whole month, a refused formula and a failing
// statement that leave the month as it was, zeroing, the personnel refresh
// and the month's lock.
#include "attendance/attendanceformula.h"
#include "attendance/sheetruns.h"
#include "frame/records/refusal.h"
#include "support/dbtest.h"
#include "support/tablerows.h"
#include "support/updatelog.h"

#include <QMap>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kMay = u"2024-05"_s;
const QString kApril = u"2024-04"_s;
const QString kProduction = u"总公司\\生产部"_s;
const QString kWorkshop = u"总公司\\生产部\\一车间"_s;
const QString kProductionTwo = u"总公司\\生产部二"_s;
const QString kSales = u"总公司\\销售部"_s;

QStringList itemColumnNames()
{
    QStringList columns;
    for (int n = 1; n <= AttendanceFormula::kItemColumns; ++n)
        columns << AttendanceFormula::columnOf(n);
    return columns;
}

class SheetRuns : public DbTest {
protected:
    void item(int number, const QString &name, const QString &type, const QVariant &formula = {})
    {
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[是否显示],[项目类型],[公式]) values (?,?,?,?,?)"_s,
                  {number, name, true, type, formula});
    }
    void entered(int number, const QString &name) { item(number, name, u"平时录入项目"_s); }
    void computed(int number, const QString &name, const QString &formula) { item(number, name, u"自动计算项目"_s, formula); }

    // A sheet row with the given item values (others 0).
    void sheetRow(const QString &month, const QVariant &employee, const QString &department, const QMap<int, double> &values = {},
                  bool locked = false)
    {
        QStringList columns = {u"[所属月份]"_s, u"[员工编号]"_s, u"[员工姓名]"_s, u"[所属部门]"_s, u"[锁定]"_s};
        QVariantList binds = {month, employee, u"员工"_s + employee.toString(), department, locked};
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << u"[%1]"_s.arg(AttendanceFormula::columnOf(it.key()));
            binds << it.value();
        }
        db().exec(u"insert into [考勤管理] (%1) values (%2)"_s
                      .arg(columns.join(QLatin1Char(',')), QStringList(binds.size(), u"?"_s).join(QLatin1Char(','))),
                  binds);
    }
    void record(const QString &employee, const QString &department, const QVariant &itemName, const QVariant &value,
                const QString &month = kMay)
    {
        db().exec(u"insert into [考勤信息] ([员工编号],[所属部门],[考勤项目],[项目数值],[所属月份],[考勤日期]) "
                    "values (?,?,?,?,?,?)"_s,
                  {employee, department, itemName, value, month, month + u"-10"_s});
    }
    void employee(const QString &number, const QString &department)
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]) "
                    "values (?,?,?,'技术员','工程师','钳工','二级',?)"_s,
                  {number, u"员工"_s + number, department, u"11010119900101"_s + number});
    }
    double value(const QString &month, const QString &employee, int number)
    {
        const QVariant v = db().scalar(u"select [%1] from [考勤管理] where [所属月份]=? and [员工编号]=?"_s
                                           .arg(AttendanceFormula::columnOf(number)),
                                       {month, employee});
        EXPECT_TRUE(v.isValid()) << employee.toStdString() << " has no row in " << month.toStdString();
        return v.toDouble();
    }
    // Every row of a month (all but the month itself), by employee.
    QStringList month(const QString &m)
    {
        return tableRows(db(), u"考勤管理"_s,
                         QStringList{u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"锁定"_s} + itemColumnNames(),
                         u"where [所属月份]=? order by [员工编号],[编号]"_s, {m});
    }
};

// Item names are the operator's text: "%1" or "%2" inside one stays as
// typed, so its records are summed like any other's.
TEST_P(SheetRuns, ItemsNamedWithPercentSignsAreSummed)
{
    entered(1, u"加班%1"_s);
    entered(2, u"事假%2"_s);
    sheetRow(kMay, u"A1"_s, kProduction);
    record(u"A1"_s, kProduction, u"加班%1"_s, 1.5);
    record(u"A1"_s, kProduction, u"事假%2"_s, 2.5);
    AttendanceSheet::summarise(db(), kMay, kProduction);
    EXPECT_DOUBLE_EQ(value(kMay, u"A1"_s, 1), 1.5);
    EXPECT_DOUBLE_EQ(value(kMay, u"A1"_s, 2), 2.5);
}

TEST_P(SheetRuns, SummaryAddsTheScopesRecordsOfEachEnteredItem)
{
    entered(1, u"迟到"_s);
    entered(2, u"病假"_s);
    entered(3, u"事假"_s);
    entered(61, u"超限"_s);
    computed(4, u"应出勤"_s, u"考勤1*2"_s);
    // Every column starts at 9, so what the summary leaves alone shows.
    QMap<int, double> nines;
    for (int n = 1; n <= 6; ++n)
        nines[n] = 9;
    for (const auto &[number, department] : {std::pair{"A1", kProduction}, std::pair{"A2", kWorkshop},
                                             std::pair{"A3", kProductionTwo}, std::pair{"A4", kProduction}}) {
        sheetRow(kMay, QString::fromUtf8(number), department, nines);
        sheetRow(kApril, QString::fromUtf8(number), department, nines);
    }
    record(u"A1"_s, kProduction, u"病假"_s, 2.5);
    record(u"A1"_s, kProduction, u"病假"_s, 1.5);
    record(u"A1"_s, kProductionTwo, u"病假"_s, 100); // a record kept outside the scope
    record(u"A1"_s, kProduction, u"迟到"_s, 0.1);
    record(u"A1"_s, kProduction, u"应出勤"_s, 8); // a computed item is no entered one
    record(u"A2"_s, kWorkshop, u"迟到"_s, QVariant());
    record(u"A2"_s, kWorkshop, u"病假"_s, 7, kApril);
    record(u"A2"_s, kWorkshop, QVariant(), 5);
    record(u"A2"_s, kWorkshop, u""_s, 5);
    record(u"A2"_s, kWorkshop, u"旷工"_s, 5); // no such item
    record(u"A2"_s, kWorkshop, u"超限"_s, 5); // an item without a column
    for (int i = 0; i < 10; ++i)
        record(u"A4"_s, kProduction, u"迟到"_s, 0.1);
    record(u"A3"_s, kProductionTwo, u"迟到"_s, 3);
    record(u"A3"_s, kProductionTwo, u"病假"_s, 3);
    const QStringList april = month(kApril);

    AttendanceSheet::summarise(db(), kMay, kProduction);

    const struct {
        const char *employee;
        int item;
        double expected;
    } cases[] = {
        {"A1", 2, 4},   {"A1", 1, 0.1}, {"A1", 3, 9}, {"A1", 4, 9}, {"A1", 5, 9},
        {"A2", 1, 0},   {"A2", 2, 9},   {"A2", 3, 9}, {"A2", 4, 9}, {"A2", 5, 9},
        {"A3", 1, 9},   {"A3", 2, 9},   {"A4", 1, 1}, {"A4", 2, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.employee << " 考勤" << c.item);
        // Exact: ten records of 0.1 give 1, not a neighbour of it.
        EXPECT_EQ(value(kMay, QString::fromUtf8(c.employee), c.item), c.expected);
    }
    EXPECT_EQ(month(kApril), april);

    // The whole company's scope takes 生产部二 in too.
    AttendanceSheet::summarise(db(), kMay, u"总公司"_s);
    EXPECT_DOUBLE_EQ(value(kMay, u"A1"_s, 2), 104);
    EXPECT_DOUBLE_EQ(value(kMay, u"A3"_s, 1), 3);
}

TEST_P(SheetRuns, ComputeRunsTheItemsInNumberOrderOverEveryRowOfTheMonth)
{
    // Stored out of their numbers' order: 4 reads what 3 writes.
    computed(4, u"加倍"_s, u"考勤3*2"_s);
    computed(3, u"合计"_s, u"考勤1+考勤2"_s);
    computed(5, u"累计"_s, u"考勤5+1"_s);
    computed(6, u"空白"_s, u""_s);
    computed(61, u"超限"_s, u"考勤1"_s);
    item(7, u"录入"_s, u"平时录入项目"_s, u"考勤1*100"_s);
    const QMap<int, double> values = {{1, 2}, {2, 3}, {5, 7}, {6, 4}, {7, 1}};
    for (const QString &department : {kProduction, kProductionTwo, kSales})
        sheetRow(kMay, department.section(QLatin1Char('\\'), -1), department, values);
    sheetRow(kApril, u"生产部"_s, kProduction, values);
    const QStringList april = month(kApril);

    AttendanceSheet::compute(db(), kMay);

    for (const QString &employee : {u"生产部"_s, u"生产部二"_s, u"销售部"_s}) {
        SCOPED_TRACE(employee.toStdString());
        EXPECT_DOUBLE_EQ(value(kMay, employee, 3), 5);
        EXPECT_DOUBLE_EQ(value(kMay, employee, 4), 10);
        EXPECT_DOUBLE_EQ(value(kMay, employee, 5), 8);
        EXPECT_DOUBLE_EQ(value(kMay, employee, 6), 4);
        EXPECT_DOUBLE_EQ(value(kMay, employee, 7), 1);
    }
    EXPECT_EQ(month(kApril), april);
}

TEST_P(SheetRuns, SharedStatementsLeaveTheMonthOneUpdatePerItemLeaves)
{
    using Formulas = QList<std::pair<int, const char *>>;
    const Formulas sets[] = {
        {{3, "考勤1+考勤2"}, {4, "考勤3*2"}, {5, "考勤5+1"}},
        {{3, "考勤4+1"}, {4, "考勤3*2"}, {6, "考勤3+考勤4"}},
        {{2, "考勤1*2"}, {3, "考勤2/考勤1"}, {4, "iif(考勤3>1,考勤2,0)"}, {5, "round(考勤4/3,2)"}, {6, "abs(考勤1-考勤6)"}},
        {{1, "考勤1+1"}, {2, "考勤1+考勤2"}, {8, "考勤8*考勤8"}, {9, "考勤2-考勤8"}},
        {{10, "考勤1"}, {11, "考勤2"}, {12, "考勤10+考勤11"}, {13, "考勤12/考勤7"}, {14, "考勤13"}},
    };
    const QString june = u"2024-06"_s;
    for (const Formulas &formulas : sets) {
        SCOPED_TRACE(formulas.front().second);
        db().exec(u"delete from [考勤项目]"_s);
        db().exec(u"delete from [考勤管理]"_s);
        for (const auto &[number, formula] : formulas)
            computed(number, u"项目%1"_s.arg(number), QString::fromUtf8(formula));
        // The same rows in May and June, some with zeros that divide.
        for (int e = 0; e < 4; ++e) {
            QMap<int, double> values;
            for (int n = 1; n <= 14; ++n)
                values[n] = (e * 7 + n * 3) % 5 * 1.5;
            for (const QString &m : {kMay, june})
                sheetRow(m, u"E%1"_s.arg(e), kProduction, values);
        }

        AttendanceSheet::compute(db(), kMay);
        for (const auto &[number, formula] : formulas)
            db().exec(u"update [考勤管理] set [%1]=%2 where [所属月份]=?"_s
                          .arg(AttendanceFormula::columnOf(number), AttendanceFormula::emitted(QString::fromUtf8(formula))),
                      {june});

        EXPECT_EQ(month(kMay), month(june));
    }
}

// Items that each read the one before twice: written out as one statement
// the run would double with every item, so it runs item group by item group,
// and leaves what one UPDATE per item leaves.
TEST_P(SheetRuns, ItemsReadingEachOtherOverAndOverLeaveWhatOneUpdatePerItemLeaves)
{
    const QString june = u"2024-06"_s;
    QList<std::pair<int, QString>> formulas;
    for (int n = 2; n <= 20; ++n)
        formulas.append({n, u"round(考勤%1/2+考勤%1/2,2)+考勤%2"_s.arg(n - 1).arg(n + 20)});
    for (const auto &[number, formula] : formulas)
        computed(number, u"项目%1"_s.arg(number), formula);
    for (int e = 0; e < 3; ++e) {
        QMap<int, double> values;
        for (int n = 1; n <= 40; ++n)
            values[n] = (e * 7 + n * 3) % 5 * 0.5;
        for (const QString &m : {kMay, june})
            sheetRow(m, u"E%1"_s.arg(e), kProduction, values);
    }

    AttendanceSheet::compute(db(), kMay);
    for (const auto &[number, formula] : formulas)
        db().exec(u"update [考勤管理] set [%1]=%2 where [所属月份]=?"_s
                      .arg(AttendanceFormula::columnOf(number), AttendanceFormula::emitted(formula)),
                  {june});

    EXPECT_EQ(month(kMay), month(june));
}

// Chains as long as the sheet takes: each item reading the one before, each
// reading the one after, each nesting iif, round and abs around the one
// before, and each a long sum over the one before. Written out in one
// statement they would nest deeper than the local file's parser reads, or
// than it takes one expression; the run cuts them into statements it reads,
// on both engines alike, and leaves what one UPDATE per item leaves.
TEST_P(SheetRuns, ChainsOfSixtyItemsLeaveWhatOneUpdatePerItemLeaves)
{
    const QString june = u"2024-06"_s;
    const std::function<QString(int)> chains[] = {
        [](int n) { return u"考勤%1+1"_s.arg(n - 1); },
        [](int n) { return n == 60 ? u"考勤1*2"_s : u"考勤%1+1"_s.arg(n + 1); },
        [](int n) { return u"iif(考勤%1>0,round(abs(考勤%1*1.01)+0.5,2),考勤%1-1)"_s.arg(n - 1); },
        [](int n) { return u"考勤%1"_s.arg(n - 1) + u"+0.3"_s.repeated(70); },
    };
    for (const auto &chain : chains) {
        SCOPED_TRACE(chain(2).toStdString());
        db().exec(u"delete from [考勤项目]"_s);
        db().exec(u"delete from [考勤管理]"_s);
        QList<std::pair<int, QString>> formulas;
        for (int n = 2; n <= 60; ++n)
            formulas.append({n, chain(n)});
        for (const auto &[number, formula] : formulas)
            computed(number, u"项目%1"_s.arg(number), formula);
        for (int e = 0; e < 3; ++e) {
            QMap<int, double> values;
            for (int n = 1; n <= 60; ++n)
                values[n] = (e * 7 + n * 3) % 5 * 0.5 - 1;
            for (const QString &m : {kMay, june})
                sheetRow(m, u"E%1"_s.arg(e), kProduction, values);
        }

        AttendanceSheet::compute(db(), kMay);
        for (const auto &[number, formula] : formulas)
            db().exec(u"update [考勤管理] set [%1]=%2 where [所属月份]=?"_s
                          .arg(AttendanceFormula::columnOf(number),
                               db().dialect().storedNumber(AttendanceFormula::emitted(formula), 4)),
                      {june});

        EXPECT_EQ(month(kMay), month(june));
        EXPECT_NE(value(kMay, u"E1"_s, 60), 0);
    }
}

// On the server every row an UPDATE writes is a new row version, kept until
// the table is vacuumed: a month summed or computed again writes only the
// rows whose values change, so a month run over and over keeps its size.
TEST_P(SheetRuns, RunsAgainWriteOnlyTheRowsTheyChangeOnTheServer)
{
    entered(1, u"事假"_s);
    computed(2, u"扣款"_s, u"考勤1*10"_s);
    for (const char *e : {"E1", "E2", "E3"}) {
        sheetRow(kMay, QString::fromLatin1(e), kProduction);
        record(QString::fromLatin1(e), kProduction, u"事假"_s, 1.5);
    }
    AttendanceSheet::summarise(db(), kMay, u"总公司"_s);
    AttendanceSheet::compute(db(), kMay);
    const QStringList first = month(kMay);
    logRowWrites(db(), u"考勤管理"_s);
    AttendanceSheet::summarise(db(), kMay, u"总公司"_s);
    AttendanceSheet::compute(db(), kMay);
    EXPECT_EQ(month(kMay), first);
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(db().scalar(u"select count(*) from [写入]"_s).toInt(), 0);
    }
    // One employee's record changes: his row alone is written again.
    record(u"E2"_s, kProduction, u"事假"_s, 1);
    db().exec(u"delete from [写入]"_s);
    AttendanceSheet::summarise(db(), kMay, u"总公司"_s);
    AttendanceSheet::compute(db(), kMay);
    EXPECT_EQ(value(kMay, u"E2"_s, 2), 25);
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(db().scalar(u"select count(distinct [编号]) from [写入]"_s).toInt(), 1);
    }
}

TEST_P(SheetRuns, ARefusedFormulaStopsTheRunBeforeAnythingIsWritten)
{
    computed(3, u"合计"_s, u"考勤1+考勤2"_s);
    computed(4, u"加倍"_s, u"考勤61*2"_s);
    computed(5, u"累计"_s, u"考勤5+1"_s);
    sheetRow(kMay, u"A1"_s, kProduction, {{1, 2}, {2, 3}, {5, 7}});
    const QStringList before = month(kMay);
    try {
        AttendanceSheet::compute(db(), kMay);
        ADD_FAILURE() << "the refused formula ran";
    } catch (const AttendanceSheet::FormulaRefused &e) {
        EXPECT_EQ(e.message(), u"公式错误：导致不能继续进行！原因为：\r\n加倍：未知的字段“考勤61”"_s);
    }
    EXPECT_EQ(month(kMay), before);
}

TEST_P(SheetRuns, AFailingStatementLeavesTheMonthAsItWas)
{
    // Two statements: 4 reads what 3 writes; the second one is refused.
    computed(3, u"合计"_s, u"考勤1+考勤2"_s);
    computed(4, u"加倍"_s, u"考勤3*2"_s);
    computed(5, u"累计"_s, u"考勤5+1"_s);
    sheetRow(kMay, u"A1"_s, kProduction, {{1, 2}, {2, 3}, {5, 7}});
    sheetRow(kMay, u"A2"_s, kProduction, {{1, 1}, {2, 1}});
    const QStringList before = month(kMay);
    DbRefusal refusal(db(), u"考勤管理"_s, u"update"_s, u"new.\"考勤4\"=10"_s, u"refused 10"_s);
    try {
        AttendanceSheet::compute(db(), kMay);
        ADD_FAILURE() << "the refused statement went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"refused 10"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(month(kMay), before);

    // Inside a run of the caller's, the caller's own writes go too.
    {
        Transaction tx(db());
        db().exec(u"update [考勤管理] set [考勤6]=1 where [所属月份]=?"_s, {kMay});
        EXPECT_THROW(AttendanceSheet::compute(db(), kMay), DbError);
    }
    EXPECT_EQ(month(kMay), before);
}

// The item columns keep four decimals on both engines: a quotient is
// stored as the server stores it, and an item reading it reads that value.
TEST_P(SheetRuns, ComputedValuesAreStoredWithTheColumnsDecimalsOnBothEngines)
{
    computed(3, u"出勤率"_s, u"考勤1/考勤2"_s);
    computed(4, u"折算"_s, u"考勤3*3000"_s);
    computed(5, u"舍入"_s, u"考勤6+0.00005"_s);
    sheetRow(kMay, u"A1"_s, kProduction, {{1, 20}, {2, 21}, {6, 1.2345}});
    AttendanceSheet::compute(db(), kMay);
    EXPECT_DOUBLE_EQ(value(kMay, u"A1"_s, 3), 0.9524);
    EXPECT_DOUBLE_EQ(value(kMay, u"A1"_s, 4), 2857.2);
    EXPECT_DOUBLE_EQ(value(kMay, u"A1"_s, 5), 1.2346);
}

// Sums are stored as the column keeps them on both engines, a half-way sum
// rounded away from zero; a sum no column can hold refuses the whole run
// with one message naming the item and the employee, and nothing changes.
TEST_P(SheetRuns, SummaryRoundsAsTheColumnAndRefusesASumOutOfRange)
{
    entered(1, u"迟到"_s);
    entered(2, u"病假"_s);
    sheetRow(kMay, u"A1"_s, kProduction);
    sheetRow(kMay, u"A2"_s, kProduction);
    record(u"A1"_s, kProduction, u"迟到"_s, 1.10005);
    record(u"A1"_s, kProduction, u"迟到"_s, 2.2);
    record(u"A2"_s, kProduction, u"迟到"_s, -0.33335);
    record(u"A2"_s, kProduction, u"迟到"_s, -0.33335);
    record(u"A2"_s, kProduction, u"迟到"_s, -0.33335);
    AttendanceSheet::summarise(db(), kMay, kProduction);
    EXPECT_DOUBLE_EQ(value(kMay, u"A1"_s, 1), 3.3001);
    EXPECT_DOUBLE_EQ(value(kMay, u"A2"_s, 1), -1.0001);

    record(u"A2"_s, kProduction, u"病假"_s, 1);
    record(u"A2"_s, kProduction, u"病假"_s, 10000000000000000.0);
    const QStringList before = month(kMay);
    try {
        AttendanceSheet::summarise(db(), kMay, kProduction);
        ADD_FAILURE() << "the run went through";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"考勤数据汇总失败，没有保存任何数据：考勤项目【病假】员工【A2】的汇总结果超出允许的范围"
                                 "（整数部分最多15位）。"_s);
    }
    EXPECT_EQ(month(kMay), before);
}

// A result no column can hold refuses the whole run on both engines, naming
// the item and the employee; nothing of the month changes.
TEST_P(SheetRuns, AResultOutOfRangeRefusesTheWholeRunNamingTheItemAndTheEmployee)
{
    computed(3, u"合计"_s, u"考勤1+考勤2"_s);
    computed(4, u"放大"_s, u"考勤3*99999999999*99999999999"_s);
    sheetRow(kMay, u"A1"_s, kProduction, {{1, 0}, {2, 0}});
    sheetRow(kMay, u"A2"_s, kProduction, {{1, 1}, {2, 2}});
    sheetRow(kMay, u"A3"_s, kProduction, {{1, 1}, {2, 2}});
    const QStringList before = month(kMay);
    try {
        AttendanceSheet::compute(db(), kMay);
        ADD_FAILURE() << "the run went through";
    } catch (const AttendanceSheet::FormulaRefused &e) {
        EXPECT_EQ(e.message(),
                  u"公式错误：导致不能继续进行！原因为：\r\n放大：员工【A2】的计算结果超出允许的范围（整数部分最多15位）"_s);
    }
    EXPECT_EQ(month(kMay), before);
}

TEST_P(SheetRuns, ZeroingClearsTheSixtyItemsOfEveryRowOfTheMonth)
{
    QMap<int, double> values;
    for (int n = 1; n <= AttendanceFormula::kItemColumns; ++n)
        values[n] = n + 0.5;
    sheetRow(kMay, u"A1"_s, kProduction, values);
    sheetRow(kMay, u"A3"_s, kSales, values, true);
    sheetRow(kApril, u"A1"_s, kProduction, values);
    const QStringList april = month(kApril);

    AttendanceSheet::zero(db(), kMay);

    const Rows rows = db().query(u"select %1 from [考勤管理] where [所属月份]=?"_s.arg(itemColumnNames().join(u","_s)), {kMay});
    ASSERT_EQ(rows.size(), 2);
    for (const QVariantList &r : rows.data) {
        for (const QVariant &v : r)
            EXPECT_EQ(v.toDouble(), 0.0);
    }
    EXPECT_EQ(month(kApril), april);
}

TEST_P(SheetRuns, TheRefreshAddsTheScopesJoinersAndRemovesItsLeavers)
{
    employee(u"E1"_s, kProduction);     // has a row
    employee(u"E2"_s, kWorkshop);       // joined
    employee(u"E3"_s, kProductionTwo);  // joined, outside the scope
    employee(u"E4"_s, kSales);          // has a row, outside the scope
    sheetRow(kMay, u"E1"_s, kProduction, {{1, 3}});
    sheetRow(kMay, u"E4"_s, kProduction, {{1, 4}}); // moved away since, still employed
    sheetRow(kMay, u"L1"_s, kWorkshop, {{1, 5}});   // left
    sheetRow(kMay, u"L2"_s, kProductionTwo);        // left, outside the scope
    sheetRow(kMay, u""_s, kSales);                  // no employee number
    sheetRow(kMay, QVariant(), kSales);
    sheetRow(kApril, u"L1"_s, kWorkshop);

    AttendanceSheet::addJoiners(db(), kMay, kProduction);
    AttendanceSheet::removeLeavers(db(), kMay, kProduction);

    // In the order of the texts: the engines sort a Null employee number apart.
    QStringList rows = tableRows(db(), u"考勤管理"_s, {u"员工编号"_s, u"所属部门"_s}, u"where [所属月份]=?"_s, {kMay});
    rows.sort();
    EXPECT_EQ(rows, (QStringList{u"<null>|"_s + kSales, u"E1|"_s + kProduction,
                                 u"E2|"_s + kWorkshop, u"E4|"_s + kProduction, u"L2|"_s + kProductionTwo,
                                 u"|"_s + kSales}))
        << rows.join(u"\n"_s).toStdString();
    const Rows added = db().query(u"select * from [考勤管理] where [员工编号]='E2'"_s);
    ASSERT_EQ(added.size(), 1);
    const QStringList identity = {u"所属月份"_s, u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"身份证号"_s};
    QStringList copied;
    for (const QString &c : identity)
        copied << added.value(0, c).toString();
    EXPECT_EQ(copied, (QStringList{kMay, u"E2"_s, u"员工E2"_s, kWorkshop, u"技术员"_s, u"工程师"_s, u"钳工"_s, u"二级"_s,
                                   u"11010119900101E2"_s}));
    for (const QString &c : itemColumnNames())
        EXPECT_EQ(added.value(0, c).toDouble(), 0.0) << c.toStdString();
    EXPECT_FALSE(added.value(0, u"锁定"_s).toBool());
    EXPECT_FALSE(AttendanceSheet::monthLocked(db(), kMay));
    EXPECT_DOUBLE_EQ(value(kMay, u"E1"_s, 1), 3);
    EXPECT_EQ(db().scalar(u"select count(*) from [考勤管理] where [员工编号]='L1'"_s).toInt(), 1); // April's

    // Once more: nobody left to add or remove.
    const QStringList after = month(kMay);
    AttendanceSheet::addJoiners(db(), kMay, kProduction);
    AttendanceSheet::removeLeavers(db(), kMay, kProduction);
    EXPECT_EQ(month(kMay), after);
}

// After a refresh, whom it passed by for the operator's scope: the leavers
// whose rows lie outside it, the employees outside it or without a
// department; rows without an employee number are nobody. Each operator
// hears of what his own scope leaves.
TEST_P(SheetRuns, TheRefreshNamesWhomItPassedBy)
{
    employee(u"E1"_s, kProduction);    // has a row
    employee(u"E2"_s, kWorkshop);      // joined
    employee(u"E3"_s, kProductionTwo); // joined, outside 生产部
    employee(u"E5"_s, u""_s);          // joined, no department
    sheetRow(kMay, u"E1"_s, kProduction);
    sheetRow(kMay, u"L1"_s, kWorkshop);      // left
    sheetRow(kMay, u"L2"_s, kProductionTwo); // left, outside 生产部
    sheetRow(kMay, u""_s, kSales);
    sheetRow(kMay, QVariant(), kSales);
    const QString noDepartment =
        u"以下 1 名员工在人事档案中没有所属部门，没有加入本月考勤表：E5 员工E5。需先在人事档案中填写其所属部门。"_s;
    const QString leaver =
        u"以下 1 名已离职员工的考勤行不在您的管理范围内，没有移出本月考勤表：L2 员工L2。需由管理其所在部门的操作员刷新。"_s;
    const QString outside =
        u"以下 1 名员工不在您的管理范围内，没有加入本月考勤表：E3 员工E3。需由管理其所在部门的操作员用【人事刷新】加入。"_s;

    AttendanceSheet::removeLeavers(db(), kMay, kProduction);
    AttendanceSheet::addJoiners(db(), kMay, kProduction);
    EXPECT_EQ(AttendanceSheet::refreshPassedBy(db(), kMay, kProduction, true, false), leaver);
    EXPECT_EQ(AttendanceSheet::refreshPassedBy(db(), kMay, kProduction, false, true), outside + u"\n"_s + noDepartment);
    EXPECT_EQ(AttendanceSheet::refreshPassedBy(db(), kMay, kProduction, true, true),
              leaver + u"\n"_s + outside + u"\n"_s + noDepartment);

    // 生产部二's operator takes L2 out and E3 in; E5 is nobody's, and 生产部
    // is not his.
    AttendanceSheet::removeLeavers(db(), kMay, kProductionTwo);
    AttendanceSheet::addJoiners(db(), kMay, kProductionTwo);
    EXPECT_EQ(AttendanceSheet::refreshPassedBy(db(), kMay, kProductionTwo, true, true), noDepartment);
    EXPECT_EQ(AttendanceSheet::refreshPassedBy(db(), kMay, kProduction, true, true), noDepartment);
    // With a department of 生产部, E5 comes in: nobody is passed by.
    db().exec(u"update [人事档案] set [所属部门]=? where [编号]='E5'"_s, {kWorkshop});
    AttendanceSheet::addJoiners(db(), kMay, kProduction);
    EXPECT_EQ(AttendanceSheet::refreshPassedBy(db(), kMay, kProduction, true, true), QString());
}

// Before 数据汇总, the employees whose records in the operator's scope have
// no row of the month to be summed into: those his 人事刷新 adds named (the
// first five and "等"), the others counted; 人事刷新 offered when it adds
// any. Records of other months, of other scopes, of items the summary does
// not sum and of employees who left are not asked about.
TEST_P(SheetRuns, SummaryNamesTheEmployeesWithRecordsButNoRow)
{
    entered(1, u"迟到"_s);
    entered(61, u"超限"_s);
    computed(3, u"合计"_s, u"考勤1*2"_s);
    employee(u"E1"_s, kProduction);
    sheetRow(kMay, u"E1"_s, kProduction);
    record(u"E1"_s, kProduction, u"迟到"_s, 1);
    for (const char *no : {"J1", "J2", "J3", "J4", "J5", "J6"}) {
        employee(QString::fromLatin1(no), kWorkshop);
        record(QString::fromLatin1(no), kWorkshop, u"迟到"_s, 1);
    }
    employee(u"O1"_s, kSales); // moved to 销售部, his records still of 生产部
    record(u"O1"_s, kProduction, u"迟到"_s, 1);
    employee(u"N1"_s, u""_s);
    record(u"N1"_s, kProduction, u"迟到"_s, 1);
    record(u"L1"_s, kProduction, u"迟到"_s, 1); // left
    employee(u"X1"_s, kProduction);             // only records the summary does not sum
    record(u"X1"_s, kProduction, u"超限"_s, 1);
    record(u"X1"_s, kProduction, u"合计"_s, 1);
    record(u"X1"_s, kProduction, u"迟到"_s, 1, kApril);
    employee(u"T1"_s, kProductionTwo);
    record(u"T1"_s, kProductionTwo, u"迟到"_s, 1);
    db().exec(u"update [考勤信息] set [员工姓名]='员工'||[员工编号]"_s);

    const QString how = u"用【人事刷新】把他们加入考勤表。"_s;
    const QString offer = u"是否先用【人事刷新】把您管理范围内的入职员工加入该月考勤表，再汇总？\n"
                            "选择「是」先刷新再汇总，「否」只汇总考勤表中已有的员工，「取消」不汇总。"_s;
    const QString others = u"另有 1 名员工不在您的管理范围内，需由管理其所在部门的操作员"_s + how
                           + u"\n另有 1 名员工在人事档案中没有所属部门，需先在人事档案中填写其所属部门，再"_s + how;
    PassedByQuestion asked = AttendanceSheet::summaryQuestion(db(), kMay, kProduction);
    EXPECT_EQ(asked.text, u"【2024-05】的考勤表中没有以下 6 名员工，他们在该月的日常考勤记录不会汇总："
                          "J1 员工J1、J2 员工J2、J3 员工J3、J4 员工J4、J5 员工J5 等。\n"_s
                              + others + u"\n"_s + offer);
    EXPECT_TRUE(asked.offersStep);
    asked = AttendanceSheet::summaryQuestion(db(), kMay, kProductionTwo);
    EXPECT_EQ(asked.text, u"【2024-05】的考勤表中没有以下 1 名员工，他们在该月的日常考勤记录不会汇总：T1 员工T1。\n"_s + offer);
    EXPECT_TRUE(asked.offersStep);
    EXPECT_EQ(AttendanceSheet::summaryQuestion(db(), kMay, kSales).text, QString());

    // After 人事刷新 of 生产部 the others are left: counted, and the run only
    // asked whether to go on.
    AttendanceSheet::addJoiners(db(), kMay, kProduction);
    asked = AttendanceSheet::summaryQuestion(db(), kMay, kProduction);
    EXPECT_EQ(asked.text, u"【2024-05】的考勤表中没有 2 名员工，他们在该月的日常考勤记录不会汇总。\n"
                          "其中 1 名不在您的管理范围内，需由管理其所在部门的操作员"_s
                              + how + u"\n其中 1 名在人事档案中没有所属部门，需先在人事档案中填写其所属部门，再"_s + how
                              + u"\n是否继续汇总？"_s);
    EXPECT_FALSE(asked.offersStep);
}

TEST_P(SheetRuns, AMonthIsLockedWhenAnyOfItsRowsIs)
{
    sheetRow(kMay, u"A1"_s, kProduction);
    sheetRow(kMay, u"A2"_s, kSales, {}, true);
    sheetRow(kMay, u"A3"_s, kProduction);
    sheetRow(kApril, u"A1"_s, kProduction);
    EXPECT_TRUE(AttendanceSheet::monthLocked(db(), kMay));
    EXPECT_FALSE(AttendanceSheet::monthLocked(db(), kApril));
    EXPECT_FALSE(AttendanceSheet::monthLocked(db(), u"2024-06"_s));
}

} // namespace

KORVAN_ENGINES(SheetRuns);
