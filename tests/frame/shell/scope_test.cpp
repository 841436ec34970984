// The department scope as SQL: a path inside a scope equals it or continues
// it after "\"; a sibling whose name starts the same way is outside.
#include "frame/scope.h"
#include "support/dbtest.h"

using namespace Qt::StringLiterals;

namespace {

// Stores five staff rows numbered 1 to 5, one for each department path, and reads back the numbers
// that a scope condition lets through.
class Scope : public DbTest {
protected:
    void prepare() override
    {
        // Row 3, 生产部二, begins like row 1 but is its sibling, and row 5 has an apostrophe in its
        // path.
        const char *const paths[] = {"总公司\\生产部", "总公司\\生产部\\一车间", "总公司\\生产部二", "总公司\\销售部",
                                     "总公司\\O'Neil部"};
        int n = 0;
        for (const char *p : paths)
            db().exec(u"insert into [人事档案] ([编号],[所属部门]) values (?,?)"_s,
                      {QString::number(++n), QString::fromUtf8(p)});
    }
    QStringList numbersIn(const QString &scope)
    {
        QStringList out;
        const Rows rows = db().query(u"select [编号] from [人事档案] "_s + whereDep(scope) + u" order by [编号]"_s);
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
        {"总公司\\生产部", {u"1"_s, u"2"_s}},
        {"总公司\\生产部\\一车间", {u"2"_s}},
        {"总公司", {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}},
        {"总公司\\O'Neil部", {u"5"_s}},
        {"无", {}},
        {"", {}},
        {"总公司\\生", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numbersIn(QString::fromUtf8(c.scope)), c.numbers) << c.scope;
}

TEST(ScopeText, IsAQuotedConditionInParentheses)
{
    EXPECT_EQ(whereDep(u"总公司\\生产部"_s),
              u"where ([所属部门]='总公司\\生产部' or left([所属部门],8)='总公司\\生产部\\')"_s);
    EXPECT_EQ(scopeCondition(u"无"_s), u"(1=0)"_s);
    // The length counts the plain text: A'B has 3 characters and the backslash makes 4, although
    // the doubled quote makes the literal longer.
    EXPECT_EQ(scopeCondition(u"A'B"_s, u"[新部门]"_s),
              u"([新部门]='A''B' or left([新部门],4)='A''B\\')"_s);
}

} // namespace
