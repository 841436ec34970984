// What the grammar accepts and how it writes it back as SQL.
#include "formulaoptions.h"
#include "platform/expr/expr.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace expr;

// The sql helper reports a refusal as a failure and returns an empty string, so a refused row
// shows the parser's message as well as the mismatch.
TEST(ExprGrammar, WhatTheBuildersWriteIsAccepted)
{
    struct Case {
        const char *text;
        const char *sql;
    };
    const Case cases[] = {
        {"性别='男'", "[性别]='男'"},
        {"性别='男' and 年龄>=30", "[性别]='男' and [年龄]>=30"},
        {"姓名 like '%李%'", "[姓名] like '%李%'"},
        {"性别<>'女'", "[性别]<>'女'"},
        {"出生日期<'1980-01-01'", "[出生日期]<'1980-01-01'"},
        {"基本工资>=1234.5", "[基本工资]>=1234.5"},
        {"(所属部门='公司\\销售部' or left(所属部门,7)='公司\\销售部\\')",
         "([所属部门]='公司\\销售部' or left([所属部门],7)='公司\\销售部\\')"},
        {"left(所属部门,6)='公司\\销售部'", "left([所属部门],6)='公司\\销售部'"},
        {"姓名='O''Neil'", "[姓名]='O''Neil'"},
        {"性别 in ('男','女')", "[性别] in ('男','女')"},
        {"年龄 not in (1, -2, 3.5)", "[年龄] not in (1,-2,3.5)"},
        {"备注 is null or 备注 is not null", "[备注] is null or [备注] is not null"},
        {"not 性别='男'", "not [性别]='男'"},
        {"姓名 not like 'a%'", "[姓名] not like 'a%'"},
        {"a=1 AND b=2 Or c=3", "[a]=1 and [b]=2 or [c]=3"},
        {"[员工 姓名]='x'", "[员工 姓名]='x'"},
        {"年龄!=3", "[年龄]<>3"},
        {"right(身份证号,1)='X'", "right([身份证号],1)='X'"},
        {"year(出生日期)=1980 and month(出生日期)<=6 and day(出生日期)>1", "year([出生日期])=1980 and month([出生日期])<=6 and day([出生日期])>1"},
        {"len(姓名)=2", "len([姓名])=2"},
        {"  性别 = '男'  ", "[性别]='男'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sql(QString::fromUtf8(c.text)), QString::fromUtf8(c.sql));
    }
}

TEST(ExprGrammar, TheOperatorsParenthesesAndPrecedenceStay)
{
    // A and B or C reads as (A and B) or C on both engines; the text keeps it.
    const Expression e = parse(u"a=1 and b=2 or c=3"_s);
    // The tree is checked because the flat text would be the same for either grouping.
    EXPECT_EQ(e.root().kind, Node::Kind::Or);
    EXPECT_EQ(e.root().args[0]->kind, Node::Kind::And);

    // The parentheses must come back in the SQL: without them it would read as (a=1 and b=2) or
    // c=3.
    const Expression g = parse(u"a=1 and (b=2 or c=3)"_s);
    EXPECT_EQ(g.root().kind, Node::Kind::And);
    EXPECT_EQ(g.sql(), u"[a]=1 and ([b]=2 or [c]=3)"_s);

    // Not takes in a=1 alone; if it reached over the whole text, the root would be Not instead of
    // And.
    const Expression n = parse(u"not a=1 and b=2"_s);
    EXPECT_EQ(n.root().kind, Node::Kind::And);
    EXPECT_EQ(n.root().args[0]->kind, Node::Kind::Not);
}

TEST(ExprGrammar, FormulasAreValues)
{
    EXPECT_EQ(sql(u"基本工资*0.1+[岗位工资] - 100"_s, formula()),
              u"[基本工资] * 0.1 + [岗位工资] - 100"_s);
    EXPECT_EQ(sql(u"(a+b)*c/2"_s, formula()), u"([a] + [b]) * [c] / 2"_s);
    EXPECT_FALSE(refusal(u"a--1"_s, formula()).isEmpty()) << "a comment, refused";
}

TEST(ExprGrammar, UnaryMinusNeverOpensAComment)
{
    // The blank between the two minus signs is essential, as -- would start a comment in SQL.
    EXPECT_EQ(sql(u"a - -1"_s, formula()), u"[a] - -1"_s);
    // Nested signs have no operator blanks to part them, so the inner one is put in parentheses.
    EXPECT_EQ(sql(u"- -a"_s, formula()), u"-(-[a])"_s);
    EXPECT_EQ(sql(u"a>-5"_s), u"[a]>-5"_s);
    // A unary plus changes nothing and is dropped.
    EXPECT_EQ(sql(u"+a"_s, formula()), u"[a]"_s);
}

TEST(ExprGrammar, FunctionsOfFormulas)
{
    // A formula is a value, but the first argument of iif is still a condition.
    EXPECT_EQ(sql(u"iif(出勤天数>=22, 200, 0) + round(基本工资/3, 2) + abs(扣款)"_s, formula()),
              u"iif([出勤天数]>=22,200,0) + round([基本工资] / 3,2) + abs([扣款])"_s);
    EXPECT_EQ(sql(u"year(getdate())-year(出生日期)"_s, formula()),
              u"year(getdate()) - year([出生日期])"_s);
    EXPECT_EQ(sql(u"LEFT(a,2)='x'"_s), u"left([a],2)='x'"_s);
}

TEST(ExprGrammar, NamesResolveThroughTheCaller)
{
    // Salary items by name become their numbered columns.
    Options o = formula();
    // The returned name is the one written to the SQL; nullopt makes the parser refuse the name.
    o.resolveName = [](const QString &name) -> std::optional<QString> {
        if (name == u"基本工资"_s)
            return u"工资1"_s;
        if (name == u"岗位工资"_s)
            return u"工资2"_s;
        return std::nullopt;
    };
    const Expression e = parse(u"基本工资+[岗位工资]*2"_s, o);
    EXPECT_EQ(e.sql(), u"[工资1] + [工资2] * 2"_s);
    // The columns are listed by their resolved names, not as typed.
    EXPECT_EQ(e.columns(), (QStringList{u"工资1"_s, u"工资2"_s}));

    EXPECT_EQ(refusal(u"基本工资+奖金"_s, o), u"公式【应发工资】有误：未知的字段“奖金”（第6个字符）"_s);
}

TEST(ExprGrammar, DivisionCanBeEmittedByTheCaller)
{
    Options o = formula();
    // The operands arrive as finished SQL, [a] and [b]. Passing both to one arg call fills the
    // places in a single pass, so a %2 inside the first operand would not be replaced by the
    // second.
    o.emitDivision = [](const QString &a, const QString &b) {
        return u"(case when %2=0 then 0 else %1 / %2 end)"_s.arg(a, b);
    };
    EXPECT_EQ(sql(u"a/b"_s, o), u"(case when [b]=0 then 0 else [a] / [b] end)"_s);
}

TEST(ExprGrammar, TheFunctionListCanBeNarrowed)
{
    Options o;
    // The list takes the place of the default set: right, accepted in the grammar table above, is
    // now unknown.
    o.functions = {u"left"_s};
    EXPECT_EQ(sql(u"left(a,1)='x'"_s, o), u"left([a],1)='x'"_s);
    EXPECT_EQ(refusal(u"right(a,1)='x'"_s, o), u"查询条件有误：不支持的函数“right”（第1个字符）"_s);
}

TEST(ExprGrammar, ConditionSqlForcesACondition)
{
    // These options ask for a value, and conditionSql overrides that: a=1 passes and a+1 throws.
    Options o = formula();
    EXPECT_EQ(conditionSql(u"a=1"_s, o), u"[a]=1"_s);
    EXPECT_THROW(conditionSql(u"a+1"_s, o), ExprError);
    EXPECT_TRUE(refusal(u"a=1"_s).isEmpty());
}
