// The programs as a user starts them: korvane-db makes the database, korvan opens it.
#include "platform/db/db.h"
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

ProcessResult run(const QString &program, const QStringList &args, const QString &home = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVAN_NONINTERACTIVE"), QStringLiteral("1"));
    if (!home.isEmpty())
        env.insert(QStringLiteral("KORVAN_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(program, args);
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

} // namespace
