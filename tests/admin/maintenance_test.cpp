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

#include <csignal>
#include <functional>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

using Icon = Prompt::Icon;
using Kind = ScriptedPrompt::Kind;

// expectBackupFailure looks for this sentence followed directly by a newline, so the reason has to
// begin on the second line of the message.
const QString kBackupError = u"数据库备份出现错误，请重新启动软件！"_s;
// The lock tests compare this with the recorded question word for word, and the rights test
// expects it as the last text of the 暂时离开 entry.
const QString kLeaveQuestion =
    u"是否确定暂时离开？离开后系统将会锁定，需要输入登录密码才能进入系统！您可以放心离开！"_s;

// ---- names and places, no database

TEST(BackupNames, TheEngineExtensionIsAppendedOnlyWhenMissing)
{
    // The rows pin three rules. The extension is recognised in either case (b.DB stays as it is).
    // The other engine's extension does not count and gets the right one after it (b.bak becomes
    // b.bak.db). A dot in a folder name is not taken for an extension (/tmp/a.b/x becomes
    // /tmp/a.b/x.db).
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
    EXPECT_EQ(backupFilter(Engine::Sqlite), u"数据文件 (*.db)"_s);
    EXPECT_EQ(backupFilter(Engine::Postgres), u"数据文件 (*.bak)"_s);
}

TEST(BackupNames, TheDialogStartsInBackupWithTodaysDate)
{
    // The default path is built from the program folder and the clock, so both are replaced before
    // it is asked for. At 23:59 the name must still carry 2024-05-01: the time takes no part in
    // it, and a shift forward of even an hour would give the next day.
    TempProgramFolder folder;
    FixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(23, 59)));
    EXPECT_EQ(defaultBackupPath(), folder.path(u"Backup/2024-05-01"_s));
}

TEST(HelpAddresses, MailCarriesTheSubject)
{
    // QUrl::toString leaves the Chinese subject readable instead of percent-encoded, which is why
    // the link can be compared with plain text.
    EXPECT_EQ(makerMailLink().scheme(), u"mailto"_s);
    EXPECT_EQ(makerMailLink().toString(),
              u"mailto:"_s + makerMailAddress() + u"?subject=Velkaro软件咨询"_s);
    EXPECT_TRUE(makerWebAddress().isValid());
    EXPECT_EQ(makerWebAddress().scheme(), u"https"_s);
}

// The guide's chapters follow the main window's module column, and every link
// between them leads to a chapter the program carries.
TEST(UserGuide, ChaptersFollowTheModuleColumnAndEveryLinkLeadsToOne)
{
    // The whole list is compared at once, so a missing, an added or a moved chapter fails here.
    QStringList titles;
    for (const GuideChapter &c : guideChapters())
        titles << c.title;
    EXPECT_EQ(titles, (QStringList{u"Korvane 使用手册"_s, u"系统设置"_s, u"人事管理"_s,
                                   u"人事调动"_s, u"合同管理"_s, u"保险管理"_s,
                                   u"培训管理"_s, u"奖惩管理"_s, u"证照管理"_s,
                                   u"物品管理"_s, u"考核管理"_s, u"考勤管理"_s,
                                   u"工资管理"_s, u"招聘管理"_s, u"办公助手"_s,
                                   u"系统维护"_s, u"帮助中心"_s, u"通用列表窗口"_s}));

    // Captures the target of a Markdown link up to a closing bracket, a # or a blank. From
    // [x](a.md#part) it takes a.md. A link within the same chapter, [x](#part), gives no match
    // because at least one character must come before the #.
    const QRegularExpression link(u"\\]\\(([^)#\\s]+)"_s);
    for (const GuideChapter &c : guideChapters()) {
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            // Outside addresses cannot be checked in the resources. Each remaining target is
            // looked up directly under :/doc/, so README.md must exist as :/doc/README.md.
            if (target.startsWith(QLatin1String("http")) || target.startsWith(QLatin1String("mailto:")))
                continue;
            EXPECT_TRUE(QFile::exists(u":/doc/"_s + target)) << c.file.toStdString() << " -> " << target.toStdString();
        }
    }
}

// ---- the pages on both engines

class Maintenance : public DataModuleTest {
protected:
    void prepare() override
    {
        // The clock and the program folder are in place before the login and before any window is
        // built, so that nothing made later sees the real date or the real folder.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
        program = std::make_unique<TempProgramFolder>();
        // The login also fills dm.op, from which the lock tests later take the operator's row key
        // and name.
        ASSERT_EQ(logIn(dm, u"admin"_s, u"admin"_s), LoginVerdict::Ok);
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerMaintenancePages(*windows);
        // Records each address or path instead of opening it, and reports success. The function
        // captures this fixture, so TearDown has to take it out again before the fixture dies.
        Shell::setFileOpener([this](const QString &path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener goes first because it points into this fixture. The rest is released in the
        // reverse order of prepare, and the windows go before the base teardown because the
        // registry was built on dm.
        Shell::setFileOpener({});
        windows.reset();
        program.reset();
        clock.reset();
        DataModuleTest::TearDown();
    }

    // Repeated calls have to return the same panel: the rights test compares the page pointers in
    // its table with the results of later calls.
    NavigatorPanel *upkeep() { return windows->as<NavigatorPanel>(u"TfrmSunwh"_s); }
    NavigatorPanel *help() { return windows->as<NavigatorPanel>(u"TfrmSunbz"_s); }
    QString scratch(const QString &name) const { return files.filePath(name); }
    // Counts the rows of the history log. Tests compare it with the rows they added themselves, to
    // show that an action writes none of its own.
    int historyRows() { return db().scalar(u"select count(*) from [历史记录]"_s).toInt(); }
    // Exactly one prompt since the script was last cleared, with this text, caption and icon. The
    // size is asserted first because last() needs an entry, and a failure lists all the texts
    // shown.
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
        // The prefix includes the newline, and the size check rules out a message that ends there.
        // The sentence has 18 characters, so with the newline the text must be longer than 19.
        EXPECT_TRUE(text.startsWith(kBackupError + QLatin1Char('\n'))) << text.toStdString();
        EXPECT_GT(text.size(), kBackupError.size() + 1) << "a reason follows";
        EXPECT_TRUE(text.contains(reasonPart)) << text.toStdString();
        EXPECT_EQ(script.last().caption, u"错误"_s);
        EXPECT_EQ(script.last().icon, Icon::Error);
    }
    // The files of the scratch folder.
    QStringList scratchFiles() const { return QDir(files.path()).entryList(QDir::Files | QDir::Hidden); }

    // These three are pointers so that prepare can build them in order and TearDown can release
    // them before the base class tears down.
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<TempProgramFolder> program;
    std::unique_ptr<WindowRegistry> windows;
    // The chosen backup files go here. QTemporaryDir removes the folder with its contents when the
    // fixture is destroyed.
    QTemporaryDir files;
    QStringList opened;
    // Answers are queued before the action that asks. With none queued, a save dialog counts as
    // cancelled and a question as not answered with yes; the cancelling test and the lock test
    // rely on that.
    ScriptedPrompt script;
};
// GoogleTest instantiates parameterised tests by suite, so the fixtures derived from this one need
// their own line of this kind.
KORVAN_ENGINES(Maintenance);

// Row counts of every table of a database.
QMap<QString, qint64> rowCounts(Db &db)
{
    // A QMap is ordered by its keys, so two databases compare equal whatever order they list their
    // tables in. A table missing from one side makes the maps differ, even if it is empty.
    QMap<QString, qint64> counts;
    for (const QString &table : db.tables())
        counts.insert(table, db.scalar(u"select count(*) from \"%1\""_s.arg(table)).toLongLong());
    return counts;
}

// ---- backup

TEST_P(Maintenance, LocalBackupNamedBWritesBDbThatOpensWithTheLiveRows)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "the local file's backup";
    // Rows beyond the initial data, so that a copy of a freshly created database would not have
    // the same counts.
    insertOperator(db(), u"张三"_s, u"x"_s, u"总公司"_s, u"总公司"_s);
    dm.addHistory(u"一行"_s, u"成功"_s);
    // Chosen without an extension; the file is expected as b.db.
    script.answerText(scratch(u"b"_s));
    EXPECT_EQ(upkeep()->clickEntry(u"Image1"_s), OpenOutcome::Shown);

    const QString written = scratch(u"b.db"_s);
    // Two prompts: the save dialog, recorded with its filter as the text, and then the result.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().first().kind, Kind::SaveFile);
    EXPECT_EQ(script.shown().first().text, u"数据文件 (*.db)"_s);
    // The proposed Backup folder must exist after the dialog, although the file was saved
    // somewhere else.
    EXPECT_TRUE(QFileInfo(program->path(u"Backup"_s)).isDir());
    EXPECT_EQ(script.last().text, u"备份文件成功！文件路径为："_s + written);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Icon::Information);
    const auto copy = Db::openSqlite(written);
    const QMap<QString, qint64> live = rowCounts(db());
    // Keeps the next comparison from passing on two empty maps.
    EXPECT_GT(live.size(), 10);
    EXPECT_EQ(rowCounts(*copy), live);
    // Only the row added above: the backup does not log itself.
    EXPECT_EQ(historyRows(), 1);
}

TEST_P(Maintenance, ANameWithTheExtensionKeepsItAndTheSameNameIsOverwritten)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "the local file's backup";
    const QString target = scratch(u"b.db"_s);
    // Round 1 creates the file and round 2 writes over it. The log grows by one row a round, so
    // the copy must hold 1 and then 2 rows; a file left over from the first round would still show
    // 1.
    for (int round = 1; round <= 2; ++round) {
        dm.addHistory(u"第%1行"_s.arg(round), u"成功"_s);
        script.clear();
        script.answerText(target);
        upkeep()->clickEntry(u"Image1"_s);
        EXPECT_EQ(script.last().text, u"备份文件成功！文件路径为："_s + target);
        // The name already ends in .db, so no b.db.db may appear.
        EXPECT_FALSE(QFile::exists(target + u".db"_s));
        const auto copy = Db::openSqlite(target);
        EXPECT_EQ(copy->scalar(u"select count(*) from [历史记录]"_s).toInt(), round);
    }
}

TEST_P(Maintenance, AFolderThatCannotBeWrittenGivesTheErrorAndNoSuccess)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "the local file's backup";
    // An ordinary file that is used below as if it were a folder.
    QFile plain(scratch(u"plain.txt"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A folder that does not exist, and one that cannot exist (its parent is a
    // file; this holds for every user, root included).
    for (const QString &chosen : {scratch(u"missing/b"_s), scratch(u"plain.txt/b"_s)}) {
        SCOPED_TRACE(chosen.toStdString());
        script.clear();
        script.answerText(chosen);
        EXPECT_EQ(upkeep()->clickEntry(u"Image1"_s), OpenOutcome::Shown);
        // The save dialog and one error. A success message after the error would make it three.
        ASSERT_EQ(script.shown().size(), 2);
        expectBackupFailure(u"不能在文件夹 "_s);
        EXPECT_FALSE(QFile::exists(chosen + u".db"_s));
    }
}

TEST_P(Maintenance, TheLiveDatabaseFileIsRefusedAndKept)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "the local file's backup";
    dm.addHistory(u"一行"_s, u"成功"_s);
    // Taken after the history row was added, so the comparison below covers a database that holds
    // that row.
    const QMap<QString, qint64> before = rowCounts(db());
    const QString live = testDb().sqliteFile();
    // The second attempt cuts three characters off this name, which is right only if they are the
    // extension.
    ASSERT_TRUE(live.endsWith(u".db"_s));
    // Chosen in the dialog, the live file is refused there and nothing runs;
    // named without its extension, the backup itself refuses it.
    script.answerText(live);
    upkeep()->clickEntry(u"Image1"_s);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.last().text, u"不能选择正在使用的数据库文件："_s + QDir::toNativeSeparators(live));
    EXPECT_EQ(script.last().icon, Icon::Exclamation);
    // Nothing is wrong: the operator is told plainly to choose another name.
    script.clear();
    // The dialog sees a name other than the live file, for example x instead of x.db. Appending
    // the extension leads back to x.db, so the refusal has to come after the target name is
    // complete.
    script.answerText(live.chopped(3));
    upkeep()->clickEntry(u"Image1"_s);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.last().text, u"备份文件不能覆盖正在使用的数据库文件 "_s + QDir::toNativeSeparators(live)
                                      + u"，请换一个文件名再备份。"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Icon::Exclamation);
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_EQ(rowCounts(db()), before);
    // The connection goes on working on the same file.
    dm.addHistory(u"二行"_s, u"成功"_s);
    // Opens the file by its path once more. Both rows are visible there only if the first
    // connection still writes to the file of that name; had the file been replaced, the second row
    // would be missing.
    const auto second = Db::openSqlite(live);
    EXPECT_EQ(second->scalar(u"select count(*) from [历史记录]"_s).toInt(), 2);
}

TEST_P(Maintenance, CancellingTheDialogDoesNothing)
{
    // No answer is queued, which the script treats as a cancelled dialog.
    upkeep()->clickEntry(u"Image1"_s);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, Kind::SaveFile);
    EXPECT_EQ(script.last().text, engine() == Engine::Sqlite ? u"数据文件 (*.db)"_s
                                                             : u"数据文件 (*.bak)"_s);
    EXPECT_TRUE(QDir(files.path()).isEmpty());
}

TEST_P(Maintenance, ServerBackupDumpsTheConfiguredDatabase)
{
    if (engine() != Engine::Postgres)
        GTEST_SKIP() << "the server's backup";
    insertOperator(db(), u"张三"_s, u"x"_s, u"总公司"_s, u"总公司"_s);
    script.answerText(scratch(u"b"_s));
    upkeep()->clickEntry(u"Image1"_s);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().first().kind, Kind::SaveFile);
    EXPECT_EQ(script.last().text, u"数据库备份成功！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Icon::Information);
    QFile dump(scratch(u"b.bak"_s));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray bytes = dump.readAll();
    // pg_dump's own archive format begins with these five letters, while a plain SQL dump begins
    // with text.
    EXPECT_TRUE(bytes.startsWith("PGDMP")) << "a pg_dump archive";
    EXPECT_TRUE(bytes.contains(testDb().pgParams().database.toUtf8())) << "of the configured database";
}

TEST_P(Maintenance, ServerBackupWithoutPgDumpSaysSo)
{
    if (engine() != Engine::Postgres)
        GTEST_SKIP() << "the server's backup";
    // pg_dump is found through PATH, so an empty folder there makes it impossible to start. The
    // old value is put back before the first assertion, because a failed ASSERT returns at once
    // and would leave the changed PATH to the tests that follow.
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    script.answerText(scratch(u"b"_s));
    upkeep()->clickEntry(u"Image1"_s);
    qputenv("PATH", path);
    ASSERT_EQ(script.shown().size(), 2);
    expectBackupFailure(u"无法启动备份程序 pg_dump"_s);
    // The list includes hidden files, so a temporary file whose name begins with a dot would be
    // noticed too.
    EXPECT_TRUE(scratchFiles().isEmpty());
}

// An earlier backup of the chosen name, and whether a copy replaced it.
class BackupReplacement : public Maintenance {
protected:
    void prepare() override
    {
        // The base fixture comes first: the scratch folder's helper, the engine and the login are
        // used from here on.
        Maintenance::prepare();
        if (engine() == Engine::Postgres && QStandardPaths::findExecutable(u"pg_dump"_s).isEmpty())
            GTEST_SKIP() << "pg_dump not installed";
        // The full name the backup will arrive at, 2024-05-01.db or 2024-05-01.bak. The answer
        // queued below leaves the extension out, so the earlier file is met only after the
        // extension has been appended.
        target = scratch(u"2024-05-01"_s + backupExtension(engine()));
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(kEarlier);
        earlier.close();
        // Queued here so that a test can click the entry straight away. A test that clears the
        // script queues the name again.
        script.answerText(scratch(u"2024-05-01"_s));
    }
    QByteArray targetBytes() const
    {
        // A file that cannot be opened gives an empty array. That differs from kEarlier, so a lost
        // file fails the comparison just as a changed one does.
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // While `run` runs, a new session asks the server for a setting it does
    // not know, so the server refuses pg_dump's session; the open one goes on.
    static void withRefusedSessions(const std::function<void()> &run)
    {
        // libpq reads PGOPTIONS when a session is opened, so only sessions begun during run are
        // affected, and pg_dump inherits the variable.
        const QByteArray options = qgetenv("PGOPTIONS");
        qputenv("PGOPTIONS", "-c no_such_setting=1");
        run();
        // qgetenv returns a null array for an unset variable and an empty one for a variable set
        // to nothing. The two are restored differently so that the environment ends as it was.
        if (options.isNull())
            qunsetenv("PGOPTIONS");
        else
            qputenv("PGOPTIONS", options);
    }

    QString keptSentence() const
    {
        // The sentence promised when a file of that name was there before. It stands on the second
        // line of the message, and the tests of both kinds of failure share it.
        return u"备份文件没有写成，原有的同名文件 %1 保持不变。"_s.arg(QDir::toNativeSeparators(target));
    }

    // Neither a database nor a dump archive, so a backup written over it, even in part, shows up
    // in the byte comparison.
    const QByteArray kEarlier = QByteArrayLiteral("the earlier backup of the day\n");
    QString target;
};
KORVAN_ENGINES(BackupReplacement);

// A disk that fills while the copy is written, as the system tells a process
// whose files may grow no further: RLIMIT_FSIZE. The limit binds this
// process and pg_dump, which inherits it; a write past it fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The old limit is read first because both the reduced limit and the destructor are based
        // on it.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
        // program can report. An ignored signal stays ignored across exec, so pg_dump sees the
        // failed write as well. This comes before the limit is lowered.
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        // Only the soft limit is lowered. The hard limit stays, because a process without
        // privileges may raise the soft limit again only up to the hard one.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal gets its old handling back; the other way round, a
        // write in between could end the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }
    // A copy would restore the limit and the signal a second time, possibly while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = SIG_DFL;
};

// The disk fills during the copy: the message says that the backup was not
// written and, only when there was one, that the earlier file of that name
// was kept; nothing of the attempt is left in the folder, the engine's
// journal of the copy included.
TEST_P(BackupReplacement, ADiskThatFillsKeepsTheEarlierFileSaysSoAndLeavesNothing)
{
    // 200 rows with 60 characters of three bytes each make about 36,000 bytes in UTF-8 for the
    // text alone, more than twice the limit of 16,384 bytes set below.
    for (int rows = 0; rows < 200; ++rows)
        dm.addHistory(u"第%1行：%2"_s.arg(rows).arg(QString(60, u'字')), u"成功"_s);
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "an earlier backup of the name" : "a new name");
        // The second pass starts without a file of that name, so the message must not claim that
        // one was kept.
        if (!earlier)
            QFile::remove(target);
        script.clear();
        script.answerText(scratch(u"2024-05-01"_s));
        {
            // Lives only for the click. The block ends before the assertions, so that reading the
            // results and writing the test's own output are not subject to the limit.
            const FileSizeLimit full(16 * 1024);
            upkeep()->clickEntry(u"Image1"_s);
        }
        ASSERT_EQ(script.shown().size(), 2);
        expectBackupFailure(earlier ? keptSentence() : u"备份文件没有写成。"_s);
        // Checked in both directions: the phrase must be there with an earlier file and absent
        // without one.
        EXPECT_EQ(script.last().text.contains(u"保持不变"_s), earlier) << script.last().text.toStdString();
        if (earlier) {
            EXPECT_EQ(targetBytes(), kEarlier);
            EXPECT_EQ(scratchFiles(), QStringList{QFileInfo(target).fileName()}) << "nothing else is left";
        } else {
            EXPECT_TRUE(scratchFiles().isEmpty()) << scratchFiles().join(u' ').toStdString();
        }
    }
    // With room again the same name is written.
    script.clear();
    script.answerText(scratch(u"2024-05-01"_s));
    upkeep()->clickEntry(u"Image1"_s);
    EXPECT_EQ(script.last().icon, Icon::Information) << script.last().text.toStdString();
}

TEST_P(BackupReplacement, AFailedBackupKeepsTheEarlierFileByteForByteAndSaysWhy)
{
    if (engine() == Engine::Sqlite) {
        // The local file copies only outside a transaction; the engine refuses.
        {
            // Open only during the click; the block closes it before the message and the folder
            // are checked.
            Transaction tx(db());
            upkeep()->clickEntry(u"Image1"_s);
        }
        expectBackupFailure(u"cannot VACUUM from within a transaction"_s);
        // What failed in the operator's words, then the engine's own line.
        const QStringList lines = script.last().text.split(QLatin1Char('\n'));
        // Three lines are expected: the general error, what became of the earlier file, and the
        // engine's own text behind 数据库信息.
        ASSERT_EQ(lines.size(), 3) << script.last().text.toStdString();
        EXPECT_EQ(lines.at(1), keptSentence());
        EXPECT_TRUE(lines.at(2).startsWith(u"数据库信息："_s)) << script.last().text.toStdString();
    } else {
        withRefusedSessions([this] { upkeep()->clickEntry(u"Image1"_s); });
        expectBackupFailure(u"unrecognized configuration parameter \"no_such_setting\""_s);
        // value(1) gives an empty string when there is no second line, so a short message fails
        // the comparison instead of stopping the test run.
        EXPECT_EQ(script.last().text.split(QLatin1Char('\n')).value(1), keptSentence());
    }
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(targetBytes(), kEarlier);
    EXPECT_EQ(scratchFiles(), QStringList{QFileInfo(target).fileName()}) << "no temporary file is left";
}

TEST_P(BackupReplacement, ASuccessfulBackupReplacesTheEarlierFileAndLeavesNoTemporary)
{
    dm.addHistory(u"一行"_s, u"成功"_s);
    upkeep()->clickEntry(u"Image1"_s);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Icon::Information);
    EXPECT_EQ(scratchFiles(), QStringList{QFileInfo(target).fileName()}) << "no temporary file is left";
    if (engine() == Engine::Sqlite) {
        const auto copy = Db::openSqlite(target);
        EXPECT_EQ(copy->scalar(u"select count(*) from [历史记录]"_s).toInt(), 1);
    } else {
        EXPECT_TRUE(targetBytes().startsWith("PGDMP")) << "a pg_dump archive";
    }
    // Qt creates temporary files readable by their owner only, and a rename keeps those
    // permissions. The finished backup must therefore be given ordinary ones, which under the
    // usual umask let others read it.
    EXPECT_TRUE(QFileInfo(target).permissions().testFlag(QFile::ReadOther)) << "an ordinary file, not a temporary's";
}

// ---- 数据优化 and 数据恢复

TEST_P(Maintenance, OptimisationRunsAndSaysSo)
{
    // A row added and deleted again gives the optimisation something to clear away.
    dm.addHistory(u"一行"_s, u"成功"_s);
    db().exec(u"delete from [历史记录]"_s);
    script.clear();
    EXPECT_EQ(upkeep()->clickEntry(u"Image4"_s), OpenOutcome::Shown);
    expectOnly(u"数据优化成功！"_s, u"提示"_s, Icon::Information);
    // The planner's statistics are there afterwards.
    const QString stats = engine() == Engine::Sqlite
        ? u"select count(*) from sqlite_master where name='sqlite_stat1'"_s
        : u"select count(*) from pg_stat_user_tables where last_vacuum is not null"_s;
    EXPECT_GT(db().scalar(stats).toInt(), 0);
}

TEST_P(Maintenance, OptimisationOnAReadOnlyFileShowsTheDatabasesMessage)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "a read-only local file";
    // The connection treats its file as one it may not write, whoever runs
    // the test (file permissions do not bind root).
    db().execRaw(u"PRAGMA query_only=1"_s);
    upkeep()->clickEntry(u"Image4"_s);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(u"readonly"_s)) << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(script.last().icon, Icon::Error);
}

TEST_P(Maintenance, OptimisationInsideATransactionIsRefusedByTheEngine)
{
    Transaction tx(db());
    // Called directly, not through the page, in order to see the return value: false, together
    // with a message already shown.
    EXPECT_FALSE(optimizeDatabase(db()));
    ASSERT_EQ(script.shown().size(), 1);
    // The two engines word their refusal differently, so only the word they share is looked for.
    EXPECT_TRUE(script.last().text.contains(u"transaction"_s, Qt::CaseInsensitive))
        << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, u"错误"_s);
}

// ---- password change

class PasswordChangeDialog : public Maintenance {
protected:
    void prepare() override
    {
        Maintenance::prepare();
        // With admin these make three operators, the count the user list is checked against. The
        // apostrophe in O'Neil would break a statement that pasted the name into its text.
        insertOperator(db(), u"张三"_s, u"old"_s, u"总公司"_s, u"总公司"_s);
        insertOperator(db(), u"O'Neil"_s, u"old"_s, u"总公司"_s, u"总公司"_s);
        dialog = windows->as<TfrmEditpass>(u"TfrmEditpass"_s);
        ASSERT_NE(dialog, nullptr);
    }
    // Returns the enciphered value as it is stored; tests compare it with encryptStr of the
    // expected password.
    QVariant stored(const QString &user)
    {
        return db().scalar(u"select [密码] from [管理员] where [用户名]=?"_s, {user});
    }
    void type(const char *box, const QString &text) const
    {
        // The old text is cleared first because a refused change leaves the boxes filled. The new
        // text goes in through key events, so limits on typing apply.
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
    // The failing rows follow the order of the checks, and each check has a row that passes those
    // before it. The old password is compared exactly, so neither OLD nor a leading blank is
    // accepted. A new password of blanks counts as empty.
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
        // When nobody is chosen, the row of 张三 is still the one checked, and it must be unchanged.
        const QString name = user.isEmpty() ? u"张三"_s : user;
        // Sets the password back to old before each row, because the successful rows change it and
        // the next one would fail at the first password box.
        db().exec(u"update [管理员] set [密码]=? where [用户名]=?"_s, {encryptStr(u"old"_s), name});
        script.clear();
        showActive(dialog);
        // The dialog must clear the choice each time it is shown, also after a row that left an
        // operator chosen.
        EXPECT_EQ(users->currentIndex(), -1);
        EXPECT_EQ(users->count(), 3);
        if (!user.isEmpty())
            users->setCurrentIndex(users->findText(user));
        type("Edit1", QString::fromUtf8(c.old));
        type("Edit2", QString::fromUtf8(c.fresh));
        type("Edit3", QString::fromUtf8(c.confirm));
        child<QPushButton>(dialog, "BitBtn1")->click();

        // An empty focus name marks the rows that succeed.
        const bool changed = !*c.focus;
        expectOnly(QString::fromUtf8(c.message), u"提示"_s, changed ? Icon::Information : Icon::Exclamation);
        // The dialog stays open after a change too, with its boxes emptied, so the loop has to
        // close it itself at the end.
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
    EXPECT_EQ(changePassword(db(), u"张三"_s, u"old"_s, u" a "_s,
                             u" a "_s),
              PasswordChange::Changed);
    // The login does not trim either, so a password stored with blanks is not matched without
    // them.
    EXPECT_EQ(logIn(dm, u"张三"_s, u"a"_s), LoginVerdict::WrongPassword);
    EXPECT_EQ(logIn(dm, u"张三"_s, u" a "_s), LoginVerdict::Ok);
    // An unknown user gets the same result as a wrong old password; there is no separate answer
    // for him.
    EXPECT_EQ(changePassword(db(), u"无此人"_s, u"old"_s, u"n"_s,
                             u"n"_s),
              PasswordChange::WrongOld);
}

TEST_P(PasswordChangeDialog, APasswordWhoseCipherTextWouldNotFitIsRefusedAtItsBox)
{
    const QString tooLong(57, QLatin1Char('p'));
    // 56 characters is the limit. In the last row the confirmation is n with 56 blanks, 57
    // characters in all. Trimmed, it equals the new password and passes the comparison, but the
    // untrimmed confirmation is what gets stored, so its own length has to be checked.
    const struct {
        const char *what;
        QString fresh;
        QString confirm;
        const char *message;
        const char *focus;
    } cases[] = {
        {"57 characters", tooLong, tooLong, "【新密码】的内容超过 56 个字符，不能保存！", "Edit2"},
        {"half a character in the confirmation", u"n"_s, u"n"_s + QChar(0xDBFF),
         "【确认密码】含有不完整的字符，不能保存！", "Edit3"},
        {"blanks that take the confirmation past the limit", u"n"_s, u"n"_s + QString(56, QLatin1Char(' ')),
         "【确认密码】的内容超过 56 个字符，不能保存！", "Edit3"},
    };
    auto *users = child<QComboBox>(dialog, "ComboBox1");
    showActive(dialog);
    users->setCurrentIndex(users->findText(u"张三"_s));
    // Typed once for all the rows: the refusals keep the boxes, and the successful change at the
    // end still uses this old password.
    type("Edit1", u"old"_s);
    // Typing stops at the longest password whose cipher text always fits.
    type("Edit2", QString(60, QChar(0x5BC6)));
    EXPECT_EQ(child<QLineEdit>(dialog, "Edit2")->text(), QString(56, QChar(0x5BC6)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        // setText is used because typing stops at 56 characters, so typed text could never reach
        // the length check made by the button.
        child<QLineEdit>(dialog, "Edit2")->setText(c.fresh);
        child<QLineEdit>(dialog, "Edit3")->setText(c.confirm);
        child<QPushButton>(dialog, "BitBtn1")->click();
        expectOnly(QString::fromUtf8(c.message), u"提示"_s, Icon::Exclamation);
        EXPECT_TRUE(child<QWidget>(dialog, c.focus)->hasFocus());
        EXPECT_EQ(stored(u"张三"_s).toString(), encryptStr(u"old"_s));
    }
    // Without the dialog the change refuses it too, before writing anything.
    EXPECT_THROW(changePassword(db(), u"张三"_s, u"old"_s, u"n"_s,
                                u"n"_s + QString(56, QLatin1Char(' '))),
                 TextRefused);
    EXPECT_EQ(stored(u"张三"_s).toString(), encryptStr(u"old"_s));

    // Logging in with 56 Chinese characters proves that the cipher text of the longest password is
    // stored whole; had it been cut, the login would fail.
    const QString longest(56, QChar(0x5BC6));
    script.clear();
    child<QLineEdit>(dialog, "Edit2")->setText(longest);
    child<QLineEdit>(dialog, "Edit3")->setText(longest);
    child<QPushButton>(dialog, "BitBtn1")->click();
    expectOnly(u"密码修改成功！"_s, u"提示"_s, Icon::Information);
    EXPECT_EQ(logIn(dm, u"张三"_s, longest), LoginVerdict::Ok);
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
        lock = windows->as<TfrmZexit>(u"TfrmZexit"_s);
        ASSERT_NE(lock, nullptr);
    }
    // Drives the lock screen once it shows: a wrong password, the close
    // command and Esc, then the right password and Enter.
    void unlockWhenShown(bool *stillOpen)
    {
        // Has to be arranged before the click that locks the screen, because that click does not
        // return until the dialog is closed. The steps run while the dialog is open, and stillOpen
        // tells the caller whether they closed it.
        whenShown(
            lock,
            [this] {
                auto *user = child<QLineEdit>(lock, "Edit1");
                auto *password = child<QLineEdit>(lock, "Edit2");
                EXPECT_EQ(user->text(), u"admin"_s);
                EXPECT_TRUE(user->isReadOnly());
                EXPECT_TRUE(password->text().isEmpty());
                EXPECT_EQ(password->echoMode(), QLineEdit::Password);

                typeText(password, u"wrong"_s);
                child<QPushButton>(lock, "BitBtn1")->click();
                EXPECT_EQ(script.last().text, u"密码输入错误！"_s);
                EXPECT_EQ(script.last().icon, Icon::Exclamation);
                EXPECT_TRUE(lock->isVisible());
                // The wrong entry stays selected, so the next key typed replaces it.
                EXPECT_EQ(password->selectedText(), u"wrong"_s);

                // close() returns false when the dialog refuses the close event.
                EXPECT_FALSE(lock->close()) << "Alt+F4";
                QTest::keyClick(password, Qt::Key_Escape);
                EXPECT_TRUE(lock->isVisible());

                password->clear();
                typeText(password, u"admin"_s);
                QTest::keyClick(password, Qt::Key_Return);
            },
            stillOpen);
    }

    TfrmZexit *lock = nullptr;
};
KORVAN_ENGINES(LockScreen);

TEST_P(LockScreen, NoLeavesTheScreenUnlocked)
{
    EXPECT_EQ(upkeep()->clickEntry(u"Image7"_s), OpenOutcome::Shown);
    // No answer is queued, so the question is not confirmed and remains the only prompt.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, Kind::Question);
    EXPECT_EQ(script.last().text, kLeaveQuestion);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(script.last().icon, Icon::Question);
    EXPECT_FALSE(lock->isVisible());
}

TEST_P(LockScreen, OnlyTheOperatorsPasswordUnlocks)
{
    // Starts as true so that the test fails if the steps never run.
    bool stillOpen = true;
    unlockWhenShown(&stillOpen);
    script.answer(Prompt::Answer::Yes);
    EXPECT_EQ(upkeep()->clickEntry(u"Image7"_s), OpenOutcome::Shown);
    EXPECT_FALSE(stillOpen) << "Enter with the right password closes it";
    // Two texts in all: the refused close and Esc add no message of their own.
    EXPECT_EQ(script.texts(), (QStringList{kLeaveQuestion, u"密码输入错误！"_s}));
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(LockScreen, AnotherOperatorsPasswordDoesNotUnlock)
{
    insertOperator(db(), u"张三"_s, u"zs"_s, u"总公司"_s, u"总公司"_s);
    // Name and row key are changed together, as a login by 张三 would leave them. admin's password
    // is then a valid one, but not for this operator.
    dm.op.oprName = u"张三"_s;
    dm.op.operatorKey = db().scalar(u"select [sid] from [管理员] where [用户名]='张三'"_s);
    // Shown without the blocking call, so the test can work on it from outside.
    showActive(lock);
    EXPECT_EQ(child<QLineEdit>(lock, "Edit1")->text(), u"张三"_s);
    typeText(child<QLineEdit>(lock, "Edit2"), u"admin"_s);
    child<QPushButton>(lock, "BitBtn1")->click();
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(script.texts(), QStringList{u"密码输入错误！"_s});
    // close() is refused on this dialog, so the test ends it through done().
    lock->done(QDialog::Accepted);
}

// The lock screen knows its operator by the row read at login: a rename
// meanwhile (from 管理员设置 or another workstation) still unlocks with his
// password; a deleted row says so and gives a way out.
TEST_P(LockScreen, ARenamedOperatorStillUnlocksADeletedOneIsLetOut)
{
    const QVariant key = dm.op.operatorKey;
    ASSERT_TRUE(key.isValid());
    // A connection of its own stands for the other workstation: the change reaches the database
    // while the logged-in session still has the old name.
    auto second = testDb().connectAgain();
    second->exec(u"update [管理员] set [用户名]='管理员甲' where [sid]=?"_s, {key});
    EXPECT_EQ(tryUnlock(db(), key, u"admin"_s), Unlock::Opens);
    EXPECT_EQ(tryUnlock(db(), key, u"wrong"_s), Unlock::WrongPassword);

    bool gone = false;
    QObject::connect(lock, &TfrmZexit::operatorGone, lock, [&gone] { gone = true; });
    showActive(lock);
    typeText(child<QLineEdit>(lock, "Edit2"), u"admin"_s);
    child<QPushButton>(lock, "BitBtn1")->click();
    // The box still shows the name from the login, which no longer exists in the table; the screen
    // opens because the row is found by its key.
    EXPECT_FALSE(lock->isVisible()) << "renamed, the operator's own password opens";
    EXPECT_FALSE(gone);

    second->exec(u"delete from [管理员] where [sid]=?"_s, {key});
    EXPECT_EQ(tryUnlock(db(), key, u"admin"_s), Unlock::OperatorGone);
    showActive(lock);
    typeText(child<QLineEdit>(lock, "Edit2"), u"admin"_s);
    child<QPushButton>(lock, "BitBtn1")->click();
    EXPECT_FALSE(lock->isVisible());
    EXPECT_TRUE(gone) << "the program is told to end";
    // One prompt in all, so the unlocking after the rename showed none. The text names admin, the
    // name held since the login, and not the new one.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.startsWith(u"操作员【admin】已被删除"_s)) << script.last().text.toStdString();
    EXPECT_EQ(script.last().icon, Icon::Exclamation);
}

TEST_P(LockScreen, TheMainWindowsLockPictureDoesTheSame)
{
    auto *main = windows->as<TfrmMain>(u"TfrmMain"_s);
    main->show();
    bool stillOpen = true;
    unlockWhenShown(&stillOpen);
    script.answer(Prompt::Answer::Yes);
    // The picture runs the same question and the same blocking dialog as the page's entry, so the
    // steps and the answer are again prepared beforehand.
    QTest::mouseClick(main->findChild<QLabel *>(u"Image5"_s), Qt::LeftButton);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(script.texts(), (QStringList{kLeaveQuestion, u"密码输入错误！"_s}));
}

TEST_P(LockScreen, TheMainWindowDocksBothPages)
{
    auto *main = windows->as<TfrmMain>(u"TfrmMain"_s);
    main->show();
    // Image6 docks the help page first. The click on SpeedButton40 must therefore really change
    // the page, and SpeedButton41 must bring help back.
    QTest::mouseClick(main->findChild<QLabel *>(u"Image6"_s), Qt::LeftButton);
    EXPECT_EQ(main->dockedPage(), u"TfrmSunbz"_s);
    QTest::mouseClick(main->findChild<QWidget *>(u"SpeedButton40"_s), Qt::LeftButton);
    EXPECT_EQ(main->dockedPage(), u"TfrmSunwh"_s);
    QTest::mouseClick(main->findChild<QWidget *>(u"SpeedButton41"_s), Qt::LeftButton);
    EXPECT_EQ(main->dockedPage(), u"TfrmSunbz"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
}

// ---- rights, help and about

TEST_P(Maintenance, AnOperatorWithoutRightsOpensEveryEntryButTheHistory)
{
    dm.op.clearRights();
    // Fetched before the loop, because the steps that close these dialogs need the very windows
    // the entries will show.
    auto *editpass = windows->as<QDialog>(u"TfrmEditpass"_s);
    auto *about = windows->as<QDialog>(u"TfrmAbout"_s);
    bool editpassOpen = true;
    bool aboutOpen = true;

    struct Step {
        NavigatorPanel *page;
        const char *image;
        OpenOutcome outcome;
        QString said; // the last text shown, empty for none
    };
    // No answers are queued. The backup therefore ends at its save dialog, whose filter is the
    // last text, and the leave question ends without locking. Only the history entry is refused.
    const Step steps[] = {
        {upkeep(), "Image1", OpenOutcome::Shown, u"数据文件 (*%1)"_s.arg(backupExtension(engine()))},
        {upkeep(), "Image8", OpenOutcome::Shown, u"请使用数据库还原工具！"_s},
        {upkeep(), "Image4", OpenOutcome::Shown, u"数据优化成功！"_s},
        {upkeep(), "Image6", OpenOutcome::Shown, QString()},
        {upkeep(), "Image7", OpenOutcome::Shown, kLeaveQuestion},
        {upkeep(), "Image3", OpenOutcome::NoRight, u"您没有操作此功能的权限！"_s},
        {help(), "Image1", OpenOutcome::Shown, QString()},
        {help(), "Image6", OpenOutcome::Shown, QString()},
        {help(), "Image4", OpenOutcome::Shown, QString()},
        {help(), "Image7", OpenOutcome::Shown, QString()},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.image);
        script.clear();
        // Both pages have an Image6 and an Image7, so the page is compared along with the picture.
        // These two entries open dialogs that block until closed, hence the click arranged in
        // advance.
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
    EXPECT_TRUE(windows->window(u"TfrmHelp"_s)->isVisible()) << "使用帮助 shows the guide";
    // The order is that of the steps: the website from Image6, then the mail link from Image4.
    EXPECT_EQ(opened, (QStringList{makerWebAddress().toString(), makerMailLink().toString()}));
    EXPECT_EQ(historyRows(), 0) << "no entry writes the history log";
}

TEST_P(Maintenance, TheHistoryEntryOpensTheViewerWithTheRight)
{
    dm.op.clearRights();
    // The single right given back, which shows that the entry depends on this one and on no other.
    dm.op.rightHistory = true;
    // Until the history viewer is part of the program the entry says so.
    if (!windows->has(u"TfrmHistory"_s)) {
        EXPECT_EQ(upkeep()->clickEntry(u"Image3"_s), OpenOutcome::NotAvailable);
        EXPECT_EQ(script.last().text, u"【历史操作记录】功能暂未提供！"_s);
    }
    int shown = 0;
    // A plain dialog registered under the viewer's name; it counts how often it is finished, so
    // the entry must have shown it exactly once.
    windows->add(u"TfrmHistory"_s, [&shown](ShellContext &) {
        auto *viewer = new QDialog;
        QObject::connect(viewer, &QDialog::finished, viewer, [&shown] { ++shown; });
        return viewer;
    });
    auto *viewer = windows->as<QDialog>(u"TfrmHistory"_s);
    // The entry blocks while the viewer is open, so the viewer is set to close itself as soon as
    // it shows.
    whenShown(viewer, [viewer] { viewer->reject(); });
    EXPECT_EQ(upkeep()->clickEntry(u"Image3"_s), OpenOutcome::Shown);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(Maintenance, HelpShowsTheGuideFromItsContents)
{
    EXPECT_EQ(help()->clickEntry(u"Image1"_s), OpenOutcome::Shown);
    auto *guide = windows->as<TfrmHelp>(u"TfrmHelp"_s);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_FALSE(guide->isModal()) << "the guide stays open beside the program";
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();

    auto *contents = child<QListWidget>(guide, "HelpContents");
    auto *text = child<QTextBrowser>(guide, "HelpText");
    ASSERT_GT(contents->count(), 1);
    EXPECT_EQ(contents->item(0)->text(), u"Korvane 使用手册"_s);
    EXPECT_EQ(contents->currentRow(), 0);
    EXPECT_TRUE(text->toPlainText().contains(u"目录"_s)) << text->toPlainText().left(200).toStdString();

    // A chapter chosen in the contents, and a link of the text followed in the window.
    const QList<GuideChapter> chapters = guideChapters();
    const auto archive = std::find_if(chapters.begin(), chapters.end(),
                                      [](const GuideChapter &c) { return c.title == u"人事管理"_s; });
    ASSERT_NE(archive, chapters.end());
    // The contents list has one row for each chapter in the same order, so the position in the
    // chapter list is the row to choose.
    contents->setCurrentRow(int(archive - chapters.begin()));
    EXPECT_TRUE(text->toPlainText().startsWith(u"人事管理"_s)) << text->toPlainText().left(80).toStdString();
    // Sent as if the link had been clicked. The relative name must be resolved to a chapter, and
    // the selection in the contents must follow the text.
    Q_EMIT text->anchorClicked(QUrl(u"README.md"_s));
    EXPECT_EQ(contents->currentRow(), 0);
    EXPECT_TRUE(text->toPlainText().contains(u"目录"_s));
}

TEST_P(Maintenance, AnAddressNothingOpensIsReported)
{
    // Takes the place of the recorder from prepare and reports failure, as a system without a mail
    // program would.
    Shell::setFileOpener([](const QString &) { return false; });
    help()->clickEntry(u"Image4"_s);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(makerMailAddress()));
    EXPECT_EQ(script.last().caption, u"提示"_s);
}

TEST_P(Maintenance, PagesAndAboutBoxAsDocumented)
{
    QStringList upkeepEntries;
    // Picture and caption are joined so that one comparison covers the order, the number and the
    // pairing of the entries.
    for (const ModuleEntry &e : upkeep()->spec().entries)
        upkeepEntries << e.image + QLatin1Char(':') + e.caption;
    EXPECT_EQ(upkeepEntries, (QStringList{u"Image1:数据备份"_s, u"Image8:数据恢复"_s,
                                          u"Image4:数据优化"_s, u"Image6:密码修改"_s,
                                          u"Image7:暂时离开"_s, u"Image3:历史操作记录"_s}));
    QStringList helpEntries;
    for (const ModuleEntry &e : help()->spec().entries)
        helpEntries << e.image + QLatin1Char(':') + e.caption;
    EXPECT_EQ(helpEntries, (QStringList{u"Image1:使用帮助"_s, u"Image6:访问网站"_s,
                                        u"Image4:发送邮件"_s, u"Image7:关于我们"_s}));
    EXPECT_EQ(upkeep()->spec().title, u"系统维护"_s);
    EXPECT_EQ(help()->spec().title, u"帮助中心"_s);

    auto *about = windows->as<TfrmAbout>(u"TfrmAbout"_s);
    EXPECT_EQ(about->windowTitle(), u"关于我们......"_s);
    EXPECT_EQ(about->size(), QSize(501, 350));
    EXPECT_EQ(windows->as<TfrmEditpass>(u"TfrmEditpass"_s)->windowTitle(), u"密码修改"_s);
    EXPECT_EQ(windows->as<TfrmZexit>(u"TfrmZexit"_s)->windowTitle(), u"暂时离开"_s);
    // The missing close button goes with the refused close event: the title bar offers no way
    // round the password.
    EXPECT_FALSE(windows->as<TfrmZexit>(u"TfrmZexit"_s)->windowFlags() & Qt::WindowCloseButtonHint);
}

} // namespace
