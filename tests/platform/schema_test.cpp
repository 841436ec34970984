/*
 * Checks the path from schema text to a database in use. parseSchema turns the text into a
 * SchemaDef of tables, indexes and seeds, or throws std::runtime_error; schemaDdl then writes that
 * definition out as statements for Postgres or SQLite. The length lookups and the checks on single
 * columns read shippedSchema, the definition the program itself carries. The SchemaEngine cases at
 * the end query a database through db() and compare its seed rows, defaults and columns with what
 * that definition promises.
 */
#include "support/dbtest.h"

#include "platform/db/schema.h"

using namespace Qt::StringLiterals;

namespace {

TEST(SchemaParse, ReadsTablesIndexesAndSeeds)
{
    const SchemaDef s = parseSchema(u"-- comment\n"
        "create table [T] ([ID] autokey, [名称] text not null unique, [锁定] boolean default false, [金额] money);\n"
        "create index on [T] ([名称]);\n"
        "insert into [T] ([名称]) values ('a;b');\n"_s);
    // The sizes are asserted, not just expected, because first() and at() below need those entries
    // to exist.
    ASSERT_EQ(s.tables.size(), 1);
    const TableDef &t = s.tables.first();
    ASSERT_EQ(t.columns.size(), 4);
    EXPECT_EQ(t.columns.at(1).name, u"名称"_s);
    EXPECT_TRUE(t.columns.at(1).notNull);
    EXPECT_TRUE(t.columns.at(1).unique);
    EXPECT_EQ(t.columns.at(2).defaultValue, u"false"_s);
    ASSERT_EQ(s.indexes.size(), 1);
    ASSERT_EQ(s.seeds.size(), 1);
    // The semicolon inside 'a;b' must not end the statement, while the one after the bracket does.
    // The seed is kept as written, without its closing semicolon.
    EXPECT_EQ(s.seeds.first(), u"insert into [T] ([名称]) values ('a;b')"_s);
}

TEST(SchemaParse, ReportsTheLineOfAFault)
{
    try {
        parseSchema(u"create table [a] ([x] text);\n\ncreate table [b] ([y] wrongkind);"_s);
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
    // Column names are compared without regard to Latin case, so [x] and [X] are the same column
    // twice.
    EXPECT_THROW(parseSchema(u"create table [a] ([x] text, [X] text);"_s), std::runtime_error);
    // An index may only name a table that the text has declared.
    EXPECT_THROW(parseSchema(u"create index on [nope] ([x]);"_s), std::runtime_error);
}

TEST(SchemaParse, TextColumnsCarryTheirLength)
{
    // The form [e1] .. [e3] declares a run of numbered columns, and the kind, length and
    // constraints after it hold for its last column as well. The kind may be in capitals and the
    // length may have blanks around it.
    const SchemaDef s = parseSchema(u"create table [T] ([a] text(50) not null, [b] text, [c] memo, [d] integer, [e1] .. [e3] TEXT( 7 ) unique);\n"
        "create table [U] (like [T], [f] text(1));\n"_s);
    const TableDef &t = s.tables.at(0);
    EXPECT_EQ(t.column(u"a"_s)->length, 50);
    EXPECT_TRUE(t.column(u"a"_s)->notNull);
    EXPECT_EQ(t.column(u"b"_s)->length, kDefaultTextLength);
    EXPECT_EQ(t.column(u"c"_s)->length, 0) << "a memo has no limit";
    EXPECT_EQ(t.column(u"d"_s)->length, 0);
    EXPECT_EQ(t.column(u"e3"_s)->length, 7);
    EXPECT_TRUE(t.column(u"e3"_s)->unique);
    // U has no columns a to e3 of its own: like [T] brings them in, and [f] is added to them.
    const TableDef &u = s.tables.at(1);
    EXPECT_EQ(u.column(u"a"_s)->length, 50) << "like keeps the lengths";
    EXPECT_EQ(u.column(u"f"_s)->length, 1);

    // schemaDdl gives a list of statements, and the first one here creates T. A text column
    // without a length comes out as varchar(255), which is the value of kDefaultTextLength, while
    // a memo becomes plain text.
    const QString pg = schemaDdl(s, Engine::Postgres).first();
    EXPECT_TRUE(pg.contains(u"\"a\" varchar(50) not null"_s)) << pg.toStdString();
    EXPECT_TRUE(pg.contains(u"\"b\" varchar(255)"_s)) << pg.toStdString();
    EXPECT_TRUE(pg.contains(u"\"c\" text"_s)) << pg.toStdString();
    // SQLite gets no length in the column type, so the limit has to be kept by the program's own
    // checks on text.
    const QString lite = schemaDdl(s, Engine::Sqlite).first();
    EXPECT_TRUE(lite.contains(u"\"a\" text not null"_s)) << lite.toStdString();
    EXPECT_FALSE(lite.contains(u"varchar"_s)) << lite.toStdString();
}

TEST(SchemaParse, RefusesBadLengths)
{
    // Refused in turn: zero, a negative number, a word, a fraction, a bracket left open, a number
    // far too large, and a length on two kinds that take none, memo and integer.
    for (const char *ddl : {"create table [T] ([a] text(0));", "create table [T] ([a] text(-5));",
                            "create table [T] ([a] text(x));", "create table [T] ([a] text(2.5));",
                            "create table [T] ([a] text(50);", "create table [T] ([a] text(99999999));",
                            "create table [T] ([a] memo(50));", "create table [T] ([a] integer(4));"}) {
        EXPECT_THROW(parseSchema(QString::fromUtf8(ddl)), std::runtime_error) << ddl;
    }
}

TEST(SchemaParse, DecimalColumnsCarryTheirScale)
{
    const SchemaDef s = parseSchema(u"create table [T] ([a] decimal, [b1] .. [b2] decimal(6) default 0, [c] money);"_s);
    const TableDef &t = s.tables.at(0);
    // A decimal without a number gets the default scale, which the server statement below shows to
    // be 4.
    EXPECT_EQ(t.column(u"a"_s)->scale, kDefaultDecimalScale);
    EXPECT_EQ(t.column(u"b2"_s)->scale, 6);
    EXPECT_EQ(t.column(u"b2"_s)->defaultValue, u"0"_s);
    const QString pg = schemaDdl(s, Engine::Postgres).first();
    EXPECT_TRUE(pg.contains(u"\"a\" numeric(19,4)"_s)) << pg.toStdString();
    // The precision stays 19 whatever the scale, so decimal(6) leaves 13 digits before the point
    // where the default of 4 leaves 15.
    EXPECT_TRUE(pg.contains(u"\"b1\" numeric(19,6) default 0"_s)) << pg.toStdString();
    EXPECT_TRUE(pg.contains(u"\"c\" numeric(19,4)"_s)) << pg.toStdString();
    // SQLite stores the column as REAL, so the scale is absent from its statement; the default
    // value is still written.
    EXPECT_TRUE(schemaDdl(s, Engine::Sqlite).first().contains(u"\"b1\" REAL default 0"_s));
    for (const char *ddl : {"create table [T] ([a] decimal(16));", "create table [T] ([a] decimal(x));",
                            "create table [T] ([a] decimal(-1));", "create table [T] ([a] money(6));"}) {
        EXPECT_THROW(parseSchema(QString::fromUtf8(ddl)), std::runtime_error) << ddl;
    }
    // The salary amounts keep the six decimals an item may show.
    for (const auto &[table, column] : {std::pair{"工资管理", "工资60"}, std::pair{"工资管理", "工资测试"},
                                        std::pair{"工资临时表", "工资金额"}, std::pair{"银行代发", "文本9"}}) {
        const ColumnDef *c = shippedSchema().table(QString::fromUtf8(table))->column(QString::fromUtf8(column));
        // Stops here if the column is gone, since the next line reads through the pointer.
        ASSERT_TRUE(c) << column;
        EXPECT_EQ(c->scale, 6) << column;
    }
}

TEST(SchemaParse, AFillFactorReachesTheServerOnly)
{
    const SchemaDef s = parseSchema(u"create table [T] ([a] integer) with (fillfactor=50);\n"
                                                   "create table [U] ([b] integer);"_s);
    EXPECT_EQ(s.tables.at(0).fillFactor, 50);
    // A table that names no fill factor has 100, and its server statement then carries no with
    // clause at all.
    EXPECT_EQ(s.tables.at(1).fillFactor, 100);
    EXPECT_TRUE(schemaDdl(s, Engine::Postgres).at(0).endsWith(u"\n) with (fillfactor=50)"_s));
    EXPECT_TRUE(schemaDdl(s, Engine::Postgres).at(1).endsWith(u"\n)"_s));
    // The clause is Postgres syntax, so the SQLite statement ends at the closing bracket even for
    // the table that sets it.
    EXPECT_TRUE(schemaDdl(s, Engine::Sqlite).at(0).endsWith(u"\n)"_s));
    // Refused are a value below the range, one above 100, an option other than fillfactor, and a
    // clause whose bracket is never closed.
    for (const char *ddl : {"create table [T] ([a] integer) with (fillfactor=5);",
                            "create table [T] ([a] integer) with (fillfactor=101);",
                            "create table [T] ([a] integer) with (autovacuum_enabled=false);",
                            "create table [T] ([a] integer) with (fillfactor=50"}) {
        EXPECT_THROW(parseSchema(QString::fromUtf8(ddl)), std::runtime_error) << ddl;
    }
    EXPECT_EQ(shippedSchema().table(u"工资管理"_s)->fillFactor, 50);
}

TEST(SchemaParse, LengthsForChecksAndSearches)
{
    // A result of 0 means that no length applies: the column is a memo, is no text at all, or its
    // table is unknown. An empty table name makes the lookup go by the column name alone.
    EXPECT_EQ(textLength(u"人事档案"_s, u"姓名"_s), 50);
    EXPECT_EQ(textLength(u"人事档案"_s, u"所属部门"_s), 255);
    EXPECT_EQ(textLength(QString(), u"员工姓名"_s), 50) << "any table's column of that name";
    EXPECT_EQ(textLength(QString(), u"编号"_s), 50) << "the text column, not an auto-number";
    EXPECT_EQ(textLength(u"人事档案"_s, u"简历"_s), 0) << "memo";
    EXPECT_EQ(textLength(u"人事档案"_s, u"年龄"_s), 0) << "a number";
    EXPECT_EQ(textLength(u"没有的表"_s, u"姓名"_s), 0);
    EXPECT_EQ(searchLength(u"人事档案"_s, u"拼音"_s), 50);
    // Where textLength gives 0, searchLength falls back to the default of 255, so a search text
    // has a limit even for a memo or an unknown column.
    EXPECT_EQ(searchLength(u"人事档案"_s, u"简历"_s), kDefaultTextLength);
    EXPECT_EQ(searchLength(QString(), u"没有的列"_s), kDefaultTextLength);
}

TEST(SchemaParse, ShippedSchemaParses)
{
    const SchemaDef &s = shippedSchema();
    const TableDef *admins = s.table(u"管理员"_s);
    ASSERT_NE(admins, nullptr);
    // sid, name, password, scope, first-level department and the 57 rights.
    EXPECT_EQ(admins->columns.size(), 5 + 57);
}

// Adds nothing to DbTest. It gives the parameterised cases below a suite of their own, and they
// reach the database through the inherited db().
class SchemaEngine : public DbTest {};
KORVAN_ENGINES(SchemaEngine);

TEST_P(SchemaEngine, SeedRowsOfANewDatabase)
{
    const Rows admin = db().query(u"select * from [管理员]"_s);
    ASSERT_EQ(admin.size(), 1);
    EXPECT_EQ(admin.value(0, u"用户名"_s).toString(), u"admin"_s);
    EXPECT_EQ(admin.value(0, u"密码"_s).toString(), u"CE5C71A59C586178BF6D9B1C98854D21"_s);
    EXPECT_EQ(admin.value(0, u"部门权限"_s).toString(), u"总公司"_s);
    EXPECT_EQ(admin.value(0, u"一级部门"_s).toString(), u"总公司"_s);
    int rights = 0;
    // The rights are taken from the schema and not listed here: each boolean column of the table
    // counts as one, and the seeded operator must hold it.
    for (const ColumnDef &c : shippedSchema().table(u"管理员"_s)->columns) {
        if (c.kind == QLatin1String("boolean")) {
            ++rights;
            EXPECT_TRUE(admin.value(0, c.name).toBool()) << c.name.toStdString();
        }
    }
    // Without this count the loop would also pass if it met no boolean column. A right added to or
    // removed from the schema changes this number and the 57 in ShippedSchemaParses.
    EXPECT_EQ(rights, 57);

    // The top department is the row whose parent number is 0, and there must be exactly one.
    const Rows root = db().query(u"select * from [部门设置] where [父号]=0"_s);
    ASSERT_EQ(root.size(), 1);
    EXPECT_EQ(root.value(0, u"分类名称"_s).toString(), u"总公司"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [系统信息]"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"select [是否显示] from [系统信息]"_s).toString(), u"是"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [公司信息]"_s).toInt(), 1);
}

// A first transfer, resignation, re-hire, contract or insurance finds its
// kinds ready, the same on both engines.
TEST_P(SchemaEngine, ShippedDictionariesOfANewDatabase)
{
    // Runs a query and turns each row into one string, its cells joined by a bar, so that a whole
    // table compares as a list. A row with 0.5 in two places reads 失业保险|1|0|0.5|0|0.5|0, and both
    // engines must give the numbers in that form.
    const auto rows = [&](const char *sql) {
        QStringList out;
        for (const QVariantList &r : db().query(QString::fromUtf8(sql)).data) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << v.toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    // The queries sort by [sid], so the expected lists also fix the order in which the entries
    // were seeded.
    const struct {
        const char *sql;
        QStringList expected;
    } cases[] = {
        {"select [调动类型] from [调动类型] order by [sid]", QStringList{u"晋升"_s, u"降职"_s, u"平调"_s, u"轮岗"_s, u"借调"_s}},
        {"select [离职类型] from [离职类型] order by [sid]", QStringList{u"辞职"_s, u"辞退"_s, u"合同到期"_s, u"退休"_s, u"自动离职"_s}},
        {"select [复职类型] from [复职类型] order by [sid]", QStringList{u"重新录用"_s, u"返聘"_s, u"停薪留职复岗"_s}},
        {"select [合同类型],[有无期限] from [合同类型] order by [sid]",
         QStringList{u"固定期限劳动合同|有期限"_s, u"无固定期限劳动合同|无期限"_s, u"以完成一定工作任务为期限的劳动合同|无期限"_s}},
        {"select [保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],[单位支付比例],[单位支付金额] from [保险类型] order by [sid]",
         QStringList{u"养老保险|1|0|8|0|16|0"_s, u"医疗保险|1|0|2|0|8|0"_s, u"失业保险|1|0|0.5|0|0.5|0"_s, u"工伤保险|1|0|0|0|0.2|0"_s,
                     u"生育保险|1|0|0|0|0.8|0"_s, u"住房公积金|1|0|12|0|12|0"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rows(c.sql), c.expected) << c.sql;
}

TEST_P(SchemaEngine, NewOperatorHasNoRights)
{
    // Only the name and the password are given, so the rights read below come from the column
    // defaults, which must be false. Two rights stand as samples for the rest.
    db().exec(u"insert into [管理员] ([用户名],[密码]) values ('u','')"_s);
    EXPECT_FALSE(db().scalar(u"select [系统设置] from [管理员] where [用户名]='u'"_s).toBool());
    EXPECT_FALSE(db().scalar(u"select [打印导出] from [管理员] where [用户名]='u'"_s).toBool());
}

TEST_P(SchemaEngine, CheckFindsNothingMissingOnAFreshDatabase)
{
    // An empty list means that nothing is missing. The second call runs only when the expectation
    // fails, to print what was found.
    EXPECT_TRUE(checkDatabase(db()).isEmpty()) << checkDatabase(db()).join(QLatin1Char('\n')).toStdString();
}

} // namespace
