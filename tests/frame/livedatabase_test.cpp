// The live database file is never opened by the program's own code: every
// door that opens or writes a file the operator named refuses the database,
// its -wal and a link to it, and afterwards the process still holds SQLite's
// locks: an outside client reads the file, the program saves a row, and a
// second outside client sees it.
#include "support/dbtest.h"
#include "support/livelocks.h"

#include "frame/records/recordpicture.h"
#include "platform/media/jpeg.h"
#include "platform/report/documentfile.h"
#include "platform/report/reportfiles.h"
#include "platform/report/templatefile.h"
#include "platform/text/boundedfile.h"
#include "platform/text/inifile.h"
#include "platform/text/livedatabase.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/gridlayoutfile.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/workbook/workbookreader.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kRefused = u"不能选择正在使用的数据库文件："_s;

// An outside SQLite client: opens the file, counts [选择员工], closes it.
int outsideCount(const QString &file)
{
    QProcess peek;
    peek.start(QStringLiteral(KORVAN_LOCK_HOLDER), {file, u"peek"_s});
    EXPECT_TRUE(peek.waitForFinished(30000));
    const QString said = QString::fromUtf8(peek.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(said.startsWith(u"rows "_s)) << said.toStdString();
    return said.mid(5).toInt();
}

// What must hold after any door was used on the live file.
void expectFileStillShared(TestDatabase &test, const QString &door)
{
    SCOPED_TRACE(door.toStdString());
    const QString file = test.sqliteFile();
    EXPECT_EQ(liveLockProblem(file), QString());
    const int before = outsideCount(file);
    test.db().exec(u"insert into [选择员工] ([员工编号],[操作员]) values (?,'door')"_s, {door.left(20)});
    EXPECT_EQ(outsideCount(file), before + 1) << "the program's save is not seen from outside";
    EXPECT_EQ(liveLockProblem(file), QString());
}

QByteArray fingerprint(const QString &file)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QFileInfo(file).lastModified().toString(Qt::ISODateWithMs).toUtf8());
    h.addData(QByteArray::number(QFileInfo(file).size()));
    return h.result();
}

struct Door {
    const char *name;
    // Uses the door on `path`; returns what the operator is told, or nullopt
    // where the door tells nothing of its own (its caller does).
    std::function<std::optional<QString>(const QString &path)> use;
};

QString thrownBy(const std::function<void()> &act)
{
    try {
        act();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

ReportDocument onePage()
{
    ReportDocument doc;
    doc.title = u"花名册"_s;
    doc.pages.append(ReportPage());
    doc.pages[0].addCell(QRectF(20, 20, 40, 6), u"张三"_s, FontSpec(), Qt::AlignCenter);
    return doc;
}

GridSnapshot oneRow()
{
    GridSnapshot grid;
    grid.title = u"花名册"_s;
    grid.columns = {{u"员工姓名"_s, QString(), false, 80, Qt::AlignLeft | Qt::AlignVCenter}};
    grid.rows = {{u"张三"_s}};
    return grid;
}

const Door kDoors[] = {
    {"open dialog", [](const QString &path) {
         ScriptedPrompt script;
         script.answerText(path);
         EXPECT_EQ(prompt().openFile(u"打开"_s, QString(), QString()), QString());
         return script.last().text;
     }},
    {"save dialog", [](const QString &path) {
         ScriptedPrompt script;
         script.answerText(path);
         EXPECT_EQ(prompt().saveFile(u"另存为"_s, QString(), QString()), QString());
         return script.last().text;
     }},
    {"settings and layout files", [](const QString &path) { return readBoundedFile(path, FileCaps::settings).error; }},
    {"settings written", [](const QString &path) {
         return thrownBy([&] { writeIniSection(path, u"Options"_s, {{u"net"_s, u"0"_s}}); });
     }},
    {"grid layout written", [](const QString &path) -> std::optional<QString> {
         EXPECT_FALSE(saveGridColumns(path, {GridColumn{.field = u"员工编号"_s, .title = u"编号"_s}}));
         return std::nullopt;
     }},
    {"report template read", [](const QString &path) { return loadTemplate(path).error; }},
    {"report template written", [](const QString &path) { return saveTemplate(ReportTemplate(), path); }},
    {"prepared report opened", [](const QString &path) {
         QString error;
         EXPECT_FALSE(loadPreparedReport(path, &error));
         return error;
     }},
    {"report saved (PDF for an unknown extension)", [](const QString &path) { return saveReportFile(onePage(), path); }},
    {"report saved as prepared report", [](const QString &path) { return savePreparedReport(onePage(), path); }},
    {"grid exported as text", [](const QString &path) {
         return thrownBy([&] { writeGridExport(oneRow(), ExportFormat::Text, path); });
     }},
    {"grid exported as workbook", [](const QString &path) {
         return thrownBy([&] { writeGridExport(oneRow(), ExportFormat::Excel, path); });
     }},
    {"photo", [](const QString &path) { return Jpeg::readFile(path).message(); }},
    {"record picture", [](const QString &path) { return RecordPicture::jpegFromFile(path).message(); }},
    {"workbook import", [](const QString &path) {
         QString error;
         EXPECT_FALSE(WorkbookReader::open(path, &error));
         return error;
     }},
};

// The doors that only read the file they are given.
const QStringList kReaders{u"settings and layout files"_s, u"report template read"_s, u"prepared report opened"_s,
                           u"photo"_s, u"record picture"_s, u"workbook import"_s};

// The live file itself, its write-ahead log, a link to it, and a chain of
// two links ending at the journal the file does not have yet.
enum class Target { File, Log, Link, JournalLink };

QString targetPath(TestDatabase &test, Target target)
{
    const QString file = test.sqliteFile();
    switch (target) {
    case Target::File:
        return file;
    case Target::Log:
        return file + u"-wal"_s;
    case Target::Link: {
        const QString link = QFileInfo(file).absolutePath() + u"/../link-to-database.db"_s;
        QFile::remove(link);
        EXPECT_TRUE(QFile::link(file, link));
        return link;
    }
    case Target::JournalLink: {
        const QString outside = QFileInfo(file).absolutePath() + u"/../"_s;
        QFile::remove(outside + u"link-to-link.db"_s);
        QFile::remove(outside + u"link-to-journal.db"_s);
        EXPECT_TRUE(QFile::link(file + u"-journal"_s, outside + u"link-to-journal.db"_s));
        EXPECT_TRUE(QFile::link(u"link-to-journal.db"_s, outside + u"link-to-link.db"_s));
        return outside + u"link-to-link.db"_s;
    }
    }
    return {};
}

TEST(LiveDatabase, EveryDoorRefusesTheLiveFileAndTheLocksStay)
{
    TestDatabase test(Engine::Sqlite);
    expectFileStillShared(test, u"start"_s);
    for (const Door &door : kDoors) {
        for (Target target : {Target::File, Target::Log, Target::Link, Target::JournalLink}) {
            const QString path = targetPath(test, target);
            const QString where = QString::fromUtf8(door.name) + u" on "_s + path;
            SCOPED_TRACE(where.toStdString());
            const QByteArray before = fingerprint(test.sqliteFile());
            const std::optional<QString> told = door.use(path);
            // A door that only reads may find nothing behind the link to the
            // journal not yet made; a door that writes refuses it.
            const bool refused = told && told->contains(kRefused + QDir::toNativeSeparators(path));
            if (told && target == Target::JournalLink && !refused) {
                EXPECT_TRUE(kReaders.contains(QString::fromUtf8(door.name))) << told->toStdString();
            } else if (told) {
                EXPECT_TRUE(refused) << told->toStdString();
            }
            EXPECT_EQ(fingerprint(test.sqliteFile()), before) << "the database file was written";
            EXPECT_FALSE(QFileInfo::exists(test.sqliteFile() + u"-journal"_s)) << "the journal was written";
            expectFileStillShared(test, where);
        }
    }
}

TEST(LiveDatabase, ABackupOverTheLiveFileIsRefused)
{
    TestDatabase test(Engine::Sqlite);
    for (Target target : {Target::File, Target::Log, Target::Link, Target::JournalLink}) {
        const QString path = targetPath(test, target);
        EXPECT_TRUE(thrownBy([&] { test.db().backupTo(path); }).contains(u"备份文件不能覆盖正在使用的数据库文件"_s));
        expectFileStillShared(test, path);
    }
}

TEST(LiveDatabase, OnlyTheLiveFileAndItsCompanionsAreRefused)
{
    TestDatabase test(Engine::Sqlite);
    const QString file = test.sqliteFile();
    const QString folder = QFileInfo(file).absolutePath();
    EXPECT_TRUE(LiveDatabase::isLive(file));
    EXPECT_TRUE(LiveDatabase::isLive(folder + u"/./database.db"_s));
    EXPECT_TRUE(LiveDatabase::isLive(file + u"-shm"_s));
    // A journal the file does not have yet is the database's own the moment it is made.
    EXPECT_TRUE(LiveDatabase::isLive(file + u"-journal"_s));
    EXPECT_FALSE(LiveDatabase::isLive(folder));
    EXPECT_FALSE(LiveDatabase::isLive(folder + u"/database.db.bak"_s));
    EXPECT_FALSE(LiveDatabase::isLive(folder + u"/other.db"_s));
    EXPECT_FALSE(LiveDatabase::isLive(QString()));
    // A copy of the database is an ordinary file.
    test.db().backupTo(folder + u"/copy.db"_s);
    EXPECT_FALSE(LiveDatabase::isLive(folder + u"/copy.db"_s));
    EXPECT_EQ(readBoundedFile(folder + u"/copy.db"_s, 64 * 1024 * 1024).status, BoundedFile::Status::Read);
    test.close();
    EXPECT_FALSE(LiveDatabase::isLive(file));
}

// Chosen in the program's file dialog (数据备份 saves over an existing file),
// the live file is refused before the dialog asks whether to replace it: the
// refusal is all the operator hears, and the dialog stays open for another
// name. Opening refuses it the same way.
TEST(LiveDatabase, TheFileDialogRefusesTheLiveFileBeforeAnyQuestion)
{
    TestDatabase test(Engine::Sqlite);
    const QString file = test.sqliteFile();
    for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptSave, QFileDialog::AcceptOpen}) {
        SCOPED_TRACE(int(mode));
        ScriptedPrompt script;
        const auto dialog = makeFileDialog(nullptr, u"数据备份"_s, file, u"所有文件 (*)"_s, mode);
        dialog->show();
        dialog->selectFile(file);
        // A question of Qt's own would wait for an answer: noted and closed.
        QStringList asked;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&asked] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    asked << box->text();
                    box->reject();
                }
            }
        });
        watch.start(50);
        // As the dialog's own button does.
        QMetaObject::invokeMethod(dialog.get(), "accept");
        watch.stop();
        EXPECT_EQ(script.texts(), QStringList{kRefused + QDir::toNativeSeparators(file)});
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u" / "_s).toStdString();
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for another choice";
        EXPECT_NE(dialog->result(), QDialog::Accepted);
    }
    expectFileStillShared(test, u"file dialog"_s);
}

// The file list's size column shows a size as the list writes it, whole.
TEST(FileDialog, TheSizeColumnShowsEverySizeWhole)
{
    const auto dialog = makeFileDialog(nullptr, u"打开"_s, QString(), u"所有文件 (*)"_s, QFileDialog::AcceptOpen);
    auto *list = dialog->findChild<QTreeView *>(u"treeView"_s);
    ASSERT_NE(list, nullptr);
    const int width = list->header()->sectionSize(ChineseFileListModel::Size);
    for (const qint64 size : {qint64(354) * 1024 + 999, qint64(999) * 1024 * 1024 + 1000, qint64(5) * 1024 * 1024 * 1024 + 7})
        EXPECT_GE(width, fileColumnWidth(list, QLocale().formattedDataSize(size)))
            << QLocale().formattedDataSize(size).toStdString();
    // The photo dialog's types read in Chinese.
    EXPECT_FALSE(photoFileFilter().contains(u"Image"_s));
    EXPECT_TRUE(photoFileFilter().startsWith(u"JPEG 图片文件 (*.jpg)"_s));
}

// The file dialog lists the database's folder, or starts on the database
// itself, and tells each file's type: by its name, never by reading it.
TEST(LiveDatabase, TheFileDialogTellsTypesWithoutOpeningTheFiles)
{
    TestDatabase test(Engine::Sqlite);
    const QString file = test.sqliteFile();
    const QString folder = QFileInfo(file).absolutePath();
    for (const QString &start : {folder, file}) {
        SCOPED_TRACE(start.toStdString());
        const auto dialog = makeFileDialog(nullptr, u"打开"_s, start, u"所有文件 (*)"_s, QFileDialog::AcceptOpen);
        dialog->show();
        auto *files = dialog->findChild<QFileSystemModel *>();
        ASSERT_NE(files, nullptr);
        // Waits until the dialog's own thread has told the database's type.
        const QDeadlineTimer deadline(10000);
        QString type;
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            type = files->type(files->index(file));
            if (!type.isEmpty() && !files->type(files->index(file + u"-wal"_s)).isEmpty())
                break;
        }
        EXPECT_FALSE(type.isEmpty());
        // Told by the name: the file's first bytes would have said SQLite.
        EXPECT_FALSE(type.contains(u"SQLite"_s, Qt::CaseInsensitive)) << type.toStdString();
        dialog->close();
        expectFileStillShared(test, u"file dialog"_s);
    }
}

} // namespace
