// Salary formulas: the names translated into the sheet's columns, the checks
// that prove a formula and its condition against the database without
// changing a row, what a save stores, and the statement the calculation runs
// from a stored row.
#include "salary/setup/salaryformula.h"

#include "support/dbtest.h"
#include "support/tablerows.h"

using namespace Qt::StringLiterals;

namespace {

using namespace SalaryFormula;

const QString kSet = u"生产人员"_s;
const QString kMonth = u"2024-05"_s;

class SalaryFormulas : public DbTest {
protected:
    void prepare() override
    {
        const QStringList items{u"基本工资"_s, u"绩效奖金"_s, u"事假扣款"_s, u"医疗保险"_s, u"应发合计"_s, u"个人所得税"_s, u"实发工资"_s};
        for (int i = 0; i < items.size(); ++i)
            db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数]) values (?,?,?,2)"_s, {kSet, i + 1, items.at(i)});
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目]) values (1,'迟到'),(2,'事假')"_s);
        // A 组长 and a 主管 with attendance rows, a worker without one.
        const QList<QStringList> people{{u"A1"_s, u"组长"_s}, {u"A2"_s, u"主管"_s}, {u"A3"_s, u"工人"_s}};
        for (const QStringList &p : people) {
            db().exec(u"insert into [人事档案] ([编号],[姓名],[职务],[籍贯]) values (?,?,?,'考勤镇')"_s, {p[0], p[0], p[1]});
            db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[职务],[工资1],[工资2],[工资3]) values (?,?,?,?,3000,500,0)"_s,
                      {kSet, kMonth, p[0], p[1]});
        }
        db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[考勤2]) values (?, 'A1', 2), (?, 'A2', 1), ('2024-04', 'A1', 5)"_s,
                  {kMonth, kMonth});
        db().exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {kSet, false});
    }
    QStringList sheet()
    {
        return tableRows(db(), u"工资管理"_s, {u"员工编号"_s, u"工资1"_s, u"工资2"_s, u"工资3"_s, u"工资5"_s, u"工资测试"_s},
                         u"order by [编号]"_s);
    }
    Checker checker(const QString &set = kSet) { return Checker(db(), readNames(db(), set)); }
    qint64 itemId(const QString &name)
    {
        return db().scalar(u"select [id] from [工资帐套项目] where [工资帐套]=? and [工资项目]=?"_s, {kSet, name}).toLongLong();
    }
    qint64 store(const QString &item, const Outcome &o)
    {
        return db().insertReturningKey(u"insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件],[fromstr],[wherestr],[iskaoqin]) "
                                         "values (?,?,?,?,?,?,?,?)"_s,
                                       {itemId(item), o.typedFormula, o.formula, o.typedCondition, o.condition, o.fromstr,
                                        o.wherestr, o.iskaoqin},
                                       u"sid"_s);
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
        const Outcome o = prepareSave(c, QString::fromUtf8(row.formula), QString::fromUtf8(row.condition));
        ASSERT_TRUE(o.ok) << o.message.toStdString();
        EXPECT_EQ(o.message, u"公式设置成功！"_s);
        EXPECT_EQ(o.formula, QString::fromUtf8(row.translated));
        EXPECT_EQ(o.condition, QString::fromUtf8(row.condition));
        EXPECT_EQ(o.fromstr, QString::fromUtf8(row.fromstr));
        EXPECT_EQ(o.wherestr, QString::fromUtf8(row.wherestr));
        EXPECT_EQ(o.iskaoqin, row.iskaoqin);
        QStringList said;
        for (const Outcome &v : verify(c, QString::fromUtf8(row.formula), QString::fromUtf8(row.condition)))
            said << v.message;
        EXPECT_EQ(said, *row.condition ? (QStringList{u"计算公式正确！"_s, u"计算条件正确！"_s}) : QStringList{u"计算公式正确！"_s});
    }
    // Conditions with a top-level or stay one group: the test still meets no row.
    EXPECT_TRUE(verify(c, u"基本工资+1"_s, u"1=1 or 1=1"_s).last().ok);
    EXPECT_TRUE(verify(c, u"事假"_s, u"人事档案.职务='组长' or 事假>0"_s).last().ok);
    EXPECT_EQ(sheet(), before);
}

TEST_P(SalaryFormulas, NamesTranslateAndBadTextIsRefused)
{
    db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目]) values ('年终',3,'奖金'),('年终',7,'年终奖金'),('年终',1,'工资')"_s);
    const Names names = readNames(db(), u"年终"_s);
    EXPECT_EQ(translate(u"年终奖金+奖金"_s, names), u"工资7+工资3"_s);
    EXPECT_EQ(translate(u"工资*2"_s, names), u"工资1*2"_s);
    EXPECT_EQ(translate(u"人事档案.职务='奖金'"_s, names), u"人事档案.职务='奖金'"_s);
    EXPECT_TRUE(names.basic.contains(u"人事档案.职务"_s));
    EXPECT_TRUE(names.basic.contains(u"籍贯"_s));
    EXPECT_FALSE(names.basic.contains(u"编号"_s));
    EXPECT_FALSE(names.basic.contains(u"出生日期"_s));

    const QStringList before = sheet();
    Checker c = checker();
    struct Case {
        const char *formula, *condition, *message;
    };
    // The grammar's reason follows on the next line.
    const Case refused[] = {
        {"不存在*2", "", "计算公式错误！\r\n工资公式有误：未知的字段“不存在”（第1个字符）"},
        {"工资1 --", "", "计算公式错误！\r\n工资公式有误：不允许出现注释“--”（第5个字符）"},
        {"1;delete from 工资管理", "", "计算公式错误！\r\n工资公式有误：不允许出现分号“;”（第2个字符）"},
        {"   ", "", "请输入公式！"},
        {"基本工资", "事假>0; delete from 工资管理", "计算条件错误！\r\n计算条件有误：不允许出现分号“;”（第5个字符）"},
        {"基本工资", "基本工资 in (select 1)",
         "计算条件错误！\r\n计算条件有误：不允许出现子查询或其他语句“select”（第10个字符）"},
        {"基本工资", "不存在='1'", "计算条件错误！\r\n计算条件有误：未知的字段“不存在”（第1个字符）"},
        // Refused alike on both engines: a text field in arithmetic or
        // compared with a number, round's digits from a column, a number
        // no column holds, a name running on into digits.
        {"人事档案.身份证号/1000", "",
         "计算公式错误！\r\n工资公式有误：字段“人事档案.身份证号”是文字，不能参与计算（第1个字符）"},
        {"基本工资", "人事档案.职务>5",
         "计算条件错误！\r\n计算条件有误：比较“>”两边的类型不同：字段“人事档案.职务”是文字，“5”是数值（第8个字符）"},
        {"round(基本工资,绩效奖金)", "",
         "计算公式错误！\r\n工资公式有误：函数“round”的第2个参数必须是0到10之间的整数（保留的小数位数），应写成 "
         "round(数值,小数位数)（第12个字符）"},
        {"基本工资*1e308*10", "",
         "计算公式错误！\r\n工资公式有误：数字“1e308”不能写成指数形式，请写成普通数字，如 1000 或 0.5（第6个字符）"},
        {"基本工资2*2", "", "计算公式错误！\r\n工资公式有误：未知的字段“基本工资2”（第1个字符）"},
    };
    for (const Case &r : refused) {
        SCOPED_TRACE(r.formula);
        const Outcome o = prepareSave(c, QString::fromUtf8(r.formula), QString::fromUtf8(r.condition));
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, QString::fromUtf8(r.message));
        EXPECT_TRUE(o.formula.isEmpty());
    }
    EXPECT_EQ(sheet(), before);

    // Attendance named only in the condition joins the attendance sheet.
    Outcome o = prepareSave(c, u"100"_s, u"事假>0"_s);
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.iskaoqin);
    EXPECT_EQ(o.fromstr, u" from [考勤管理]"_s);
    EXPECT_EQ(o.wherestr, u" where [考勤管理].[员工编号]=[工资管理].[员工编号] and (考勤2>0)"_s);
    // A literal naming attendance joins nothing but the personnel file.
    o = prepareSave(c, u"100"_s, u"籍贯='考勤镇'"_s);
    ASSERT_TRUE(o.ok);
    EXPECT_FALSE(o.iskaoqin);
    EXPECT_EQ(o.fromstr, u" from [人事档案]"_s);
    EXPECT_EQ(o.wherestr, u" where [人事档案].[编号]=[工资管理].[员工编号] and (籍贯='考勤镇')"_s);
    // A condition of blanks is kept as typed, with no translated condition.
    o = prepareSave(c, u"基本工资"_s, u"  "_s);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.typedCondition, u"  "_s);
    EXPECT_TRUE(o.condition.isEmpty());
    EXPECT_TRUE(o.wherestr.isEmpty());
}

// 校验 of formulas whose numbers reach the item columns' bound
// (numeric(19,6): 13 digits before the point): each is accepted or refused
// with the same words on both engines, the refusal naming the formula and
// the number; nothing is written either way.
TEST_P(SalaryFormulas, NumbersBeyondTheItemColumnsAreRefusedAlikeOnBothEngines)
{
    const QStringList before = sheet();
    Checker c = checker();
    const QString wrong = u"计算公式错误！\r\n工资公式有误："_s;
    const struct {
        const char *formula, *condition;
        QString said; // the messages of 校验, one line each
    } cases[] = {
        {"1234567890123", "", u"计算公式正确！"_s},
        {"12345678901234", "", wrong + u"数字“12345678901234”超出允许的范围（整数部分最多13位）（第1个字符）"_s},
        {"123456789012345", "", wrong + u"数字“123456789012345”超出允许的范围（整数部分最多13位）（第1个字符）"_s},
        {"基本工资+9999999999999.9999995", "",
         wrong + u"数字“9999999999999.9999995”超出允许的范围（整数部分最多13位）（第6个字符）"_s},
        // Within the column, but more digits than the local file computes exactly.
        {"基本工资+9999999999999.9999994", "",
         wrong + u"数字“9999999999999.9999994”的有效数字多于15位，两种数据库不能同样精确地计算（第6个字符）"_s},
        {"基本工资+9999999999999.99", "", u"计算公式正确！"_s},
        {"99999999999*99999999999", "",
         wrong + u"运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多13位）（第1个字符）"_s},
        {"基本工资+1000000*10000000", "",
         wrong + u"运算“1000000*10000000”的结果超出允许的范围（整数部分最多13位）（第6个字符）"_s},
        {"事假*(100000*100000)", "", u"计算公式正确！"_s},
        {"基本工资*99999999999*99999999999", "", u"计算公式正确！"_s},
        {"基本工资", "事假>99999999999*99999999999",
         u"计算公式正确！|计算条件错误！\r\n计算条件有误：运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多15位）（第4个字符）"_s},
        {"基本工资", "事假>9999999999999999",
         u"计算公式正确！|计算条件错误！\r\n计算条件有误：数字“9999999999999999”超出允许的范围（整数部分最多15位）（第4个字符）"_s},
        {"基本工资", "事假>100000*100000", u"计算公式正确！|计算条件正确！"_s},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.formula);
        QStringList said;
        for (const Outcome &o : verify(c, QString::fromUtf8(k.formula), QString::fromUtf8(k.condition)))
            said << o.message;
        EXPECT_EQ(said.join(QLatin1Char('|')), k.said);
        const Outcome saved = prepareSave(c, QString::fromUtf8(k.formula), QString::fromUtf8(k.condition));
        EXPECT_EQ(saved.ok, !k.said.contains(u"错误"_s));
        if (!saved.ok) {
            EXPECT_EQ(saved.message, k.said.split(QLatin1Char('|')).last());
        }
    }
    EXPECT_EQ(sheet(), before);
}

// A character the typed text does not show (a NUL, half of a character, a
// C1 control, a separator, a noncharacter), in a literal or anywhere else,
// is refused before any statement runs, the second line naming it by its
// code and its place in the typed text; alike on both engines.
TEST_P(SalaryFormulas, ACharacterTheTextDoesNotShowIsRefusedByItsCode)
{
    const QStringList before = sheet();
    Checker c = checker();
    const QString post = u"人事档案.职务='"_s;
    const QString formulaWrong = u"计算公式错误！\r\n工资公式有误：不允许使用"_s;
    const QString conditionWrong = u"计算公式正确！|计算条件错误！\r\n计算条件有误：不允许使用"_s;
    const struct {
        const char *what;
        QString formula, condition;
        QString said; // the messages of 校验, one line each
    } cases[] = {
        {"NUL in the condition's literal", u"基本工资"_s, post + u"组"_s + QChar(0) + u"长'"_s,
         conditionWrong + u"控制字符（U+0000）（第11个字符）"_s},
        {"half a character in the literal", u"基本工资"_s, post + QChar(0xD83D) + u"'"_s,
         conditionWrong + u"不完整的字符（U+D83D）（第10个字符）"_s},
        {"NEL in the literal", u"基本工资"_s, post + u"\u0085'"_s, conditionWrong + u"控制字符（U+0085）（第10个字符）"_s},
        {"CSI in the literal", u"基本工资"_s, post + u"\u009B'"_s, conditionWrong + u"控制字符（U+009B）（第10个字符）"_s},
        {"a line separator after a name", u"基本工资"_s, u"事假>0\u2028"_s,
         conditionWrong + u"控制字符（U+2028）（第5个字符）"_s},
        {"U+FFFE in the literal", u"基本工资"_s, post + u"\uFFFE'"_s, conditionWrong + u"非字符（U+FFFE）（第10个字符）"_s},
        {"NUL in the formula", u"基本工资+"_s + QChar(0), QString(), formulaWrong + u"控制字符（U+0000）（第6个字符）"_s},
        {"tabs and line breaks are blanks", u"基本工资\t+1"_s, u"事假>0\r\n"_s, u"计算公式正确！|计算条件正确！"_s},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        QStringList said;
        for (const Outcome &o : verify(c, k.formula, k.condition))
            said << o.message;
        EXPECT_EQ(said.join(QLatin1Char('|')), k.said);
        const Outcome saved = prepareSave(c, k.formula, k.condition);
        EXPECT_EQ(saved.ok, !k.said.contains(u"错误"_s));
        if (!saved.ok) {
            EXPECT_EQ(saved.message, k.said.split(QLatin1Char('|')).last());
            EXPECT_TRUE(saved.typedCondition.isEmpty() && saved.condition.isEmpty());
        }
    }
    EXPECT_EQ(sheet(), before);
}

TEST_P(SalaryFormulas, TheStoredRowRunsAsTheDocumentedStatement)
{
    Checker c = checker();
    QList<Statement> statements;
    for (const Saved &row : kTable) {
        SCOPED_TRACE(row.item);
        const Outcome o = prepareSave(c, QString::fromUtf8(row.formula), QString::fromUtf8(row.condition));
        ASSERT_TRUE(o.ok);
        const qint64 sid = store(QString::fromUtf8(row.item), o);
        const Statement s = statementOf(db(), sid);
        statements << s;
        const int number = db().scalar(u"select [序号] from [工资帐套项目] where [id]=?"_s, {itemId(QString::fromUtf8(row.item))}).toInt();
        EXPECT_EQ(s.target, u"工资%1"_s.arg(number));
        EXPECT_EQ(s.decimals, 2);

        // The documented statement: the stored fragments and the set and month.
        QString where = o.wherestr.isEmpty() ? u" where "_s : o.wherestr + u" and "_s;
        where += u"[工资管理].[工资帐套]=? and [工资管理].[所属月份]=?"_s;
        if (o.iskaoqin)
            where += u" and [考勤管理].[所属月份]=[工资管理].[所属月份]"_s;
        const QString documented = u"update [工资管理] set 工资%1=round(%2,2)"_s.arg(number).arg(o.formula) + o.fromstr + where;

        const QString reset = u"update [工资管理] set [工资1]=3000,[工资2]=500,[工资3]=100,[工资5]=0"_s;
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
    EXPECT_EQ(statements[0].reads, (QStringList{u"工资管理.工资1"_s, u"考勤管理.考勤2"_s}));
    EXPECT_EQ(statements[2].condition, u"([人事档案].[职务]='组长' or [人事档案].[职务]='主管')"_s);
}

} // namespace
