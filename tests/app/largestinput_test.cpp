// Every statement the program builds from a typed formula or condition runs
// at the largest size the grammar takes, on the local file (whose parser has
// a fixed stack) and on the server: for each kind of nesting, the deepest
// text the grammar accepts goes through every door that runs such a text.
#include "attendance/attendanceformula.h"
#include "attendance/attendancequery.h"
#include "attendance/sheetruns.h"
#include "frame/query/condition.h"
#include "frame/query/sheetquery.h"
#include "platform/expr/expr.h"
#include "salary/payroll/salarycalc.h"
#include "salary/setup/salaryformula.h"
#include "stats/turnover.h"

#include "support/dbtest.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One kind of nesting around a name `x`, n levels deep.
struct Nesting {
    const char *name;
    std::function<QString(const QString &x, int n)> text;
};

const Nesting kValueNestings[] = {
    {"round around round", [](const QString &x, int n) { return u"round("_s.repeated(n) + x + u",2)"_s.repeated(n); }},
    {"iif inside iif", [](const QString &x, int n) { return u"iif(%1>0,"_s.arg(x).repeated(n) + x + u",0)"_s.repeated(n); }},
    {"division inside the divisor", [](const QString &x, int n) { return u"1/("_s.repeated(n) + x + u")"_s.repeated(n); }},
    {"division inside the dividend", [](const QString &x, int n) { return u"("_s.repeated(n) + x + u"/2)"_s.repeated(n); }},
    {"parentheses on the right", [](const QString &x, int n) { return u"1+("_s.repeated(n) + x + u")"_s.repeated(n); }},
    {"abs of a negation", [](const QString &x, int n) { return u"abs(-"_s.repeated(n) + x + u")"_s.repeated(n); }},
    {"a long chain", [](const QString &x, int n) { return x + u"+1"_s.repeated(n * 16); }},
};

// Why a door's grammar refuses a text; empty when it takes it.
using RefusalOf = std::function<QString(const QString &text)>;

RefusalOf byOptions(const expr::Options &options)
{
    return [options](const QString &text) { return expr::refusal(text, options); };
}

RefusalOf byParser(const std::function<void(const QString &)> &parse)
{
    return [parse](const QString &text) {
        try {
            parse(text);
        } catch (const expr::ExprError &e) {
            return e.message();
        }
        return QString();
    };
}

// The deepest text of a nesting a door takes.
QString deepest(const Nesting &nesting, const QString &x, const RefusalOf &refusal, const QString &after = {})
{
    int n = 1;
    while (n < 200 && refusal(nesting.text(x, n + 1) + after).isEmpty())
        ++n;
    EXPECT_EQ(refusal(nesting.text(x, n) + after), QString()) << nesting.name;
    return nesting.text(x, n) + after;
}

class LargestInput : public DbTest {
protected:
    void prepare() override
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[年龄]) values ('E1','张三','总公司\\生产部',30)"_s);
        db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[所属部门],[考勤1],[考勤2]) "
                    "values ('2024-05','E1','总公司\\生产部',2,3)"_s);
        db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[系统接口]) values "
                    "('甲',1,'基本工资',2,'无'),('甲',2,'奖金',2,'无'),('甲',3,'个人所得税',2,'个人所得税')"_s);
        db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[工资1]) values ('甲','2024-05','E1',3000)"_s);
    }
    void attendanceItems(const QString &second, const QString &third)
    {
        db().exec(u"delete from [考勤项目]"_s);
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[是否显示],[项目类型],[公式]) values "
                    "(1,'出勤',?,'平时录入项目',null),(3,'甲',?,'自动计算项目',?),(4,'乙',?,'自动计算项目',?)"_s,
                  {true, true, second, true, third});
    }
    void formulaOf(int item, const QString &formula, const QString &condition = {})
    {
        db().exec(u"delete from [工资计算公式]"_s);
        const QVariant id = db().scalar(u"select [id] from [工资帐套项目] where [工资帐套]='甲' and [序号]=?"_s, {item});
        db().exec(u"insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件]) values (?,?,?,?,?)"_s,
                  {id, formula, formula, condition, condition});
    }
};
KORVAN_ENGINES(LargestInput);

TEST_P(LargestInput, TheDeepestFormulasRunThroughEveryDoor)
{
    const RefusalOf attendance = byOptions(AttendanceFormula::options(u"甲"_s));
    const SalaryFormula::BasicFields basic = SalaryFormula::readBasicNames(db());
    const RefusalOf salaryFormula = byParser([&](const QString &t) { SalaryFormula::parseFormula(t, basic); });
    const RefusalOf salaryCondition = byParser([&](const QString &t) { SalaryFormula::parseCondition(t, basic); });
    for (const Nesting &nesting : kValueNestings) {
        SCOPED_TRACE(nesting.name);
        // 考勤计算: the deepest formula, and a second as deep reading it.
        const QString first = deepest(nesting, u"考勤1"_s, attendance);
        const QString second = deepest(nesting, u"考勤3"_s, attendance);
        attendanceItems(first, second);
        EXPECT_NO_THROW(AttendanceSheet::compute(db(), u"2024-05"_s));
        EXPECT_EQ(AttendanceFormula::problem(db(), first, AttendanceFormula::readItems(db()), u"甲"_s), QString());
        // The batch modify of the attendance sheet.
        SheetAssignments rows(attendanceQuerySpec());
        EXPECT_FALSE(rows.add(u"甲"_s, u"考勤3"_s, first).has_value());
        EXPECT_NO_THROW(SheetBatch::modifyAll(db(), attendanceQuerySpec(), rows.rows(), u"总公司"_s));

        // 工资计算: the deepest formula as an item's, as the tax's, under the
        // deepest condition.
        const QString salary = deepest(nesting, u"工资1"_s, salaryFormula);
        formulaOf(2, salary);
        EXPECT_NO_THROW(SalaryCalculation::run(db(), u"甲"_s, u"2024-05"_s, u"5000"_s));
        formulaOf(3, salary);
        EXPECT_NO_THROW(SalaryCalculation::run(db(), u"甲"_s, u"2024-05"_s, u"5000"_s));
        const QString condition = deepest(nesting, u"工资1"_s, salaryCondition, u">0"_s);
        formulaOf(2, salary, condition);
        EXPECT_NO_THROW(SalaryCalculation::run(db(), u"甲"_s, u"2024-05"_s, u"5000"_s));
        SalaryFormula::Checker checker(db(), SalaryFormula::readNames(db(), u"甲"_s));
        EXPECT_TRUE(checker.checkGs(salary));
        EXPECT_TRUE(checker.checkTj(condition));

        // The rates of 人员流动分析.
        const QString rate = deepest(nesting, u"月初人数"_s, byOptions(TurnoverFormula::options(TurnoverFormula::kIntake)));
        EXPECT_EQ(TurnoverFormula::problem(db(), rate, TurnoverFormula::kIntake), QString());
        TurnoverFormula::store(db(), TurnoverFormula::kIntake, rate);
        EXPECT_NO_THROW(TurnoverFormula::applyRate(db(), u"admin"_s, TurnoverFormula::kIntake));
    }
}

TEST_P(LargestInput, TheDeepestConditionsRunInTheQueryWindowsStatements)
{
    const expr::Options options = cond::conditionOptions({});
    const RefusalOf refusal = byOptions(options);
    const Nesting conditionsOnly[] = {
        {"not inside not", [](const QString &x, int n) { return u"not ("_s.repeated(n) + x + u">0"_s + u")"_s.repeated(n); }},
        {"parentheses around a comparison", [](const QString &x, int n) { return u"("_s.repeated(n) + x + u">0"_s + u")"_s.repeated(n); }},
    };
    QStringList texts;
    for (const Nesting &nesting : kValueNestings)
        texts << deepest(nesting, u"年龄"_s, refusal, u">0"_s);
    for (const Nesting &nesting : conditionsOnly)
        texts << deepest(nesting, u"年龄"_s, refusal);
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(60).toStdString());
        // The archive and its pickers list "select * from [人事档案] " + whereStr.
        EXPECT_NO_THROW(db().query(u"select * from [人事档案] "_s + cond::scopedWhere(text, u"总公司"_s, options)));
        // The recruitment list reads a bare condition inside its own.
        EXPECT_NO_THROW(db().query(u"select * from [人事档案] where [编号] in (select [编号] from [人事档案] where "_s
                                   + cond::bareCondition(text, options) + u")"_s));
    }
}

} // namespace
