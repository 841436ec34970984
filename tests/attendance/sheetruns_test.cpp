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

#include <QMap>

namespace {

using S = QString;

const S kMay = S("2024-05");
const S kApril = S("2024-04");
const S kProduction = S("总公司\\生产部");
const S kWorkshop = S("总公司\\生产部\\一车间");
const S kProductionTwo = S("总公司\\生产部二");
const S kSales = S("总公司\\销售部");

QStringList itemColumnNames()
{
    QStringList columns;
    for (int n = 1; n <= AttendanceFormula::kItemColumns; ++n)
        columns << AttendanceFormula::columnOf(n);
    return columns;
}

class SheetRuns : public DbTest {
protected:
    void item(int number, const S &name, const S &type, const QVariant &formula = {})
    {
        db().exec(S("insert into [考勤项目] ([序号],[考勤项目],[是否显示],[项目类型],[公式]) values (?,?,?,?,?)"),
                  {number, name, true, type, formula});
    }
    void entered(int number, const S &name) { item(number, name, S("平时录入项目")); }
    void computed(int number, const S &name, const S &formula) { item(number, name, S("自动计算项目"), formula); }

    // A sheet row with the given item values (others 0).
    void sheetRow(const S &month, const QVariant &employee, const S &department, const QMap<int, double> &values = {},
                  bool locked = false)
    {
        QStringList columns = {S("[所属月份]"), S("[员工编号]"), S("[员工姓名]"), S("[所属部门]"), S("[锁定]")};
        QVariantList binds = {month, employee, S("员工") + employee.toString(), department, locked};
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << S("[%1]").arg(AttendanceFormula::columnOf(it.key()));
            binds << it.value();
        }
        db().exec(S("insert into [考勤管理] (%1) values (%2)")
                      .arg(columns.join(QLatin1Char(',')), QStringList(binds.size(), S("?")).join(QLatin1Char(','))),
                  binds);
    }
    void record(const S &employee, const S &department, const QVariant &itemName, const QVariant &value,
                const S &month = kMay)
    {
        db().exec(S("insert into [考勤信息] ([员工编号],[所属部门],[考勤项目],[项目数值],[所属月份],[考勤日期]) "
                    "values (?,?,?,?,?,?)"),
                  {employee, department, itemName, value, month, month + S("-10")});
    }
    void employee(const S &number, const S &department)
    {
        db().exec(S("insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]) "
                    "values (?,?,?,'技术员','工程师','钳工','二级',?)"),
                  {number, S("员工") + number, department, S("11010119900101") + number});
    }
    double value(const S &month, const S &employee, int number)
    {
        const QVariant v = db().scalar(S("select [%1] from [考勤管理] where [所属月份]=? and [员工编号]=?")
                                           .arg(AttendanceFormula::columnOf(number)),
                                       {month, employee});
        EXPECT_TRUE(v.isValid()) << employee.toStdString() << " has no row in " << month.toStdString();
        return v.toDouble();
    }
    // Every row of a month (all but the month itself), by employee.
    QStringList month(const S &m)
    {
        return tableRows(db(), S("考勤管理"),
                         QStringList{S("员工编号"), S("员工姓名"), S("所属部门"), S("锁定")} + itemColumnNames(),
                         S("where [所属月份]=? order by [员工编号],[编号]"), {m});
    }
};

// Item names are the operator's text: "%1" or "%2" inside one stays as
// typed, so its records are summed like any other's.
TEST_P(SheetRuns, ItemsNamedWithPercentSignsAreSummed)
{
    entered(1, S("加班%1"));
    entered(2, S("事假%2"));
    sheetRow(kMay, S("A1"), kProduction);
    record(S("A1"), kProduction, S("加班%1"), 1.5);
    record(S("A1"), kProduction, S("事假%2"), 2.5);
    AttendanceSheet::summarise(db(), kMay, kProduction);
    EXPECT_DOUBLE_EQ(value(kMay, S("A1"), 1), 1.5);
    EXPECT_DOUBLE_EQ(value(kMay, S("A1"), 2), 2.5);
}

TEST_P(SheetRuns, SummaryAddsTheScopesRecordsOfEachEnteredItem)
{
    entered(1, S("迟到"));
    entered(2, S("病假"));
    entered(3, S("事假"));
    entered(61, S("超限"));
    computed(4, S("应出勤"), S("考勤1*2"));
    // Every column starts at 9, so what the summary leaves alone shows.
    QMap<int, double> nines;
    for (int n = 1; n <= 6; ++n)
        nines[n] = 9;
    for (const auto &[number, department] : {std::pair{"A1", kProduction}, std::pair{"A2", kWorkshop},
                                             std::pair{"A3", kProductionTwo}, std::pair{"A4", kProduction}}) {
        sheetRow(kMay, S(number), department, nines);
        sheetRow(kApril, S(number), department, nines);
    }
    record(S("A1"), kProduction, S("病假"), 2.5);
    record(S("A1"), kProduction, S("病假"), 1.5);
    record(S("A1"), kProductionTwo, S("病假"), 100); // a record kept outside the scope
    record(S("A1"), kProduction, S("迟到"), 0.1);
    record(S("A1"), kProduction, S("应出勤"), 8); // a computed item is no entered one
    record(S("A2"), kWorkshop, S("迟到"), QVariant());
    record(S("A2"), kWorkshop, S("病假"), 7, kApril);
    record(S("A2"), kWorkshop, QVariant(), 5);
    record(S("A2"), kWorkshop, S(""), 5);
    record(S("A2"), kWorkshop, S("旷工"), 5); // no such item
    record(S("A2"), kWorkshop, S("超限"), 5); // an item without a column
    for (int i = 0; i < 10; ++i)
        record(S("A4"), kProduction, S("迟到"), 0.1);
    record(S("A3"), kProductionTwo, S("迟到"), 3);
    record(S("A3"), kProductionTwo, S("病假"), 3);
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
        EXPECT_EQ(value(kMay, S(c.employee), c.item), c.expected);
    }
    EXPECT_EQ(month(kApril), april);

    // The whole company's scope takes 生产部二 in too.
    AttendanceSheet::summarise(db(), kMay, S("总公司"));
    EXPECT_DOUBLE_EQ(value(kMay, S("A1"), 2), 104);
    EXPECT_DOUBLE_EQ(value(kMay, S("A3"), 1), 3);
}

TEST_P(SheetRuns, ComputeRunsTheItemsInNumberOrderOverEveryRowOfTheMonth)
{
    // Stored out of their numbers' order: 4 reads what 3 writes.
    computed(4, S("加倍"), S("考勤3*2"));
    computed(3, S("合计"), S("考勤1+考勤2"));
    computed(5, S("累计"), S("考勤5+1"));
    computed(6, S("空白"), S(""));
    computed(61, S("超限"), S("考勤1"));
    item(7, S("录入"), S("平时录入项目"), S("考勤1*100"));
    const QMap<int, double> values = {{1, 2}, {2, 3}, {5, 7}, {6, 4}, {7, 1}};
    for (const S &department : {kProduction, kProductionTwo, kSales})
        sheetRow(kMay, department.section(QLatin1Char('\\'), -1), department, values);
    sheetRow(kApril, S("生产部"), kProduction, values);
    const QStringList april = month(kApril);

    AttendanceSheet::compute(db(), kMay);

    for (const S &employee : {S("生产部"), S("生产部二"), S("销售部")}) {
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
    const S june = S("2024-06");
    for (const Formulas &formulas : sets) {
        SCOPED_TRACE(formulas.front().second);
        db().exec(S("delete from [考勤项目]"));
        db().exec(S("delete from [考勤管理]"));
        for (const auto &[number, formula] : formulas)
            computed(number, S("项目%1").arg(number), S::fromUtf8(formula));
        // The same rows in May and June, some with zeros that divide.
        for (int e = 0; e < 4; ++e) {
            QMap<int, double> values;
            for (int n = 1; n <= 14; ++n)
                values[n] = (e * 7 + n * 3) % 5 * 1.5;
            for (const S &m : {kMay, june})
                sheetRow(m, S("E%1").arg(e), kProduction, values);
        }

        AttendanceSheet::compute(db(), kMay);
        for (const auto &[number, formula] : formulas)
            db().exec(S("update [考勤管理] set [%1]=%2 where [所属月份]=?")
                          .arg(AttendanceFormula::columnOf(number), AttendanceFormula::emitted(S::fromUtf8(formula))),
                      {june});

        EXPECT_EQ(month(kMay), month(june));
    }
}

TEST_P(SheetRuns, ARefusedFormulaStopsTheRunBeforeAnythingIsWritten)
{
    computed(3, S("合计"), S("考勤1+考勤2"));
    computed(4, S("加倍"), S("考勤61*2"));
    computed(5, S("累计"), S("考勤5+1"));
    sheetRow(kMay, S("A1"), kProduction, {{1, 2}, {2, 3}, {5, 7}});
    const QStringList before = month(kMay);
    try {
        AttendanceSheet::compute(db(), kMay);
        ADD_FAILURE() << "the refused formula ran";
    } catch (const AttendanceSheet::FormulaRefused &e) {
        EXPECT_EQ(e.message(), S("公式错误：导致不能继续进行！原因为：\r\n加倍：未知的字段“考勤61”"));
    }
    EXPECT_EQ(month(kMay), before);
}

TEST_P(SheetRuns, AFailingStatementLeavesTheMonthAsItWas)
{
    // Two statements: 4 reads what 3 writes; the second one is refused.
    computed(3, S("合计"), S("考勤1+考勤2"));
    computed(4, S("加倍"), S("考勤3*2"));
    computed(5, S("累计"), S("考勤5+1"));
    sheetRow(kMay, S("A1"), kProduction, {{1, 2}, {2, 3}, {5, 7}});
    sheetRow(kMay, S("A2"), kProduction, {{1, 1}, {2, 1}});
    const QStringList before = month(kMay);
    DbRefusal refusal(db(), S("考勤管理"), S("update"), S("new.\"考勤4\"=10"), S("refused 10"));
    try {
        AttendanceSheet::compute(db(), kMay);
        ADD_FAILURE() << "the refused statement went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(S("refused 10"))) << e.message().toStdString();
    }
    EXPECT_EQ(month(kMay), before);

    // Inside a run of the caller's, the caller's own writes go too.
    {
        Transaction tx(db());
        db().exec(S("update [考勤管理] set [考勤6]=1 where [所属月份]=?"), {kMay});
        EXPECT_THROW(AttendanceSheet::compute(db(), kMay), DbError);
    }
    EXPECT_EQ(month(kMay), before);
}

// The item columns keep four decimals on both engines: a quotient is
// stored as the server stores it, and an item reading it reads that value.
TEST_P(SheetRuns, ComputedValuesAreStoredWithTheColumnsDecimalsOnBothEngines)
{
    computed(3, S("出勤率"), S("考勤1/考勤2"));
    computed(4, S("折算"), S("考勤3*3000"));
    computed(5, S("舍入"), S("考勤6+0.00005"));
    sheetRow(kMay, S("A1"), kProduction, {{1, 20}, {2, 21}, {6, 1.2345}});
    AttendanceSheet::compute(db(), kMay);
    EXPECT_DOUBLE_EQ(value(kMay, S("A1"), 3), 0.9524);
    EXPECT_DOUBLE_EQ(value(kMay, S("A1"), 4), 2857.2);
    EXPECT_DOUBLE_EQ(value(kMay, S("A1"), 5), 1.2346);
}

// A result no column can hold refuses the whole run on both engines, naming
// the item and the employee; nothing of the month changes.
TEST_P(SheetRuns, AResultOutOfRangeRefusesTheWholeRunNamingTheItemAndTheEmployee)
{
    computed(3, S("合计"), S("考勤1+考勤2"));
    computed(4, S("放大"), S("考勤3*99999999999*99999999999"));
    sheetRow(kMay, S("A1"), kProduction, {{1, 0}, {2, 0}});
    sheetRow(kMay, S("A2"), kProduction, {{1, 1}, {2, 2}});
    sheetRow(kMay, S("A3"), kProduction, {{1, 1}, {2, 2}});
    const QStringList before = month(kMay);
    try {
        AttendanceSheet::compute(db(), kMay);
        ADD_FAILURE() << "the run went through";
    } catch (const AttendanceSheet::FormulaRefused &e) {
        EXPECT_EQ(e.message(),
                  S("公式错误：导致不能继续进行！原因为：\r\n放大：员工【A2】的计算结果超出允许的范围（整数部分最多15位）"));
    }
    EXPECT_EQ(month(kMay), before);
}

TEST_P(SheetRuns, ZeroingClearsTheSixtyItemsOfEveryRowOfTheMonth)
{
    QMap<int, double> values;
    for (int n = 1; n <= AttendanceFormula::kItemColumns; ++n)
        values[n] = n + 0.5;
    sheetRow(kMay, S("A1"), kProduction, values);
    sheetRow(kMay, S("A3"), kSales, values, true);
    sheetRow(kApril, S("A1"), kProduction, values);
    const QStringList april = month(kApril);

    AttendanceSheet::zero(db(), kMay);

    const Rows rows = db().query(S("select %1 from [考勤管理] where [所属月份]=?").arg(itemColumnNames().join(S(","))), {kMay});
    ASSERT_EQ(rows.size(), 2);
    for (const QVariantList &r : rows.data) {
        for (const QVariant &v : r)
            EXPECT_EQ(v.toDouble(), 0.0);
    }
    EXPECT_EQ(month(kApril), april);
}

TEST_P(SheetRuns, TheRefreshAddsTheScopesJoinersAndRemovesItsLeavers)
{
    employee(S("E1"), kProduction);     // has a row
    employee(S("E2"), kWorkshop);       // joined
    employee(S("E3"), kProductionTwo);  // joined, outside the scope
    employee(S("E4"), kSales);          // has a row, outside the scope
    sheetRow(kMay, S("E1"), kProduction, {{1, 3}});
    sheetRow(kMay, S("E4"), kProduction, {{1, 4}}); // moved away since, still employed
    sheetRow(kMay, S("L1"), kWorkshop, {{1, 5}});   // left
    sheetRow(kMay, S("L2"), kProductionTwo);        // left, outside the scope
    sheetRow(kMay, S(""), kSales);                  // no employee number
    sheetRow(kMay, QVariant(), kSales);
    sheetRow(kApril, S("L1"), kWorkshop);

    AttendanceSheet::addJoiners(db(), kMay, kProduction);
    AttendanceSheet::removeLeavers(db(), kMay, kProduction);

    // In the order of the texts: the engines sort a Null employee number apart.
    QStringList rows = tableRows(db(), S("考勤管理"), {S("员工编号"), S("所属部门")}, S("where [所属月份]=?"), {kMay});
    rows.sort();
    EXPECT_EQ(rows, (QStringList{S("<null>|") + kSales, S("E1|") + kProduction,
                                 S("E2|") + kWorkshop, S("E4|") + kProduction, S("L2|") + kProductionTwo,
                                 S("|") + kSales}))
        << rows.join(S("\n")).toStdString();
    const Rows added = db().query(S("select * from [考勤管理] where [员工编号]='E2'"));
    ASSERT_EQ(added.size(), 1);
    const QStringList identity = {S("所属月份"), S("员工编号"), S("员工姓名"), S("所属部门"), S("职务"), S("职称"), S("工种"), S("等级"), S("身份证号")};
    QStringList copied;
    for (const S &c : identity)
        copied << added.value(0, c).toString();
    EXPECT_EQ(copied, (QStringList{kMay, S("E2"), S("员工E2"), kWorkshop, S("技术员"), S("工程师"), S("钳工"), S("二级"),
                                   S("11010119900101E2")}));
    for (const S &c : itemColumnNames())
        EXPECT_EQ(added.value(0, c).toDouble(), 0.0) << c.toStdString();
    EXPECT_FALSE(added.value(0, S("锁定")).toBool());
    EXPECT_FALSE(AttendanceSheet::monthLocked(db(), kMay));
    EXPECT_DOUBLE_EQ(value(kMay, S("E1"), 1), 3);
    EXPECT_EQ(db().scalar(S("select count(*) from [考勤管理] where [员工编号]='L1'")).toInt(), 1); // April's

    // Once more: nobody left to add or remove.
    const QStringList after = month(kMay);
    AttendanceSheet::addJoiners(db(), kMay, kProduction);
    AttendanceSheet::removeLeavers(db(), kMay, kProduction);
    EXPECT_EQ(month(kMay), after);
}

TEST_P(SheetRuns, AMonthIsLockedWhenAnyOfItsRowsIs)
{
    sheetRow(kMay, S("A1"), kProduction);
    sheetRow(kMay, S("A2"), kSales, {}, true);
    sheetRow(kMay, S("A3"), kProduction);
    sheetRow(kApril, S("A1"), kProduction);
    EXPECT_TRUE(AttendanceSheet::monthLocked(db(), kMay));
    EXPECT_FALSE(AttendanceSheet::monthLocked(db(), kApril));
    EXPECT_FALSE(AttendanceSheet::monthLocked(db(), S("2024-06")));
}

} // namespace

KORVAN_ENGINES(SheetRuns);
