// The condition rows, their joining, sorting and the scoped where clause,
// without a database.
#include "frame/query/conditionlist.h"

#include <gtest/gtest.h>

namespace {

const QString kSales = QStringLiteral("公司\\销售部");
const QString kSalesScope = QStringLiteral("([所属部门]='公司\\销售部' or left([所属部门],7)='公司\\销售部\\')");

CondInput text(const QString &column, const QString &op, const QString &value, const QString &join = cond::kAnd)
{
    return CondInput{column, column, op, value, {}, join};
}

CondInput number(const QString &column, const QString &op, const QString &value, const QString &join = cond::kAnd)
{
    return CondInput{column, column, op, value, {}, join};
}

} // namespace

TEST(QueryFragments, TextConditionsQuoteTheirValues)
{
    using cond::textFragment;
    EXPECT_EQ(textFragment(QStringLiteral("性别"), QStringLiteral("="), QStringLiteral("男"), DepartmentRule::None),
              QStringLiteral("性别='男'"));
    EXPECT_EQ(textFragment(QStringLiteral("性别"), QStringLiteral("<>"), QStringLiteral("女"), DepartmentRule::None),
              QStringLiteral("性别<>'女'"));
    EXPECT_EQ(textFragment(QStringLiteral("姓名"), cond::kLike, QStringLiteral("李"), DepartmentRule::None),
              QStringLiteral("姓名 like '%李%'"));
    EXPECT_EQ(textFragment(QStringLiteral("姓名"), QStringLiteral("="), QStringLiteral("O'Neil"), DepartmentRule::None),
              QStringLiteral("姓名='O''Neil'"));
    EXPECT_EQ(textFragment(QStringLiteral("姓名"), cond::kLike, QStringLiteral("O'N"), DepartmentRule::None),
              QStringLiteral("姓名 like '%O''N%'"));
    EXPECT_EQ(textFragment(QStringLiteral("员工 姓名"), QStringLiteral("="), QStringLiteral("x"), DepartmentRule::None),
              QStringLiteral("[员工 姓名]='x'"));
}

TEST(QueryFragments, DepartmentPathsUseThePathBoundary)
{
    using cond::textFragment;
    // The department and everything below it, never 公司\销售部二.
    EXPECT_EQ(textFragment(QStringLiteral("所属部门"), QStringLiteral("="), kSales, DepartmentRule::Path),
              QStringLiteral("(所属部门='公司\\销售部' or left(所属部门,7)='公司\\销售部\\')"));
    EXPECT_EQ(textFragment(QStringLiteral("新部门"), QStringLiteral("<>"), kSales, DepartmentRule::Path),
              QStringLiteral("not (新部门='公司\\销售部' or left(新部门,7)='公司\\销售部\\')"));
    EXPECT_EQ(textFragment(QStringLiteral("所属部门"), cond::kLike, QStringLiteral("销售"), DepartmentRule::Path),
              QStringLiteral("所属部门 like '%销售%'"));
    // A typed "%4" or "%3" is the operator's text, kept as typed.
    EXPECT_EQ(textFragment(QStringLiteral("所属部门"), QStringLiteral("="), QStringLiteral("%4"), DepartmentRule::Path),
              QStringLiteral("(所属部门='%4' or left(所属部门,3)='%4\\')"));
    EXPECT_EQ(textFragment(QStringLiteral("所属部门"), QStringLiteral("="), QStringLiteral("A%3B"), DepartmentRule::Path),
              QStringLiteral("(所属部门='A%3B' or left(所属部门,5)='A%3B\\')"));
    // Whole-column departments (主办部门, 举办部门) compare the whole path.
    EXPECT_EQ(textFragment(QStringLiteral("主办部门"), QStringLiteral("="), kSales, DepartmentRule::None),
              QStringLiteral("主办部门='公司\\销售部'"));
}

TEST(QueryFragments, NumbersAndDates)
{
    EXPECT_EQ(cond::numberFragment(QStringLiteral("年龄"), QStringLiteral(">="), QStringLiteral("30")), QStringLiteral("年龄>=30"));
    EXPECT_EQ(cond::dateFragment(QStringLiteral("出生日期"), QStringLiteral("<"), QDate(1980, 1, 1)),
              QStringLiteral("出生日期<'1980-01-01'"));
    EXPECT_TRUE(cond::isNumber(QStringLiteral("30")));
    EXPECT_TRUE(cond::isNumber(QStringLiteral("2.5")));
    EXPECT_TRUE(cond::isNumber(QStringLiteral(".5")));
    EXPECT_FALSE(cond::isNumber(QStringLiteral("1.2.3")));
    EXPECT_FALSE(cond::isNumber(QStringLiteral(".")));
    EXPECT_FALSE(cond::isNumber(QString()));
}

TEST(QueryConditionList, RowsKeepTheOperatorsPrecedence)
{
    // A (并且) B (或者) C gives A and B or C, read as (A and B) or C.
    ConditionList list;
    ASSERT_FALSE(list.add(FieldKind::Text, text(QStringLiteral("性别"), QStringLiteral("="), QStringLiteral("男"))));
    ASSERT_FALSE(list.add(FieldKind::Number, number(QStringLiteral("年龄"), QStringLiteral(">="), QStringLiteral("30"), cond::kOr)));
    ASSERT_FALSE(list.add(FieldKind::Date,
                          CondInput{QStringLiteral("出生日期"), QStringLiteral("出生日期"), QStringLiteral("<"), {}, QDate(1980, 1, 1), cond::kAnd}));
    EXPECT_EQ(list.text(), QStringLiteral("性别='男' and 年龄>=30 or 出生日期<'1980-01-01'"));
    ASSERT_EQ(list.rows().size(), 3);
    const CondRow &date = list.rows().at(2);
    EXPECT_EQ(date.field, QStringLiteral("出生日期"));
    EXPECT_EQ(date.value, QStringLiteral("1980-01-01"));
    EXPECT_EQ(date.join, cond::kAnd);

    const QString where = cond::scopedWhere(list.text(), kSales, cond::conditionOptions({}));
    EXPECT_EQ(where, QStringLiteral("where ([性别]='男' and [年龄]>=30 or [出生日期]<'1980-01-01') and ") + kSalesScope);

    EXPECT_TRUE(list.removeAt(1));
    EXPECT_FALSE(list.removeAt(5));
    EXPECT_EQ(list.text(), QStringLiteral("性别='男' and 出生日期<'1980-01-01'"));
}

TEST(QueryConditionList, AddingIsRefusedWithTheDocumentedMessages)
{
    struct Case {
        const char *name;
        FieldKind kind;
        CondInput input;
        Refusal refusal;
    };
    using F = Refusal::Focus;
    const Case cases[] = {
        {"no field", FieldKind::Text, CondInput{QStringLiteral("  "), {}, QStringLiteral("="), QStringLiteral("男"), {}, cond::kAnd},
         {QStringLiteral("查询字段不能为空！"), F::FieldList}},
        {"no operator", FieldKind::Number, CondInput{QStringLiteral("年龄"), QStringLiteral("年龄"), {}, QStringLiteral("3"), {}, cond::kAnd},
         {QStringLiteral("查询方法不能为空！"), F::OperatorList}},
        {"no text value", FieldKind::Text, CondInput{QStringLiteral("性别"), QStringLiteral("性别"), QStringLiteral("="), QStringLiteral(" "), {}, cond::kAnd},
         {QStringLiteral("查询内容不能为空！"), F::Value}},
        {"no number value", FieldKind::Number, CondInput{QStringLiteral("年龄"), QStringLiteral("年龄"), QStringLiteral("="), {}, {}, cond::kAnd},
         {QStringLiteral("查询内容不能为空！"), F::Value}},
        {"not a number", FieldKind::Number, CondInput{QStringLiteral("年龄"), QStringLiteral("年龄"), QStringLiteral("="), QStringLiteral("1.2.3"), {}, cond::kAnd},
         {QStringLiteral("【年龄】的查询内容必须是数字！"), F::Value}},
        {"date without operator", FieldKind::Date, CondInput{QStringLiteral("出生日期"), QStringLiteral("出生日期"), {}, {}, QDate(2000, 1, 1), cond::kAnd},
         {QStringLiteral("查询方法不能为空！"), F::OperatorList}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConditionList list;
        const std::optional<Refusal> r = list.add(c.kind, c.input);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->message, c.refusal.message);
        EXPECT_EQ(r->focus, c.refusal.focus);
        EXPECT_TRUE(list.isEmpty());
    }
}

TEST(QueryConditionList, SortEntries)
{
    ConditionList list;
    const std::optional<Refusal> none = list.addSort(QString(), QString(), cond::kAscending);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->message, QStringLiteral("请选择要排序的字段！"));
    EXPECT_EQ(none->focus, Refusal::Focus::SortList);

    EXPECT_FALSE(list.addSort(QStringLiteral("出生日期"), QStringLiteral("出生日期"), cond::kAscending));
    EXPECT_FALSE(list.addSort(QStringLiteral("编号"), QStringLiteral("编号"), cond::kDescending));
    EXPECT_EQ(list.sortDisplay(), (QStringList{QStringLiteral("出生日期"), QStringLiteral(",编号 desc")}));
    EXPECT_EQ(list.orderBy(), QStringLiteral(" order by [出生日期],[编号] desc"));
    list.clearSort();
    EXPECT_TRUE(list.orderBy().isEmpty());
}

TEST(QueryScope, TheScopeIsAlwaysAndedOutsideTheOperatorsParentheses)
{
    const expr::Options any = cond::conditionOptions({});
    // Also when the condition happens to contain the scope's text.
    EXPECT_EQ(cond::scopedWhere(QStringLiteral("特长 like '%公司\\销售部%'"), kSales, any),
              QStringLiteral("where ([特长] like '%公司\\销售部%') and ") + kSalesScope);
    EXPECT_EQ(cond::scopedWhere(QStringLiteral("(所属部门='公司\\销售部\\华东' or left(所属部门,10)='公司\\销售部\\华东\\')"), kSales, any),
              QStringLiteral("where (([所属部门]='公司\\销售部\\华东' or left([所属部门],10)='公司\\销售部\\华东\\')) and ") + kSalesScope);
    // An operator without a scope sees nothing.
    EXPECT_EQ(cond::scopedWhere(QStringLiteral("性别='女'"), QStringLiteral("无"), any),
              QStringLiteral("where ([性别]='女') and (1=0)"));
    // Text that would escape the parentheses is refused.
    EXPECT_THROW(cond::scopedWhere(QStringLiteral("1=1) or (1=1"), kSales, any), expr::ExprError);
    EXPECT_THROW(cond::scopedWhere(QStringLiteral("性别='男'; delete from [人事档案]"), kSales, any), expr::ExprError);
}

TEST(QueryScope, RecruitmentConditionsStayBare)
{
    const expr::Options any = cond::conditionOptions({});
    EXPECT_EQ(cond::bareCondition(QStringLiteral("计划状态='审批通过' and 招聘人数>=3"), any),
              QStringLiteral("([计划状态]='审批通过' and [招聘人数]>=3)"));
}

TEST(QueryScope, NamesMustBeTheBuildersColumns)
{
    const expr::Options o = cond::conditionOptions({QStringLiteral("性别"), QStringLiteral("Image")});
    EXPECT_EQ(expr::conditionSql(QStringLiteral("性别='男' and image is null"), o), QStringLiteral("[性别]='男' and [Image] is null"));
    EXPECT_EQ(expr::refusal(QStringLiteral("密码='1'"), o), QStringLiteral("查询条件有误：未知的字段“密码”（第1个字符）"));
}
