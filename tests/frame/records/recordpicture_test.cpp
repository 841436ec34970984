// The picture of a record module, configured as certificates with their
// picture [image]: the panel under the list's trees, the edit window's
// picture field, the fixed file a picture is opened through, and the batch
// saves carrying the picture to every row, on both engines.
#include "modules.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/dialogs/showPicDlg.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordactions.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordpicture.h"
#include "frame/shell/shellcontext.h"
#include "platform/media/jpeg.h"
#include "platform/shell/shell.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/picturecaps.h"
#include "support/scopedrecordservices.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// RGB32 has no transparency. The pixels of a fresh QImage are undefined until they are filled.
QImage filled(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Encodes in memory, which gives the tests a valid picture that is not a JPEG.
QByteArray pngOf(const QImage &image)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

// A file that is missing or cannot be read gives empty bytes, so a comparison with a picture fails
// instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes missing folders first, since QFile does not. Returning the path lets a table of cases
// write its file and name it in one expression; the file is closed when the function ends, so the
// bytes are there for the reader.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    return path;
}

// Four certificates cover the ways a row can stand: E1 and E3 with different pictures, E2 with
// none, E4 with bytes that do not decode. The temporary folder and the shell's opener are replaced
// for each test, so opening a picture leaves a path and a file to check and starts no program.
class PictureTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // The fixed file goes to a temporary folder of this test's own.
        hadTemp = qEnvironmentVariableIsSet("TMPDIR");
        // qgetenv gives the same empty bytes for a variable that is unset and one that is empty,
        // so the flag above is needed to put back the right one of the two.
        savedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", opening.path().toLocal8Bit());
        // Returns true, which tells the caller that the file was opened, and keeps the path for
        // the test.
        Shell::setFileOpener([this](const QString &path) {
            opened << path;
            return true;
        });
        // The two pictures differ in size, 60 by 40 and 20 by 30, so a test can tell from the size
        // alone which row's picture it has got.
        first = Jpeg::encode(filled(60, 40, Qt::darkCyan));
        third = Jpeg::encode(filled(20, 30, Qt::red));
        // E1 and E3 with a picture, E2 without, E4 with bytes that are no picture.
        const std::pair<const char *, QByteArray> rows[] = {
            {"E1", first}, {"E2", {}}, {"E3", third}, {"E4", QByteArray("no picture")}};
        for (const auto &[number, bytes] : rows) {
            db().exec(u"insert into [证照管理] ([员工编号],[员工姓名],[所属部门],[证照编号]) values (?,?,?,?)"_s,
                      {QString::fromLatin1(number), u"员工"_s + QString::fromLatin1(number),
                       u"总公司\\生产部"_s, u"Z-"_s + QString::fromLatin1(number)});
            // Rows without bytes get no second statement, so the column of E2 stays null instead
            // of holding an empty value. Several tests check for null.
            if (!bytes.isEmpty())
                db().exec(u"update [证照管理] set [image]=? where [员工编号]=?"_s, {bytes, QString::fromLatin1(number)});
        }
        windows = std::make_unique<WindowRegistry>(dm);
        // The viewer is registered under its name before the form is built, and the tests fetch
        // that same window from the registry.
        windows->add(u"TfrmshowPic"_s, [](ShellContext &) { return new TfrmshowPic; });
        form = std::make_unique<RecordListForm>(windows->context(), pictureModule(), u"TfrmZhengZhao"_s);
        form->showAllRows();
    }
    void TearDown() override
    {
        form.reset();
        windows.reset();
        // The opener's lambda points to this fixture, so it has to be taken out before the fixture
        // is gone.
        Shell::setFileOpener({});
        if (hadTemp)
            qputenv("TMPDIR", savedTemp);
        else
            qunsetenv("TMPDIR");
        DataModuleTest::TearDown();
    }

    RecordSet &rows() { return form->recordSet(); }
    RecordEditForm &edit() { return *form->editForm(); }
    // Makes the row the current one of the list's record set, which the list's panel and the edit
    // window both go by.
    void go(const char *number) { ASSERT_TRUE(rows().locate(u"员工编号"_s, QString::fromLatin1(number))) << number; }
    // The edit window over the list's row of `number` as 单个修改 shows it,
    // without its modal loop; `editing` puts the row into edit first.
    void showEdit(const char *number, bool editing)
    {
        go(number);
        if (editing)
            rows().edit();
        // The modal loop is left out, so the test goes on directly after show() and needs no
        // queued lambda. The window is hidden again by a save, a cancel or the test itself.
        edit().prepare(RecordEditForm::View::Identity, u"修改证照信息"_s);
        edit().show();
    }
    // Reads the column from the table, past the list, so a change that is only pending does not
    // show here.
    QVariant stored(const char *number)
    {
        return db().scalar(u"select [image] from [证照管理] where [员工编号]=?"_s, {QString::fromLatin1(number)});
    }
    QLabel *listPicture() { return form->findChild<QLabel *>(u"Image3"_s); }
    QLabel *editPicture() { return edit().findChild<QLabel *>(u"Image1"_s); }
    // One fixed name in the temporary folder, so a second opening replaces the file of the first.
    QString fixedFile() const { return QDir(opening.path()).filePath(u"1.jpg"_s); }
    TfrmshowPic *viewer() { return windows->as<TfrmshowPic>(u"TfrmshowPic"_s); }
    // Saves the edit window with 保存; a batch save's question is answered Yes.
    void save(bool batch = false)
    {
        if (batch)
            script.answer(Prompt::Answer::Yes);
        // A batch save asks before it writes, so its Yes has to be scripted before the click; a
        // single save goes through without a question.
        child<QPushButton>(&edit(), "BitBtn1")->click();
    }

    // The program folder of the test. Files under its photo subfolder lie where the picture dialog
    // starts.
    TempProgramFolder program;
    // Source pictures from outside the program folder; kept apart from the folder that receives
    // the opened file.
    QTemporaryDir pictures;
    QTemporaryDir opening;
    bool hadTemp = false;
    QByteArray savedTemp;
    QStringList opened;
    QByteArray first;
    QByteArray third;
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<RecordListForm> form;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
KORVAN_ENGINES(PictureTest);

TEST_P(PictureTest, AChosenPictureIsStoredAsJpegAndAFileWithoutOneIsRefused)
{
    // The cut-off case keeps two thirds of these bytes: the start is that of a real JPEG, but the
    // picture is not whole.
    const QByteArray jpeg = Jpeg::encode(filled(48, 36, Qt::darkGreen));
    const struct Case {
        const char *name;
        QString file;
        QSize stored; // invalid: refused
        bool sameBytes;
    } cases[] = {
        {"a JPEG keeps its bytes", writeFile(program.path(u"photo/证照.jpg"_s), jpeg), QSize(48, 36), true},
        {"a PNG becomes a JPEG", writeFile(pictures.filePath(u"证照.png"_s), pngOf(filled(30, 20, Qt::blue))),
         QSize(30, 20), false},
        {"a text named .jpg is refused", writeFile(pictures.filePath(u"假的.jpg"_s), QByteArray("这不是图片")),
         QSize(), false},
        {"a cut-off JPEG is refused", writeFile(pictures.filePath(u"截断.jpg"_s), jpeg.left(jpeg.size() * 2 / 3)),
         QSize(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // E2 starts without a picture, so an empty picture field after a refusal means that
        // nothing got in, not that an old picture was kept.
        showEdit("E2", true);
        script.clear();
        // For a file dialog the scripted answer is the path the operator would choose.
        script.answerText(c.file);
        child<QPushButton>(&edit(), "SpeedButton2")->click();
        ASSERT_FALSE(script.shown().isEmpty());
        // The dialog is the first thing shown. After a refusal the message is the last, so the two
        // are looked at separately.
        const ScriptedPrompt::Shown dialog = script.shown().first();
        EXPECT_EQ(dialog.kind, ScriptedPrompt::Kind::OpenFile);
        EXPECT_EQ(dialog.caption, u"选择图片"_s);
        EXPECT_EQ(dialog.folder, AppPaths::file(u"photo"_s));
        if (!c.stored.isValid()) {
            EXPECT_EQ(script.last().text, u"照片格式不对！"_s);
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            EXPECT_TRUE(edit().isVisible());
            EXPECT_EQ(rows().state(), RecordSet::State::Edit);
            // The row stays in edit, but without a changed column: the refused bytes did not reach
            // it even for a moment that lasted.
            EXPECT_TRUE(RecordActions::changedColumns(rows()).isEmpty());
            EXPECT_TRUE(editPicture()->pixmap().isNull());
            edit().cancelEdit();
            EXPECT_TRUE(stored("E2").isNull()) << "nothing written";
            continue;
        }
        EXPECT_EQ(rows().state(), RecordSet::State::Edit);
        EXPECT_FALSE(editPicture()->pixmap().isNull());
        save();
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
        EXPECT_FALSE(edit().isVisible());
        const QByteArray bytes = stored("E2").toByteArray();
        // Decoded again, so the PNG case proves that what was stored is a JPEG of the same size,
        // 30 by 20.
        EXPECT_EQ(Jpeg::decode(bytes).size(), c.stored);
        // A JPEG is stored byte for byte; encoding it again would lose quality. For a converted
        // PNG there are no bytes to compare with.
        if (c.sameBytes) {
            EXPECT_EQ(bytes, jpeg);
        }
        // Puts E2 back to having no picture and reloads the list, so the next case starts from the
        // same row.
        db().exec(u"update [证照管理] set [image]=null where [员工编号]='E2'"_s);
        form->showAllRows();
    }
}

TEST_P(PictureTest, CancellingThePictureEmptiesTheColumnOfARowThatHasOne)
{
    const struct Case {
        const char *name;
        const char *number;
        // Does double duty: it says whether the row has a picture to begin with and so whether
        // emptying it counts as a change.
        bool changed;
    } cases[] = {{"with a picture", "E1", true}, {"without a picture", "E2", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row is not put into edit here, because the button has to do that itself.
        showEdit(c.number, false);
        EXPECT_EQ(editPicture()->pixmap().isNull(), !c.changed);
        script.clear();
        child<QPushButton>(&edit(), "SpeedButton7")->click();
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(rows().state(), RecordSet::State::Edit) << "the row is put into edit";
        // Emptying a column that was already empty is no change, although the row is in edit all
        // the same. The save that follows succeeds in both cases.
        EXPECT_EQ(RecordActions::changedColumns(rows()).isEmpty(), !c.changed);
        EXPECT_TRUE(rows().blob(u"image"_s).isEmpty());
        EXPECT_TRUE(editPicture()->pixmap().isNull());
        save();
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
        EXPECT_TRUE(stored(c.number).isNull());
    }
    EXPECT_EQ(stored("E3").toByteArray(), third) << "the other rows keep theirs";
}

TEST_P(PictureTest, OpeningWritesTheFixedFileAndHandsItToTheShell)
{
    const struct Case {
        const char *name;
        // Both buttons are wrapped in a function, so one set of checks holds for the list and for
        // the edit window.
        std::function<void()> open;
    } openers[] = {
        {"the list's 打开图片", [this] { child<QPushButton>(form.get(), "SpeedButton20")->click(); }},
        {"the edit window's 打开图片", [this] {
             edit().prepare(RecordEditForm::View::Identity, u"修改证照信息"_s);
             edit().show();
             child<QPushButton>(&edit(), "SpeedButton4")->click();
             edit().hide();
         }},
    };
    for (const Case &c : openers) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // Removed first, so the bytes read below must come from this opener and not from the round
        // before.
        QFile::remove(fixedFile());
        go("E1");
        c.open();
        EXPECT_EQ(opened, QStringList{fixedFile()});
        EXPECT_EQ(RecordPicture::openedFile(), fixedFile());
        EXPECT_EQ(readAll(fixedFile()), first);
        go("E3");
        c.open();
        // The list of opened paths is not cleared between the rows: E1 made it one, E3 two, and
        // the rows without a usable picture must leave it at two.
        EXPECT_EQ(opened.size(), 2);
        EXPECT_EQ(readAll(fixedFile()), third) << "the file is replaced";
        for (const char *none : {"E2", "E4"}) {
            go(none);
            c.open();
            EXPECT_EQ(opened.size(), 2) << none << ": nothing is opened without a picture";
            // The earlier picture is still in the file, so it was neither emptied nor overwritten
            // by the failed attempts.
            EXPECT_EQ(readAll(fixedFile()), third);
        }
        EXPECT_TRUE(script.shown().isEmpty());
    }

    // A file that cannot be written is said, and nothing is opened.
    opened.clear();
    QFile::remove(fixedFile());
    // A folder with the fixed name makes it impossible to open a file there for writing. The file
    // left by the loop has to go first, or the folder could not be made.
    ASSERT_TRUE(QDir(opening.path()).mkdir(u"1.jpg"_s));
    go("E1");
    child<QPushButton>(form.get(), "SpeedButton20")->click();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    // The message names the path in the form the platform writes it, so the expected text is
    // converted the same way.
    EXPECT_TRUE(script.last().text.contains(QDir::toNativeSeparators(fixedFile()))) << script.last().text.toStdString();
}

TEST_P(PictureTest, TheListsPanelFollowsTheRow)
{
    QLabel *picture = listPicture();
    ASSERT_NE(picture, nullptr);
    // Picture and text exclude each other: either there is a pixmap and no text, or no pixmap and
    // the text 没有图片. Checking both halves catches a label that was only partly switched.
    const auto showsPicture = [picture] { return !picture->pixmap().isNull() && picture->text().isEmpty(); };
    const auto showsNone = [picture] { return picture->pixmap().isNull() && picture->text() == u"没有图片"_s; };
    go("E1");
    EXPECT_TRUE(showsPicture());
    go("E2");
    EXPECT_TRUE(showsNone());
    go("E3");
    EXPECT_TRUE(showsPicture());
    go("E4");
    EXPECT_TRUE(showsNone()) << "bytes that are no JPEG";
    // A picture put into the row shows at once.
    rows().setValue(u"image"_s, first);
    EXPECT_TRUE(showsPicture());
    // The cancel gives the row its old bytes back, those of E4, and the panel has to follow that
    // too.
    rows().cancel();
    EXPECT_TRUE(showsNone());
    go("E1");
    // Moves from a row with a picture to a new one, so a panel that did not follow would still
    // show E1's.
    rows().append();
    EXPECT_TRUE(showsNone()) << "a row being added";
    rows().cancel();
    // No certificate has the key 0, so the list is empty and there is no current row to take a
    // picture from.
    form->openList(u"select * from [证照管理] where [编号]=0"_s);
    EXPECT_TRUE(showsNone()) << "an empty list";
}

TEST_P(PictureTest, ZoomShowsThePictureInTheViewer)
{
    TfrmshowPic *shown = viewer();
    ASSERT_NE(shown, nullptr);
    // The list shows the viewer with a picture only; the edit window shows
    // it empty without one.
    const struct Case {
        const char *name;
        const char *number;
        bool fromEdit;
        bool viewerShown;
        // The size of the picture seen in the viewer. An invalid size stands for no picture,
        // whether the viewer was shown or not.
        QSize size;
    } cases[] = {
        {"the list, a row with a picture", "E1", false, true, QSize(60, 40)},
        {"the list, a row without", "E2", false, false, QSize()},
        {"the list, bytes that are no picture", "E4", false, false, QSize()},
        {"the edit window, a row with a picture", "E3", true, true, QSize(20, 30)},
        {"the edit window, a row without", "E2", true, true, QSize()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        go(c.number);
        bool viewerShown = false;
        QSize size;
        // Closes the viewer if it shows, and tells what it showed.
        QTimer::singleShot(0, shown, [&] {
            if (!shown->isVisible())
                return;
            viewerShown = true;
            size = shown->hasPicture() ? shown->picture().size() : QSize();
            shown->reject();
        });
        if (c.fromEdit) {
            edit().prepare(RecordEditForm::View::Identity, u"修改证照信息"_s);
            edit().show();
            child<QPushButton>(&edit(), "SpeedButton8")->click();
            edit().hide();
        } else {
            child<QPushButton>(form.get(), "SpeedButton19")->click();
        }
        // Lets the queued lambda run when the viewer was not shown. It refers to variables of this
        // round and must not be left waiting after they are gone.
        QCoreApplication::processEvents();
        EXPECT_EQ(viewerShown, c.viewerShown);
        EXPECT_EQ(size, c.size);
        // The first case leaves E1's picture in the viewer. The second does not show the viewer,
        // yet it must hold no picture afterwards, so an old one cannot turn up later.
        EXPECT_EQ(shown->hasPicture(), c.size.isValid());
    }
}

TEST_P(PictureTest, HidingTheDepartmentsHidesThePictureWithTheTrees)
{
    // A widget counts as visible only while its window is shown, so without this the checks on the
    // panel would fail from the start.
    form->show();
    auto *panel = form->findChild<QWidget *>(u"picturePanel"_s);
    auto *trees = form->findChild<QWidget *>(u"TreeView1"_s);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(trees, nullptr);
    EXPECT_TRUE(panel->isVisible());
    go("E1");
    child<QToolButton>(form.get(), "toggleTreeButton")->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(trees->isVisible());
    // The row changes while the panel is hidden. When it comes back it must show E2's state, not
    // the picture of E1 it was hidden with.
    go("E2");
    child<QToolButton>(form.get(), "toggleTreeButton")->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(trees->isVisible());
    EXPECT_EQ(listPicture()->text(), u"没有图片"_s) << "the row moved while the panel was hidden";
}

TEST_P(PictureTest, ABatchAddGivesEveryPickedEmployeeThePicture)
{
    // P2 belongs to a deeper department, so a row that took its department from another employee
    // would be noticed.
    const char *const picked[][3] = {{"P1", "赵一", "总公司\\生产部"}, {"P2", "钱二", "总公司\\生产部\\一车间"}, {"P3", "孙三", "总公司\\生产部"}};
    for (const auto &p : picked) {
        // One list of values serves both inserts, as their columns come in the same order. The
        // position is made from the number, 职务P1 for P1, and so differs for each employee.
        const QVariantList employee = {QString::fromLatin1(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                                       u"职务"_s + QString::fromLatin1(p[0])};
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务]) values (?,?,?,?)"_s, employee);
        db().exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[操作员]) values (?,?,?,?,'admin')"_s,
                  employee);
    }
    const QByteArray jpeg = Jpeg::encode(filled(40, 50, Qt::magenta));
    const QString file = writeFile(program.path(u"photo/执照.jpg"_s), jpeg);
    RecordServices::current().pickEmployees = [] { return true; };
    bool saved = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().view(), RecordEditForm::View::Picked);
        script.answerText(file);
        child<QPushButton>(&edit(), "SpeedButton2")->click();
        // The same certificate number goes into the three rows, and the query below finds the
        // added rows by it.
        typeInto(child<QLineEdit>(&edit(), "DBEdit9"), u"B-100"_s);
        save(true);
        saved = !edit().isVisible();
        // A refused save leaves the window open and addRecord would not return. The cancel ends
        // the call, and the flag then reports the failure.
        if (!saved)
            edit().cancelEdit();
    });
    form->addRecord();
    EXPECT_TRUE(saved);
    EXPECT_EQ(script.last().text, u"保存成功！"_s);
    const Rows added = db().query(
        u"select [编号],[员工编号],[员工姓名],[所属部门],[职务],[image] from [证照管理] where [证照编号]='B-100' order by [编号]"_s);
    ASSERT_EQ(added.size(), 3);
    // Collects the keys in a set, where equal ones fall together; three entries mean that each row
    // got its own.
    QSet<qint64> keys;
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(picked[r][0]);
        keys.insert(added.value(r, u"编号"_s).toLongLong());
        EXPECT_EQ(added.value(r, u"员工编号"_s).toString(), QString::fromLatin1(picked[r][0]));
        EXPECT_EQ(added.value(r, u"员工姓名"_s).toString(), QString::fromUtf8(picked[r][1]));
        EXPECT_EQ(added.value(r, u"所属部门"_s).toString(), QString::fromUtf8(picked[r][2]));
        EXPECT_EQ(added.value(r, u"职务"_s).toString(), u"职务"_s + QString::fromLatin1(picked[r][0]));
        EXPECT_EQ(added.value(r, u"image"_s).toByteArray(), jpeg);
    }
    EXPECT_EQ(keys.size(), 3);
    // The list holds the three rows with their picture.
    for (const auto &p : picked) {
        // Looked up without reloading the list, so the new rows must have been brought into it by
        // the save, picture included.
        go(p[0]);
        EXPECT_EQ(rows().blob(u"image"_s), jpeg) << p[0];
    }
}

TEST_P(PictureTest, ABatchModifyChoosingAPictureGivesItToEveryListedRow)
{
    const QByteArray jpeg = Jpeg::encode(filled(32, 24, Qt::darkYellow));
    const QString file = writeFile(pictures.filePath(u"新图片.jpg"_s), jpeg);
    // E9 lies in another department and is outside what the list shows. It is the proof that the
    // batch writes to the listed rows and not to the whole table.
    db().exec(u"insert into [证照管理] ([员工编号],[所属部门]) values ('E9','总公司\\销售部')"_s);
    form->showAllRows(); // E1 to E4: E9 is outside the scope
    ASSERT_EQ(rows().recordCount(), 4);
    bool saved = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().view(), RecordEditForm::View::Batch);
        EXPECT_EQ(child<QPushButton>(&edit(), "findRowsButton")->text(), u"查找记录"_s);
        // A double-click on the batch panel's rows chooses the picture.
        auto *grid = child<DataGrid>(&edit(), "DBGridEh2");
        QTableView *view = grid->view();
        // The centre of a cell in the first row is needed as a point to click. An invalid
        // rectangle would mean that the cell is not laid out, and the clicks would miss.
        const QRect cell = view->visualRect(view->model()->index(0, 2));
        ASSERT_TRUE(cell.isValid());
        // The file dialog opens within the double-click, so its answer is given before the mouse
        // events are sent.
        script.answerText(file);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.shown().first().kind, ScriptedPrompt::Kind::OpenFile);
        save(true);
        saved = !edit().isVisible();
        if (!saved)
            edit().cancelEdit();
    });
    form->batchEdit();
    EXPECT_TRUE(saved);
    EXPECT_EQ(script.last().text, u"保存成功！"_s);
    // The same bytes in all four rows: the pictures of E1 and E3 are replaced, E2 gains one, and
    // the unusable bytes of E4 are gone.
    for (const char *number : {"E1", "E2", "E3", "E4"})
        EXPECT_EQ(stored(number).toByteArray(), jpeg) << number;
    EXPECT_TRUE(stored("E9").isNull()) << "a row outside the list keeps none";
}

TEST_P(PictureTest, TheFindButtonCarriesTheModulesCaption)
{
    EXPECT_EQ(child<QPushButton>(&edit(), "findRowsButton")->text(), u"查找记录"_s);
    // A second module with its own caption and without a picture column, to show that both the
    // text and the panel come from the module and are not fixed in the forms.
    RecordListForm training(windows->context(), trainingModule(), u"TfrmPeiXun"_s);
    EXPECT_EQ(child<QPushButton>(training.editForm(), "findRowsButton")->text(), u"查找要修改的培训"_s);
    EXPECT_EQ(training.findChild<QWidget *>(u"picturePanel"_s), nullptr) << "no picture column, no panel";
}

TEST_P(PictureTest, PicturesBeyondTheCapsAreRefusedBeforeTheyAreDecodedAndTrailersAreCutOff)
{
    const QString tooManyPixels = u"照片太大：宽高不能超过 5000 像素，总共不能超过 1600 万像素。"_s;
    const QString fileTooLarge = u"照片文件太大：文件不能超过 8 MB。"_s;
    const QByteArray jpeg = smallJpeg();
    // The cases reach the limits in different ways. 6000 by 10 is only 60,000 pixels, so it is
    // refused for its side alone; 65000 by 65000 would be over four thousand million. 9 << 20 is 9
    // MB, above the limit for the file, while 3 << 20 is 3 MB and below it, so that file is
    // accepted and cut.
    const struct Case {
        const char *name;
        QString file;
        QString message; // empty: stored
        QByteArray stored;
    } cases[] = {
        {"a JPEG whose header says 65000 a side", writeFile(pictures.filePath(u"huge.jpg"_s), jpegDeclaring(65000, 65000)),
         tooManyPixels, {}},
        {"a PNG whose header says 60000 a side", writeFile(pictures.filePath(u"huge.png"_s), pngDeclaring({60000, 60000})),
         tooManyPixels, {}},
        {"a whole PNG 6000 wide", writeFile(pictures.filePath(u"wide.png"_s), pngOf(filled(6000, 10, Qt::blue))),
         tooManyPixels, {}},
        {"a whole JPEG 6000 wide", writeFile(pictures.filePath(u"wide.jpg"_s), Jpeg::encode(filled(6000, 10, Qt::blue))),
         tooManyPixels, {}},
        {"a PNG file over the cap", writeFile(pictures.filePath(u"big.png"_s), padded(pngOf(filled(8, 8, Qt::red)), 9 << 20)),
         fileTooLarge, {}},
        {"a JPEG with 3 MB of zeros after it", writeFile(pictures.filePath(u"padded.jpg"_s), padded(jpeg, 3 << 20)),
         QString(), jpeg},
    };
    // Starts only after the files have been made, so the memory for encoding them is not counted
    // against the choosing.
    const PeakMemoryGrowth memory;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showEdit("E2", true);
        // Another change made before the picture is chosen; a refusal must leave it in its box.
        typeInto(child<QLineEdit>(&edit(), "DBEdit9"), u"Z-新"_s);
        script.clear();
        script.answerText(c.file);
        child<QPushButton>(&edit(), "SpeedButton2")->click();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(script.last().text, c.message);
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_TRUE(edit().isVisible());
            EXPECT_EQ(rows().state(), RecordSet::State::Edit);
            EXPECT_TRUE(editPicture()->pixmap().isNull());
            EXPECT_EQ(child<QLineEdit>(&edit(), "DBEdit9")->text(), u"Z-新"_s) << "what was typed stays";
            edit().cancelEdit();
            EXPECT_TRUE(stored("E2").isNull()) << "nothing written";
            continue;
        }
        save();
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
        EXPECT_EQ(stored("E2").toByteArray(), c.stored) << "nothing after the end of the picture is stored";
        // The accepted case also stored the typed number, so both columns go back to what the row
        // began with.
        db().exec(u"update [证照管理] set [image]=null,[证照编号]='Z-E2' where [员工编号]='E2'"_s);
        form->showAllRows();
    }
    // Decoding 65000 by 65000 pixels at four bytes each would take about 17 GB. Staying under the
    // limit shows that the size was read from the header and the picture turned away before that.
    EXPECT_LT(memory.growth(), kHundredMegabytes);
}

TEST_P(PictureTest, AStoredPictureBeyondTheCapsShowsReducedOrNotAtAll)
{
    // Written straight into the table, since choosing such pictures through the edit window is
    // refused. Only the showing is tested here.
    db().exec(u"update [证照管理] set [image]=? where [员工编号]='E1'"_s, {jpegDeclaring(65000, 65000)});
    db().exec(u"update [证照管理] set [image]=? where [员工编号]='E3'"_s, {Jpeg::encode(filled(6000, 10, Qt::red))});
    form->showAllRows();
    const PeakMemoryGrowth memory;
    go("E1");
    EXPECT_TRUE(listPicture()->pixmap().isNull());
    EXPECT_EQ(listPicture()->text(), u"没有图片"_s);
    go("E3");
    // Unlike E1, this is a whole picture. It is over the limit for the side, but can be decoded at
    // a smaller scale and is shown that way.
    EXPECT_FALSE(listPicture()->pixmap().isNull());
    showEdit("E1", false);
    EXPECT_TRUE(editPicture()->pixmap().isNull());
    edit().close();
    bool zoomed = false;
    // Has to be arranged before zoom is called, because the viewer holds that call until it is
    // closed. 6000 by 10 at half its size gives 3000 by 5, within the limit of 5000 a side.
    whenShown(viewer(), [&] {
        zoomed = true;
        EXPECT_EQ(viewer()->picture().size(), QSize(3000, 5)) << "decoded at half its size";
        viewer()->reject();
    });
    go("E3");
    RecordPicture::zoom(*windows, rows().blob(u"image"_s), false);
    // The size is checked inside the callback, so the flag is needed to notice a viewer that did
    // not appear.
    EXPECT_TRUE(zoomed);
    EXPECT_LT(memory.growth(), kHundredMegabytes);
}

} // namespace
