/*
 * Checks how one SQL text, written with bracketed names, is turned into the form each engine
 * takes, and which texts are refused. A table of cases holds an input with its SQLite and Postgres
 * results, and a single parameterised test runs translateSql on it for both. The plain tests after
 * it cover SqlRefused, thrown for anything beyond one complete statement without comments.
 */
#include "platform/db/sqltranslator.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One input with the exact text expected from each engine, in UTF-8. The comparison is by
// character, so blanks and letter case count.
struct Case {
    const char *input;
    const char *sqlite;
    const char *postgres;
};

class TranslatorCases : public ::testing::TestWithParam<Case> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// A failing case is then shown by its input and not as raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.input;
}

TEST_P(TranslatorCases, TranslatesForEachEngine)
{
    const Case &c = GetParam();
    const QString in = QString::fromUtf8(c.input);
    EXPECT_EQ(translateSql(in, Engine::Sqlite), QString::fromUtf8(c.sqlite)) << c.input;
    EXPECT_EQ(translateSql(in, Engine::Postgres), QString::fromUtf8(c.postgres)) << c.input;
}

// SQLite keeps the brackets, while Postgres gets double quotes with Latin letters lowered, so [ID]
// becomes "id". On SQLite the function left is quoted to set it apart from the join keyword. For
// Postgres an i goes before like in the case of the word, LIKE to ILIKE and Like to ILike; an
// escape clause the input already has is kept, and an ilike is not changed again.
INSTANTIATE_TEST_SUITE_P(
    Statements, TranslatorCases,
    ::testing::Values(
        Case{"select * from [历史记录] where left([所属部门],3)='总公司'",
             "select * from [历史记录] where \"left\"([所属部门],3)='总公司'",
             "select * from \"历史记录\" where left(\"所属部门\",3)='总公司'"},
        // Latin names are lower-cased on the server, whose schema keeps them so.
        Case{"select [ID],[分类名称] from [部门设置] where [父号]=0",
             "select [ID],[分类名称] from [部门设置] where [父号]=0",
             "select \"id\",\"分类名称\" from \"部门设置\" where \"父号\"=0"},
        // left join is not the left function.
        Case{"select a.x from a left join b on a.id=b.id",
             "select a.x from a left join b on a.id=b.id",
             "select a.x from a left join b on a.id=b.id"},
        Case{"select right ( [编号], 2 ) from t",
             "select \"right\" ( [编号], 2 ) from t",
             "select right ( \"编号\", 2 ) from t"},
        // The qualifier of a SET target goes; other qualifiers stay.
        Case{"update [A] set [A].[c]=[B].[x], [A].d = 1 from [B] where [A].[id]=[B].[id]",
             "update [A] set [c]=[B].[x], d = 1 from [B] where [A].[id]=[B].[id]",
             "update \"a\" set \"c\"=\"b\".\"x\", d = 1 from \"b\" where \"a\".\"id\"=\"b\".\"id\""},
        Case{"update t set c=(select max(x.v) from x where x.k=t.k) where t.k>0",
             "update t set c=(select max(x.v) from x where x.k=t.k) where t.k>0",
             "update t set c=(select max(x.v) from x where x.k=t.k) where t.k>0"},
        // LIKE ignores Latin case on the server as on the file, and its
        // patterns keep their backslashes.
        Case{"select * from t where [所属部门] like '总公司\\销售部%'",
             "select * from t where [所属部门] like '总公司\\销售部%'",
             "select * from t where \"所属部门\" ilike '总公司\\销售部%' escape ''"},
        Case{"select * from t where a like ? and b not like '%x' || ? and c like 'y' escape '!'",
             "select * from t where a like ? and b not like '%x' || ? and c like 'y' escape '!'",
             "select * from t where a ilike ? escape '' and b not ilike '%x' || ? escape '' and c ilike 'y' escape '!'"},
        Case{"select * from t where upper([拼音]) like upper(?)",
             "select * from t where upper([拼音]) like upper(?)",
             "select * from t where upper(\"拼音\") ilike upper(?) escape ''"},
        Case{"select * from t where [姓名] LIKE ? or [编号] Not Like 'A%' or [x] ilike 'b'",
             "select * from t where [姓名] LIKE ? or [编号] Not Like 'A%' or [x] ilike 'b'",
             "select * from t where \"姓名\" ILIKE ? escape '' or \"编号\" Not ILike 'A%' escape '' or \"x\" ilike 'b' escape ''"},
        // A name in brackets is never the keyword.
        Case{"select [like] from t where [like] like 'x'",
             "select [like] from t where [like] like 'x'",
             "select \"like\" from t where \"like\" ilike 'x' escape ''"},
        // Text inside literals is never touched.
        Case{"select 'left([a]) -- ; /* like' as x",
             "select 'left([a]) -- ; /* like' as x",
             "select 'left([a]) -- ; /* like' as x"},
        Case{"select 'O''Neil' from [t]", "select 'O''Neil' from [t]", "select 'O''Neil' from \"t\""}));

TEST(Translator, RefusesSecondStatementsAndComments)
{
    // A semicolon is refused even when nothing follows it, and so are both comment forms. A
    // literal or bracket left open is refused as well, since its end cannot be found.
    const char *refused[] = {
        "select * from t; drop table x",
        "select * from t;",
        "select * from t -- where a=1",
        "select * from t /* x */",
        "select * from t where a='unterminated",
        "select * from [t",
    };
    for (const char *sql : refused) {
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            EXPECT_THROW(translateSql(QString::fromUtf8(sql), e), SqlRefused) << sql;
    }
}

TEST(Translator, RefusalSaysWhy)
{
    // Another exception type would pass this catch and fail the test, and FAIL covers the case of
    // no exception.
    try {
        translateSql(u"delete from t; drop table x"_s, Engine::Sqlite);
        FAIL() << "not refused";
    } catch (const SqlRefused &e) {
        EXPECT_TRUE(e.message().contains(QLatin1Char(';')));
        // The exception carries the whole text as it was given, not just the part that was
        // refused.
        EXPECT_EQ(e.sql(), u"delete from t; drop table x"_s);
    }
}

} // namespace
