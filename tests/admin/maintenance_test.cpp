// The maintenance page 系统维护 and the help page 帮助中心 on both engines:
// backup, optimisation, the password change, the lock screen (also from the
// main window's picture), help, web, mail and the about box, and which entry
// needs a right.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"

#include "admin/about.h"
#include "admin/backup.h"
#include "admin/editpass.h"
#include "admin/helpwindow.h"
#include "admin/maintenance.h"
#include "admin/zexit.h"
#include "frame/cipher.h"
#include "frame/login.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/mainDlg.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/shell/shell.h"
#include "platform/ui/scriptedprompt.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <functional>

namespace {

using Icon = Prompt::Icon;
using Kind = ScriptedPrompt::Kind;

const QString kBackupError = QStringLiteral("数据库备份出现错误，请重新启动软件！");
const QString kLeaveQuestion =
    QStringLiteral("是否确定暂时离开？离开后系统将会锁定，需要输入登录密码才能进入系统！您可以放心离开！");

// ---- names and places, no database

TEST(BackupNames, TheEngineExtensionIsAppendedOnlyWhenMissing)
{
    struct Case {
        const char *chosen;
        Engine engine;
        const char *target;
    };
    const Case cases[] = {
        {"/tmp/b", Engine::Sqlite, "/tmp/b.db"},         {"/tmp/b.db", Engine::Sqlite, "/tmp/b.db"},
        {"/tmp/b.DB", Engine::Sqlite, "/tmp/b.DB"},      {"/tmp/b.bak", Engine::Sqlite, "/tmp/b.bak.db"},
        {"/tmp/x", Engine::Postgres, "/tmp/x.bak"},      {"/tmp/x.bak", Engine::Postgres, "/tmp/x.bak"},
        {"/tmp/x.db", Engine::Postgres, "/tmp/x.db.bak"}, {"/tmp/a.b/x", Engine::Sqlite, "/tmp/a.b/x.db"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(backupTarget(QString::fromUtf8(c.chosen), c.engine), QString::fromUtf8(c.target)) << c.chosen;
    EXPECT_EQ(backupFilter(Engine::Sqlite), QStringLiteral("数据文件 (*.db)"));
    EXPECT_EQ(backupFilter(Engine::Postgres), QStringLiteral("数据文件 (*.bak)"));
}

TEST(BackupNames, TheDialogStartsInBackupWithTodaysDate)
{
    TempProgramFolder folder;
    FixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(23, 59)));
    EXPECT_EQ(defaultBackupPath(), folder.path(QStringLiteral("Backup/2024-05-01")));
}

TEST(HelpAddresses, MailCarriesTheSubject)
{
    EXPECT_EQ(makerMailLink().scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(makerMailLink().toString(),
              QStringLiteral("mailto:") + makerMailAddress() + QStringLiteral("?subject=Velkaro软件咨询"));
    EXPECT_TRUE(makerWebAddress().isValid());
    EXPECT_EQ(makerWebAddress().scheme(), QStringLiteral("https"));
}

// The guide's chapters follow the main window's module column, and every link
// between them leads to a chapter the program carries.
TEST(UserGuide, ChaptersFollowTheModuleColumnAndEveryLinkLeadsToOne)
{
    QStringList titles;
    for (const GuideChapter &c : guideChapters())
        titles << c.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Korvane 使用手册"), QStringLiteral("系统设置"), QStringLiteral("人事管理"),
                                   QStringLiteral("人事调动"), QStringLiteral("合同管理"), QStringLiteral("保险管理"),
                                   QStringLiteral("培训管理"), QStringLiteral("奖惩管理"), QStringLiteral("证照管理"),
                                   QStringLiteral("物品管理"), QStringLiteral("考核管理"), QStringLiteral("考勤管理"),
                                   QStringLiteral("工资管理"), QStringLiteral("招聘管理"), QStringLiteral("办公助手"),
                                   QStringLiteral("系统维护"), QStringLiteral("帮助中心"), QStringLiteral("通用列表窗口")}));

    const QRegularExpression link(QStringLiteral("\\]\\(([^)#\\s]+)"));
    for (const GuideChapter &c : guideChapters()) {
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (target.startsWith(QLatin1String("http")) || target.startsWith(QLatin1String("mailto:")))
                continue;
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/doc/") + target)) << c.file.toStdString() << " -> " << target.toStdString();
        }
    }
}

// ---- the pages on both engines

class Maintenance : public DataModuleTest {
protected:
    void prepare() override
    {
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
        program = std::make_unique<TempProgramFolder>();
        ASSERT_EQ(logIn(dm, QStringLiteral("admin"), QStringLiteral("admin")), LoginVerdict::Ok);
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerMaintenancePages(*windows);
        Shell::setFileOpener([this](const QString &path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override
    {
        Shell::setFileOpener({});
        windows.reset();
        program.reset();
        clock.reset();
        DataModuleTest::TearDown();
    }

    NavigatorPanel *upkeep() { return windows->as<NavigatorPanel>(QStringLiteral("TfrmSunwh")); }
    NavigatorPanel *help() { return windows->as<NavigatorPanel>(QStringLiteral("TfrmSunbz")); }
    QString scratch(const QString &name) const { return files.filePath(name); }
    int historyRows() { return db().scalar(QStringLiteral("select count(*) from [历史记录]")).toInt(); }
    void expectOnly(const QString &text, const QString &caption, Icon icon) const
    {
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(script.last().text, text);
        EXPECT_EQ(script.last().caption, caption);
        EXPECT_EQ(script.last().icon, icon);
    }

    // The failure message: the documented text, then the reason on its own line.
    void expectBackupFailure(const QString &reasonPart) const
    {
        ASSERT_FALSE(script.shown().isEmpty());
        const QString text = script.last().text;
        EXPECT_TRUE(text.startsWith(kBackupError + QLatin1Char('\n'))) << text.toStdString();
        EXPECT_GT(text.size(), kBackupError.size() + 1) << "a reason follows";
        EXPECT_TRUE(text.contains(reasonPart)) << text.toStdString();
        EXPECT_EQ(script.last().caption, QStringLiteral("Error"));
        EXPECT_EQ(script.last().icon, Icon::Error);
    }
    // The files of the scratch folder.
    QStringList scratchFiles() const { return QDir(files.path()).entryList(QDir::Files | QDir::Hidden); }

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<TempProgramFolder> program;
    std::unique_ptr<WindowRegistry> windows;
    QTemporaryDir files;
    QStringList opened;
    ScriptedPrompt script;
};
KORVAN_ENGINES(Maintenance);

// Row counts of every table of a database.
QMap<QString, qint64> rowCounts(Db &db)
{
    QMap<QString, qint64> counts;
    for (const QString &table : db.tables())
        counts.insert(table, db.scalar(QStringLiteral("select count(*) from \"%1\"").arg(table)).toLongLong());
    return counts;
}

// ---- backup

TEST_P(Maintenance, LocalBackupNamedBWritesBDbThatOpensWithTheLiveRows)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "the local file's backup";
    insertOperator(db(), QStringLiteral("张三"), QStringLiteral("x"), QStringLiteral("总公司"), QStringLiteral("总公司"));
    dm.addHistory(QStringLiteral("一行"), QStringLiteral("成功"));
    script.answerText(scratch(QStringLiteral("b")));
    EXPECT_EQ(upkeep()->clickEntry(QStringLiteral("Image1")), OpenOutcome::Shown);

    const QString written = scratch(QStringLiteral("b.db"));
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().first().kind, Kind::SaveFile);
    EXPECT_EQ(script.shown().first().text, QStringLiteral("数据文件 (*.db)"));
    EXPECT_TRUE(QFileInfo(program->path(QStringLiteral("Backup"))).isDir());
    EXPECT_EQ(script.last().text, QStringLiteral("备份文件成功！文件路径为：") + written);
    EXPECT_EQ(script.last().caption, QStringLiteral("Warning"));
    EXPECT_EQ(script.last().icon, Icon::Exclamation);
    const auto copy = Db::openSqlite(written);
    const QMap<QString, qint64> live = rowCounts(db());
    EXPECT_GT(live.size(), 10);
    EXPECT_EQ(rowCounts(*copy), live);
    EXPECT_EQ(historyRows(), 1);
}

TEST_P(Maintenance, ANameWithTheExtensionKeepsItAndTheSameNameIsOverwritten)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "the local file's backup";
    const QString target = scratch(QStringLiteral("b.db"));
    for (int round = 1; round <= 2; ++round) {
        dm.addHistory(QStringLiteral("第%1行").arg(round), QStringLiteral("成功"));
        script.clear();
        script.answerText(target);
        upkeep()->clickEntry(QStringLiteral("Image1"));
        EXPECT_EQ(script.last().text, QStringLiteral("备份文件成功！文件路径为：") + target);
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".db")));
        const auto copy = Db::openSqlite(target);
        EXPECT_EQ(copy->scalar(QStringLiteral("select count(*) from [历史记录]")).toInt(), round);
    }
}

TEST_P(Maintenance, AFolderThatCannotBeWrittenGivesTheErrorAndNoSuccess)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "the local file's backup";
    QFile plain(scratch(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A folder that does not exist, and one that cannot exist (its parent is a
    // file; this holds for every user, root included).
    for (const QString &chosen : {scratch(QStringLiteral("missing/b")), scratch(QStringLiteral("plain.txt/b"))}) {
        SCOPED_TRACE(chosen.toStdString());
        script.clear();
        script.answerText(chosen);
        EXPECT_EQ(upkeep()->clickEntry(QStringLiteral("Image1")), OpenOutcome::Shown);
        ASSERT_EQ(script.shown().size(), 2);
        expectBackupFailure(QStringLiteral("cannot write in"));
        EXPECT_FALSE(QFile::exists(chosen + QStringLiteral(".db")));
    }
}

TEST_P(Maintenance, TheLiveDatabaseFileIsRefusedAndKept)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "the local file's backup";
    dm.addHistory(QStringLiteral("一行"), QStringLiteral("成功"));
    const QMap<QString, qint64> before = rowCounts(db());
    const QString live = testDb().sqliteFile();
    ASSERT_TRUE(live.endsWith(QStringLiteral(".db")));
    script.answerText(live);
    upkeep()->clickEntry(QStringLiteral("Image1"));
    expectBackupFailure(QStringLiteral("the backup cannot replace the database itself"));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_EQ(rowCounts(db()), before);
    // The connection goes on working on the same file.
    dm.addHistory(QStringLiteral("二行"), QStringLiteral("成功"));
    const auto second = Db::openSqlite(live);
    EXPECT_EQ(second->scalar(QStringLiteral("select count(*) from [历史记录]")).toInt(), 2);
}

TEST_P(Maintenance, CancellingTheDialogDoesNothing)
{
    upkeep()->clickEntry(QStringLiteral("Image1"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, Kind::SaveFile);
    EXPECT_EQ(script.last().text, engine() == Engine::Sqlite ? QStringLiteral("数据文件 (*.db)")
                                                             : QStringLiteral("数据文件 (*.bak)"));
    EXPECT_TRUE(QDir(files.path()).isEmpty());
}

TEST_P(Maintenance, ServerBackupDumpsTheConfiguredDatabase)
{
    if (engine() != Engine::Postgres)
        GTEST_SKIP() << "the server's backup";
    insertOperator(db(), QStringLiteral("张三"), QStringLiteral("x"), QStringLiteral("总公司"), QStringLiteral("总公司"));
    script.answerText(scratch(QStringLiteral("b")));
    upkeep()->clickEntry(QStringLiteral("Image1"));
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().first().kind, Kind::SaveFile);
    EXPECT_EQ(script.last().text, QStringLiteral("数据库备份成功！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("Warning"));
    EXPECT_EQ(script.last().icon, Icon::Exclamation);
    QFile dump(scratch(QStringLiteral("b.bak")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray bytes = dump.readAll();
    EXPECT_TRUE(bytes.startsWith("PGDMP")) << "a pg_dump archive";
    EXPECT_TRUE(bytes.contains(testDb().pgParams().database.toUtf8())) << "of the configured database";
}

TEST_P(Maintenance, ServerBackupWithoutPgDumpSaysSo)
{
    if (engine() != Engine::Postgres)
        GTEST_SKIP() << "the server's backup";
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    script.answerText(scratch(QStringLiteral("b")));
    upkeep()->clickEntry(QStringLiteral("Image1"));
    qputenv("PATH", path);
    ASSERT_EQ(script.shown().size(), 2);
    expectBackupFailure(QStringLiteral("pg_dump could not be started"));
    EXPECT_TRUE(scratchFiles().isEmpty());
}

// An earlier backup of the chosen name, and whether a copy replaced it.
class BackupReplacement : public Maintenance {
protected:
    void prepare() override
    {
        Maintenance::prepare();
        if (engine() == Engine::Postgres && QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
            GTEST_SKIP() << "pg_dump not installed";
        target = scratch(QStringLiteral("2024-05-01") + backupExtension(engine()));
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(kEarlier);
        earlier.close();
        script.answerText(scratch(QStringLiteral("2024-05-01")));
    }
    QByteArray targetBytes() const
    {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // While `run` runs, a new session asks the server for a setting it does
    // not know, so the server refuses pg_dump's session; the open one goes on.
    static void withRefusedSessions(const std::function<void()> &run)
    {
        const QByteArray options = qgetenv("PGOPTIONS");
        qputenv("PGOPTIONS", "-c no_such_setting=1");
        run();
        if (options.isNull())
            qunsetenv("PGOPTIONS");
        else
            qputenv("PGOPTIONS", options);
    }

    const QByteArray kEarlier = QByteArrayLiteral("the earlier backup of the day\n");
    QString target;
};
KORVAN_ENGINES(BackupReplacement);

TEST_P(BackupReplacement, AFailedBackupKeepsTheEarlierFileByteForByteAndSaysWhy)
{
    if (engine() == Engine::Sqlite) {
        // The local file copies only outside a transaction; the engine refuses.
        {
            Transaction tx(db());
            upkeep()->clickEntry(QStringLiteral("Image1"));
        }
        expectBackupFailure(QStringLiteral("cannot VACUUM from within a transaction"));
    } else {
        withRefusedSessions([this] { upkeep()->clickEntry(QStringLiteral("Image1")); });
        expectBackupFailure(QStringLiteral("unrecognized configuration parameter \"no_such_setting\""));
    }
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(targetBytes(), kEarlier);
    EXPECT_EQ(scratchFiles(), QStringList{QFileInfo(target).fileName()}) << "no temporary file is left";
}

TEST_P(BackupReplacement, ASuccessfulBackupReplacesTheEarlierFileAndLeavesNoTemporary)
{
    dm.addHistory(QStringLiteral("一行"), QStringLiteral("成功"));
    upkeep()->clickEntry(QStringLiteral("Image1"));
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.last().caption, QStringLiteral("Warning"));
    EXPECT_EQ(scratchFiles(), QStringList{QFileInfo(target).fileName()}) << "no temporary file is left";
    if (engine() == Engine::Sqlite) {
        const auto copy = Db::openSqlite(target);
        EXPECT_EQ(copy->scalar(QStringLiteral("select count(*) from [历史记录]")).toInt(), 1);
    } else {
        EXPECT_TRUE(targetBytes().startsWith("PGDMP")) << "a pg_dump archive";
    }
    EXPECT_TRUE(QFileInfo(target).permissions().testFlag(QFile::ReadOther)) << "an ordinary file, not a temporary's";
}

// ---- 数据优化 and 数据恢复

TEST_P(Maintenance, OptimisationRunsAndSaysSo)
{
    dm.addHistory(QStringLiteral("一行"), QStringLiteral("成功"));
    db().exec(QStringLiteral("delete from [历史记录]"));
    script.clear();
    EXPECT_EQ(upkeep()->clickEntry(QStringLiteral("Image4")), OpenOutcome::Shown);
    expectOnly(QStringLiteral("数据优化成功！"), QStringLiteral("提示"), Icon::Information);
    // The planner's statistics are there afterwards.
    const QString stats = engine() == Engine::Sqlite
        ? QStringLiteral("select count(*) from sqlite_master where name='sqlite_stat1'")
        : QStringLiteral("select count(*) from pg_stat_user_tables where last_vacuum is not null");
    EXPECT_GT(db().scalar(stats).toInt(), 0);
}

TEST_P(Maintenance, OptimisationOnAReadOnlyFileShowsTheDatabasesMessage)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "a read-only local file";
    // The connection treats its file as one it may not write, whoever runs
    // the test (file permissions do not bind root).
    db().execRaw(QStringLiteral("PRAGMA query_only=1"));
    upkeep()->clickEntry(QStringLiteral("Image4"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("readonly"))) << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(script.last().icon, Icon::Error);
}

TEST_P(Maintenance, OptimisationInsideATransactionIsRefusedByTheEngine)
{
    Transaction tx(db());
    EXPECT_FALSE(optimizeDatabase(db()));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("transaction"), Qt::CaseInsensitive))
        << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
}

// ---- password change

class PasswordChangeDialog : public Maintenance {
protected:
    void prepare() override
    {
        Maintenance::prepare();
        insertOperator(db(), QStringLiteral("张三"), QStringLiteral("old"), QStringLiteral("总公司"), QStringLiteral("总公司"));
        insertOperator(db(), QStringLiteral("O'Neil"), QStringLiteral("old"), QStringLiteral("总公司"), QStringLiteral("总公司"));
        dialog = windows->as<TfrmEditpass>(QStringLiteral("TfrmEditpass"));
        ASSERT_NE(dialog, nullptr);
    }
    QVariant stored(const QString &user)
    {
        return db().scalar(QStringLiteral("select [密码] from [管理员] where [用户名]=?"), {user});
    }
    void type(const char *box, const QString &text) const
    {
        QLineEdit *edit = child<QLineEdit>(dialog, box);
        edit->clear();
        typeText(edit, text);
    }

    TfrmEditpass *dialog = nullptr;
};
KORVAN_ENGINES(PasswordChangeDialog);

TEST_P(PasswordChangeDialog, TheChecksInTheirOrder)
{
    struct Case {
        const char *user; // "" chooses nobody
        const char *old;
        const char *fresh;
        const char *confirm;
        const char *message;
        const char *focus; // the box that takes the focus; "" after a change
        const char *storedAs; // what is enciphered into 密码 afterwards
    };
    const Case cases[] = {
        {"", "old", "n", "n", "请选择用户名！", "ComboBox1", "old"},
        {"张三", "OLD", "n", "n", "旧密码输入错误！", "Edit1", "old"},
        {"张三", " old", "n", "n", "旧密码输入错误！", "Edit1", "old"},
        {"张三", "old", "", "", "新密码不能为空！", "Edit2", "old"},
        {"张三", "old", "   ", "   ", "新密码不能为空！", "Edit2", "old"},
        {"张三", "old", "abc", "abd", "确认密码不符！", "Edit3", "old"},
        {"张三", "old", "new", "new", "密码修改成功！", "", "new"},
        // Compared trimmed, stored as the confirmation was typed.
        {"张三", "old", "a", " a ", "密码修改成功！", "", " a "},
        {"O'Neil", "old", "x", "x", "密码修改成功！", "", "x"},
    };
    auto *users = child<QComboBox>(dialog, "ComboBox1");
    for (const Case &c : cases) {
        const QString user = QString::fromUtf8(c.user);
        SCOPED_TRACE(c.message);
        SCOPED_TRACE(c.user);
        const QString name = user.isEmpty() ? QStringLiteral("张三") : user;
        db().exec(QStringLiteral("update [管理员] set [密码]=? where [用户名]=?"), {encryptStr(QStringLiteral("old")), name});
        script.clear();
        showActive(dialog);
        EXPECT_EQ(users->currentIndex(), -1);
        EXPECT_EQ(users->count(), 3);
        if (!user.isEmpty())
            users->setCurrentIndex(users->findText(user));
        type("Edit1", QString::fromUtf8(c.old));
        type("Edit2", QString::fromUtf8(c.fresh));
        type("Edit3", QString::fromUtf8(c.confirm));
        child<QPushButton>(dialog, "BitBtn1")->click();

        const bool changed = !*c.focus;
        expectOnly(QString::fromUtf8(c.message), QStringLiteral("提示"), changed ? Icon::Information : Icon::Exclamation);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(stored(name).toString(), encryptStr(QString::fromUtf8(c.storedAs)));
        if (changed) {
            for (const char *box : {"Edit1", "Edit2", "Edit3"})
                EXPECT_TRUE(child<QLineEdit>(dialog, box)->text().isEmpty()) << box;
            EXPECT_EQ(users->currentIndex(), -1);
        } else {
            EXPECT_TRUE(child<QWidget>(dialog, c.focus)->hasFocus());
            EXPECT_EQ(child<QLineEdit>(dialog, "Edit2")->text(), QString::fromUtf8(c.fresh)) << "boxes kept";
        }
        dialog->done(QDialog::Rejected);
    }
}

TEST_P(PasswordChangeDialog, ANewPasswordWithBlanksMustBeTypedWithThem)
{
    EXPECT_EQ(changePassword(db(), QStringLiteral("张三"), QStringLiteral("old"), QStringLiteral(" a "),
                             QStringLiteral(" a ")),
              PasswordChange::Changed);
    EXPECT_EQ(logIn(dm, QStringLiteral("张三"), QStringLiteral("a")), LoginVerdict::WrongPassword);
    EXPECT_EQ(logIn(dm, QStringLiteral("张三"), QStringLiteral(" a ")), LoginVerdict::Ok);
    EXPECT_EQ(changePassword(db(), QStringLiteral("无此人"), QStringLiteral("old"), QStringLiteral("n"),
                             QStringLiteral("n")),
              PasswordChange::WrongOld);
}

TEST_P(PasswordChangeDialog, APasswordWhoseCipherTextWouldNotFitIsRefusedAtItsBox)
{
    const QString tooLong(57, QLatin1Char('p'));
    const struct {
        const char *what;
        QString fresh;
        QString confirm;
        const char *message;
        const char *focus;
    } cases[] = {
        {"57 characters", tooLong, tooLong, "【新密码】的内容超过 56 个字符，不能保存！", "Edit2"},
        {"half a character in the confirmation", QStringLiteral("n"), QStringLiteral("n") + QChar(0xDBFF),
         "【确认密码】含有不完整的字符，不能保存！", "Edit3"},
        {"blanks that take the confirmation past the limit", QStringLiteral("n"), QStringLiteral("n") + QString(56, QLatin1Char(' ')),
         "【确认密码】的内容超过 56 个字符，不能保存！", "Edit3"},
    };
    auto *users = child<QComboBox>(dialog, "ComboBox1");
    showActive(dialog);
    users->setCurrentIndex(users->findText(QStringLiteral("张三")));
    type("Edit1", QStringLiteral("old"));
    // Typing stops at the longest password whose cipher text always fits.
    type("Edit2", QString(60, QChar(0x5BC6)));
    EXPECT_EQ(child<QLineEdit>(dialog, "Edit2")->text(), QString(56, QChar(0x5BC6)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        child<QLineEdit>(dialog, "Edit2")->setText(c.fresh);
        child<QLineEdit>(dialog, "Edit3")->setText(c.confirm);
        child<QPushButton>(dialog, "BitBtn1")->click();
        expectOnly(QString::fromUtf8(c.message), QStringLiteral("提示"), Icon::Exclamation);
        EXPECT_TRUE(child<QWidget>(dialog, c.focus)->hasFocus());
        EXPECT_EQ(stored(QStringLiteral("张三")).toString(), encryptStr(QStringLiteral("old")));
    }
    // Without the dialog the change refuses it too, before writing anything.
    EXPECT_THROW(changePassword(db(), QStringLiteral("张三"), QStringLiteral("old"), QStringLiteral("n"),
                                QStringLiteral("n") + QString(56, QLatin1Char(' '))),
                 TextRefused);
    EXPECT_EQ(stored(QStringLiteral("张三")).toString(), encryptStr(QStringLiteral("old")));

    const QString longest(56, QChar(0x5BC6));
    script.clear();
    child<QLineEdit>(dialog, "Edit2")->setText(longest);
    child<QLineEdit>(dialog, "Edit3")->setText(longest);
    child<QPushButton>(dialog, "BitBtn1")->click();
    expectOnly(QStringLiteral("密码修改成功！"), QStringLiteral("提示"), Icon::Information);
    EXPECT_EQ(logIn(dm, QStringLiteral("张三"), longest), LoginVerdict::Ok);
}

TEST_P(PasswordChangeDialog, CancelAndEscClose)
{
    showActive(dialog);
    child<QPushButton>(dialog, "BitBtn2")->click();
    EXPECT_FALSE(dialog->isVisible());
    showActive(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(script.shown().isEmpty());
}

// ---- the lock screen

class LockScreen : public Maintenance {
protected:
    void prepare() override
    {
        Maintenance::prepare();
        lock = windows->as<TfrmZexit>(QStringLiteral("TfrmZexit"));
        ASSERT_NE(lock, nullptr);
    }
    // Drives the lock screen once it shows: a wrong password, the close
    // command and Esc, then the right password and Enter.
    void unlockWhenShown(bool *stillOpen)
    {
        whenShown(
            lock,
            [this] {
                auto *user = child<QLineEdit>(lock, "Edit1");
                auto *password = child<QLineEdit>(lock, "Edit2");
                EXPECT_EQ(user->text(), QStringLiteral("admin"));
                EXPECT_TRUE(user->isReadOnly());
                EXPECT_TRUE(password->text().isEmpty());
                EXPECT_EQ(password->echoMode(), QLineEdit::Password);

                typeText(password, QStringLiteral("wrong"));
                child<QPushButton>(lock, "BitBtn1")->click();
                EXPECT_EQ(script.last().text, QStringLiteral("密码输入错误！"));
                EXPECT_EQ(script.last().icon, Icon::Exclamation);
                EXPECT_TRUE(lock->isVisible());
                EXPECT_EQ(password->selectedText(), QStringLiteral("wrong"));

                EXPECT_FALSE(lock->close()) << "Alt+F4";
                QTest::keyClick(password, Qt::Key_Escape);
                EXPECT_TRUE(lock->isVisible());

                password->clear();
                typeText(password, QStringLiteral("admin"));
                QTest::keyClick(password, Qt::Key_Return);
            },
            stillOpen);
    }

    TfrmZexit *lock = nullptr;
};
KORVAN_ENGINES(LockScreen);

TEST_P(LockScreen, NoLeavesTheScreenUnlocked)
{
    EXPECT_EQ(upkeep()->clickEntry(QStringLiteral("Image7")), OpenOutcome::Shown);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, Kind::Question);
    EXPECT_EQ(script.last().text, kLeaveQuestion);
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(script.last().icon, Icon::Question);
    EXPECT_FALSE(lock->isVisible());
}

TEST_P(LockScreen, OnlyTheOperatorsPasswordUnlocks)
{
    bool stillOpen = true;
    unlockWhenShown(&stillOpen);
    script.answer(Prompt::Answer::Yes);
    EXPECT_EQ(upkeep()->clickEntry(QStringLiteral("Image7")), OpenOutcome::Shown);
    EXPECT_FALSE(stillOpen) << "Enter with the right password closes it";
    EXPECT_EQ(script.texts(), (QStringList{kLeaveQuestion, QStringLiteral("密码输入错误！")}));
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(LockScreen, AnotherOperatorsPasswordDoesNotUnlock)
{
    insertOperator(db(), QStringLiteral("张三"), QStringLiteral("zs"), QStringLiteral("总公司"), QStringLiteral("总公司"));
    dm.op.oprName = QStringLiteral("张三");
    dm.op.operatorKey = db().scalar(QStringLiteral("select [sid] from [管理员] where [用户名]='张三'"));
    showActive(lock);
    EXPECT_EQ(child<QLineEdit>(lock, "Edit1")->text(), QStringLiteral("张三"));
    typeText(child<QLineEdit>(lock, "Edit2"), QStringLiteral("admin"));
    child<QPushButton>(lock, "BitBtn1")->click();
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("密码输入错误！")});
    lock->done(QDialog::Accepted);
}

// The lock screen knows its operator by the row read at login: a rename
// meanwhile (from 管理员设置 or another workstation) still unlocks with his
// password; a deleted row says so and gives a way out.
TEST_P(LockScreen, ARenamedOperatorStillUnlocksADeletedOneIsLetOut)
{
    const QVariant key = dm.op.operatorKey;
    ASSERT_TRUE(key.isValid());
    auto second = testDb().connectAgain();
    second->exec(QStringLiteral("update [管理员] set [用户名]='管理员甲' where [sid]=?"), {key});
    EXPECT_EQ(tryUnlock(db(), key, QStringLiteral("admin")), Unlock::Opens);
    EXPECT_EQ(tryUnlock(db(), key, QStringLiteral("wrong")), Unlock::WrongPassword);

    bool gone = false;
    QObject::connect(lock, &TfrmZexit::operatorGone, lock, [&gone] { gone = true; });
    showActive(lock);
    typeText(child<QLineEdit>(lock, "Edit2"), QStringLiteral("admin"));
    child<QPushButton>(lock, "BitBtn1")->click();
    EXPECT_FALSE(lock->isVisible()) << "renamed, the operator's own password opens";
    EXPECT_FALSE(gone);

    second->exec(QStringLiteral("delete from [管理员] where [sid]=?"), {key});
    EXPECT_EQ(tryUnlock(db(), key, QStringLiteral("admin")), Unlock::OperatorGone);
    showActive(lock);
    typeText(child<QLineEdit>(lock, "Edit2"), QStringLiteral("admin"));
    child<QPushButton>(lock, "BitBtn1")->click();
    EXPECT_FALSE(lock->isVisible());
    EXPECT_TRUE(gone) << "the program is told to end";
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.startsWith(QStringLiteral("操作员【admin】已被删除"))) << script.last().text.toStdString();
    EXPECT_EQ(script.last().icon, Icon::Exclamation);
}

TEST_P(LockScreen, TheMainWindowsLockPictureDoesTheSame)
{
    auto *main = windows->as<TfrmMain>(QStringLiteral("TfrmMain"));
    main->show();
    bool stillOpen = true;
    unlockWhenShown(&stillOpen);
    script.answer(Prompt::Answer::Yes);
    QTest::mouseClick(main->findChild<QLabel *>(QStringLiteral("Image5")), Qt::LeftButton);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(script.texts(), (QStringList{kLeaveQuestion, QStringLiteral("密码输入错误！")}));
}

TEST_P(LockScreen, TheMainWindowDocksBothPages)
{
    auto *main = windows->as<TfrmMain>(QStringLiteral("TfrmMain"));
    main->show();
    QTest::mouseClick(main->findChild<QLabel *>(QStringLiteral("Image6")), Qt::LeftButton);
    EXPECT_EQ(main->dockedPage(), QStringLiteral("TfrmSunbz"));
    QTest::mouseClick(main->findChild<QWidget *>(QStringLiteral("SpeedButton40")), Qt::LeftButton);
    EXPECT_EQ(main->dockedPage(), QStringLiteral("TfrmSunwh"));
    QTest::mouseClick(main->findChild<QWidget *>(QStringLiteral("SpeedButton41")), Qt::LeftButton);
    EXPECT_EQ(main->dockedPage(), QStringLiteral("TfrmSunbz"));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
}

// ---- rights, help and about

TEST_P(Maintenance, AnOperatorWithoutRightsOpensEveryEntryButTheHistory)
{
    dm.op.clearRights();
    auto *editpass = windows->as<QDialog>(QStringLiteral("TfrmEditpass"));
    auto *about = windows->as<QDialog>(QStringLiteral("TfrmAbout"));
    bool editpassOpen = true;
    bool aboutOpen = true;

    struct Step {
        NavigatorPanel *page;
        const char *image;
        OpenOutcome outcome;
        QString said; // the last text shown, empty for none
    };
    const Step steps[] = {
        {upkeep(), "Image1", OpenOutcome::Shown, QStringLiteral("数据文件 (*%1)").arg(backupExtension(engine()))},
        {upkeep(), "Image8", OpenOutcome::Shown, QStringLiteral("请使用数据库还原工具！")},
        {upkeep(), "Image4", OpenOutcome::Shown, QStringLiteral("数据优化成功！")},
        {upkeep(), "Image6", OpenOutcome::Shown, QString()},
        {upkeep(), "Image7", OpenOutcome::Shown, kLeaveQuestion},
        {upkeep(), "Image3", OpenOutcome::NoRight, QStringLiteral("您没有操作此功能的权限！")},
        {help(), "Image1", OpenOutcome::Shown, QString()},
        {help(), "Image6", OpenOutcome::Shown, QString()},
        {help(), "Image4", OpenOutcome::Shown, QString()},
        {help(), "Image7", OpenOutcome::Shown, QString()},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.image);
        script.clear();
        if (s.page == upkeep() && qstrcmp(s.image, "Image6") == 0)
            whenShown(editpass, [&] { child<QPushButton>(editpass, "BitBtn2")->click(); }, &editpassOpen);
        if (s.page == help() && qstrcmp(s.image, "Image7") == 0)
            whenShown(about, [&] { QTest::mouseClick(child<QLabel>(about, "Image1"), Qt::LeftButton); }, &aboutOpen);
        EXPECT_EQ(s.page->clickEntry(QString::fromLatin1(s.image)), s.outcome);
        if (s.said.isEmpty())
            EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
        else
            EXPECT_EQ(script.last().text, s.said);
    }
    EXPECT_FALSE(editpassOpen) << "取消返回 closes the password dialog";
    EXPECT_FALSE(aboutOpen) << "a click on the picture closes the about box";
    EXPECT_TRUE(windows->window(QStringLiteral("TfrmHelp"))->isVisible()) << "使用帮助 shows the guide";
    EXPECT_EQ(opened, (QStringList{makerWebAddress().toString(), makerMailLink().toString()}));
    EXPECT_EQ(historyRows(), 0) << "no entry writes the history log";
}

TEST_P(Maintenance, TheHistoryEntryOpensTheViewerWithTheRight)
{
    dm.op.clearRights();
    dm.op.rightHistory = true;
    // Until the history viewer is part of the program the entry says so.
    if (!windows->has(QStringLiteral("TfrmHistory"))) {
        EXPECT_EQ(upkeep()->clickEntry(QStringLiteral("Image3")), OpenOutcome::NotAvailable);
        EXPECT_EQ(script.last().text, QStringLiteral("【历史操作记录】功能暂未提供！"));
    }
    int shown = 0;
    windows->add(QStringLiteral("TfrmHistory"), [&shown](ShellContext &) {
        auto *viewer = new QDialog;
        QObject::connect(viewer, &QDialog::finished, viewer, [&shown] { ++shown; });
        return viewer;
    });
    auto *viewer = windows->as<QDialog>(QStringLiteral("TfrmHistory"));
    whenShown(viewer, [viewer] { viewer->reject(); });
    EXPECT_EQ(upkeep()->clickEntry(QStringLiteral("Image3")), OpenOutcome::Shown);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(Maintenance, HelpShowsTheGuideFromItsContents)
{
    EXPECT_EQ(help()->clickEntry(QStringLiteral("Image1")), OpenOutcome::Shown);
    auto *guide = windows->as<TfrmHelp>(QStringLiteral("TfrmHelp"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_FALSE(guide->isModal()) << "the guide stays open beside the program";
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();

    auto *contents = child<QListWidget>(guide, "HelpContents");
    auto *text = child<QTextBrowser>(guide, "HelpText");
    ASSERT_GT(contents->count(), 1);
    EXPECT_EQ(contents->item(0)->text(), QStringLiteral("Korvane 使用手册"));
    EXPECT_EQ(contents->currentRow(), 0);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("目录"))) << text->toPlainText().left(200).toStdString();

    // A chapter chosen in the contents, and a link of the text followed in the window.
    const QList<GuideChapter> chapters = guideChapters();
    const auto archive = std::find_if(chapters.begin(), chapters.end(),
                                      [](const GuideChapter &c) { return c.title == QStringLiteral("人事管理"); });
    ASSERT_NE(archive, chapters.end());
    contents->setCurrentRow(int(archive - chapters.begin()));
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("人事管理"))) << text->toPlainText().left(80).toStdString();
    Q_EMIT text->anchorClicked(QUrl(QStringLiteral("README.md")));
    EXPECT_EQ(contents->currentRow(), 0);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("目录")));
}

TEST_P(Maintenance, AnAddressNothingOpensIsReported)
{
    Shell::setFileOpener([](const QString &) { return false; });
    help()->clickEntry(QStringLiteral("Image4"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(makerMailAddress()));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
}

TEST_P(Maintenance, PagesAndAboutBoxAsDocumented)
{
    QStringList upkeepEntries;
    for (const ModuleEntry &e : upkeep()->spec().entries)
        upkeepEntries << e.image + QLatin1Char(':') + e.caption;
    EXPECT_EQ(upkeepEntries, (QStringList{QStringLiteral("Image1:数据备份"), QStringLiteral("Image8:数据恢复"),
                                          QStringLiteral("Image4:数据优化"), QStringLiteral("Image6:密码修改"),
                                          QStringLiteral("Image7:暂时离开"), QStringLiteral("Image3:历史操作记录")}));
    QStringList helpEntries;
    for (const ModuleEntry &e : help()->spec().entries)
        helpEntries << e.image + QLatin1Char(':') + e.caption;
    EXPECT_EQ(helpEntries, (QStringList{QStringLiteral("Image1:使用帮助"), QStringLiteral("Image6:访问网站"),
                                        QStringLiteral("Image4:发送邮件"), QStringLiteral("Image7:关于我们")}));
    EXPECT_EQ(upkeep()->spec().title, QStringLiteral("系统维护"));
    EXPECT_EQ(help()->spec().title, QStringLiteral("帮助中心"));

    auto *about = windows->as<TfrmAbout>(QStringLiteral("TfrmAbout"));
    EXPECT_EQ(about->windowTitle(), QStringLiteral("关于我们......"));
    EXPECT_EQ(about->size(), QSize(501, 350));
    EXPECT_EQ(windows->as<TfrmEditpass>(QStringLiteral("TfrmEditpass"))->windowTitle(), QStringLiteral("密码修改"));
    EXPECT_EQ(windows->as<TfrmZexit>(QStringLiteral("TfrmZexit"))->windowTitle(), QStringLiteral("暂时离开"));
    EXPECT_FALSE(windows->as<TfrmZexit>(QStringLiteral("TfrmZexit"))->windowFlags() & Qt::WindowCloseButtonHint);
}

} // namespace
