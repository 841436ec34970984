// The condition rows, their joining, sorting and the scoped where clause,
// without a database.
#include "frame/query/conditionlist.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The path is six characters long, the backslash counting as one. With the closing backslash it
// makes seven, which is where the 7 in left([所属部门],7) below comes from.
const QString kSales = u"公司\\销售部"_s;
// This is the scope as it appears in a finished where clause, so its column is already in square
// brackets. The fragment tests further down expect the same condition with the bare column name.
const QString kSalesScope = u"([所属部门]='公司\\销售部' or left([所属部门],7)='公司\\销售部\\')"_s;

// The column stands in for the caption too, and the date stays null. The kind of condition is not
// part of the row input; the test passes it to add() separately.
CondInput text(const QString &column, const QString &op, const QString &value, const QString &join = cond::kAnd)
{
    return CondInput{column, column, op, value, {}, join};
}

// The value stays a string here, since add() is what decides whether it reads as a number.
CondInput number(const QString &column, const QString &op, const QString &value, const QString &join = cond::kAnd)
{
    return CondInput{column, column, op, value, {}, join};
}

} // namespace

TEST(QueryFragments, TextConditionsQuoteTheirValues)
{
    using cond::textFragment;
    EXPECT_EQ(textFragment(u"性别"_s, u"="_s, u"男"_s, DepartmentRule::None),
              u"性别='男'"_s);
    EXPECT_EQ(textFragment(u"性别"_s, u"<>"_s, u"女"_s, DepartmentRule::None),
              u"性别<>'女'"_s);
    EXPECT_EQ(textFragment(u"姓名"_s, cond::kLike, u"李"_s, DepartmentRule::None),
              u"姓名 like '%李%'"_s);
    // A quote inside the value is doubled, so O'Neil stays one SQL literal and does not end it
    // early.
    EXPECT_EQ(textFragment(u"姓名"_s, u"="_s, u"O'Neil"_s, DepartmentRule::None),
              u"姓名='O''Neil'"_s);
    EXPECT_EQ(textFragment(u"姓名"_s, cond::kLike, u"O'N"_s, DepartmentRule::None),
              u"姓名 like '%O''N%'"_s);
    // At this stage only a name with a blank in it gets brackets. The plain names above stay bare
    // until the whole condition is parsed.
    EXPECT_EQ(textFragment(u"员工 姓名"_s, u"="_s, u"x"_s, DepartmentRule::None),
              u"[员工 姓名]='x'"_s);
}

TEST(QueryFragments, DepartmentPathsUseThePathBoundary)
{
    using cond::textFragment;
    // The department and everything below it, never 公司\销售部二.
    EXPECT_EQ(textFragment(u"所属部门"_s, u"="_s, kSales, DepartmentRule::Path),
              u"(所属部门='公司\\销售部' or left(所属部门,7)='公司\\销售部\\')"_s);
    // The not covers the whole pair. Negating the equality alone would still let in the
    // departments below 公司\销售部.
    EXPECT_EQ(textFragment(u"新部门"_s, u"<>"_s, kSales, DepartmentRule::Path),
              u"not (新部门='公司\\销售部' or left(新部门,7)='公司\\销售部\\')"_s);
    // A like search ignores the path rule and matches the typed part anywhere in the path.
    EXPECT_EQ(textFragment(u"所属部门"_s, cond::kLike, u"销售"_s, DepartmentRule::Path),
              u"所属部门 like '%销售%'"_s);
    // A typed "%4" or "%3" is the operator's text, kept as typed.
    EXPECT_EQ(textFragment(u"所属部门"_s, u"="_s, u"%4"_s, DepartmentRule::Path),
              u"(所属部门='%4' or left(所属部门,3)='%4\\')"_s);
    // The length is counted from the typed text: A%3B has four characters, plus one for the
    // backslash, giving 5.
    EXPECT_EQ(textFragment(u"所属部门"_s, u"="_s, u"A%3B"_s, DepartmentRule::Path),
              u"(所属部门='A%3B' or left(所属部门,5)='A%3B\\')"_s);
    // Whole-column departments (主办部门, 举办部门) compare the whole path.
    EXPECT_EQ(textFragment(u"主办部门"_s, u"="_s, kSales, DepartmentRule::None),
              u"主办部门='公司\\销售部'"_s);
}

TEST(QueryFragments, NumbersAndDates)
{
    EXPECT_EQ(cond::numberFragment(u"年龄"_s, u">="_s, u"30"_s), u"年龄>=30"_s);
    EXPECT_EQ(cond::dateFragment(u"出生日期"_s, u"<"_s, QDate(1980, 1, 1)),
              u"出生日期<'1980-01-01'"_s);
    EXPECT_TRUE(cond::isNumber(u"30"_s));
    EXPECT_TRUE(cond::isNumber(u"2.5"_s));
    // A leading point is accepted, but there must be at least one digit and at most one point.
    EXPECT_TRUE(cond::isNumber(u".5"_s));
    EXPECT_FALSE(cond::isNumber(u"1.2.3"_s));
    EXPECT_FALSE(cond::isNumber(u"."_s));
    EXPECT_FALSE(cond::isNumber(QString()));
}

TEST(QueryConditionList, RowsKeepTheOperatorsPrecedence)
{
    // A (并且) B (或者) C gives A and B or C, read as (A and B) or C.
    ConditionList list;
    // add() returns a refusal or nothing, so a false result means the row was taken.
    ASSERT_FALSE(list.add(FieldKind::Text, text(u"性别"_s, u"="_s, u"男"_s)));
    // A row's join word links it to the row after it. The kOr given here therefore appears between
    // 年龄 and 出生日期, not before 年龄.
    ASSERT_FALSE(list.add(FieldKind::Number, number(u"年龄"_s, u">="_s, u"30"_s, cond::kOr)));
    ASSERT_FALSE(list.add(FieldKind::Date,
                          CondInput{u"出生日期"_s, u"出生日期"_s, u"<"_s, {}, QDate(1980, 1, 1), cond::kAnd}));
    EXPECT_EQ(list.text(), u"性别='男' and 年龄>=30 or 出生日期<'1980-01-01'"_s);
    ASSERT_EQ(list.rows().size(), 3);
    const CondRow &date = list.rows().at(2);
    EXPECT_EQ(date.field, u"出生日期"_s);
    EXPECT_EQ(date.value, u"1980-01-01"_s);
    // The last row keeps its join word although text() leaves it out, as no row follows it yet.
    EXPECT_EQ(date.join, cond::kAnd);

    // The parentheses matter because of the or: without them the scope would bind only to the date
    // condition, and men of 30 or over from other departments would match.
    const QString where = cond::scopedWhere(list.text(), kSales, cond::conditionOptions({}));
    EXPECT_EQ(where, u"where ([性别]='男' and [年龄]>=30 or [出生日期]<'1980-01-01') and "_s + kSalesScope);

    // Removing the middle row takes its or away with it, so the first row's and now leads to the
    // date.
    EXPECT_TRUE(list.removeAt(1));
    // An index past the end returns false and changes nothing, as the text checked next shows.
    EXPECT_FALSE(list.removeAt(5));
    EXPECT_EQ(list.text(), u"性别='男' and 出生日期<'1980-01-01'"_s);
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
    // Each case has one fault, so message and focus point to a single check. An empty number gets
    // the message for empty content, not the one for a wrong number.
    const Case cases[] = {
        {"no field", FieldKind::Text, CondInput{u"  "_s, {}, u"="_s, u"男"_s, {}, cond::kAnd},
         {u"查询字段不能为空！"_s, F::FieldList}},
        {"no operator", FieldKind::Number, CondInput{u"年龄"_s, u"年龄"_s, {}, u"3"_s, {}, cond::kAnd},
         {u"查询方法不能为空！"_s, F::OperatorList}},
        {"no text value", FieldKind::Text, CondInput{u"性别"_s, u"性别"_s, u"="_s, u" "_s, {}, cond::kAnd},
         {u"查询内容不能为空！"_s, F::Value}},
        {"no number value", FieldKind::Number, CondInput{u"年龄"_s, u"年龄"_s, u"="_s, {}, {}, cond::kAnd},
         {u"查询内容不能为空！"_s, F::Value}},
        {"not a number", FieldKind::Number, CondInput{u"年龄"_s, u"年龄"_s, u"="_s, u"1.2.3"_s, {}, cond::kAnd},
         {u"【年龄】的查询内容必须是数字！"_s, F::Value}},
        {"date without operator", FieldKind::Date, CondInput{u"出生日期"_s, u"出生日期"_s, {}, {}, QDate(2000, 1, 1), cond::kAnd},
         {u"查询方法不能为空！"_s, F::OperatorList}},
        {"no date", FieldKind::Date, CondInput{u"出生日期"_s, u"出生日期"_s, u"<"_s, {}, QDate(), cond::kAnd},
         {u"【出生日期】的查询内容不是正确的日期！"_s, F::Value}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConditionList list;
        const std::optional<Refusal> r = list.add(c.kind, c.input);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->message, c.refusal.message);
        EXPECT_EQ(r->focus, c.refusal.focus);
        // A refused row leaves nothing behind in the list.
        EXPECT_TRUE(list.isEmpty());
    }
}

TEST(QueryConditionList, SortEntries)
{
    ConditionList list;
    const std::optional<Refusal> none = list.addSort(QString(), QString(), cond::kAscending);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->message, u"请选择要排序的字段！"_s);
    EXPECT_EQ(none->focus, Refusal::Focus::SortList);

    EXPECT_FALSE(list.addSort(u"出生日期"_s, u"出生日期"_s, cond::kAscending));
    EXPECT_FALSE(list.addSort(u"编号"_s, u"编号"_s, cond::kDescending));
    // The comma belongs to the later entry's own display text, and ascending order is shown
    // without a word.
    EXPECT_EQ(list.sortDisplay(), (QStringList{u"出生日期"_s, u",编号 desc"_s}));
    // The leading blank lets the clause follow a where clause directly.
    EXPECT_EQ(list.orderBy(), u" order by [出生日期],[编号] desc"_s);
    list.clearSort();
    // With no entries the result is empty, not a bare order by, which would be invalid SQL.
    EXPECT_TRUE(list.orderBy().isEmpty());
}

// Parentheses hold only if the condition is balanced by itself. Pasted in unparsed, 1=1) or (1=1
// would give (1=1) or (1=1) and the scope, which is true for every row.
TEST(QueryScope, TheScopeIsAlwaysAndedOutsideTheOperatorsParentheses)
{
    const expr::Options any = cond::conditionOptions({});
    // Also when the condition happens to contain the scope's text.
    EXPECT_EQ(cond::scopedWhere(u"特长 like '%公司\\销售部%'"_s, kSales, any),
              u"where ([特长] like '%公司\\销售部%') and "_s + kSalesScope);
    // The operator's own department condition does not replace the scope. 公司\销售部\华东 has nine
    // characters, so its prefix length is 10.
    EXPECT_EQ(cond::scopedWhere(u"(所属部门='公司\\销售部\\华东' or left(所属部门,10)='公司\\销售部\\华东\\')"_s, kSales, any),
              u"where (([所属部门]='公司\\销售部\\华东' or left([所属部门],10)='公司\\销售部\\华东\\')) and "_s + kSalesScope);
    // An operator without a scope sees nothing.
    EXPECT_EQ(cond::scopedWhere(u"性别='女'"_s, u"无"_s, any),
              u"where ([性别]='女') and (1=0)"_s);
    // Text that would escape the parentheses is refused.
    EXPECT_THROW(cond::scopedWhere(u"1=1) or (1=1"_s, kSales, any), expr::ExprError);
    // A second statement after a semicolon makes the call throw, so no where clause comes back.
    EXPECT_THROW(cond::scopedWhere(u"性别='男'; delete from [人事档案]"_s, kSales, any), expr::ExprError);
}

TEST(QueryScope, RecruitmentConditionsStayBare)
{
    const expr::Options any = cond::conditionOptions({});
    // The result has neither the word where nor a department scope, but names are still bracketed
    // and the whole is still wrapped in parentheses.
    EXPECT_EQ(cond::bareCondition(u"计划状态='审批通过' and 招聘人数>=3"_s, any),
              u"([计划状态]='审批通过' and [招聘人数]>=3)"_s);
}

TEST(QueryScope, NamesMustBeTheBuildersColumns)
{
    // Given a list, the options admit only its columns; the empty list used in the tests above
    // admits any name.
    const expr::Options o = cond::conditionOptions({u"性别"_s, u"Image"_s});
    // Names match without regard to case and come out in the list's spelling, so image becomes
    // [Image].
    EXPECT_EQ(expr::conditionSql(u"性别='男' and image is null"_s, o), u"[性别]='男' and [Image] is null"_s);
    // refusal() hands back the message as text instead of throwing, and counts the position from
    // 1.
    EXPECT_EQ(expr::refusal(u"密码='1'"_s, o), u"查询条件有误：未知的字段“密码”（第1个字符）"_s);
}
