// The programs as a user starts them: korvane-db makes the database, korvan opens it.
#include "frame/cipher.h"
#include "frame/serverjoin.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/text/inifile.h"
#include "platform/text/textutil.h"
#include "support/dbtest.h"

#include <QDir>
#include <QUuid>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProcessResult {
    int exitCode;
    QString out;
    QString err;
};

ProcessResult run(const QString &program, const QStringList &args, const QString &home = {}, const QByteArray &input = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVAN_NONINTERACTIVE"), QStringLiteral("1"));
    if (!home.isEmpty())
        env.insert(QStringLiteral("KORVAN_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        return {-1, {}, QStringLiteral("timed out")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

const QString kProgram = QStringLiteral(KORVAN_PROGRAM);
const QString kTool = QStringLiteral(KORVANE_DB_TOOL);

TEST(Program, StartsOnACreatedDatabaseAndFailsWithoutOne)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("database"));
    const QString file = home.filePath(QStringLiteral("database/database.db"));

    ProcessResult created = run(kTool, {QStringLiteral("create"), QStringLiteral("--sqlite"), file});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();

    ProcessResult started = run(kProgram, {}, home.path());
    EXPECT_EQ(started.exitCode, 0) << started.err.toStdString();

    QFile::remove(file);
    ProcessResult failed = run(kProgram, {}, home.path());
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("数据库连接错误！"))) << failed.err.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(SchemaTool, CreatesOnceAndChecks)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.db"));
    ASSERT_EQ(run(kTool, {QStringLiteral("create"), QStringLiteral("--sqlite"), file}).exitCode, 0);
    ProcessResult again = run(kTool, {QStringLiteral("create"), QStringLiteral("--sqlite"), file});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already exists")));
    ProcessResult check = run(kTool, {QStringLiteral("check"), QStringLiteral("--sqlite"), file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_NE(run(kTool, {QStringLiteral("frobnicate")}).exitCode, 0);
}

TEST(SchemaTool, CreatesTheFolderOfANewFile)
{
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("database/database.db"));
    ProcessResult created = run(kTool, {QStringLiteral("create"), QStringLiteral("--sqlite"), file});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(run(kProgram, {}, home.path()).exitCode, 0);
}

TEST(SchemaTool, CheckNamesAMissingColumn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.db"));
    ASSERT_EQ(run(kTool, {QStringLiteral("create"), QStringLiteral("--sqlite"), file}).exitCode, 0);
    Db::openSqlite(file)->execRaw(QStringLiteral("alter table \"人事档案\" drop column \"日志\""));
    ProcessResult check = run(kTool, {QStringLiteral("check"), QStringLiteral("--sqlite"), file});
    EXPECT_NE(check.exitCode, 0);
    EXPECT_TRUE(check.out.contains(QStringLiteral("missing column [人事档案].[日志]"))) << check.out.toStdString();
}

TEST(SchemaTool, CreatesAndChecksAServerDatabase)
{
    if (!TestDatabase::pgConfigured())
        GTEST_SKIP() << "PostgreSQL test server not configured (KORVAN_TEST_PG)";
    PgParams p = TestDatabase::pgAdmin();
    p.database = QStringLiteral("kt_tool_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString conn = p.connInfo(); // with the password, when the server asks for one
    ProcessResult created = run(kTool, {QStringLiteral("create"), QStringLiteral("--pg"), conn});
    EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_EQ(run(kTool, {QStringLiteral("check"), QStringLiteral("--pg"), conn}).exitCode, 0);
    EXPECT_NE(run(kTool, {QStringLiteral("create"), QStringLiteral("--pg"), conn}).exitCode, 0);
    Db::openPostgres(p)->execRaw(QStringLiteral("drop table \"身份证\""));
    ProcessResult check = run(kTool, {QStringLiteral("check"), QStringLiteral("--pg"), conn});
    EXPECT_NE(check.exitCode, 0);
    EXPECT_TRUE(check.out.contains(QStringLiteral("missing table [身份证]"))) << check.out.toStdString();
    auto admin = Db::openPostgres(TestDatabase::pgAdmin());
    admin->execRaw(QStringLiteral("drop database if exists %1 with (force)").arg(p.database));
}

TEST(JoinServer, RefusesSettingsTheProgramCouldNotUseAndWritesNothing)
{
    QTemporaryDir home;
    const auto refused = [&](PgParams p) {
        EXPECT_THROW(joinServer(p, home.path()), std::runtime_error) << p.connInfo().toStdString();
    };
    PgParams p;
    p.user = QStringLiteral("hr");
    p.database = QStringLiteral("korvanedb");
    p.password = QStringLiteral("secret ");
    refused(p); // the settings could not give the trailing blank back
    p.password = QStringLiteral("秘密𠀀");
    refused(p); // nor a character the cipher's code page lacks
    p.password = QStringLiteral("secret");
    p.user.clear();
    refused(p);
    p.user = QStringLiteral("hr");
    p.database.clear();
    refused(p);
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("setini/init_ini.ini"))));
}

// A second workstation joins the server: the database is made once, the
// settings beside the program hold the password as cipher text, and the
// program connects with them.
TEST(SchemaTool, JoinCreatesTheServerDatabaseAndWritesTheSettingsTheProgramUses)
{
    if (!TestDatabase::pgConfigured())
        GTEST_SKIP() << "PostgreSQL test server not configured (KORVAN_TEST_PG)";
    PgParams p = TestDatabase::pgAdmin();
    p.database = QStringLiteral("kt_join_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    PgParams withoutPassword = p;
    withoutPassword.password.clear();
    const QStringList join{QStringLiteral("join"), QStringLiteral("--pg"), withoutPassword.connInfo()};
    const QByteArray typed = p.password.toUtf8() + '\n';

    QTemporaryDir first;
    QTemporaryDir second;
    const QString settings = second.filePath(QStringLiteral("setini/init_ini.ini"));
    QDir(second.path()).mkpath(QStringLiteral("setini"));
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[setnet]\nnn=1\n");
    }

    // A wrong password writes nothing.
    ProcessResult refused = run(kTool, join, first.path(), "wrong-password\n");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_FALSE(QFile::exists(first.filePath(QStringLiteral("setini/init_ini.ini"))));

    ProcessResult made = run(kTool, join, first.path(), typed);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("created the database"))) << made.out.toStdString();
    ProcessResult joined = run(kTool, join, second.path(), typed);
    ASSERT_EQ(joined.exitCode, 0) << joined.err.toStdString();
    EXPECT_FALSE(joined.out.contains(QStringLiteral("created"))) << joined.out.toStdString();

    const IniFile ini(settings);
    EXPECT_EQ(ini.readInteger(QStringLiteral("setnet"), QStringLiteral("net"), 0), 1);
    EXPECT_EQ(ini.readInteger(QStringLiteral("setnet"), QStringLiteral("nn"), 0), 1) << "other settings stay";
    EXPECT_EQ(ini.readString(QStringLiteral("setnet"), QStringLiteral("sn"), {}), QStringLiteral("%1:%2").arg(p.host).arg(p.port));
    EXPECT_EQ(ini.readString(QStringLiteral("setnet"), QStringLiteral("sa"), {}), p.user);
    EXPECT_EQ(ini.readString(QStringLiteral("setnet"), QStringLiteral("dn"), {}), p.database);
    const QString cipher = ini.readString(QStringLiteral("setnet"), QStringLiteral("pw"), {});
    EXPECT_FALSE(cipher.contains(p.password)) << "the password is kept as cipher text";
    EXPECT_EQ(trimText(decryptStr(cipher)), p.password);

    for (const QTemporaryDir *home : {&first, &second}) {
        ProcessResult started = run(kProgram, {}, home->path());
        EXPECT_EQ(started.exitCode, 0) << started.err.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(home->path()).filePath(QStringLiteral("database/database.db"))));
    }
    auto joinedDb = Db::openPostgres(p);
    EXPECT_TRUE(checkDatabase(*joinedDb).isEmpty());
    EXPECT_EQ(joinedDb->scalar(QStringLiteral("select count(*) from [管理员]")).toInt(), 1);
    joinedDb.reset();

    auto admin = Db::openPostgres(TestDatabase::pgAdmin());
    admin->execRaw(QStringLiteral("drop database if exists %1 with (force)").arg(p.database));
}

} // namespace
