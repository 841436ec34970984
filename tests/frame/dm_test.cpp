/*
 * Runs the start-up of the data module against a temporary program folder and checks which
 * database it opens and what it tells the user. Each start-up test first builds the folder, then
 * installs a scripted prompt that records the message boxes, and only then creates the module,
 * since the paths are looked up through the global AppPaths. Without usable settings from the
 * configuration file the module falls back to the local SQLite file; faulty settings or a failed
 * connection end in one error box. The server test needs a configured PostgreSQL and is skipped
 * otherwise.
 */
#include "frame/cipher.h"
#include "frame/dm.h"

#include "platform/text/apppaths.h"
#include "platform/ui/scriptedprompt.h"
#include "support/dbtest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A program folder with an optional configuration file and database.
class ProgramFolder {
public:
    // The program folder is global state, so only one of these objects may be alive at a time.
    // Declared before the data module in a test, it is destroyed after it, and the temporary
    // directory is removed last.
    ProgramFolder() { AppPaths::setProgramFolder(m_dir.path()); }
    ~ProgramFolder() { AppPaths::resetProgramFolder(); }

    // A failed ASSERT here records the failure but returns from this helper only; the calling test
    // goes on.
    void writeIni(const QString &body)
    {
        // The temporary folder starts empty and QFile does not create directories, so the path has
        // to be made first.
        QDir(m_dir.path()).mkpath(u"setini"_s);
        QFile f(m_dir.filePath(u"setini/init_ini.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body.toUtf8());
    }
    void createDatabase()
    {
        QDir(m_dir.path()).mkpath(u"database"_s);
        QFile f(databaseFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // an empty file is a valid SQLite database
    }
    QString databaseFile() const { return m_dir.filePath(u"database/database.db"_s); }

private:
    QTemporaryDir m_dir;
};

void expectConnectionError(const ScriptedPrompt &script)
{
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"数据库连接错误！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
}

TEST(DataModule, NoConfigurationOpensTheLocalFile)
{
    ProgramFolder folder;
    folder.createDatabase();
    ScriptedPrompt script;
    TDataModule1 dm;
    ASSERT_TRUE(dm.DataModuleCreate()) << dm.connectionError().toStdString();
    EXPECT_TRUE(dm.connected());
    EXPECT_TRUE(dm.isAccess);
    EXPECT_EQ(dm.saveCache, 0);
    EXPECT_EQ(dm.oddRowColor, 15465709);
    EXPECT_EQ(dm.firstColColor, 13106424);
    EXPECT_TRUE(script.shown().isEmpty());
}

// The file gives just nn and sn, so the user, the database name and net must come from the
// defaults. A server text is split at its colon, and one without a port gets 5432, the usual port
// of PostgreSQL.
TEST(DataModule, ReadsTheSettingsWithTheirDefaults)
{
    ProgramFolder folder;
    folder.writeIni(u"[setnet]\nnn=1\nsn=db.example:6543\n"_s);
    const NetConfig c = NetConfig::read(AppPaths::file(u"setini/init_ini.ini"_s));
    EXPECT_EQ(c.user, u"sa"_s);
    EXPECT_EQ(c.database, u"korvanedb"_s);
    EXPECT_EQ(c.net, 0);
    EXPECT_EQ(c.saveCache, 1);
    EXPECT_EQ(splitServer(c.server), std::make_pair(u"db.example"_s, 6543));
    EXPECT_EQ(splitServer(u"db.example"_s), std::make_pair(u"db.example"_s, 5432));
}

TEST(DataModule, CacheSwitchIsKept)
{
    ProgramFolder folder;
    folder.createDatabase();
    folder.writeIni(u"[setnet]\nnn=1\nnet=0\n"_s);
    ScriptedPrompt script;
    TDataModule1 dm;
    ASSERT_TRUE(dm.DataModuleCreate());
    // With nn=1 in the file the switch is 1, whereas a start without any configuration leaves it
    // at 0.
    EXPECT_EQ(dm.saveCache, 1);
}

// A configuration file beyond 1 MB is no configuration of this program:
// start-up says it was ignored and opens the local file, as without one.
TEST(DataModule, AnOversizedConfigurationIsIgnoredWithANotice)
{
    ProgramFolder folder;
    folder.createDatabase();
    // The semicolons alone fill 1 MB, so the settings in front of them push the file just over the
    // limit. Those settings name a server that refuses connections; opening the local file
    // therefore proves that they were not followed.
    folder.writeIni(u"[setnet]\nnet=1\nsn=127.0.0.1:1\n"_s + QString(1024 * 1024, u';'));
    ScriptedPrompt script;
    TDataModule1 dm;
    ASSERT_TRUE(dm.DataModuleCreate()) << dm.connectionError().toStdString();
    EXPECT_TRUE(dm.isAccess);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"配置文件【"_s + QDir::toNativeSeparators(AppPaths::file(u"setini/init_ini.ini"_s))
                                      + u"】大于1 MB，不是本程序的设置，已忽略；按默认设置连接数据库。"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
}

TEST(DataModule, ConfigurationsThatOpenNothingAreConnectionErrors)
{
    struct Case {
        const char *ini;
        bool withFile;
        QString detail; // the settings' fault told after 数据库连接错误！, in Chinese
    };
    const QString net2 = u"中的 net=2 不是可用的连接方式（0 为本地数据库文件，1 为数据库服务器）。"_s;
    const QString badPassword = u"中的密码（pw）不是本程序保存的密码，无法解密。"_s;
    // Where the setting itself is at fault the database file exists, so a missing file cannot be
    // the cause. A bad password is refused even with net=0, where a local file is to be opened,
    // and 30 hex digits are well formed but still no password this program saved.
    const Case cases[] = {
        {"[setnet]\nnet=2\n", true, net2},                                    // names no database
        {"[setnet]\nnet=0\npw=XYZ\n", true, badPassword},                     // not hex
        {"[setnet]\nnet=1\npw=XYZ\n", true, badPassword},                     // not hex, for the server
        {"[setnet]\nnet=0\npw=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n", true, badPassword}, // 15 bytes
        {"[setnet]\nnet=0\n", false, {}},                                     // missing file
        {"[setnet]\nnet=1\nsn=127.0.0.1:1\n", true, {}},                     // refused connection
    };
    for (const Case &c : cases) {
        // Each case gets a new folder, so no settings or database are left over from the one
        // before.
        ProgramFolder folder;
        if (c.withFile)
            folder.createDatabase();
        folder.writeIni(QString::fromUtf8(c.ini));
        ScriptedPrompt script;
        TDataModule1 dm;
        EXPECT_FALSE(dm.DataModuleCreate()) << c.ini;
        EXPECT_FALSE(dm.connected()) << c.ini;
        // The flag stays false after a failure even when the settings asked for the local file.
        EXPECT_FALSE(dm.isAccess) << c.ini;
        EXPECT_FALSE(dm.connectionError().isEmpty()) << c.ini;
        // An empty detail means the plain error text. Otherwise the box holds that text, a line
        // break and the same sentence that connectionError returns.
        if (c.detail.isEmpty()) {
            expectConnectionError(script);
        } else {
            const QString said = u"连接设置文件【"_s
                + QDir::toNativeSeparators(AppPaths::file(u"setini/init_ini.ini"_s)) + u"】"_s + c.detail;
            ASSERT_EQ(script.shown().size(), 1);
            EXPECT_EQ(script.last().text, u"数据库连接错误！\n"_s + said);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
            EXPECT_EQ(dm.connectionError(), said);
        }
        if (!c.withFile) {
            // SQLite by default creates a missing file when it opens one, which would turn a wrong
            // path into an empty database.
            EXPECT_FALSE(QFile::exists(folder.databaseFile())) << "an empty database was created";
        }
    }
}

TEST(DataModule, ServerConnectionWithDecipheredPassword)
{
    if (!TestDatabase::pgConfigured())
        GTEST_SKIP() << "PostgreSQL test server not configured (KORVAN_TEST_PG)";
    TestDatabase server(Engine::Postgres);
    const PgParams p = server.pgParams();
    ProgramFolder folder;
    // The last three values go in with a single arg call, so a percent sign in the user or
    // database name is not taken for a placeholder. An empty server password is replaced by x, so
    // that pw still carries an enciphered text.
    folder.writeIni(u"[setnet]\nnet=1\nsn=%1:%2\nsa=%3\ndn=%4\npw=%5\n"_s
                        .arg(p.host)
                        .arg(p.port)
                        .arg(p.user, p.database, encryptStr(p.password.isEmpty() ? u"x"_s : p.password)));
    ScriptedPrompt script;
    TDataModule1 dm;
    ASSERT_TRUE(dm.DataModuleCreate()) << dm.connectionError().toStdString();
    EXPECT_FALSE(dm.isAccess);
    EXPECT_EQ(dm.db().scalar(u"select [用户名] from [管理员]"_s).toString(), u"admin"_s);
}

} // namespace
