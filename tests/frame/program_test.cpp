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

using namespace Qt::StringLiterals;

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
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"KORVAN_NONINTERACTIVE"_s, u"1"_s);
    if (!home.isEmpty())
        env.insert(u"KORVAN_HOME"_s, home);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        return {-1, {}, u"timed out"_s};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

const QString kProgram = QStringLiteral(KORVAN_PROGRAM);
const QString kTool = QStringLiteral(KORVANE_DB_TOOL);

TEST(Program, StartsOnACreatedDatabaseAndFailsWithoutOne)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(u"database"_s);
    const QString file = home.filePath(u"database/database.db"_s);

    ProcessResult created = run(kTool, {u"create"_s, u"--sqlite"_s, file});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();

    ProcessResult started = run(kProgram, {}, home.path());
    EXPECT_EQ(started.exitCode, 0) << started.err.toStdString();

    QFile::remove(file);
    ProcessResult failed = run(kProgram, {}, home.path());
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_TRUE(failed.err.contains(u"数据库连接错误！"_s)) << failed.err.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(SchemaTool, CreatesOnceAndChecks)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"x.db"_s);
    ASSERT_EQ(run(kTool, {u"create"_s, u"--sqlite"_s, file}).exitCode, 0);
    ProcessResult again = run(kTool, {u"create"_s, u"--sqlite"_s, file});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(u"already exists"_s));
    ProcessResult check = run(kTool, {u"check"_s, u"--sqlite"_s, file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_NE(run(kTool, {u"frobnicate"_s}).exitCode, 0);
}

TEST(SchemaTool, CreatesTheFolderOfANewFile)
{
    QTemporaryDir home;
    const QString file = home.filePath(u"database/database.db"_s);
    ProcessResult created = run(kTool, {u"create"_s, u"--sqlite"_s, file});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(run(kProgram, {}, home.path()).exitCode, 0);
}

TEST(SchemaTool, CheckNamesAMissingColumn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"x.db"_s);
    ASSERT_EQ(run(kTool, {u"create"_s, u"--sqlite"_s, file}).exitCode, 0);
    Db::openSqlite(file)->execRaw(u"alter table \"人事档案\" drop column \"日志\""_s);
    ProcessResult check = run(kTool, {u"check"_s, u"--sqlite"_s, file});
    EXPECT_NE(check.exitCode, 0);
    EXPECT_TRUE(check.out.contains(u"missing column [人事档案].[日志]"_s)) << check.out.toStdString();
}

TEST(SchemaTool, CreatesAndChecksAServerDatabase)
{
    if (!TestDatabase::pgConfigured())
        GTEST_SKIP() << "PostgreSQL test server not configured (KORVAN_TEST_PG)";
    PgParams p = TestDatabase::pgAdmin();
    p.database = u"kt_tool_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString conn = p.connInfo(); // with the password, when the server asks for one
    ProcessResult created = run(kTool, {u"create"_s, u"--pg"_s, conn});
    EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_EQ(run(kTool, {u"check"_s, u"--pg"_s, conn}).exitCode, 0);
    EXPECT_NE(run(kTool, {u"create"_s, u"--pg"_s, conn}).exitCode, 0);
    Db::openPostgres(p)->execRaw(u"drop table \"身份证\""_s);
    ProcessResult check = run(kTool, {u"check"_s, u"--pg"_s, conn});
    EXPECT_NE(check.exitCode, 0);
    EXPECT_TRUE(check.out.contains(u"missing table [身份证]"_s)) << check.out.toStdString();
    auto admin = Db::openPostgres(TestDatabase::pgAdmin());
    admin->execRaw(u"drop database if exists %1 with (force)"_s.arg(p.database));
}

TEST(JoinServer, RefusesSettingsTheProgramCouldNotUseAndWritesNothing)
{
    QTemporaryDir home;
    const auto refused = [&](PgParams p) {
        EXPECT_THROW(joinServer(p, home.path()), std::runtime_error) << p.connInfo().toStdString();
    };
    PgParams p;
    p.user = u"hr"_s;
    p.database = u"korvanedb"_s;
    p.password = u"secret "_s;
    refused(p); // the settings could not give the trailing blank back
    p.password = u"秘密𠀀"_s;
    refused(p); // nor a character the cipher's code page lacks
    p.password = u"secret"_s;
    p.user.clear();
    refused(p);
    p.user = u"hr"_s;
    p.database.clear();
    refused(p);
    EXPECT_FALSE(QFile::exists(home.filePath(u"setini/init_ini.ini"_s)));
}

// A second workstation joins the server: the database is made once, the
// settings beside the program hold the password as cipher text, and the
// program connects with them.
TEST(SchemaTool, JoinCreatesTheServerDatabaseAndWritesTheSettingsTheProgramUses)
{
    if (!TestDatabase::pgConfigured())
        GTEST_SKIP() << "PostgreSQL test server not configured (KORVAN_TEST_PG)";
    PgParams p = TestDatabase::pgAdmin();
    p.database = u"kt_join_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    PgParams withoutPassword = p;
    withoutPassword.password.clear();
    const QStringList join{u"join"_s, u"--pg"_s, withoutPassword.connInfo()};
    const QByteArray typed = p.password.toUtf8() + '\n';

    QTemporaryDir first;
    QTemporaryDir second;
    const QString settings = second.filePath(u"setini/init_ini.ini"_s);
    QDir(second.path()).mkpath(u"setini"_s);
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[setnet]\nnn=1\n");
    }

    // A wrong password writes nothing.
    ProcessResult refused = run(kTool, join, first.path(), "wrong-password\n");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_FALSE(QFile::exists(first.filePath(u"setini/init_ini.ini"_s)));

    ProcessResult made = run(kTool, join, first.path(), typed);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(u"created the database"_s)) << made.out.toStdString();
    ProcessResult joined = run(kTool, join, second.path(), typed);
    ASSERT_EQ(joined.exitCode, 0) << joined.err.toStdString();
    EXPECT_FALSE(joined.out.contains(u"created"_s)) << joined.out.toStdString();

    const IniFile ini(settings);
    EXPECT_EQ(ini.readInteger(u"setnet"_s, u"net"_s, 0), 1);
    EXPECT_EQ(ini.readInteger(u"setnet"_s, u"nn"_s, 0), 1) << "other settings stay";
    EXPECT_EQ(ini.readString(u"setnet"_s, u"sn"_s, {}), u"%1:%2"_s.arg(p.host).arg(p.port));
    EXPECT_EQ(ini.readString(u"setnet"_s, u"sa"_s, {}), p.user);
    EXPECT_EQ(ini.readString(u"setnet"_s, u"dn"_s, {}), p.database);
    const QString cipher = ini.readString(u"setnet"_s, u"pw"_s, {});
    EXPECT_FALSE(cipher.contains(p.password)) << "the password is kept as cipher text";
    EXPECT_EQ(trimText(decryptStr(cipher)), p.password);

    for (const QTemporaryDir *home : {&first, &second}) {
        ProcessResult started = run(kProgram, {}, home->path());
        EXPECT_EQ(started.exitCode, 0) << started.err.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(home->path()).filePath(u"database/database.db"_s)));
    }
    auto joinedDb = Db::openPostgres(p);
    EXPECT_TRUE(checkDatabase(*joinedDb).isEmpty());
    EXPECT_EQ(joinedDb->scalar(u"select count(*) from [管理员]"_s).toInt(), 1);
    joinedDb.reset();

    auto admin = Db::openPostgres(TestDatabase::pgAdmin());
    admin->execRaw(u"drop database if exists %1 with (force)"_s.arg(p.database));
}

} // namespace
