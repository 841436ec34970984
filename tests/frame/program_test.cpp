// The programs as a user starts them: korvane-db makes the database, korvan opens it.
#include "frame/cipher.h"
#include "frame/dm.h"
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

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct ProcessResult {
    int exitCode;
    QString out;
    QString err;
};

// `asUnprivileged`: when the tests run as root, whom file permissions do not
// bind, the program runs as the unprivileged user 65534 (nobody), as an
// operator's workstation runs it.
ProcessResult run(const QString &program, const QStringList &args, const QString &home = {}, const QByteArray &input = {},
                  bool asUnprivileged = false)
{
    QProcess p;
    if (asUnprivileged && geteuid() == 0) {
        p.setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(126);
        });
    }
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

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// setini/init_ini.ini under `home`, written with `content`; its path.
QString writeSettings(const QTemporaryDir &home, const QByteArray &content)
{
    QDir(home.path()).mkpath(u"setini"_s);
    const QString path = home.filePath(u"setini/init_ini.ini"_s);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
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

// A database that reads but cannot be written: a read-only file, a folder
// that takes no journal beside it, or both. Start-up ends as for a database
// that cannot be opened, naming the file by its full path and what is
// read-only, before any window asks the operator anything.
TEST(Program, ADatabaseThatCannotBeWrittenEndsTheStartNamingTheFile)
{
    struct Case {
        const char *name;
        mode_t folder;
        mode_t file;
        QString why;
    };
    const Case cases[] = {
        {"a folder that takes no new file", 0555, 0666, u"它所在的文件夹 %1 不允许写入"_s},
        {"a read-only file", 0755, 0444, u"这个文件是只读的"_s},
        {"both read-only", 0555, 0444, u"这个文件和它所在的文件夹 %1 都是只读的"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString folder = home.filePath(u"database"_s);
        const QString file = folder + u"/database.db"_s;
        ASSERT_EQ(run(kTool, {u"create"_s, u"--sqlite"_s, file}).exitCode, 0);
        const QByteArray before = fileBytes(file);
        ASSERT_EQ(chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
        // The workstation's user owns the folder and the file, as an installation leaves them.
        if (geteuid() == 0) {
            for (const QString &own : {folder, file})
                ASSERT_EQ(chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
        }
        ASSERT_EQ(chmod(QFile::encodeName(file).constData(), c.file), 0);
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), c.folder), 0);

        const ProcessResult started = run(kProgram, {}, home.path(), {}, true);

        chmod(QFile::encodeName(folder).constData(), 0755);
        EXPECT_EQ(started.exitCode, 1) << started.err.toStdString();
        EXPECT_TRUE(started.err.contains(u"数据库连接错误！"_s)) << started.err.toStdString();
        EXPECT_TRUE(started.err.contains(u"无法以写入方式打开数据库文件 "_s + file + u"："_s + QString(c.why).replace(u"%1"_s, folder)))
            << started.err.toStdString();
        EXPECT_TRUE(started.err.contains(u"数据库信息："_s)) << started.err.toStdString();
        EXPECT_EQ(started.err.count(u"[错误]"_s), 1) << "one message: " << started.err.toStdString();
        EXPECT_FALSE(started.err.contains(u"请选择用户名！"_s)) << started.err.toStdString();
        EXPECT_FALSE(started.err.contains(u"数据库操作没有完成"_s)) << started.err.toStdString();
        EXPECT_EQ(fileBytes(file), before) << "the file is as it was";
    }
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
    const QString settings = writeSettings(second, "[setnet]\nnn=1\n");
    ASSERT_FALSE(fileBytes(settings).isEmpty());

    // A wrong password writes nothing.
    ProcessResult refused = run(kTool, join, first.path(), "wrong-password\n");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.startsWith(u"无法连接数据库 "_s)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(u"数据库信息："_s)) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(first.filePath(u"setini/init_ini.ini"_s)));

    ProcessResult made = run(kTool, join, first.path(), typed);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(u"已创建服务器"_s)) << made.out.toStdString();
    EXPECT_TRUE(made.out.contains(u"张数据表"_s)) << made.out.toStdString();
    ProcessResult joined = run(kTool, join, second.path(), typed);
    ASSERT_EQ(joined.exitCode, 0) << joined.err.toStdString();
    EXPECT_FALSE(joined.out.contains(u"已创建"_s)) << joined.out.toStdString();
    EXPECT_FALSE(joined.out.contains(u"张数据表"_s)) << joined.out.toStdString();

    // Each settings file, the new one and the one that was there, ends with a line break.
    EXPECT_TRUE(fileBytes(first.filePath(u"setini/init_ini.ini"_s)).endsWith("\ndn=" + p.database.toUtf8() + '\n'));
    EXPECT_TRUE(fileBytes(settings).endsWith('\n'));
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

// Sessions of the tests below that take the server's maintenance database
// away from ordinary logins wait for one another, so one never gives it
// back while another still relies on its being taken.
constexpr int kMaintenanceLock = 4712;

// Joins on the test server as a login of its own or as the administrator.
// The tests connect as the server's superuser, whom the server lets into
// every database whatever its CONNECT privilege says; TearDown gives the
// maintenance database back to every login, also after a failed case.
class ServerJoin : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDatabase::pgConfigured())
            GTEST_SKIP() << "PostgreSQL test server not configured (KORVAN_TEST_PG)";
        m_admin = Db::openPostgres(TestDatabase::pgAdmin());
        const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(12);
        m_role = u"kt_joiner_"_s + suffix;
        m_database = u"kt_joined_"_s + suffix;
    }

    void TearDown() override
    {
        if (!m_admin)
            return;
        if (m_maintenanceTaken) {
            m_admin->execRaw(u"grant connect on database postgres to public"_s);
            m_admin->execRaw(u"select pg_advisory_unlock(%1)"_s.arg(kMaintenanceLock));
        }
        m_admin->execRaw(u"drop database if exists %1 with (force)"_s.arg(m_database));
        m_admin->execRaw(u"drop role if exists %1"_s.arg(m_role));
    }

    // A login with a password that owns the empty database m_database.
    PgParams ownLogin()
    {
        m_admin->execRaw(u"create role %1 login password '%1-pw'"_s.arg(m_role));
        m_admin->execRaw(u"create database %1 owner %2"_s.arg(m_database, m_role));
        PgParams p = TestDatabase::pgAdmin();
        p.user = m_role;
        p.password = m_role + u"-pw"_s;
        p.database = m_database;
        return p;
    }

    // REVOKE CONNECT ON DATABASE postgres FROM PUBLIC until TearDown.
    void takeMaintenanceDatabase()
    {
        m_admin->execRaw(u"select pg_advisory_lock(%1)"_s.arg(kMaintenanceLock));
        m_maintenanceTaken = true;
        m_admin->execRaw(u"revoke connect on database postgres from public"_s);
    }

    std::unique_ptr<Db> m_admin;
    QString m_role;
    QString m_database;
    bool m_maintenanceTaken = false;
};

// A login whose server lets it into its own database only, the way many
// servers are set up: join never needs the maintenance database for a
// database that is there, and the program then runs on what it wrote.
TEST_F(ServerJoin, ALoginThatMayNotConnectToTheMaintenanceDatabaseJoinsItsOwnDatabase)
{
    const PgParams login = ownLogin();
    takeMaintenanceDatabase();
    PgParams maintenance = login;
    maintenance.database = u"postgres"_s;
    EXPECT_THROW(Db::openPostgres(maintenance), DbError) << "the login is kept out of postgres";
    PgParams superuserMaintenance = TestDatabase::pgAdmin();
    superuserMaintenance.database = u"postgres"_s;
    EXPECT_NO_THROW(Db::openPostgres(superuserMaintenance)) << "the tests' own sessions still connect";

    // A database the server does not have would be made through the
    // maintenance database, which this login may not enter.
    QTemporaryDir refusedHome;
    PgParams elsewhere = login;
    elsewhere.database = m_database + u"_absent"_s;
    const ProcessResult refused = run(kTool, {u"join"_s, u"--pg"_s, elsewhere.connInfo()}, refusedHome.path());
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.startsWith(u"服务器上没有数据库 "_s + elsewhere.database)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(u"postgres"_s)) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(refusedHome.filePath(u"setini/init_ini.ini"_s)));

    QTemporaryDir home;
    const ProcessResult joined = run(kTool, {u"join"_s, u"--pg"_s, login.connInfo()}, home.path());
    ASSERT_EQ(joined.exitCode, 0) << joined.err.toStdString();
    EXPECT_FALSE(joined.out.contains(u"已创建"_s)) << joined.out.toStdString();

    const NetConfig settings = NetConfig::read(home.filePath(u"setini/init_ini.ini"_s));
    EXPECT_EQ(settings.net, 1);
    EXPECT_EQ(settings.user, m_role);
    EXPECT_EQ(settings.database, m_database);
    auto programDb = Db::openPostgres(settings.serverParams());
    EXPECT_EQ(programDb->scalar(u"select [用户名] from [管理员]"_s).toString(), u"admin"_s);
    programDb.reset();
    const ProcessResult started = run(kProgram, {}, home.path());
    EXPECT_EQ(started.exitCode, 0) << started.err.toStdString();
}

// What an existing database must hold to be joined: every table and column
// of the schema, but for what 升级软件 adds. A refusal names the database
// and what it lacks, exits non-zero and leaves the settings file as it was.
TEST_F(ServerJoin, AnExistingDatabaseIsJoinedOnlyWhenItHoldsTheProgramsTables)
{
    struct Case {
        const char *name;
        bool withSchema;
        QStringList changes;
        bool joins;
        QStringList said;
    };
    const QList<Case> cases = {
        {"another application's tables only", false, {u"create table ledger (id integer primary key, memo text)"_s},
         false, {u"没有本程序的任何数据表"_s}},
        {"some of the program's tables and columns missing", true,
         {u"drop table \"身份证\""_s, u"drop table \"邮编\""_s, u"alter table \"人事档案\" drop column \"日志\""_s},
         false, {u"缺少 2 张数据表、1 个字段"_s, u"[身份证]"_s, u"[邮编]"_s, u"[人事档案].[日志]"_s}},
        {"only a column and an index 升级软件 adds missing", true,
         {u"alter table \"管理员\" drop column \"一级部门\""_s, u"drop index \"ix_人事档案_所属部门\""_s},
         true, {u"[管理员].[一级部门]"_s, u"升级软件"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase database(Engine::Postgres, c.withSchema);
        for (const QString &change : c.changes)
            database.db().execRaw(change);
        database.close();

        QTemporaryDir home;
        const QString settings = writeSettings(home, "[setnet]\r\nnet=0\r\nnn=1\r\n");
        const QByteArray before = fileBytes(settings);
        ASSERT_FALSE(before.isEmpty());
        const ProcessResult result = run(kTool, {u"join"_s, u"--pg"_s, database.pgParams().connInfo()}, home.path());
        const QString said = c.joins ? result.out : result.err;
        for (const QString &text : c.said)
            EXPECT_TRUE(said.contains(text)) << said.toStdString();
        if (c.joins) {
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
            EXPECT_EQ(NetConfig::read(settings).net, 1);
            EXPECT_EQ(NetConfig::read(settings).database, database.pgParams().database);
            EXPECT_TRUE(fileBytes(settings).endsWith("\r\n")) << "the file's own line breaks, a final one too";
            continue;
        }
        EXPECT_NE(result.exitCode, 0);
        EXPECT_TRUE(said.startsWith(u"数据库 "_s + database.pgParams().database)) << said.toStdString();
        EXPECT_TRUE(said.contains(u"没有写入连接设置"_s)) << said.toStdString();
        EXPECT_EQ(fileBytes(settings), before);
    }
}

} // namespace
