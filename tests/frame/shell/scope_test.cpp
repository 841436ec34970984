// The department scope as SQL: a path inside a scope equals it or continues
// it after "\"; a sibling whose name starts the same way is outside.
#include "frame/scope.h"
#include "support/dbtest.h"

namespace {

class Scope : public DbTest {
protected:
    void prepare() override
    {
        const char *const paths[] = {"总公司\\生产部", "总公司\\生产部\\一车间", "总公司\\生产部二", "总公司\\销售部",
                                     "总公司\\O'Neil部"};
        int n = 0;
        for (const char *p : paths)
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[所属部门]) values (?,?)"),
                      {QString::number(++n), QString::fromUtf8(p)});
    }
    QStringList numbersIn(const QString &scope)
    {
        QStringList out;
        const Rows rows = db().query(QStringLiteral("select [编号] from [人事档案] ") + whereDep(scope) + QStringLiteral(" order by [编号]"));
        for (const QVariantList &r : rows.data)
            out << r.first().toString();
        return out;
    }
};
KORVAN_ENGINES(Scope);

TEST_P(Scope, RowsInsideTheScopeOnly)
{
    struct Case {
        const char *scope;
        QStringList numbers;
    };
    const Case cases[] = {
        {"总公司\\生产部", {QStringLiteral("1"), QStringLiteral("2")}},
        {"总公司\\生产部\\一车间", {QStringLiteral("2")}},
        {"总公司", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}},
        {"总公司\\O'Neil部", {QStringLiteral("5")}},
        {"无", {}},
        {"", {}},
        {"总公司\\生", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numbersIn(QString::fromUtf8(c.scope)), c.numbers) << c.scope;
}

TEST(ScopeText, IsAQuotedConditionInParentheses)
{
    EXPECT_EQ(whereDep(QStringLiteral("总公司\\生产部")),
              QStringLiteral("where ([所属部门]='总公司\\生产部' or left([所属部门],8)='总公司\\生产部\\')"));
    EXPECT_EQ(scopeCondition(QStringLiteral("无")), QStringLiteral("(1=0)"));
    EXPECT_EQ(scopeCondition(QStringLiteral("A'B"), QStringLiteral("[新部门]")),
              QStringLiteral("([新部门]='A''B' or left([新部门],4)='A''B\\')"));
}

} // namespace
