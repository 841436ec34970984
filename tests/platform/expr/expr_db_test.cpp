// The emitted SQL runs on both engines and selects what the text says.
#include "platform/expr/expr.h"
#include "support/dbtest.h"

using namespace Qt::StringLiterals;

using namespace expr;

namespace {

class ExprOnEngine : public DbTest {
protected:
    void prepare() override
    {
        // The values are bound, so O'Neil goes in without escaping here, while a condition has to
        // write it as 'O''Neil'.
        const QString insert = u"insert into [人事档案] ([编号],[姓名],[性别],[年龄],[出生日期],[所属部门],[基本工资],[身份证号]) values (?,?,?,?,?,?,?,?)"_s;
        db().exec(insert, {u"0001"_s, u"李明"_s, u"男"_s, 35, u"1989-03-04"_s,
                           u"公司\\销售部"_s, 3000.5, u"11010119890304001X"_s});
        // The department differs from the first row's by one more character and is not below it:
        // its 7th character is 二, not a backslash. So left(所属部门,7) tells it from the real
        // subdepartment in the third row. The null identity number serves the "is null" cases.
        db().exec(insert, {u"0002"_s, u"O'Neil"_s, u"女"_s, 28, u"1996-11-20"_s,
                           u"公司\\销售部二"_s, 2500, QVariant()});
        db().exec(insert, {u"0003"_s, u"李红"_s, u"女"_s, 41, u"1983-07-15"_s,
                           u"公司\\销售部\\华东"_s, 4200, u"110101198307150021"_s});
    }

    // The numbers of the rows the condition selects, in number order.
    QStringList numbers(const QString &condition)
    {
        const QString where = conditionSql(condition);
        // The order by makes the joined list comparable, since neither engine promises an order
        // without it.
        const Rows rows = db().query(u"select [编号] from [人事档案] where "_s + where + u" order by [编号]"_s);
        QStringList out;
        for (const auto &r : rows.data)
            out.append(r.at(0).toString());
        return out;
    }
};

TEST_P(ExprOnEngine, ConditionsSelectTheirRows)
{
    struct Case {
        const char *condition;
        const char *numbers;
    };
    // Several expectations rest on precedence or arithmetic. Because "and" binds tighter than
    // "or", the fourth case also selects 0001, which the brackets in the fifth take away. For 基本工资
    // * 2 - 1000 > 5000 the rows give 5001, 4000 and 7400, so the first passes by just 1.
    const Case cases[] = {
        {"性别='男' and 年龄>=30", "0001"},
        {"姓名 like '%李%'", "0001,0003"},
        {"姓名='O''Neil'", "0002"},
        {"性别='女' and 年龄>30 or 姓名 like '李%'", "0001,0003"},
        {"性别='女' and (年龄>30 or 姓名 like '李%')", "0003"},
        {"出生日期<'1990-01-01'", "0001,0003"},
        {"出生日期>='1996-11-20'", "0002"},
        {"(所属部门='公司\\销售部' or left(所属部门,7)='公司\\销售部\\')", "0001,0003"},
        {"所属部门 like '公司\\销售部%'", "0001,0002,0003"},
        {"right(身份证号,1)='X'", "0001"},
        {"身份证号 is null", "0002"},
        {"身份证号 is not null and not 性别='男'", "0003"},
        {"性别 in ('男','x')", "0001"},
        {"年龄 not in (28, 35)", "0003"},
        {"year(出生日期)=1983", "0003"},
        {"month(出生日期)>=7 and day(出生日期)<=20", "0002,0003"},
        {"len(姓名)=6", "0002"},
        {"基本工资 * 2 - 1000 > 5000", "0001,0003"},
        {"round(基本工资 / 3, 0)=1000", "0001"},
        {"abs(-年龄)=28", "0002"},
        {"iif(年龄>40, 1, 0)=1", "0003"},
        {"年龄 - -1=29", "0002"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(numbers(QString::fromUtf8(c.condition)).join(QLatin1Char(',')), QString::fromUtf8(c.numbers));
    }
}

// The test below is covered too, although it follows this line: gtest pairs tests with their
// parameters when it starts up, not in source order.
KORVAN_ENGINES(ExprOnEngine);

// The deepest nesting the grammar takes runs on both engines, inside a
// subquery with a scope as the combined statements place it (SQLite's SQL
// parser has a fixed stack that deeper nesting would overflow).
TEST_P(ExprOnEngine, NestingAtTheLimitRuns)
{
    // The expected rows need an odd limit: an odd number of "not" inverts the condition and an odd
    // number of minus signs negates 年龄. With an even limit the "not" case would select 0001 and
    // the minus case no row. The last case has fixed counts; its 8 "not" cancel out.
    const int n = kMaxNesting;
    const QString close(n, QLatin1Char(')'));
    const struct {
        QString condition;
        const char *numbers;
    } cases[] = {
        {QString(n, QLatin1Char('(')) + u"性别='男'"_s + close, "0001"},
        {u"not "_s.repeated(n) + u"性别='男'"_s, "0002,0003"},
        {u"abs("_s.repeated(n) + u"年龄"_s + close + u"=28"_s, "0002"},
        {u"- "_s.repeated(n) + u"年龄=-28"_s, "0002"},
        {u"round("_s.repeated(n) + u"年龄"_s + u",0)"_s.repeated(n) + u"=41"_s,
         "0003"},
        {u"not ("_s.repeated(8) + u"abs(-"_s.repeated(4) + u"abs(年龄)))))=28"_s
             + QString(8, QLatin1Char(')')),
         "0002"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.condition.toStdString());
        // The condition is wrapped in brackets so that the scope after "and" applies to the whole
        // of it. The departments all start with 公司\, three characters, so the scope removes no row
        // and the result depends on the condition alone.
        const QString sql = u"select [编号] from [人事档案] where [编号] in (select [编号] from [人事档案] where ("_s
            + conditionSql(c.condition)
            + u") and ([所属部门]='公司' or left([所属部门],3)='公司\\')) order by [编号]"_s;
        QStringList out;
        for (const auto &r : db().query(sql).data)
            out.append(r.at(0).toString());
        EXPECT_EQ(out.join(QLatin1Char(',')), QString::fromUtf8(c.numbers));
    }
}

} // namespace
