// The login rules over a real database: password check, rights, scope,
// status line and the company values.
#include "frame_fixture.h"

#include "frame/login.h"
#include "frame/rightcolumns.h"
#include "support/dbtest.h"

namespace {

const QString kAdmin = QStringLiteral("admin");

class Login : public DataModuleTest {
protected:
    // The flags that are set, by column name.
    QStringList grantedColumns() const
    {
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
    EXPECT_EQ(grantedColumns().size(), 52);
    EXPECT_EQ(dm.op.oprName, kAdmin);
    EXPECT_EQ(dm.op.depRight, QStringLiteral("总公司"));
    EXPECT_EQ(dm.op.firstDep, QStringLiteral("总公司"));
    EXPECT_EQ(dm.op.statusLine,
              QStringLiteral("操作员：【admin】      部门权限：【总公司】      登录时间：【2024-05-01 09:30】"));
    EXPECT_EQ(dm.companyName, QStringLiteral("总公司"));
    EXPECT_EQ(dm.verStr, QStringLiteral("1.0"));
    EXPECT_EQ(dm.rootDep, QStringLiteral("总公司"));
}

TEST_P(Login, EachRightFollowsItsOwnColumn)
{
    insertOperator(db(), QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("总公司"), QStringLiteral("总公司"));
    setRight(db(), QStringLiteral("clerk"), QStringLiteral("系统设置"), true);
    setRight(db(), QStringLiteral("clerk"), QStringLiteral("人事管理"), false);
    ASSERT_EQ(logIn(dm, QStringLiteral("clerk"), QStringLiteral("pw")), LoginVerdict::Ok);
    EXPECT_TRUE(dm.op.rightSysSet);
    EXPECT_FALSE(dm.op.rightRsMan);
    EXPECT_EQ(grantedColumns(), QStringList{QStringLiteral("系统设置")});

    // One column at a time: exactly its own flag follows it.
    for (const RightColumn &c : rightColumns()) {
        SCOPED_TRACE(c.name().toStdString());
        db().exec(QStringLiteral("update [管理员] set [%1]=? where [用户名]='clerk'").arg(c.name()), {true});
        ASSERT_EQ(logIn(dm, QStringLiteral("clerk"), QStringLiteral("pw")), LoginVerdict::Ok);
        EXPECT_EQ(grantedColumns(), c.flag ? QStringList{c.name()} : QStringList{});
        db().exec(QStringLiteral("update [管理员] set [%1]=? where [用户名]='clerk'").arg(c.name()), {false});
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
    const Case cases[] = {
        {"wrong password", kAdmin, QStringLiteral("admin1"), LoginVerdict::WrongPassword},
        {"leading space kept", kAdmin, QStringLiteral(" admin"), LoginVerdict::WrongPassword},
        {"trailing space kept", kAdmin, QStringLiteral("admin "), LoginVerdict::WrongPassword},
        {"empty password", kAdmin, QString(), LoginVerdict::WrongPassword},
        {"upper case", kAdmin, QStringLiteral("ADMIN"), LoginVerdict::WrongPassword},
        {"unknown user", QStringLiteral("nobody"), kAdmin, LoginVerdict::WrongPassword},
        {"no user", QString(), kAdmin, LoginVerdict::NoUser},
        {"blank user", QStringLiteral("  \t"), kAdmin, LoginVerdict::NoUser},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(logIn(dm, c.user, c.password), c.verdict);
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
    const Case cases[] = {
        {"both set", QStringLiteral("总公司\\生产部"), QStringLiteral("生产部"), QStringLiteral("总公司\\生产部"),
         QStringLiteral("生产部")},
        {"empty", QStringLiteral(""), QStringLiteral(""), QStringLiteral("无"), QStringLiteral("无")},
        {"null", QVariant(), QVariant(), QStringLiteral("无"), QStringLiteral("无")},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString user = QStringLiteral("user%1").arg(++n);
        insertOperator(db(), user, QStringLiteral("x"), c.scope, c.firstDep);
        ASSERT_EQ(logIn(dm, user, QStringLiteral("x")), LoginVerdict::Ok);
        EXPECT_EQ(dm.op.depRight, c.wantScope);
        EXPECT_EQ(dm.op.firstDep, c.wantFirst);
        EXPECT_TRUE(dm.op.statusLine.contains(QStringLiteral("部门权限：【") + c.wantScope + QStringLiteral("】")));
    }
}

TEST_P(Login, NullOrMissingRightColumnsMeanNoRight)
{
    db().exec(QStringLiteral("update [管理员] set [人事管理]=null"));
    db().exec(QStringLiteral("alter table [管理员] drop column [一级部门]"));
    db().exec(QStringLiteral("alter table [管理员] drop column [打印导出]"));
    db().exec(QStringLiteral("alter table [管理员] drop column [考勤设置]"));

    ASSERT_EQ(logIn(dm, kAdmin, kAdmin), LoginVerdict::Ok);
    EXPECT_TRUE(dm.op.loginOk);
    EXPECT_EQ(dm.op.firstDep, QStringLiteral("无"));
    EXPECT_FALSE(dm.op.rightPrint);
    EXPECT_FALSE(dm.op.rightRsMan);
    EXPECT_FALSE(dm.op.rightKqSet);
    EXPECT_EQ(grantedColumns().size(), 49);
}

TEST_P(Login, NameIsTrimmedButListedAsStored)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
    insertOperator(db(), QStringLiteral("bob  "), QStringLiteral("pw"), QStringLiteral("总公司"), QStringLiteral("总公司"));
    const QStringList names = loginUserNames(db());
    ASSERT_EQ(names, (QStringList{kAdmin, QStringLiteral("bob  ")}));

    ASSERT_EQ(logIn(dm, names.at(1), QStringLiteral("pw")), LoginVerdict::Ok);
    EXPECT_EQ(dm.op.oprName, QStringLiteral("bob"));
    EXPECT_TRUE(dm.op.statusLine.startsWith(QStringLiteral("操作员：【bob  】      部门权限")));
}

TEST_P(Login, UsersAndFirstRowsComeInKeyOrder)
{
    for (const char *name : {"zhang", "li", "wang"})
        insertOperator(db(), QString::fromLatin1(name), QStringLiteral("x"), QStringLiteral("总公司"), QStringLiteral("总公司"));
    EXPECT_EQ(loginUserNames(db()), (QStringList{kAdmin, QStringLiteral("zhang"), QStringLiteral("li"), QStringLiteral("wang")}));

    // Company values come from the first row by key; the root from the first root by order.
    db().exec(QStringLiteral("insert into [公司信息] ([公司名称],[版本]) values ('第二公司','2.0')"));
    db().exec(QStringLiteral("update [部门设置] set [顺序号]=5 where [父号]=0"));
    insertDepartment(db(), 0, QStringLiteral("另一根"), 9);
    insertDepartment(db(), 0, QStringLiteral("首根"), 2);
    ASSERT_EQ(logIn(dm, QStringLiteral("li"), QStringLiteral("x")), LoginVerdict::Ok);
    EXPECT_EQ(dm.companyName, QStringLiteral("总公司"));
    EXPECT_EQ(dm.verStr, QStringLiteral("1.0"));
    EXPECT_EQ(dm.rootDep, QStringLiteral("首根"));
}

TEST_P(Login, EmptyCompanyAndDepartmentTablesLeaveTheValuesEmpty)
{
    db().exec(QStringLiteral("delete from [公司信息]"));
    db().exec(QStringLiteral("delete from [部门设置]"));
    dm.companyName = QStringLiteral("old");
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
    const Case cases[] = {
        {QVariant(true), true},   {QVariant(false), false},           {QVariant(1), true},
        {QVariant(0), false},     {QVariant(-1), true},               {QVariant(qlonglong(1)), true},
        {QVariant(), false},      {QVariant(QStringLiteral("True")), true}, {QVariant(QStringLiteral("False")), false},
        {QVariant(QStringLiteral("1")), true}, {QVariant(QStringLiteral("")), false}, {QVariant(QStringLiteral("no")), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rightValue(c.value), c.want) << c.value.toString().toStdString();
}

TEST(StatusLine, HasSixSpaceGapsAndMinutes)
{
    EXPECT_EQ(loginStatusLine(QStringLiteral(" a "), QStringLiteral("无"), QDateTime(QDate(2008, 3, 5), QTime(7, 9, 2))),
              QStringLiteral("操作员：【 a 】      部门权限：【无】      登录时间：【2008-03-05 07:09】"));
}

} // namespace
