/*
 * Runs the database layer against real databases and expects one answer from SQLite and PostgreSQL
 * alike. Statements are written in one bracketed dialect and go through db(), the fixture's
 * connection to a database that already holds the application's tables. Tests ask engine() only
 * where the two must differ, and the last ones open further sessions to the same server to check
 * locking and statistics. The plain tests in between need no shared database: they cover
 * connection strings and opening a missing file.
 */
#include "support/dbtest.h"

#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/clock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Parameterised by engine, so a TEST_P body has to hold for both engines or branch on engine().
class DbEngine : public DbTest {};
KORVAN_ENGINES(DbEngine);

TEST_P(DbEngine, LeftOnDepartmentPaths)
{
    db().exec(u"insert into [历史记录] ([操作员],[所属部门],[操作内容],[结果],[时间]) values (?,?,?,?,?)"_s,
              {u"admin"_s, u"总公司\\销售部"_s, u"登录软件"_s, u"成功"_s,
               u"2008-03-05 07:09:02"_s});
    db().exec(u"insert into [历史记录] ([操作员],[所属部门]) values ('x','分公司')"_s);
    // 总公司 is three characters but nine UTF-8 bytes, so a left() that counted bytes would match
    // nothing. The row with 分公司 has the same length and must stay out.
    const Rows rows = db().query(u"select * from [历史记录] where left([所属部门],3)='总公司'"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"操作内容"_s).toString(), u"登录软件"_s);
    EXPECT_EQ(rows.value(0, u"时间"_s).toString(), u"2008-03-05 07:09:02"_s);
    EXPECT_EQ(db().scalar(u"select right([所属部门],3) from [历史记录] where [操作员]='admin'"_s).toString(),
              u"销售部"_s);
}

// 𠀀 (U+20000) is one character on both engines, though it takes two UTF-16
// units and four UTF-8 bytes.
// Two reads in one statement hand back each one's rows as it alone would:
// values, Nulls and types, whichever part is empty.
TEST_P(DbEngine, TwoReadsInOneStatementKeepEachOnesRows)
{
    // The first path is there twice on purpose: grouping has to give counts of 2 and 1, so a pair
    // read that dropped equal rows would be noticed.
    for (const char *dep : {"总公司\\销售部", "总公司\\销售部", "总公司\\财务部"})
        db().exec(u"insert into [历史记录] ([操作员],[所属部门]) values ('a',?)"_s, {QString::fromUtf8(dep)});
    // The second row leaves two columns Null next to a row that fills them, which puts a Null and
    // a value in the same result column.
    db().exec(u"insert into [部门设置] ([父号],[分类名称],[顺序号],[分类号]) values (1,'销售部',2,'12'),(1,'财务部',null,null)"_s);
    // The queries have no order by, so rows may come in any order; both sides are sorted by their
    // text before they are compared.
    const auto sorted = [](QList<QVariantList> rows) {
        std::sort(rows.begin(), rows.end(), [](const QVariantList &a, const QVariantList &b) {
            return QVariant(a).toStringList() < QVariant(b).toStringList();
        });
        return rows;
    };
    const auto alone = [&](const Db::ReadPart &part) { return sorted(db().query(part.sql, part.binds).data); };
    // The number after the SQL is the count of columns in its select list, three here and five for
    // the departments. The two parts differ in width and in the type of their bound value, so
    // columns or values mixed up between them would show.
    const Db::ReadPart grouped{u"select [所属部门],count(*),max([时间]) from [历史记录] where [操作员]=? group by [所属部门]"_s,
                               3, {u"a"_s}};
    const Db::ReadPart departments{u"select [ID],[父号],[分类名称],[顺序号],[分类号] from [部门设置] where [ID]>?"_s, 5,
                                   {0}};
    // With group by, no matching row means no group, so this part is truly empty and does not
    // return a single row with a count of 0.
    const Db::ReadPart nobody{u"select [所属部门],count(*),max([时间]) from [历史记录] where [操作员]=? group by [所属部门]"_s,
                              3, {u"nobody"_s}};
    struct Case {
        Db::ReadPart first, second;
    };
    for (const Case &c : {Case{grouped, departments}, Case{departments, grouped}, Case{nobody, departments},
                          Case{departments, nobody}}) {
        const auto [first, second] = db().queryPair(c.first, c.second);
        const QList<QVariantList> wantFirst = alone(c.first), wantSecond = alone(c.second);
        ASSERT_EQ(sorted(first), wantFirst) << c.first.sql.toStdString();
        ASSERT_EQ(sorted(second), wantSecond) << c.second.sql.toStdString();
        // Equal QVariants can still differ in isNull(), as a null and an empty string do, so the
        // Nulls are compared on their own.
        for (qsizetype r = 0; r < wantSecond.size(); ++r)
            for (qsizetype k = 0; k < wantSecond.at(r).size(); ++k)
                EXPECT_EQ(sorted(second).at(r).at(k).isNull(), wantSecond.at(r).at(k).isNull());
    }
    EXPECT_EQ(alone(grouped).size(), 2);
    // The insert added two departments; the third row was in the table before the test began.
    EXPECT_EQ(alone(departments).size(), 3);
}

TEST_P(DbEngine, LengthsAndPositionsCountCharacters)
{
    // Counted in characters: three, a backslash, U+20000, 部, a backslash and two more make 9.
    // Bytes or UTF-16 units would give a larger number.
    const QString dep = u"总公司\\\U00020000部\\一组"_s;
    db().exec(u"insert into [历史记录] ([操作员],[所属部门]) values ('a',?)"_s, {dep});
    db().exec(u"insert into [历史记录] ([操作员],[所属部门]) values ('b',?)"_s, {dep + u"  "_s});
    struct Sample {
        const char *expression;
        const char *want;
    };
    // A negative count leaves out that many characters from the far end: left with -3 drops the
    // last three of nine and keeps six, right with -5 drops the first five and keeps four. A count
    // past the end gives the whole text, and 0 gives an empty one.
    const Sample cases[] = {
        {"left([所属部门],5)", "总公司\\\U00020000"},
        {"left([所属部门],4)", "总公司\\"},
        {"left([所属部门],0)", ""},
        {"left([所属部门],100)", "总公司\\\U00020000部\\一组"},
        {"left([所属部门],-3)", "总公司\\\U00020000部"},
        {"right([所属部门],5)", "\U00020000部\\一组"},
        {"right([所属部门],-5)", "部\\一组"},
        {"right([所属部门],100)", "总公司\\\U00020000部\\一组"},
        {"len([所属部门])", "9"},
        {"length([所属部门])", "9"},
    };
    for (const Sample &c : cases) {
        const QString sql = u"select %1 from [历史记录] where [操作员]='a'"_s.arg(QString::fromUtf8(c.expression));
        EXPECT_EQ(db().scalar(sql).toString(), QString::fromUtf8(c.want)) << c.expression;
    }
    // Row b ends in two spaces, which len() does not count: 9, not 11.
    EXPECT_EQ(db().scalar(u"select len([所属部门]) from [历史记录] where [操作员]='b'"_s).toInt(), 9);
    // Both rows match, since they differ only after the ninth character.
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where left([所属部门],5)=?"_s,
                          {u"总公司\\\U00020000"_s}).toInt(), 2);
}

TEST_P(DbEngine, DateFunctionsOnTextDatesAndStamps)
{
    EXPECT_EQ(db().scalar(u"select year('2008-03-05')"_s).toInt(), 2008);
    EXPECT_EQ(db().scalar(u"select month('2008-03-05')"_s).toInt(), 3);
    EXPECT_EQ(db().scalar(u"select day('2008-03-05')"_s).toInt(), 5);
    // Text that is no date gives Null and not an error, which PostgreSQL's own cast to a date
    // would raise.
    EXPECT_TRUE(db().scalar(u"select year('no date')"_s).isNull());
    db().exec(u"insert into [历史记录] ([操作员],[时间]) values ('a','2008-03-05 07:09:02')"_s);
    EXPECT_EQ(db().scalar(u"select year([时间]) from [历史记录]"_s).toInt(), 2008);
    // Cutting a month out with left(…,7) works only while stamps read as ISO text with the year
    // first.
    EXPECT_EQ(db().scalar(u"select left([时间],7) from [历史记录]"_s).toString(), u"2008-03"_s);
    db().exec(u"insert into [公司信息] ([公司名称],[成立日期]) values ('x','1999-12-31')"_s);
    EXPECT_EQ(db().scalar(u"select left([成立日期],4) from [公司信息] where [公司名称]='x'"_s).toString(),
              u"1999"_s);
    EXPECT_EQ(db().scalar(u"select month([成立日期]) from [公司信息] where [公司名称]='x'"_s).toInt(), 12);
    EXPECT_EQ(db().scalar(u"select year(getdate())"_s).toInt(), QDate::currentDate().year());
}

TEST_P(DbEngine, CompatibilityFunctions)
{
    EXPECT_EQ(db().scalar(u"select len('ab  ')"_s).toInt(), 2);
    EXPECT_EQ(db().scalar(u"select iif(1>0,'a','b')"_s).toString(), u"a"_s);
    EXPECT_DOUBLE_EQ(db().scalar(u"select iif(1>2,1,2.5)"_s).toDouble(), 2.5);
    // The e0 makes the literal a double on PostgreSQL, whose own round() has no two-argument form
    // for doubles. A tie has to go away from zero: 2.5 gives 3 and -2.345 gives -2.35.
    EXPECT_DOUBLE_EQ(db().scalar(u"select round(2.5e0,0)"_s).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(db().scalar(u"select round(-2.345e0,2)"_s).toDouble(), -2.35);
    EXPECT_EQ(db().scalar(u"select 'a' || 'b'"_s).toString(), u"ab"_s);
}

// round() of a computed value gives the decimal answer on both engines: the
// local file computes (8005.95-5000)*0.1-210 in binary a hair below 90.595,
// and its own round would pay 90.59.
TEST_P(DbEngine, RoundTakesTheDecimalHalfOfAComputedValue)
{
    // The expected text also carries the number of decimals to compare, so trailing zeros in it
    // matter.
    struct Rounding {
        const char *value;
        const char *rounded; // nullptr: Null
    };
    // Worked by hand, (8005.95-5000)*0.1-210 is 90.595 and gives 90.60; 21.71*19.15*8.5 is
    // 3533.84525 and gives 3533.8453. The row with 1.0049999999 sets the limit the other way: a
    // value truly below the half must still go down to 1.00.
    const Rounding cases[] = {
        {"round((8005.95-5000)*0.1-210,2)", "90.60"},
        {"round(((243.095-224.9)-0),2)", "18.20"},
        {"round(-((243.095-224.9)-0),2)", "-18.20"},
        {"round(21.71*19.15*8.5,4)", "3533.8453"},
        {"round(1.005,2)", "1.01"},
        {"round(0.285,2)", "0.29"},
        {"round(1.0049999999,2)", "1.00"},
        {"round(2.5,0)", "3"},
        {"round(-2.5)", "-3"},
        {"round(0.1+0.2,1)", "0.3"},
        {"round(7,2)", "7.00"},
        {"round(-0.004,2)", "0.00"},
        {"round(12345678901.235,2)", "12345678901.24"},
        {"round(cast(null as numeric),2)", nullptr},
    };
    for (const Rounding &c : cases) {
        const QVariant v = db().scalar(u"select "_s + QString::fromLatin1(c.value));
        if (!c.rounded) {
            EXPECT_TRUE(v.isNull()) << c.value;
            continue;
        }
        const QString expected = QString::fromLatin1(c.rounded);
        const qsizetype point = expected.indexOf(QLatin1Char('.'));
        // For 90.60 the point is at index 2 of 5 characters, leaving 2 decimals; a text without a
        // point asks for none.
        const int decimals = point < 0 ? 0 : int(expected.size() - point - 1);
        EXPECT_EQ(QString::number(v.toDouble(), 'f', decimals), expected) << c.value;
        // The answer is the decimal itself, not a neighbour that prints alike.
        EXPECT_EQ(v.toDouble(), expected.toDouble()) << c.value;
    }
}

TEST_P(DbEngine, UpdateFromAnotherTableWithQualifiedTarget)
{
    db().execRaw(u"create table a (id integer, c text)"_s);
    db().execRaw(u"create table b (id integer, x text)"_s);
    db().exec(u"insert into a (id,c) values (1,'old')"_s);
    db().exec(u"insert into a (id,c) values (2,'keep')"_s);
    db().exec(u"insert into b (id,x) values (1,'new')"_s);
    // Neither engine accepts a table name before the column on the left of SET, so the layer has
    // to rewrite this statement before it runs. The table was created as a and is addressed as
    // [A], so names must also match whatever their case.
    const int changed = db().exec(u"update [A] set [A].[c]=B.x from B where [A].[id]=B.id"_s);
    // The count covers only the row with a partner in b; the row with id 2 has none and keeps its
    // text.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(db().scalar(u"select c from a where id=1"_s).toString(), u"new"_s);
    EXPECT_EQ(db().scalar(u"select c from a where id=2"_s).toString(), u"keep"_s);
}

TEST_P(DbEngine, LikeTreatsBackslashAsPlainCharacter)
{
    for (const char *dep : {"总公司\\销售部", "总公司\\销售部\\一组", "总公司\\销售部二", "总公司"})
        db().exec(u"insert into [选择员工] ([所属部门]) values (?)"_s, {QString::fromUtf8(dep)});
    // PostgreSQL's LIKE takes a backslash as its escape by default, which would turn the last two
    // characters into a literal percent sign. Read as a plain character, the pattern finds only
    // the path below 销售部.
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工] where [所属部门] like '总公司\\销售部\\%'"_s).toInt(), 1);
    // Without the closing backslash the pattern is a mere prefix and takes in 销售部二 as well, hence
    // 3.
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工] where [所属部门] like ?"_s,
                          {u"总公司\\销售部%"_s}).toInt(), 3);
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工] where [所属部门] like '%' || ? || '%'"_s,
                          {u"\\销售部\\"_s}).toInt(), 1);
}

TEST_P(DbEngine, LikeIgnoresTheCaseOfLatinLetters)
{
    for (const char *name : {"O'Neil", "ONEIL", "张三", "Zhang San"})
        db().exec(u"insert into [选择员工] ([员工姓名]) values (?)"_s, {QString::fromUtf8(name)});
    struct Sample {
        const char *condition;
        int rows;
    };
    // PostgreSQL's own LIKE minds the case while SQLite's ignores it for ASCII letters, so the
    // rows differ in case from the patterns. In the last row O'Neil, ONEIL and Zhang San are ruled
    // out, which leaves 张三.
    const Sample cases[] = {
        {"[员工姓名] like '%neil%'", 2},
        {"[员工姓名] LIKE '%NEIL%'", 2},
        {"[员工姓名] like 'o''n%'", 1},
        {"[员工姓名] like 'zhang%'", 1},
        {"[员工姓名] like '张%'", 1},
        {"[员工姓名] not like '%Neil%'", 2},
        {"not ([员工姓名] like '%neil%' or [员工姓名] like 'ZHANG%')", 1},
    };
    for (const Sample &c : cases) {
        const QString sql = u"select count(*) from [选择员工] where "_s + QString::fromUtf8(c.condition);
        EXPECT_EQ(db().scalar(sql).toInt(), c.rows) << c.condition;
    }
    // The same rule has to hold when the pattern is bound and cannot be seen in the statement's
    // text.
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工] where [员工姓名] like ?"_s, {u"%o'NEIL%"_s})
                  .toInt(),
              1);
}

TEST_P(DbEngine, BooleanColumnsThroughDialectLiterals)
{
    // PostgreSQL has a boolean type and does not compare it with an integer, while SQLite keeps 0
    // and 1. Statements that write the value out therefore need the dialect's literal; a bound
    // bool goes through as it is.
    const QString type = engine() == Engine::Postgres ? u"boolean"_s : u"integer"_s;
    db().execRaw(u"create table scratch_lock (m text, locked %1)"_s.arg(type));
    db().exec(u"insert into scratch_lock (m,locked) values ('2024-01',"_s + db().dialect().boolLiteral(false) + QLatin1Char(')'));
    db().exec(u"insert into scratch_lock (m,locked) values (?,?)"_s, {u"2024-02"_s, false});
    const int n = db().exec(u"update scratch_lock set [locked]="_s + db().dialect().boolLiteral(true)
                            + u" where [m]='2024-01'"_s);
    EXPECT_EQ(n, 1);
    const Rows rows = db().query(u"select m, locked from scratch_lock order by m"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.value(0, u"locked"_s).toBool());
    EXPECT_FALSE(rows.value(1, u"locked"_s).toBool());
    EXPECT_EQ(db().scalar(u"select count(*) from scratch_lock where locked="_s + db().dialect().boolLiteral(true)).toInt(), 1);
}

TEST_P(DbEngine, NullSortsAsTheSmallestValue)
{
    db().exec(u"insert into [历史记录] ([操作员],[所属部门]) values ('b','2'),('n',null),('a','1')"_s);
    // Left alone, PostgreSQL puts Nulls last in ascending order and SQLite puts them first. The
    // dialect builds the whole order term, including the direction, so that Null leads upwards and
    // trails downwards.
    const auto order = [&](bool descending) {
        QStringList ops;
        const Rows rows = db().query(u"select [操作员] from [历史记录] order by "_s
                                     + db().dialect().orderNullsSmallest(u"[所属部门]"_s, descending));
        for (int i = 0; i < rows.size(); ++i)
            ops << rows.value(i, u"操作员"_s).toString();
        return ops.join(QLatin1Char(','));
    };
    EXPECT_EQ(order(false), u"n,a,b"_s);
    EXPECT_EQ(order(true), u"b,a,n"_s);
}

// The one quoting helper lets no character into a statement that would make
// the statement read differ from the one built (a NUL ends it on the local
// file) or the value stored differ between the engines; what it quotes reads
// back as it was on both.
TEST_P(DbEngine, QuotedTextsReachTheStatementAsTheyWere)
{
    // The message shows the offending character in place as its code point and names its kind:
    // control character, incomplete character or noncharacter.
    const struct {
        const char *what;
        QString text;
        const char *message;
    } refused[] = {
        {"NUL", u"销售"_s + QChar(0) + u"部"_s, "文字“销售<U+0000>部”含有不能写入数据库的控制字符（U+0000），操作没有执行！"},
        {"an unpaired surrogate", u"a"_s + QChar(0xDC00), "文字“a<U+DC00>”含有不能写入数据库的不完整的字符（U+DC00），操作没有执行！"},
        {"NEL", u"a\u0085"_s, "文字“a<U+0085>”含有不能写入数据库的控制字符（U+0085），操作没有执行！"},
        {"CSI", u"\u009B1m"_s, "文字“<U+009B>1m”含有不能写入数据库的控制字符（U+009B），操作没有执行！"},
        {"a line separator", u"a\u2028b"_s, "文字“a<U+2028>b”含有不能写入数据库的控制字符（U+2028），操作没有执行！"},
        {"U+FFFE", u"\uFFFE"_s, "文字“<U+FFFE>”含有不能写入数据库的非字符（U+FFFE），操作没有执行！"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        try {
            // The refusal comes while the text is being quoted, before there is a statement to
            // send.
            sqlQuote(c.text);
            FAIL() << "quoted";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    // Tab, carriage return and line feed are control characters too but must pass, as must U+FFFD,
    // a no-break space, a zero-width space and a character outside the 16-bit range.
    for (const QString &text : {u"O'Neil\t第一行\r\n"_s, u"\uFFFD\u00A0\u200B"_s + QString::fromUcs4(U"\U00020000")}) {
        EXPECT_EQ(db().scalar(u"select "_s + sqlQuote(text)).toString(), text);
    }
}

TEST_P(DbEngine, RefusedStatementChangesNothing)
{
    const int before = db().scalar(u"select count(*) from [管理员]"_s).toInt();
    // The first text carries a second statement behind a semicolon. In the second, the comment
    // mark would cut off the where clause and the delete would empty the table. Both have to be
    // refused before any part runs, which the unchanged count and the surviving table show.
    EXPECT_THROW(db().exec(u"delete from [选择员工]; drop table [管理员]"_s), SqlRefused);
    EXPECT_THROW(db().exec(u"delete from [管理员] -- where [用户名]='x'"_s), SqlRefused);
    EXPECT_EQ(db().scalar(u"select count(*) from [管理员]"_s).toInt(), before);
    EXPECT_TRUE(db().tables().contains(u"管理员"_s));
}

TEST_P(DbEngine, BoundValuesAreNeverSql)
{
    // The same marks that get a statement refused are allowed in a bound value, which has to be
    // stored and compared letter for letter.
    const QString name = u"O'Neil'); drop table [管理员]; --"_s;
    db().exec(u"insert into [选择员工] ([员工姓名],[操作员]) values (?,?)"_s, {name, u"a"_s});
    EXPECT_EQ(db().scalar(u"select [员工姓名] from [选择员工] where [员工姓名]=?"_s, {name}).toString(), name);
    EXPECT_TRUE(db().tables().contains(u"管理员"_s));
}

TEST_P(DbEngine, DatesAreStoredAsIsoWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    db().exec(u"insert into [公司信息] ([公司名称],[成立日期]) values (?,?)"_s,
              {u"de"_s, QDate(2008, 3, 5)});
    db().exec(u"insert into [历史记录] ([操作员],[时间]) values (?,?)"_s,
              {u"de"_s, QDateTime(QDate(2008, 3, 5), QTime(7, 9, 2))});
    // The locales go back before anything is read, so the German setting can only have affected
    // how the values were written.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
    EXPECT_EQ(db().scalar(u"select [成立日期] from [公司信息] where [公司名称]='de'"_s).toString(),
              u"2008-03-05"_s);
    EXPECT_EQ(db().scalar(u"select [时间] from [历史记录] where [操作员]='de'"_s).toString(),
              u"2008-03-05 07:09:02"_s);
    // The stored form itself, not only what is read back.
    EXPECT_EQ(db().scalar(u"select count(*) from [公司信息] where [成立日期]='2008-03-05'"_s).toInt(), 1);
}

TEST_P(DbEngine, TransactionIsAllOrNothing)
{
    const int before = db().scalar(u"select count(*) from [选择员工]"_s).toInt();
    try {
        Transaction tx(db());
        db().exec(u"insert into [选择员工] ([员工编号]) values ('1')"_s);
        // The table does not exist, so this throws before commit is reached. Leaving the block
        // destroys tx without a commit, which rolls back the first insert too.
        db().exec(u"insert into [no_such_table] ([x]) values (1)"_s);
        tx.commit();
        FAIL() << "the second insert should fail";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    // The handler is entered after tx is gone, so the connection must be out of its transaction
    // here and able to start the next one.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工]"_s).toInt(), before);

    {
        Transaction tx(db());
        db().exec(u"insert into [选择员工] ([员工编号]) values ('2')"_s);
        tx.commit();
    }
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工]"_s).toInt(), before + 1);
}

TEST_P(DbEngine, NestedTransactionRollsBackOnlyItsPart)
{
    Transaction outer(db());
    db().exec(u"insert into [选择员工] ([员工编号]) values ('outer')"_s);
    {
        Transaction inner(db());
        // The inner transaction leaves its scope without a commit. Only its own insert is undone,
        // and the outer one can still commit what came before.
        db().exec(u"insert into [选择员工] ([员工编号]) values ('inner')"_s);
    }
    outer.commit();
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工] where [员工编号]='outer'"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工] where [员工编号]='inner'"_s).toInt(), 0);
}

TEST_P(DbEngine, NewKeyAfterInsert)
{
    const qint64 a = db().insertReturningKey(u"insert into [部门设置] ([父号],[分类名称]) values (?,?)"_s,
                                             {1, u"销售部"_s}, u"ID"_s);
    const qint64 b = db().insertReturningKey(u"insert into [部门设置] ([父号],[分类名称]) values (?,?)"_s,
                                             {1, u"生产部"_s}, u"ID"_s);
    EXPECT_GT(a, 0);
    // Nothing else inserts into the table between the two calls, so the keys follow each other
    // directly.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(db().scalar(u"select [分类名称] from [部门设置] where [ID]=?"_s, {b}).toString(),
              u"生产部"_s);
}

TEST_P(DbEngine, FailedStatementCarriesPurposeAndMessage)
{
    try {
        // The third argument says what the statement was for; the error has to carry it along with
        // the engine's own message.
        db().query(u"select [nope] from [管理员]"_s, {}, u"read the operators"_s);
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.purpose(), u"read the operators"_s);
        EXPECT_FALSE(e.message().isEmpty());
    }
}

// A value its key or a unique column already holds is told apart from any
// other refusal, on both engines, whether bound or written out.
TEST_P(DbEngine, ADuplicateKeyIsToldApartFromOtherRefusals)
{
    db().exec(u"create table [dup] ([k] varchar(10) primary key, [u] varchar(10) unique, [n] varchar(10) not null)"_s);
    db().exec(u"insert into [dup] ([k],[u],[n]) values ('a','x','1')"_s);
    // The rows hit the primary key, the unique column and the not-null column in turn. The last
    // one breaks two rules at once, as the bound value a is already a key and n is Null, and has
    // to be reported as the other kind of refusal.
    const struct {
        const char *sql;
        bool bound;
        bool duplicate;
    } cases[] = {
        {"insert into [dup] ([k],[u],[n]) values ('a','y','1')", false, true},
        {"insert into [dup] ([k],[u],[n]) values (?,'y','1')", true, true},
        {"insert into [dup] ([k],[u],[n]) values ('b','x','1')", false, true},
        {"insert into [dup] ([k],[u],[n]) values ('b','y',null)", false, false},
        {"insert into [dup] ([k],[u],[n]) values (?,'y',null)", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            // The value is passed only where the statement has a placeholder for it.
            db().exec(QString::fromUtf8(c.sql), c.bound ? QVariantList{u"a"_s} : QVariantList{});
            ADD_FAILURE() << "the row was taken";
        } catch (const DuplicateKey &) {
            EXPECT_TRUE(c.duplicate);
        } catch (const EngineError &e) {
            EXPECT_FALSE(c.duplicate) << e.message().toStdString();
        }
    }
    // Just the row from before the loop is left, so no refused insert got in.
    EXPECT_EQ(db().scalar(u"select count(*) from [dup]"_s).toInt(), 1);
}

TEST_P(DbEngine, BackupMakesAUsableCopy)
{
    // On PostgreSQL the test needs the pg_dump program, so it is skipped on a machine without it.
    if (engine() == Engine::Postgres && QStandardPaths::findExecutable(u"pg_dump"_s).isEmpty())
        GTEST_SKIP() << "pg_dump not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(u"backup.copy"_s);
    db().exec(u"insert into [选择员工] ([员工编号]) values ('kept')"_s);
    db().backupTo(file);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_GT(QFile(file).size(), 0);
    // Only the SQLite backup is itself a database that can be opened and queried; on the server
    // the test goes no further than a file that is not empty.
    if (engine() == Engine::Sqlite) {
        auto copy = Db::openSqlite(file);
        EXPECT_EQ(copy->scalar(u"select count(*) from [选择员工] where [员工编号]='kept'"_s).toInt(), 1);
    }
    EXPECT_THROW(db().backupTo(u"/nonexistent-folder/x.copy"_s), DbError);
}

TEST(PgParams, ReadsTheKeyValueFormWithQuotedValues)
{
    struct Sample {
        const char *connInfo;
        const char *host;
        int port;
        const char *user;
        const char *password;
        const char *database;
    };
    const Sample cases[] = {
        {"host=127.0.0.1 port=5433 user=postgres password=korvan dbname=postgres", "127.0.0.1", 5433, "postgres", "korvan",
         "postgres"},
        {"dbname = hr  host=db.local", "db.local", 5432, "", "", "hr"},
        {"user='o\\'neil' password='a b\\'c\\\\' dbname='人事'", "127.0.0.1", 5432, "o'neil", "a b'c\\", "人事"},
        {"password=x\\ y port=6000", "127.0.0.1", 6000, "", "x y", ""},
        {"", "127.0.0.1", 5432, "", "", ""},
    };
    for (const Sample &c : cases) {
        SCOPED_TRACE(c.connInfo);
        const PgParams p = PgParams::fromConnInfo(QString::fromUtf8(c.connInfo));
        EXPECT_EQ(p.host, QString::fromUtf8(c.host));
        EXPECT_EQ(p.port, c.port);
        EXPECT_EQ(p.user, QString::fromUtf8(c.user));
        EXPECT_EQ(p.password, QString::fromUtf8(c.password));
        EXPECT_EQ(p.database, QString::fromUtf8(c.database));
    }
}

TEST(PgParams, WritesWhatItReads)
{
    PgParams p;
    p.host = u"db.local"_s;
    p.port = 6543;
    p.user = u"hr admin"_s;
    // A quote, spaces, a backslash and an equals sign are the characters that would break the text
    // apart if connInfo() did not quote and escape them.
    p.password = u"p'w \\ =x"_s;
    p.database = u"人事"_s;
    const PgParams back = PgParams::fromConnInfo(p.connInfo());
    EXPECT_EQ(back.host, p.host);
    EXPECT_EQ(back.port, p.port);
    EXPECT_EQ(back.user, p.user);
    EXPECT_EQ(back.password, p.password);
    EXPECT_EQ(back.database, p.database);
    // A password that is not set is left out altogether, not written as an empty value.
    EXPECT_FALSE(PgParams().connInfo().contains(u"password"_s));
}

TEST(DbOpen, MissingSqliteFileIsNeverCreated)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"database.db"_s);
    // SQLite itself creates a missing file when it opens one by default, so a mistyped path would
    // otherwise yield an empty database and no error.
    EXPECT_THROW(Db::openSqlite(file), DbError);
    EXPECT_FALSE(QFile::exists(file));
}

// A statement with values is prepared once and run again and again: each run
// takes its own values, a refused run leaves it usable, and many different
// statements come and go.
TEST_P(DbEngine, AStatementRunAgainTakesItsNewValues)
{
    const QString insert = u"insert into [历史记录] ([操作员],[操作内容]) values (?,?)"_s;
    // Rounds 1 and 3 bind Null where the others bind text, so one prepared statement has to take
    // both in the same place; that makes the two Null rows counted below.
    for (int i = 0; i < 5; ++i)
        db().exec(insert, {u"op%1"_s.arg(i), i % 2 ? QVariant() : QVariant(u"第%1次"_s.arg(i))});
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容] is null"_s).toInt(), 2);
    EXPECT_EQ(db().scalar(u"select [操作内容] from [历史记录] where [操作员]='op4'"_s).toString(), u"第4次"_s);

    const QString rename = u"update [历史记录] set [操作员]=? where [操作员]=?"_s;
    {
        // The rename succeeds, then the repeated area code fails, and leaving the block without a
        // commit undoes both. The same rename text is run again afterwards to show that its
        // prepared form survived.
        Transaction tx(db());
        EXPECT_EQ(db().exec(rename, {u"x0"_s, u"op0"_s}), 1);
        // A second row of an area code aborts the change.
        const QString area = u"insert into [身份证] ([BM],[DQ]) values (?,?)"_s;
        db().exec(area, {999901, u"甲"_s});
        EXPECT_THROW(db().exec(area, {999901, u"乙"_s}), DbError);
    }
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作员]='op0'"_s).toInt(), 1) << "rolled back";
    EXPECT_EQ(db().exec(rename, {u"x1"_s, u"op1"_s}), 1) << "the statement is still usable";

    // More different statements than are kept prepared at once.
    for (int i = 0; i < 150; ++i)
        db().exec(u"update [历史记录] set [结果]=? where [操作员]='op2' and %1=%1"_s.arg(i), {QString::number(i)});
    // The number in %1=%1 makes each of the 150 texts different without changing what it matches,
    // so the last round's value, 149, has to be the one stored.
    EXPECT_EQ(db().scalar(u"select [结果] from [历史记录] where [操作员]='op2'"_s).toString(), u"149"_s);
}

TEST_P(DbEngine, AKeptSelectReadsTheRowsOfItsNewValues)
{
    const QString insert = u"insert into [历史记录] ([操作员],[操作内容],[时间]) values (?,?,?)"_s;
    for (int i = 0; i < 4; ++i)
        db().exec(insert, {u"op%1"_s.arg(i), u"第%1次"_s.arg(i), u"2024-03-0%1 08:00:00"_s.arg(i + 1)});
    // Two placeholders stand in one list, so each run can match two rows, one or none with the
    // same statement.
    const QString select = u"select [操作内容],[时间] from [历史记录] where [操作员] in (?,?) order by [操作员]"_s;
    const Rows first = db().queryPrepared(select, {u"op1"_s, u"op3"_s});
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first.data.at(0).at(0).toString(), u"第1次"_s);
    EXPECT_EQ(first.data.at(1).at(1).toString(), u"2024-03-04 08:00:00"_s) << "stamps as text";
    const Rows again = db().queryPrepared(select, {u"op0"_s, u"nobody"_s});
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.data.at(0).at(0).toString(), u"第0次"_s);
    EXPECT_TRUE(db().queryPrepared(select, {u"x"_s, u"y"_s}).isEmpty());
    // A refused run leaves the kept statement usable.
    EXPECT_THROW(db().queryPrepared(u"select [没有此列] from [历史记录] where [操作员]=?"_s, {u"op0"_s}),
                 DbError);
    // The same value given twice still matches its row once.
    EXPECT_EQ(db().queryPrepared(select, {u"op2"_s, u"op2"_s}).size(), 1);
}

// Before a month-wide run the server learns the size of the tables filled
// since their statistics were taken; an empty table, the local file and a
// run inside a transaction are left alone.
TEST_P(DbEngine, StatisticsAreKeptForTablesFilledWithoutThem)
{
    // The recursive part counts from 1 to 500, so a single statement fills the table with 500
    // rows.
    db().exec(u"insert into [考勤管理] ([所属月份],[员工编号]) "
                "with recursive n(i) as (select 1 union all select i+1 from n where i<500) select '2026-11','E'||i from n"_s);
    // On PostgreSQL relpages is 0 for a new table and is filled in by ANALYZE or VACUUM, not by
    // inserts, so it shows whether statistics were taken. schemaName() turns the table's name into
    // the one the catalog holds.
    const auto pages = [&](const QString &table) {
        return db().scalar(u"select relpages from pg_class where relname=?"_s, {schemaName(table)}).toInt();
    };
    {
        Transaction tx(db());
        db().keepStatistics();
        if (engine() == Engine::Postgres) {
            EXPECT_EQ(pages(u"考勤管理"_s), 0);
        }
        tx.commit();
    }
    db().keepStatistics();
    if (engine() == Engine::Sqlite) {
        // SQLite creates sqlite_stat1 on the first ANALYZE, so its absence shows that none was
        // run.
        EXPECT_FALSE(db().scalar(u"select count(*) from sqlite_master where name='sqlite_stat1'"_s).toInt());
        return;
    }
    EXPECT_GT(pages(u"考勤管理"_s), 0);
    EXPECT_EQ(pages(u"工资管理"_s), 0) << "an empty table is not analyzed";
}

// On the server one session analyzes at a time: a check that finds another
// session analyzing goes on at once without analyzing. A table analyzed is
// not analyzed again, and a table a check found empty is analyzed at the
// next check once rows came into it, from this session or another.
TEST_P(DbEngine, StatisticsAreTakenOnceByOneSession)
{
    // The locks and counters used here exist only on the server.
    if (engine() == Engine::Sqlite)
        return;
    // The session is a parameter because rows have to come from this session as well as from the
    // other one.
    const auto fill = [](Db &into, const QString &table) {
        into.exec(u"insert into [%1] ([员工编号]) "
                   "with recursive n(i) as (select 1 union all select i+1 from n where i<500) select 'E'||i from n"_s.arg(table));
    };
    const auto pages = [&](const QString &table) {
        return db().scalar(u"select relpages from pg_class where relname=?"_s, {schemaName(table)}).toInt();
    };
    // analyze_count covers ANALYZE commands only; what autovacuum does is counted in another
    // column, so the exact numbers below stay valid.
    const auto analyzed = [&](const QString &table) {
        return db().scalar(u"select analyze_count from pg_stat_user_tables where relname=?"_s, {schemaName(table)}).toLongLong();
    };
    const auto allAnalyzed = [&] {
        return db().scalar(u"select sum(analyze_count) from pg_stat_user_tables"_s).toLongLong();
    };
    fill(db(), u"考勤管理"_s);
    auto other = testDb().connectAgain();
    const QString key = QString::number(Db::kStatisticsLockKey);
    // This must be the key keepStatistics() takes. The lock belongs to the session and not to a
    // transaction, so it stays held after the statement ends, until the unlock below.
    other->execRaw(u"select pg_advisory_lock(%1)"_s.arg(key));
    db().keepStatistics();
    EXPECT_EQ(pages(u"考勤管理"_s), 0) << "left while another session analyzes";
    other->execRaw(u"select pg_advisory_unlock(%1)"_s.arg(key));

    db().keepStatistics();
    EXPECT_GT(pages(u"考勤管理"_s), 0);
    EXPECT_EQ(analyzed(u"考勤管理"_s), 1);
    // The sum over all tables is kept, so a repeated ANALYZE of any table, by either session,
    // would show.
    const qint64 before = allAnalyzed();
    db().keepStatistics();
    other->keepStatistics();
    EXPECT_EQ(allAnalyzed(), before) << "nothing analyzed twice";

    // Found empty by the checks above, filled since.
    fill(db(), u"学习经历"_s);
    fill(*other, u"工作经历"_s);
    // The other session reports its counts now rather than within the second.
    other->execRaw(u"select pg_stat_force_next_flush()"_s);
    db().keepStatistics();
    EXPECT_EQ(analyzed(u"学习经历"_s), 1);
    EXPECT_EQ(analyzed(u"工作经历"_s), 1);
    EXPECT_EQ(analyzed(u"考勤管理"_s), 1);
}

// Two workstations holding one key decide one after the other, and the one
// that waits keeps no snapshot on the server while it waits: a month's rows
// rewritten meanwhile can be pruned from their pages. Past a second it waits
// on the server, where a deadlock between two keys is found.
TEST_P(DbEngine, AWaitForAKeyHoldsNoSnapshotOnTheServer)
{
    if (engine() == Engine::Sqlite)
        return;
    Transaction holding(db());
    // The key stays taken until this transaction ends, so the thread's call with the same text has
    // to wait.
    db().serialize(u"month|工资管理|A|2026-11"_s);

    std::atomic<int> waitingPid = 0;
    std::atomic<bool> got = false;
    std::thread other([&] {
        auto waiting = testDb().connectAgain();
        // The process number is read before the wait starts, since this connection cannot answer
        // another query while it is blocked.
        waitingPid = waiting->scalar(u"select pg_backend_pid()"_s).toInt();
        Transaction tx(*waiting);
        waiting->serialize(u"month|工资管理|A|2026-11"_s);
        got = true;
        tx.commit();
    });
    while (waitingPid == 0)
        QThread::msleep(1);
    // A third connection does the watching, because one of the other two holds the key and the
    // other is waiting for it.
    auto watcher = testDb().connectAgain();
    int seenWithoutSnapshot = 0;
    bool blockedOnTheServer = false;
    QElapsedTimer clock;
    clock.start();
    // The wait moves to the server after about a second, so the loop allows 1500 ms and ends early
    // once that is seen.
    while (clock.elapsed() < 1500 && !blockedOnTheServer) {
        // backend_xmin is Null while a session holds no snapshot that would keep old row versions
        // from being cleaned up. A wait_event_type of Lock means it is blocked inside the server.
        const Rows r = watcher->query(u"select backend_xmin is null, wait_event_type='Lock' from pg_stat_activity where pid=?"_s,
                                      {waitingPid.load()});
        if (!r.isEmpty()) {
            // Counted once it has surely reached the wait.
            if (clock.elapsed() > 200 && r.data.first().at(0).toBool())
                ++seenWithoutSnapshot;
            blockedOnTheServer = r.data.first().at(1).toBool();
        }
        QThread::msleep(5);
    }
    EXPECT_FALSE(got);
    EXPECT_GT(seenWithoutSnapshot, 0);
    EXPECT_TRUE(blockedOnTheServer) << "a wait past a second is left to the server";
    // The commit has to come before the join: the thread cannot finish until the key is released,
    // so the other order would hang.
    holding.commit();
    other.join();
    EXPECT_TRUE(got);
}

} // namespace
