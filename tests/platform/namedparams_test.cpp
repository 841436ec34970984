// Statements with named parameters: the rewrite to '?' and the bind order,
// and the rewritten text run on both engines.
#include "platform/db/namedparams.h"
#include "support/dbtest.h"

using namespace Qt::StringLiterals;

namespace {

TEST(NamedParams, RewritesNamesInTextOrder)
{
    struct Case {
        const char *sql;
        const char *positional;
        QStringList names;
    };
    // The fourth case holds a doubled quote: 'it''s :d0' is one literal, so :d0 stays in it as
    // text. In a::text the second colon does not begin a name.
    const Case cases[] = {
        {"select a from t where a>=:d0 and b like:d1", "select a from t where a>=? and b like ?", {u"d0"_s, u"d1"_s}},
        {"select a from t where (a=:d1 or b=:d0) and c=:d1", "select a from t where (a=? or b=?) and c=?",
         {u"d1"_s, u"d0"_s, u"d1"_s}},
        {"select ':d0', \"x:d1\", [y:d2] from t where a=:d3", "select ':d0', \"x:d1\", [y:d2] from t where a=?", {u"d3"_s}},
        {"select 'it''s :d0' from t where a=:名称", "select 'it''s :d0' from t where a=?", {u"名称"_s}},
        {"select a::text from t where b=:d0", "select a::text from t where b=?", {u"d0"_s}},
        {"select 1 from t", "select 1 from t", {}},
    };
    // Both texts go through fromUtf8 because one name is Chinese and would be garbled as Latin-1.
    for (const Case &c : cases) {
        const PositionalSql p = toPositional(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.positional)) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
    }
}

TEST(NamedParams, BindsByNameAndRefusesWhatItCannotBind)
{
    // The names come out as d1, d0, d1, and numberedValues turns x, y into d0=x, d1=y. Binding by
    // name therefore gives y, x, y, with d1 sent twice.
    const PositionalSql p = toPositional(u"select 1 from t where a=:d1 and b=:d0 and c=:d1"_s);
    EXPECT_EQ(p.binds(numberedValues(u"d"_s, {u"x"_s, u"y"_s})),
              (QVariantList{u"y"_s, u"x"_s, u"y"_s}));
    // One value yields just d0, so d1 has nothing to bind and the call throws instead of sending a
    // Null.
    EXPECT_THROW(p.binds(numberedValues(u"d"_s, {u"x"_s})), SqlRefused);
    EXPECT_THROW(toPositional(u"select 'open from t where a=:d0"_s), SqlRefused);
    EXPECT_THROW(toPositional(u"select [open from t"_s), SqlRefused);
    // A '?' already in the text has no name to take its value from, so mixing the two forms is
    // refused.
    EXPECT_THROW(toPositional(u"select 1 from t where a=? and b=:d0"_s), SqlRefused);
}

class NamedParamsDb : public DbTest {};
KORVAN_ENGINES(NamedParamsDb);

// Unbracketed Chinese names, a parameter glued to like and to >=: the
// rewritten text runs the same on both engines.
TEST_P(NamedParamsDb, RunsOnTheEngine)
{
    db().exec(u"insert into [人事档案] ([编号],[姓名],[年龄]) values ('1','Wang Wu',31)"_s);
    db().exec(u"insert into [人事档案] ([编号],[姓名],[年龄]) values ('2','Li Si',29)"_s);
    const PositionalSql p = toPositional(
        u"select 人事档案.编号 as 编号 from 人事档案 where (人事档案.年龄>=:d0 and 人事档案.姓名 like:d1)"_s);
    // Only the first row passes: 31>=30 with the bound text "30", and "%wang%" finds "Wang Wu", so
    // like has to ignore case on both engines.
    const Rows rows = db().query(p.sql, p.binds(numberedValues(u"d"_s, {u"30"_s, u"%wang%"_s})));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"编号"_s).toString(), u"1"_s);
}

} // namespace
