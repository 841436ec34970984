// The login rules over a real database: password check, rights, scope,
// status line and the company values.
#include "frame_fixture.h"

#include "frame/login.h"
#include "frame/rightcolumns.h"
#include "support/dbtest.h"

using namespace Qt::StringLiterals;

namespace {

// The seeded administrator's name and password are the same word, so this serves as both.
const QString kAdmin = u"admin"_s;

class Login : public DataModuleTest {
protected:
    // The flags that are set, by column name.
    QStringList grantedColumns() const
    {
        // Follows the order of rightColumns(). A column may have no flag, and the null member
        // pointer has to be tested before it is applied to dm.op.
        QStringList out;
        for (const RightColumn &c : rightColumns()) {
            if (c.flag && dm.op.*c.flag)
                out.append(c.name());
        }
        return out;
    }

};

TEST_P(Login, AdminLogsInWithEveryRightAndTheWholeCompany)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(9, 30, 45)));
    ASSERT_EQ(logIn(dm, kAdmin, kAdmin), LoginVerdict::Ok);

    EXPECT_TRUE(dm.op.loginOk);
    // The number of columns that have a flag. A new right with a flag changes it, and also the 49
    // in NullOrMissingRightColumnsMeanNoRight.
    EXPECT_EQ(grantedColumns().size(), 52);
    EXPECT_EQ(dm.op.oprName, kAdmin);
    EXPECT_EQ(dm.op.depRight, u"总公司"_s);
    EXPECT_EQ(dm.op.firstDep, u"总公司"_s);
    EXPECT_EQ(dm.op.statusLine,
              u"操作员：【admin】      部门权限：【总公司】      登录时间：【2024-05-01 09:30】"_s);
    EXPECT_EQ(dm.companyName, u"总公司"_s);
    EXPECT_EQ(dm.verStr, u"1.0"_s);
    EXPECT_EQ(dm.rootDep, u"总公司"_s);
}

TEST_P(Login, EachRightFollowsItsOwnColumn)
{
    insertOperator(db(), u"clerk"_s, u"pw"_s, u"总公司"_s, u"总公司"_s);
    // One right is stored as true, one as false, and the rest stay as the insert left them; only
    // the first may show up as granted.
    setRight(db(), u"clerk"_s, u"系统设置"_s, true);
    setRight(db(), u"clerk"_s, u"人事管理"_s, false);
    ASSERT_EQ(logIn(dm, u"clerk"_s, u"pw"_s), LoginVerdict::Ok);
    EXPECT_TRUE(dm.op.rightSysSet);
    EXPECT_FALSE(dm.op.rightRsMan);
    EXPECT_EQ(grantedColumns(), QStringList{u"系统设置"_s});

    // One column at a time: exactly its own flag follows it.
    for (const RightColumn &c : rightColumns()) {
        SCOPED_TRACE(c.name().toStdString());
        // The clerk still holds 系统设置 from above, so the first round matches only if rightColumns()
        // starts with that column; the reset at the end of the round then clears it for the
        // others.
        db().exec(u"update [管理员] set [%1]=? where [用户名]='clerk'"_s.arg(c.name()), {true});
        ASSERT_EQ(logIn(dm, u"clerk"_s, u"pw"_s), LoginVerdict::Ok);
        // A column without a flag may be set in the database, but it grants nothing.
        EXPECT_EQ(grantedColumns(), c.flag ? QStringList{c.name()} : QStringList{});
        // Takes the right away again, so that each later round starts from none.
        db().exec(u"update [管理员] set [%1]=? where [用户名]='clerk'"_s.arg(c.name()), {false});
    }
}

TEST_P(Login, RefusedAttemptsChangeNothing)
{
    struct Case {
        const char *what;
        QString user;
        QString password;
        LoginVerdict verdict;
    };
    // An unknown name gets the same verdict as a wrong password, so the answer does not tell
    // whether the name exists. A name that is empty after trimming is refused as NoUser even
    // though the password given is a real one.
    const Case cases[] = {
        {"wrong password", kAdmin, u"admin1"_s, LoginVerdict::WrongPassword},
        {"leading space kept", kAdmin, u" admin"_s, LoginVerdict::WrongPassword},
        {"trailing space kept", kAdmin, u"admin "_s, LoginVerdict::WrongPassword},
        {"empty password", kAdmin, QString(), LoginVerdict::WrongPassword},
        {"upper case", kAdmin, u"ADMIN"_s, LoginVerdict::WrongPassword},
        {"unknown user", u"nobody"_s, kAdmin, LoginVerdict::WrongPassword},
        {"no user", QString(), kAdmin, LoginVerdict::NoUser},
        {"blank user", u"  \t"_s, kAdmin, LoginVerdict::NoUser},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(logIn(dm, c.user, c.password), c.verdict);
        // dm is shared by all the cases and none of them succeeds, so a value left behind by one
        // attempt would also show in those after it.
        EXPECT_FALSE(dm.op.loginOk);
        EXPECT_FALSE(dm.op.rightSysSet);
        EXPECT_TRUE(dm.op.oprName.isEmpty());
        EXPECT_TRUE(dm.companyName.isEmpty());
    }
}

TEST_P(Login, ScopeAndFirstDepartmentFallBackToNone)
{
    struct Case {
        const char *what;
        QVariant scope;
        QVariant firstDep;
        QString wantScope;
        QString wantFirst;
    };
    // An empty string and a database null must both read as 无.
    const Case cases[] = {
        {"both set", u"总公司\\生产部"_s, u"生产部"_s, u"总公司\\生产部"_s,
         u"生产部"_s},
        {"empty", u""_s, u""_s, u"无"_s, u"无"_s},
        {"null", QVariant(), QVariant(), u"无"_s, u"无"_s},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own operator, user1 to user3, so no earlier row can answer for it.
        const QString user = u"user%1"_s.arg(++n);
        insertOperator(db(), user, u"x"_s, c.scope, c.firstDep);
        ASSERT_EQ(logIn(dm, user, u"x"_s), LoginVerdict::Ok);
        EXPECT_EQ(dm.op.depRight, c.wantScope);
        EXPECT_EQ(dm.op.firstDep, c.wantFirst);
        EXPECT_TRUE(dm.op.statusLine.contains(u"部门权限：【"_s + c.wantScope + u"】"_s));
    }
}

TEST_P(Login, NullOrMissingRightColumnsMeanNoRight)
{
    // Three rights are lost here, one by null and two by dropped columns, which leaves 52 - 3 =
    // 49. [一级部门] is no right: dropping it only turns the first department into 无.
    db().exec(u"update [管理员] set [人事管理]=null"_s);
    db().exec(u"alter table [管理员] drop column [一级部门]"_s);
    db().exec(u"alter table [管理员] drop column [打印导出]"_s);
    db().exec(u"alter table [管理员] drop column [考勤设置]"_s);

    ASSERT_EQ(logIn(dm, kAdmin, kAdmin), LoginVerdict::Ok);
    EXPECT_TRUE(dm.op.loginOk);
    EXPECT_EQ(dm.op.firstDep, u"无"_s);
    EXPECT_FALSE(dm.op.rightPrint);
    EXPECT_FALSE(dm.op.rightRsMan);
    EXPECT_FALSE(dm.op.rightKqSet);
    EXPECT_EQ(grantedColumns().size(), 49);
}

TEST_P(Login, NameIsTrimmedButListedAsStored)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
    // The two trailing spaces are stored on purpose, to tell the trimmed name from the stored one.
    insertOperator(db(), u"bob  "_s, u"pw"_s, u"总公司"_s, u"总公司"_s);
    const QStringList names = loginUserNames(db());
    ASSERT_EQ(names, (QStringList{kAdmin, u"bob  "_s}));

    // Logs in with the name just as the list gives it, as the window does. The operator name loses
    // the spaces, while the status line keeps them.
    ASSERT_EQ(logIn(dm, names.at(1), u"pw"_s), LoginVerdict::Ok);
    EXPECT_EQ(dm.op.oprName, u"bob"_s);
    EXPECT_TRUE(dm.op.statusLine.startsWith(u"操作员：【bob  】      部门权限"_s));
}

TEST_P(Login, UsersAndFirstRowsComeInKeyOrder)
{
    // The names are added out of alphabetical order, so a list sorted by name would fail the check
    // below.
    for (const char *name : {"zhang", "li", "wang"})
        insertOperator(db(), QString::fromLatin1(name), u"x"_s, u"总公司"_s, u"总公司"_s);
    EXPECT_EQ(loginUserNames(db()), (QStringList{kAdmin, u"zhang"_s, u"li"_s, u"wang"_s}));

    // Company values come from the first row by key; the root from the first root by order.
    db().exec(u"insert into [公司信息] ([公司名称],[版本]) values ('第二公司','2.0')"_s);
    // Gives the seeded root the order 5, between the two roots added next. 首根 has order 2 and wins
    // although it was inserted last, so neither the key nor the time of insertion decides.
    db().exec(u"update [部门设置] set [顺序号]=5 where [父号]=0"_s);
    insertDepartment(db(), 0, u"另一根"_s, 9);
    insertDepartment(db(), 0, u"首根"_s, 2);
    ASSERT_EQ(logIn(dm, u"li"_s, u"x"_s), LoginVerdict::Ok);
    EXPECT_EQ(dm.companyName, u"总公司"_s);
    EXPECT_EQ(dm.verStr, u"1.0"_s);
    EXPECT_EQ(dm.rootDep, u"首根"_s);
}

TEST_P(Login, EmptyCompanyAndDepartmentTablesLeaveTheValuesEmpty)
{
    db().exec(u"delete from [公司信息]"_s);
    db().exec(u"delete from [部门设置]"_s);
    // A leftover value shows that the login overwrites the company name with an empty one instead
    // of skipping it.
    dm.companyName = u"old"_s;
    ASSERT_EQ(logIn(dm, kAdmin, kAdmin), LoginVerdict::Ok);
    EXPECT_TRUE(dm.companyName.isEmpty());
    EXPECT_TRUE(dm.verStr.isEmpty());
    EXPECT_TRUE(dm.rootDep.isEmpty());
}

KORVAN_ENGINES(Login);

TEST(RightValue, ReadsEveryStoredForm)
{
    struct Case {
        QVariant value;
        bool want;
    };
    // A right may arrive as a bool, a number or text. Any non-zero number counts, -1 included. The
    // text "no" is the telling case: QVariant::toBool() would call it true, but here it must be
    // false.
    const Case cases[] = {
        {QVariant(true), true},   {QVariant(false), false},           {QVariant(1), true},
        {QVariant(0), false},     {QVariant(-1), true},               {QVariant(qlonglong(1)), true},
        {QVariant(), false},      {QVariant(u"True"_s), true}, {QVariant(u"False"_s), false},
        {QVariant(u"1"_s), true}, {QVariant(u""_s), false}, {QVariant(u"no"_s), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rightValue(c.value), c.want) << c.value.toString().toStdString();
}

TEST(StatusLine, HasSixSpaceGapsAndMinutes)
{
    // The name keeps its spaces inside the brackets, the seconds are dropped, and 7:09 is written
    // as 07:09.
    EXPECT_EQ(loginStatusLine(u" a "_s, u"无"_s, QDateTime(QDate(2008, 3, 5), QTime(7, 9, 2))),
              u"操作员：【 a 】      部门权限：【无】      登录时间：【2008-03-05 07:09】"_s);
}

} // namespace
