#include "support/dbtest.h"

#include "platform/text/clock.h"

#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>

namespace {

class DbEngine : public DbTest {};
KORVAN_ENGINES(DbEngine);

TEST_P(DbEngine, LeftOnDepartmentPaths)
{
    db().exec(QStringLiteral("insert into [历史记录] ([操作员],[所属部门],[操作内容],[结果],[时间]) values (?,?,?,?,?)"),
              {QStringLiteral("admin"), QStringLiteral("总公司\\销售部"), QStringLiteral("登录软件"), QStringLiteral("成功"),
               QStringLiteral("2008-03-05 07:09:02")});
    db().exec(QStringLiteral("insert into [历史记录] ([操作员],[所属部门]) values ('x','分公司')"));
    const Rows rows = db().query(QStringLiteral("select * from [历史记录] where left([所属部门],3)='总公司'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("操作内容")).toString(), QStringLiteral("登录软件"));
    EXPECT_EQ(rows.value(0, QStringLiteral("时间")).toString(), QStringLiteral("2008-03-05 07:09:02"));
    EXPECT_EQ(db().scalar(QStringLiteral("select right([所属部门],3) from [历史记录] where [操作员]='admin'")).toString(),
              QStringLiteral("销售部"));
}

// 𠀀 (U+20000) is one character on both engines, though it takes two UTF-16
// units and four UTF-8 bytes.
TEST_P(DbEngine, LengthsAndPositionsCountCharacters)
{
    const QString dep = QStringLiteral("总公司\\\U00020000部\\一组");
    db().exec(QStringLiteral("insert into [历史记录] ([操作员],[所属部门]) values ('a',?)"), {dep});
    db().exec(QStringLiteral("insert into [历史记录] ([操作员],[所属部门]) values ('b',?)"), {dep + QStringLiteral("  ")});
    struct Case {
        const char *expression;
        const char *want;
    };
    const Case cases[] = {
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
    for (const Case &c : cases) {
        const QString sql = QStringLiteral("select %1 from [历史记录] where [操作员]='a'").arg(QString::fromUtf8(c.expression));
        EXPECT_EQ(db().scalar(sql).toString(), QString::fromUtf8(c.want)) << c.expression;
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select len([所属部门]) from [历史记录] where [操作员]='b'")).toInt(), 9);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [历史记录] where left([所属部门],5)=?"),
                          {QStringLiteral("总公司\\\U00020000")}).toInt(), 2);
}

TEST_P(DbEngine, DateFunctionsOnTextDatesAndStamps)
{
    EXPECT_EQ(db().scalar(QStringLiteral("select year('2008-03-05')")).toInt(), 2008);
    EXPECT_EQ(db().scalar(QStringLiteral("select month('2008-03-05')")).toInt(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("select day('2008-03-05')")).toInt(), 5);
    EXPECT_TRUE(db().scalar(QStringLiteral("select year('no date')")).isNull());
    db().exec(QStringLiteral("insert into [历史记录] ([操作员],[时间]) values ('a','2008-03-05 07:09:02')"));
    EXPECT_EQ(db().scalar(QStringLiteral("select year([时间]) from [历史记录]")).toInt(), 2008);
    EXPECT_EQ(db().scalar(QStringLiteral("select left([时间],7) from [历史记录]")).toString(), QStringLiteral("2008-03"));
    db().exec(QStringLiteral("insert into [公司信息] ([公司名称],[成立日期]) values ('x','1999-12-31')"));
    EXPECT_EQ(db().scalar(QStringLiteral("select left([成立日期],4) from [公司信息] where [公司名称]='x'")).toString(),
              QStringLiteral("1999"));
    EXPECT_EQ(db().scalar(QStringLiteral("select month([成立日期]) from [公司信息] where [公司名称]='x'")).toInt(), 12);
    EXPECT_EQ(db().scalar(QStringLiteral("select year(getdate())")).toInt(), QDate::currentDate().year());
}

TEST_P(DbEngine, CompatibilityFunctions)
{
    EXPECT_EQ(db().scalar(QStringLiteral("select len('ab  ')")).toInt(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select iif(1>0,'a','b')")).toString(), QStringLiteral("a"));
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("select iif(1>2,1,2.5)")).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("select round(2.5e0,0)")).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("select round(-2.345e0,2)")).toDouble(), -2.35);
    EXPECT_EQ(db().scalar(QStringLiteral("select 'a' || 'b'")).toString(), QStringLiteral("ab"));
}

TEST_P(DbEngine, UpdateFromAnotherTableWithQualifiedTarget)
{
    db().execRaw(QStringLiteral("create table a (id integer, c text)"));
    db().execRaw(QStringLiteral("create table b (id integer, x text)"));
    db().exec(QStringLiteral("insert into a (id,c) values (1,'old')"));
    db().exec(QStringLiteral("insert into a (id,c) values (2,'keep')"));
    db().exec(QStringLiteral("insert into b (id,x) values (1,'new')"));
    const int changed = db().exec(QStringLiteral("update [A] set [A].[c]=B.x from B where [A].[id]=B.id"));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select c from a where id=1")).toString(), QStringLiteral("new"));
    EXPECT_EQ(db().scalar(QStringLiteral("select c from a where id=2")).toString(), QStringLiteral("keep"));
}

TEST_P(DbEngine, LikeTreatsBackslashAsPlainCharacter)
{
    for (const char *dep : {"总公司\\销售部", "总公司\\销售部\\一组", "总公司\\销售部二", "总公司"})
        db().exec(QStringLiteral("insert into [选择员工] ([所属部门]) values (?)"), {QString::fromUtf8(dep)});
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工] where [所属部门] like '总公司\\销售部\\%'")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工] where [所属部门] like ?"),
                          {QStringLiteral("总公司\\销售部%")}).toInt(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工] where [所属部门] like '%' || ? || '%'"),
                          {QStringLiteral("\\销售部\\")}).toInt(), 1);
}

TEST_P(DbEngine, LikeIgnoresTheCaseOfLatinLetters)
{
    for (const char *name : {"O'Neil", "ONEIL", "张三", "Zhang San"})
        db().exec(QStringLiteral("insert into [选择员工] ([员工姓名]) values (?)"), {QString::fromUtf8(name)});
    struct Case {
        const char *condition;
        int rows;
    };
    const Case cases[] = {
        {"[员工姓名] like '%neil%'", 2},
        {"[员工姓名] LIKE '%NEIL%'", 2},
        {"[员工姓名] like 'o''n%'", 1},
        {"[员工姓名] like 'zhang%'", 1},
        {"[员工姓名] like '张%'", 1},
        {"[员工姓名] not like '%Neil%'", 2},
        {"not ([员工姓名] like '%neil%' or [员工姓名] like 'ZHANG%')", 1},
    };
    for (const Case &c : cases) {
        const QString sql = QStringLiteral("select count(*) from [选择员工] where ") + QString::fromUtf8(c.condition);
        EXPECT_EQ(db().scalar(sql).toInt(), c.rows) << c.condition;
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工] where [员工姓名] like ?"), {QStringLiteral("%o'NEIL%")})
                  .toInt(),
              1);
}

TEST_P(DbEngine, BooleanColumnsThroughDialectLiterals)
{
    const QString type = engine() == Engine::Postgres ? QStringLiteral("boolean") : QStringLiteral("integer");
    db().execRaw(QStringLiteral("create table scratch_lock (m text, locked %1)").arg(type));
    db().exec(QStringLiteral("insert into scratch_lock (m,locked) values ('2024-01',") + db().dialect().boolLiteral(false) + QLatin1Char(')'));
    db().exec(QStringLiteral("insert into scratch_lock (m,locked) values (?,?)"), {QStringLiteral("2024-02"), false});
    const int n = db().exec(QStringLiteral("update scratch_lock set [locked]=") + db().dialect().boolLiteral(true)
                            + QStringLiteral(" where [m]='2024-01'"));
    EXPECT_EQ(n, 1);
    const Rows rows = db().query(QStringLiteral("select m, locked from scratch_lock order by m"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.value(0, QStringLiteral("locked")).toBool());
    EXPECT_FALSE(rows.value(1, QStringLiteral("locked")).toBool());
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from scratch_lock where locked=") + db().dialect().boolLiteral(true)).toInt(), 1);
}

TEST_P(DbEngine, NullSortsAsTheSmallestValue)
{
    db().exec(QStringLiteral("insert into [历史记录] ([操作员],[所属部门]) values ('b','2'),('n',null),('a','1')"));
    const auto order = [&](bool descending) {
        QStringList ops;
        const Rows rows = db().query(QStringLiteral("select [操作员] from [历史记录] order by ")
                                     + db().dialect().orderNullsSmallest(QStringLiteral("[所属部门]"), descending));
        for (int i = 0; i < rows.size(); ++i)
            ops << rows.value(i, QStringLiteral("操作员")).toString();
        return ops.join(QLatin1Char(','));
    };
    EXPECT_EQ(order(false), QStringLiteral("n,a,b"));
    EXPECT_EQ(order(true), QStringLiteral("b,a,n"));
}

TEST_P(DbEngine, RefusedStatementChangesNothing)
{
    const int before = db().scalar(QStringLiteral("select count(*) from [管理员]")).toInt();
    EXPECT_THROW(db().exec(QStringLiteral("delete from [选择员工]; drop table [管理员]")), SqlRefused);
    EXPECT_THROW(db().exec(QStringLiteral("delete from [管理员] -- where [用户名]='x'")), SqlRefused);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [管理员]")).toInt(), before);
    EXPECT_TRUE(db().tables().contains(QStringLiteral("管理员")));
}

TEST_P(DbEngine, BoundValuesAreNeverSql)
{
    const QString name = QStringLiteral("O'Neil'); drop table [管理员]; --");
    db().exec(QStringLiteral("insert into [选择员工] ([员工姓名],[操作员]) values (?,?)"), {name, QStringLiteral("a")});
    EXPECT_EQ(db().scalar(QStringLiteral("select [员工姓名] from [选择员工] where [员工姓名]=?"), {name}).toString(), name);
    EXPECT_TRUE(db().tables().contains(QStringLiteral("管理员")));
}

TEST_P(DbEngine, DatesAreStoredAsIsoWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    db().exec(QStringLiteral("insert into [公司信息] ([公司名称],[成立日期]) values (?,?)"),
              {QStringLiteral("de"), QDate(2008, 3, 5)});
    db().exec(QStringLiteral("insert into [历史记录] ([操作员],[时间]) values (?,?)"),
              {QStringLiteral("de"), QDateTime(QDate(2008, 3, 5), QTime(7, 9, 2))});
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
    EXPECT_EQ(db().scalar(QStringLiteral("select [成立日期] from [公司信息] where [公司名称]='de'")).toString(),
              QStringLiteral("2008-03-05"));
    EXPECT_EQ(db().scalar(QStringLiteral("select [时间] from [历史记录] where [操作员]='de'")).toString(),
              QStringLiteral("2008-03-05 07:09:02"));
    // The stored form itself, not only what is read back.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [公司信息] where [成立日期]='2008-03-05'")).toInt(), 1);
}

TEST_P(DbEngine, TransactionIsAllOrNothing)
{
    const int before = db().scalar(QStringLiteral("select count(*) from [选择员工]")).toInt();
    try {
        Transaction tx(db());
        db().exec(QStringLiteral("insert into [选择员工] ([员工编号]) values ('1')"));
        db().exec(QStringLiteral("insert into [no_such_table] ([x]) values (1)"));
        tx.commit();
        FAIL() << "the second insert should fail";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工]")).toInt(), before);

    {
        Transaction tx(db());
        db().exec(QStringLiteral("insert into [选择员工] ([员工编号]) values ('2')"));
        tx.commit();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工]")).toInt(), before + 1);
}

TEST_P(DbEngine, NestedTransactionRollsBackOnlyItsPart)
{
    Transaction outer(db());
    db().exec(QStringLiteral("insert into [选择员工] ([员工编号]) values ('outer')"));
    {
        Transaction inner(db());
        db().exec(QStringLiteral("insert into [选择员工] ([员工编号]) values ('inner')"));
    }
    outer.commit();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工] where [员工编号]='outer'")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工] where [员工编号]='inner'")).toInt(), 0);
}

TEST_P(DbEngine, NewKeyAfterInsert)
{
    const qint64 a = db().insertReturningKey(QStringLiteral("insert into [部门设置] ([父号],[分类名称]) values (?,?)"),
                                             {1, QStringLiteral("销售部")}, QStringLiteral("ID"));
    const qint64 b = db().insertReturningKey(QStringLiteral("insert into [部门设置] ([父号],[分类名称]) values (?,?)"),
                                             {1, QStringLiteral("生产部")}, QStringLiteral("ID"));
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select [分类名称] from [部门设置] where [ID]=?"), {b}).toString(),
              QStringLiteral("生产部"));
}

TEST_P(DbEngine, FailedStatementCarriesPurposeAndMessage)
{
    try {
        db().query(QStringLiteral("select [nope] from [管理员]"), {}, QStringLiteral("read the operators"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.purpose(), QStringLiteral("read the operators"));
        EXPECT_FALSE(e.message().isEmpty());
    }
}

// A value its key or a unique column already holds is told apart from any
// other refusal, on both engines, whether bound or written out.
TEST_P(DbEngine, ADuplicateKeyIsToldApartFromOtherRefusals)
{
    db().exec(QStringLiteral("create table [dup] ([k] varchar(10) primary key, [u] varchar(10) unique, [n] varchar(10) not null)"));
    db().exec(QStringLiteral("insert into [dup] ([k],[u],[n]) values ('a','x','1')"));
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
            db().exec(QString::fromUtf8(c.sql), c.bound ? QVariantList{QStringLiteral("a")} : QVariantList{});
            ADD_FAILURE() << "the row was taken";
        } catch (const DuplicateKey &) {
            EXPECT_TRUE(c.duplicate);
        } catch (const EngineError &e) {
            EXPECT_FALSE(c.duplicate) << e.message().toStdString();
        }
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [dup]")).toInt(), 1);
}

TEST_P(DbEngine, BackupMakesAUsableCopy)
{
    if (engine() == Engine::Postgres && QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
        GTEST_SKIP() << "pg_dump not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("backup.copy"));
    db().exec(QStringLiteral("insert into [选择员工] ([员工编号]) values ('kept')"));
    db().backupTo(file);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_GT(QFile(file).size(), 0);
    if (engine() == Engine::Sqlite) {
        auto copy = Db::openSqlite(file);
        EXPECT_EQ(copy->scalar(QStringLiteral("select count(*) from [选择员工] where [员工编号]='kept'")).toInt(), 1);
    }
    EXPECT_THROW(db().backupTo(QStringLiteral("/nonexistent-folder/x.copy")), DbError);
}

TEST(PgParams, ReadsTheKeyValueFormWithQuotedValues)
{
    struct Case {
        const char *connInfo;
        const char *host;
        int port;
        const char *user;
        const char *password;
        const char *database;
    };
    const Case cases[] = {
        {"host=127.0.0.1 port=5433 user=postgres password=korvan dbname=postgres", "127.0.0.1", 5433, "postgres", "korvan",
         "postgres"},
        {"dbname = hr  host=db.local", "db.local", 5432, "", "", "hr"},
        {"user='o\\'neil' password='a b\\'c\\\\' dbname='人事'", "127.0.0.1", 5432, "o'neil", "a b'c\\", "人事"},
        {"password=x\\ y port=6000", "127.0.0.1", 6000, "", "x y", ""},
        {"", "127.0.0.1", 5432, "", "", ""},
    };
    for (const Case &c : cases) {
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
    p.host = QStringLiteral("db.local");
    p.port = 6543;
    p.user = QStringLiteral("hr admin");
    p.password = QStringLiteral("p'w \\ =x");
    p.database = QStringLiteral("人事");
    const PgParams back = PgParams::fromConnInfo(p.connInfo());
    EXPECT_EQ(back.host, p.host);
    EXPECT_EQ(back.port, p.port);
    EXPECT_EQ(back.user, p.user);
    EXPECT_EQ(back.password, p.password);
    EXPECT_EQ(back.database, p.database);
    EXPECT_FALSE(PgParams().connInfo().contains(QStringLiteral("password")));
}

TEST(DbOpen, MissingSqliteFileIsNeverCreated)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("database.db"));
    EXPECT_THROW(Db::openSqlite(file), DbError);
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace

namespace {

// A statement with values is prepared once and run again and again: each run
// takes its own values, a refused run leaves it usable, and many different
// statements come and go.
TEST_P(DbEngine, AStatementRunAgainTakesItsNewValues)
{
    const QString insert = QStringLiteral("insert into [历史记录] ([操作员],[操作内容]) values (?,?)");
    for (int i = 0; i < 5; ++i)
        db().exec(insert, {QStringLiteral("op%1").arg(i), i % 2 ? QVariant() : QVariant(QStringLiteral("第%1次").arg(i))});
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [历史记录] where [操作内容] is null")).toInt(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select [操作内容] from [历史记录] where [操作员]='op4'")).toString(), QStringLiteral("第4次"));

    const QString rename = QStringLiteral("update [历史记录] set [操作员]=? where [操作员]=?");
    {
        Transaction tx(db());
        EXPECT_EQ(db().exec(rename, {QStringLiteral("x0"), QStringLiteral("op0")}), 1);
        // A second row of an area code aborts the change.
        const QString area = QStringLiteral("insert into [身份证] ([BM],[DQ]) values (?,?)");
        db().exec(area, {999901, QStringLiteral("甲")});
        EXPECT_THROW(db().exec(area, {999901, QStringLiteral("乙")}), DbError);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [历史记录] where [操作员]='op0'")).toInt(), 1) << "rolled back";
    EXPECT_EQ(db().exec(rename, {QStringLiteral("x1"), QStringLiteral("op1")}), 1) << "the statement is still usable";

    // More different statements than are kept prepared at once.
    for (int i = 0; i < 150; ++i)
        db().exec(QStringLiteral("update [历史记录] set [结果]=? where [操作员]='op2' and %1=%1").arg(i), {QString::number(i)});
    EXPECT_EQ(db().scalar(QStringLiteral("select [结果] from [历史记录] where [操作员]='op2'")).toString(), QStringLiteral("149"));
}

TEST_P(DbEngine, AKeptSelectReadsTheRowsOfItsNewValues)
{
    const QString insert = QStringLiteral("insert into [历史记录] ([操作员],[操作内容],[时间]) values (?,?,?)");
    for (int i = 0; i < 4; ++i)
        db().exec(insert, {QStringLiteral("op%1").arg(i), QStringLiteral("第%1次").arg(i), QStringLiteral("2024-03-0%1 08:00:00").arg(i + 1)});
    const QString select = QStringLiteral("select [操作内容],[时间] from [历史记录] where [操作员] in (?,?) order by [操作员]");
    const Rows first = db().queryPrepared(select, {QStringLiteral("op1"), QStringLiteral("op3")});
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first.data.at(0).at(0).toString(), QStringLiteral("第1次"));
    EXPECT_EQ(first.data.at(1).at(1).toString(), QStringLiteral("2024-03-04 08:00:00")) << "stamps as text";
    const Rows again = db().queryPrepared(select, {QStringLiteral("op0"), QStringLiteral("nobody")});
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.data.at(0).at(0).toString(), QStringLiteral("第0次"));
    EXPECT_TRUE(db().queryPrepared(select, {QStringLiteral("x"), QStringLiteral("y")}).isEmpty());
    // A refused run leaves the kept statement usable.
    EXPECT_THROW(db().queryPrepared(QStringLiteral("select [没有此列] from [历史记录] where [操作员]=?"), {QStringLiteral("op0")}),
                 DbError);
    EXPECT_EQ(db().queryPrepared(select, {QStringLiteral("op2"), QStringLiteral("op2")}).size(), 1);
}

} // namespace
