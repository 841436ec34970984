// Salary formulas: the names translated into the sheet's columns, the checks
// that prove a formula and its condition against the database without
// changing a row, what a save stores, and the statement the calculation runs
// from a stored row.
#include "salary/setup/salaryformula.h"

#include "support/dbtest.h"
#include "support/tablerows.h"

namespace {

using S = QString;
using namespace SalaryFormula;

const S kSet = S("生产人员");
const S kMonth = S("2024-05");

class SalaryFormulas : public DbTest {
protected:
    void prepare() override
    {
        const QStringList items{S("基本工资"), S("绩效奖金"), S("事假扣款"), S("医疗保险"), S("应发合计"), S("个人所得税"), S("实发工资")};
        for (int i = 0; i < items.size(); ++i)
            db().exec(S("insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数]) values (?,?,?,2)"), {kSet, i + 1, items.at(i)});
        db().exec(S("insert into [考勤项目] ([序号],[考勤项目]) values (1,'迟到'),(2,'事假')"));
        // A 组长 and a 主管 with attendance rows, a worker without one.
        const QList<QStringList> people{{S("A1"), S("组长")}, {S("A2"), S("主管")}, {S("A3"), S("工人")}};
        for (const QStringList &p : people) {
            db().exec(S("insert into [人事档案] ([编号],[姓名],[职务],[籍贯]) values (?,?,?,'考勤镇')"), {p[0], p[0], p[1]});
            db().exec(S("insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[职务],[工资1],[工资2],[工资3]) values (?,?,?,?,3000,500,0)"),
                      {kSet, kMonth, p[0], p[1]});
        }
        db().exec(S("insert into [考勤管理] ([所属月份],[员工编号],[考勤2]) values (?, 'A1', 2), (?, 'A2', 1), ('2024-04', 'A1', 5)"),
                  {kMonth, kMonth});
        db().exec(S("insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"), {kSet, false});
    }
    QStringList sheet()
    {
        return tableRows(db(), S("工资管理"), {S("员工编号"), S("工资1"), S("工资2"), S("工资3"), S("工资5"), S("工资测试")},
                         S("order by [编号]"));
    }
    Checker checker(const S &set = kSet) { return Checker(db(), readNames(db(), set)); }
    qint64 itemId(const S &name)
    {
        return db().scalar(S("select [id] from [工资帐套项目] where [工资帐套]=? and [工资项目]=?"), {kSet, name}).toLongLong();
    }
    qint64 store(const S &item, const Outcome &o)
    {
        return db().insertReturningKey(S("insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件],[fromstr],[wherestr],[iskaoqin]) "
                                         "values (?,?,?,?,?,?,?,?)"),
                                       {itemId(item), o.typedFormula, o.formula, o.typedCondition, o.condition, o.fromstr,
                                        o.wherestr, o.iskaoqin},
                                       S("sid"));
    }
};
KORVAN_ENGINES(SalaryFormulas);

struct Saved {
    const char *item, *formula, *condition, *translated, *fromstr, *wherestr;
    bool iskaoqin;
};
const Saved kTable[] = {
    {"事假扣款", "基本工资/21.75*事假", "", "工资1/21.75*考勤2", " from [考勤管理]",
     " where [考勤管理].[员工编号]=[工资管理].[员工编号]", true},
    {"应发合计", "基本工资+绩效奖金-事假扣款", "", "工资1+工资2-工资3", "", "", false},
    {"绩效奖金", "600", "人事档案.职务='组长' or 人事档案.职务='主管'", "600", " from [人事档案]",
     " where [人事档案].[编号]=[工资管理].[员工编号] and (人事档案.职务='组长' or 人事档案.职务='主管')", false},
};

TEST_P(SalaryFormulas, TheSetsFormulasSaveWithTheirFragmentsAndChangeNoRow)
{
    const QStringList before = sheet();
    Checker c = checker();
    for (const Saved &row : kTable) {
        SCOPED_TRACE(row.item);
        const Outcome o = prepareSave(c, S::fromUtf8(row.formula), S::fromUtf8(row.condition));
        ASSERT_TRUE(o.ok) << o.message.toStdString();
        EXPECT_EQ(o.message, S("公式设置成功！"));
        EXPECT_EQ(o.formula, S::fromUtf8(row.translated));
        EXPECT_EQ(o.condition, S::fromUtf8(row.condition));
        EXPECT_EQ(o.fromstr, S::fromUtf8(row.fromstr));
        EXPECT_EQ(o.wherestr, S::fromUtf8(row.wherestr));
        EXPECT_EQ(o.iskaoqin, row.iskaoqin);
        QStringList said;
        for (const Outcome &v : verify(c, S::fromUtf8(row.formula), S::fromUtf8(row.condition)))
            said << v.message;
        EXPECT_EQ(said, *row.condition ? (QStringList{S("计算公式正确！"), S("计算条件正确！")}) : QStringList{S("计算公式正确！")});
    }
    // Conditions with a top-level or stay one group: the test still meets no row.
    EXPECT_TRUE(verify(c, S("基本工资+1"), S("1=1 or 1=1")).last().ok);
    EXPECT_TRUE(verify(c, S("事假"), S("人事档案.职务='组长' or 事假>0")).last().ok);
    EXPECT_EQ(sheet(), before);
}

TEST_P(SalaryFormulas, NamesTranslateAndBadTextIsRefused)
{
    db().exec(S("insert into [工资帐套项目] ([工资帐套],[序号],[工资项目]) values ('年终',3,'奖金'),('年终',7,'年终奖金'),('年终',1,'工资')"));
    const Names names = readNames(db(), S("年终"));
    EXPECT_EQ(translate(S("年终奖金+奖金"), names), S("工资7+工资3"));
    EXPECT_EQ(translate(S("工资*2"), names), S("工资1*2"));
    EXPECT_EQ(translate(S("人事档案.职务='奖金'"), names), S("人事档案.职务='奖金'"));
    EXPECT_TRUE(names.basic.contains(S("人事档案.职务")));
    EXPECT_TRUE(names.basic.contains(S("籍贯")));
    EXPECT_FALSE(names.basic.contains(S("编号")));
    EXPECT_FALSE(names.basic.contains(S("出生日期")));

    const QStringList before = sheet();
    Checker c = checker();
    struct Case {
        const char *formula, *condition, *message;
    };
    const Case refused[] = {
        {"不存在*2", "", "计算公式错误！"},
        {"工资1 --", "", "计算公式错误！"},
        {"1;delete from 工资管理", "", "计算公式错误！"},
        {"   ", "", "请输入公式！"},
        {"基本工资", "事假>0; delete from 工资管理", "计算条件错误！"},
        {"基本工资", "基本工资 in (select 1)", "计算条件错误！"},
        {"基本工资", "不存在='1'", "计算条件错误！"},
        // Refused alike on both engines: a text field in arithmetic or
        // compared with a number, round's digits from a column, a number
        // no column holds, a name running on into digits.
        {"人事档案.身份证号/1000", "", "计算公式错误！"},
        {"基本工资", "人事档案.职务>5", "计算条件错误！"},
        {"round(基本工资,绩效奖金)", "", "计算公式错误！"},
        {"基本工资*1e308*10", "", "计算公式错误！"},
        {"基本工资2*2", "", "计算公式错误！"},
    };
    for (const Case &r : refused) {
        SCOPED_TRACE(r.formula);
        const Outcome o = prepareSave(c, S::fromUtf8(r.formula), S::fromUtf8(r.condition));
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, S::fromUtf8(r.message));
        EXPECT_TRUE(o.formula.isEmpty());
    }
    EXPECT_EQ(sheet(), before);

    // Attendance named only in the condition joins the attendance sheet.
    Outcome o = prepareSave(c, S("100"), S("事假>0"));
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.iskaoqin);
    EXPECT_EQ(o.fromstr, S(" from [考勤管理]"));
    EXPECT_EQ(o.wherestr, S(" where [考勤管理].[员工编号]=[工资管理].[员工编号] and (考勤2>0)"));
    // A literal naming attendance joins nothing but the personnel file.
    o = prepareSave(c, S("100"), S("籍贯='考勤镇'"));
    ASSERT_TRUE(o.ok);
    EXPECT_FALSE(o.iskaoqin);
    EXPECT_EQ(o.fromstr, S(" from [人事档案]"));
    EXPECT_EQ(o.wherestr, S(" where [人事档案].[编号]=[工资管理].[员工编号] and (籍贯='考勤镇')"));
    // A condition of blanks is kept as typed, with no translated condition.
    o = prepareSave(c, S("基本工资"), S("  "));
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.typedCondition, S("  "));
    EXPECT_TRUE(o.condition.isEmpty());
    EXPECT_TRUE(o.wherestr.isEmpty());
}

TEST_P(SalaryFormulas, TheStoredRowRunsAsTheDocumentedStatement)
{
    Checker c = checker();
    QList<Statement> statements;
    for (const Saved &row : kTable) {
        SCOPED_TRACE(row.item);
        const Outcome o = prepareSave(c, S::fromUtf8(row.formula), S::fromUtf8(row.condition));
        ASSERT_TRUE(o.ok);
        const qint64 sid = store(S::fromUtf8(row.item), o);
        const Statement s = statementOf(db(), sid);
        statements << s;
        const int number = db().scalar(S("select [序号] from [工资帐套项目] where [id]=?"), {itemId(S::fromUtf8(row.item))}).toInt();
        EXPECT_EQ(s.target, S("工资%1").arg(number));
        EXPECT_EQ(s.decimals, 2);

        // The documented statement: the stored fragments and the set and month.
        S where = o.wherestr.isEmpty() ? S(" where ") : o.wherestr + S(" and ");
        where += S("[工资管理].[工资帐套]=? and [工资管理].[所属月份]=?");
        if (o.iskaoqin)
            where += S(" and [考勤管理].[所属月份]=[工资管理].[所属月份]");
        const S documented = S("update [工资管理] set 工资%1=round(%2,2)").arg(number).arg(o.formula) + o.fromstr + where;

        const S reset = S("update [工资管理] set [工资1]=3000,[工资2]=500,[工资3]=100,[工资5]=0");
        db().exec(reset);
        const QStringList start = sheet();
        db().exec(documented, {kSet, kMonth});
        const QStringList expected = sheet();
        EXPECT_NE(expected, start);
        db().exec(reset);
        db().exec(s.sql(), {kSet, kMonth});
        EXPECT_EQ(sheet(), expected);
    }
    // 事假扣款 and 绩效奖金 are independent; 应发合计 reads what 事假扣款 writes.
    QList<expr::Assignment> assignments{statements[0].assignment(), statements[2].assignment(), statements[1].assignment()};
    EXPECT_EQ(expr::statementGroups(assignments), (QList<QList<int>>{{0, 1}, {2}}));
    EXPECT_EQ(statements[0].reads, (QStringList{S("工资管理.工资1"), S("考勤管理.考勤2")}));
    EXPECT_EQ(statements[2].condition, S("([人事档案].[职务]='组长' or [人事档案].[职务]='主管')"));
}

} // namespace
