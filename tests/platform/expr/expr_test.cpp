// What the grammar accepts and how it writes it back as SQL.
#include "formulaoptions.h"
#include "platform/expr/expr.h"

#include <gtest/gtest.h>

using namespace expr;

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
    const Expression e = parse(QStringLiteral("a=1 and b=2 or c=3"));
    EXPECT_EQ(e.root().kind, Node::Kind::Or);
    EXPECT_EQ(e.root().args[0]->kind, Node::Kind::And);

    const Expression g = parse(QStringLiteral("a=1 and (b=2 or c=3)"));
    EXPECT_EQ(g.root().kind, Node::Kind::And);
    EXPECT_EQ(g.sql(), QStringLiteral("[a]=1 and ([b]=2 or [c]=3)"));

    const Expression n = parse(QStringLiteral("not a=1 and b=2"));
    EXPECT_EQ(n.root().kind, Node::Kind::And);
    EXPECT_EQ(n.root().args[0]->kind, Node::Kind::Not);
}

TEST(ExprGrammar, FormulasAreValues)
{
    EXPECT_EQ(sql(QStringLiteral("基本工资*0.1+[岗位工资] - 100"), formula()),
              QStringLiteral("[基本工资] * 0.1 + [岗位工资] - 100"));
    EXPECT_EQ(sql(QStringLiteral("(a+b)*c/2"), formula()), QStringLiteral("([a] + [b]) * [c] / 2"));
    EXPECT_FALSE(refusal(QStringLiteral("a--1"), formula()).isEmpty()) << "a comment, refused";
}

TEST(ExprGrammar, UnaryMinusNeverOpensAComment)
{
    EXPECT_EQ(sql(QStringLiteral("a - -1"), formula()), QStringLiteral("[a] - -1"));
    EXPECT_EQ(sql(QStringLiteral("- -a"), formula()), QStringLiteral("-(-[a])"));
    EXPECT_EQ(sql(QStringLiteral("a>-5")), QStringLiteral("[a]>-5"));
    EXPECT_EQ(sql(QStringLiteral("+a"), formula()), QStringLiteral("[a]"));
}

TEST(ExprGrammar, FunctionsOfFormulas)
{
    EXPECT_EQ(sql(QStringLiteral("iif(出勤天数>=22, 200, 0) + round(基本工资/3, 2) + abs(扣款)"), formula()),
              QStringLiteral("iif([出勤天数]>=22,200,0) + round([基本工资] / 3,2) + abs([扣款])"));
    EXPECT_EQ(sql(QStringLiteral("year(getdate())-year(出生日期)"), formula()),
              QStringLiteral("year(getdate()) - year([出生日期])"));
    EXPECT_EQ(sql(QStringLiteral("LEFT(a,2)='x'")), QStringLiteral("left([a],2)='x'"));
}

TEST(ExprGrammar, NamesResolveThroughTheCaller)
{
    // Salary items by name become their numbered columns.
    Options o = formula();
    o.resolveName = [](const QString &name) -> std::optional<QString> {
        if (name == QStringLiteral("基本工资"))
            return QStringLiteral("工资1");
        if (name == QStringLiteral("岗位工资"))
            return QStringLiteral("工资2");
        return std::nullopt;
    };
    const Expression e = parse(QStringLiteral("基本工资+[岗位工资]*2"), o);
    EXPECT_EQ(e.sql(), QStringLiteral("[工资1] + [工资2] * 2"));
    EXPECT_EQ(e.columns(), (QStringList{QStringLiteral("工资1"), QStringLiteral("工资2")}));

    EXPECT_EQ(refusal(QStringLiteral("基本工资+奖金"), o), QStringLiteral("公式【应发工资】有误：未知的字段“奖金”（第6个字符）"));
}

TEST(ExprGrammar, DivisionCanBeEmittedByTheCaller)
{
    Options o = formula();
    o.emitDivision = [](const QString &a, const QString &b) {
        return QStringLiteral("(case when %2=0 then 0 else %1 / %2 end)").arg(a, b);
    };
    EXPECT_EQ(sql(QStringLiteral("a/b"), o), QStringLiteral("(case when [b]=0 then 0 else [a] / [b] end)"));
}

TEST(ExprGrammar, TheFunctionListCanBeNarrowed)
{
    Options o;
    o.functions = {QStringLiteral("left")};
    EXPECT_EQ(sql(QStringLiteral("left(a,1)='x'"), o), QStringLiteral("left([a],1)='x'"));
    EXPECT_EQ(refusal(QStringLiteral("right(a,1)='x'"), o), QStringLiteral("查询条件有误：不支持的函数“right”（第1个字符）"));
}

TEST(ExprGrammar, ConditionSqlForcesACondition)
{
    Options o = formula();
    EXPECT_EQ(conditionSql(QStringLiteral("a=1"), o), QStringLiteral("[a]=1"));
    EXPECT_THROW(conditionSql(QStringLiteral("a+1"), o), ExprError);
    EXPECT_TRUE(refusal(QStringLiteral("a=1")).isEmpty());
}
