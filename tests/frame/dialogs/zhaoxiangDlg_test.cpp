// The camera dialog with a fake camera: snapshots written under photo/ as a
// bitmap and a JPEG, shown and loaded into the current row of the opener's
// list, on both engines; the office variant opens its bitmap with the shell.
#include "dialogtest.h"
#include "frame/frame_fixture.h"

#include "frame/dialogs/zhaoxiangDlg.h"
#include "platform/db/recordset.h"
#include "platform/media/camera.h"
#include "platform/media/jpeg.h"
#include "platform/shell/shell.h"
#include "platform/ui/scriptedprompt.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A camera that shows nothing and hands out a picture of the set size.
struct FakeCameraState {
    int made = 0;
    int starts = 0;
    bool present = true;
    QSize frameSize{64, 48};
    QColor colour = Qt::darkCyan;
};

// The camera keeps only a reference to the test's state and reads it at each call. A test can
// therefore change the frame size or colour between two shots without a new start, while a change
// of present counts from the next start.
class FakeCamera : public CameraSource {
public:
    explicit FakeCamera(FakeCameraState &state)
        : m_state(state)
    {
        ++m_state.made;
    }
    bool start(QWidget *) override
    {
        ++m_state.starts;
        m_running = m_state.present;
        return m_running;
    }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    QImage frame() const override
    {
        // A null image stands for "no picture": it is what the dialog gets before a start, after a
        // stop and when the start found no camera.
        if (!m_running)
            return {};
        QImage image(m_state.frameSize, QImage::Format_RGB32);
        image.fill(m_state.colour);
        return image;
    }

private:
    FakeCameraState &m_state;
    bool m_running = false;
};

// The fixture swaps the camera and the shell's file opener for fakes, then leaves rows on the
// single employee 1001 in Browse state. It owns the record set and the label that the dialog is
// given as bare pointers, so both have to outlive the dialog's use of them.
class CameraDialog : public DataModuleTest {
protected:
    void prepare() override
    {
        DataModuleTest::prepare();
        // The factory hands each new camera the fixture's own state, so a test steers a camera
        // that it never holds itself.
        setCameraSourceFactory([this] { return std::make_unique<FakeCamera>(camera); });
        // The opener records the path and reports success, so no program is launched and a test
        // can check what would have been opened.
        Shell::setFileOpener([this](const QString &path) {
            opened << path;
            return true;
        });
        db().exec(u"insert into [人事档案] ([编号],[姓名]) values ('1001','张三')"_s);
        rows = std::make_unique<RecordSet>(db());
        rows->open(u"select * from [人事档案] order by [编号]"_s);
        photo = std::make_unique<QLabel>();
        photo->resize(100, 130);
    }
    void TearDown() override
    {
        // The order matters: the dialog goes first because it was given pointers to rows and
        // photo, and the record set goes before the base class takes down the database it was
        // built on. Both hooks are emptied because their lambdas capture this fixture.
        dialog.reset();
        rows.reset();
        setCameraSourceFactory({});
        Shell::setFileOpener({});
        DataModuleTest::TearDown();
    }
    // Each call replaces the dialog, so a reference returned earlier is dead after the next call.
    // The name is passed as a function that holds its own copy of the string; photo and rows stay
    // the fixture's.
    TfrmZhaoxiang &employeeCamera(const QString &name)
    {
        dialog = std::make_unique<TfrmZhaoxiang>();
        CameraTarget target;
        target.name = [name] { return name; };
        target.photo = photo.get();
        target.rows = rows.get();
        target.blobField = u"Image"_s;
        dialog->prepare(TfrmZhaoxiang::Use::Employee, target);
        return *dialog;
    }
    QPushButton *button(const char *name) { return child<QPushButton>(dialog.get(), name); }
    QString photoFile(const QString &name) { return folder.path(u"photo/"_s + name); }

    TempProgramFolder folder;
    ScriptedPrompt script;
    FakeCameraState camera;
    QStringList opened;
    std::unique_ptr<RecordSet> rows;
    std::unique_ptr<QLabel> photo;
    std::unique_ptr<TfrmZhaoxiang> dialog;
};
KORVAN_ENGINES(CameraDialog);

TEST_P(CameraDialog, ASnapshotIsWrittenShownAndLoadedIntoTheRow)
{
    TfrmZhaoxiang &cam = employeeCamera(u"张三"_s);
    EXPECT_EQ(cam.windowTitle(), u"照相机"_s);
    // The dialog has not been shown yet, so isVisible would be false for each button. isVisibleTo
    // asks whether the button would appear once its dialog does.
    EXPECT_TRUE(button("SpeedButton3")->isVisibleTo(&cam));
    EXPECT_FALSE(button("SpeedButton7")->isVisibleTo(&cam));
    EXPECT_FALSE(button("SpeedButton8")->isVisibleTo(&cam));

    button("SpeedButton3")->click();
    EXPECT_FALSE(QFile::exists(photoFile(u"张三.bmp"_s))) << "保存图像 before 启动视频 writes nothing";
    script.clear();
    EXPECT_EQ(rows->state(), RecordSet::State::Browse);

    button("SpeedButton1")->click();
    button("SpeedButton3")->click();
    EXPECT_TRUE(QFile::exists(photoFile(u"张三.bmp"_s)));
    QFile jpg(photoFile(u"张三.jpg"_s));
    ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
    EXPECT_EQ(Jpeg::decode(jpg.readAll()).size(), QSize(64, 48));
    EXPECT_FALSE(photo->pixmap().isNull());
    EXPECT_EQ(rows->state(), RecordSet::State::Edit) << "the row waits for the form's save";
    EXPECT_EQ(Jpeg::decode(rows->blob(u"Image"_s)).size(), QSize(64, 48));
    // The query goes to the database and not through rows, so a null here beside a filled blob
    // above proves that the picture is held in the pending edit only.
    EXPECT_TRUE(db().scalar(u"select [Image] from [人事档案]"_s).isNull()) << "nothing is posted";

    // A second shot replaces both files and the picture.
    camera.frameSize = QSize(32, 40);
    // The camera is still running and the row is still in Edit, so a second shot needs neither a
    // new start nor a post in between.
    button("SpeedButton3")->click();
    // The first readAll left the position at the end of the file. Closing and opening again lets
    // the next read begin at the start of the new contents.
    jpg.close();
    ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
    EXPECT_EQ(Jpeg::decode(jpg.readAll()).size(), QSize(32, 40));
    EXPECT_EQ(QImage(photoFile(u"张三.bmp"_s)).size(), QSize(32, 40));
    rows->post();
    EXPECT_EQ(Jpeg::decode(db().scalar(u"select [Image] from [人事档案]"_s).toByteArray()).size(), QSize(32, 40));
    // Both shots came from one camera: the factory was called once for this dialog.
    EXPECT_EQ(camera.made, 1);
}

TEST_P(CameraDialog, ANewEmployeeGetsThePictureInItsNewRow)
{
    // The row is already in Insert when the picture arrives. Storing it must leave that state
    // alone, so that the post adds employee 1002 together with the picture.
    rows->append();
    rows->setValue(u"编号"_s, u"1002"_s);
    TfrmZhaoxiang &cam = employeeCamera(u"李四"_s);
    click(&cam, "SpeedButton1");
    click(&cam, "SpeedButton3");
    EXPECT_EQ(rows->state(), RecordSet::State::Insert);
    rows->post();
    EXPECT_EQ(Jpeg::decode(db().scalar(u"select [Image] from [人事档案] where [编号]='1002'"_s).toByteArray()).size(),
              QSize(64, 48));
}

TEST_P(CameraDialog, NamesStayInsideThePhotoFolder)
{
    // Each dot, slash and backslash turns into an underscore: the three characters of "../" give
    // "___", so "../x" is saved as "___x". An empty name is accepted too and leaves just the
    // extension, ".bmp" and ".jpg".
    const struct {
        const char *name;
        const char *files;
    } cases[] = {{"../x", "___x"}, {"a/b\\c", "a_b_c"}, {"", ""}};
    for (const auto &c : cases) {
        TfrmZhaoxiang &cam = employeeCamera(QString::fromUtf8(c.name));
        click(&cam, "SpeedButton1");
        click(&cam, "SpeedButton3");
        for (const char *ext : {".bmp", ".jpg"})
            EXPECT_TRUE(QFile::exists(photoFile(QString::fromUtf8(c.files) + QString::fromLatin1(ext)))) << c.name << ext;
        // The save left the row in Edit with a picture. Cancelling drops that, so the next name
        // starts from an unchanged row.
        rows->cancel();
    }
    // This is where "photo/../x.bmp" would have landed, one level above the photo folder.
    EXPECT_FALSE(QFile::exists(folder.path(u"x.bmp"_s)));
}

TEST_P(CameraDialog, ABitmapThatCannotBeWrittenStoresNothing)
{
    // A file where the photo folder should be: nothing can be written under it.
    QFile blocker(folder.path(u"photo"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TfrmZhaoxiang &cam = employeeCamera(u"张三"_s);
    click(&cam, "SpeedButton1");
    click(&cam, "SpeedButton3");
    // One box, naming the bitmap, is all that appears. The failed bitmap ends the whole save, so
    // the row never enters Edit and the label stays empty.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_TRUE(script.last().text.contains(u"张三.bmp"_s));
    EXPECT_EQ(rows->state(), RecordSet::State::Browse);
    EXPECT_TRUE(rows->blob(u"Image"_s).isEmpty());
    EXPECT_TRUE(photo->pixmap().isNull());
}

// Closing and showing the dialog again must not carry on with the earlier start, so the save after
// it finds no picture. The second half starts the camera anew, so that it is the stop button alone
// that makes the last save fail.
TEST_P(CameraDialog, ShownAgainItWaitsForANewStart)
{
    TfrmZhaoxiang &cam = employeeCamera(u"张三"_s);
    click(&cam, "SpeedButton1");
    cam.show();
    cam.close();
    cam.show();
    click(&cam, "SpeedButton3");
    EXPECT_FALSE(QFile::exists(photoFile(u"张三.bmp"_s)));
    click(&cam, "SpeedButton1");
    click(&cam, "SpeedButton2");
    click(&cam, "SpeedButton3");
    EXPECT_FALSE(QFile::exists(photoFile(u"张三.bmp"_s))) << "stopped";
    cam.close();
}

// 保存图像 without a picture (no camera, not started yet, stopped) writes
// nothing, stores nothing, opens nothing and says which file it could not
// save, in the error box.
TEST_P(CameraDialog, SavingWithoutAPictureSaysTheFileCouldNotBeSaved)
{
    struct Case {
        const char *why;
        bool present;
        QStringList before; // buttons clicked before 保存图像
        bool office;
    };
    const Case cases[] = {
        {"no camera", false, {u"SpeedButton1"_s}, false},
        {"not started", true, {}, false},
        {"stopped", true, {u"SpeedButton1"_s, u"SpeedButton2"_s}, false},
        {"no camera, office", false, {u"SpeedButton1"_s}, true},
        {"not started, office", true, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The fake reads this flag when it is started, so it has to be set before the clicks
        // below.
        camera.present = c.present;
        QString file = photoFile(u"张三.bmp"_s);
        if (c.office) {
            dialog = std::make_unique<TfrmZhaoxiang>();
            // The office use is prepared without a target: it has no row or label to fill, and its
            // file name is fixed instead of taken from a person.
            dialog->prepare(TfrmZhaoxiang::Use::Office);
            file = photoFile(u"Velkaro人事照相.bmp"_s);
        } else {
            employeeCamera(u"张三"_s);
        }
        for (const QString &b : c.before)
            click(dialog.get(), b.toLatin1().constData());
        // Boxes that the earlier clicks may have raised are dropped, so the count of one below
        // belongs to the save alone.
        script.clear();
        click(dialog.get(), c.office ? "SpeedButton7" : "SpeedButton3");
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, u"无法保存图像文件【"_s + file + u"】！"_s);
        EXPECT_EQ(script.last().caption, u"错误"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
        EXPECT_FALSE(QFile::exists(file));
        // The list of opened paths, the row and the label are shared by all the cases, so
        // something stored or opened in one case would also show up in those after it.
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(rows->state(), RecordSet::State::Browse);
        EXPECT_TRUE(photo->pixmap().isNull());
    }
}

TEST_P(CameraDialog, TheTalentVariantStoresIntoItsOwnRows)
{
    // The talent rows live in another table with their own picture column. The fixture's employee
    // rows are not part of this target, and the picture is read back from [人才储备].
    db().exec(u"insert into [人才储备] ([姓名]) values ('赵六')"_s);
    RecordSet talent(db());
    talent.open(u"select * from [人才储备]"_s);
    dialog = std::make_unique<TfrmZhaoxiang>();
    CameraTarget target;
    target.name = [] { return u"赵六"_s; };
    target.photo = photo.get();
    target.rows = &talent;
    target.blobField = u"image"_s;
    dialog->prepare(TfrmZhaoxiang::Use::Talent, target);
    EXPECT_TRUE(button("SpeedButton8")->isVisibleTo(dialog.get()));
    EXPECT_FALSE(button("SpeedButton3")->isVisibleTo(dialog.get()));
    click(dialog.get(), "SpeedButton1");
    button("SpeedButton8")->click();
    talent.post();
    EXPECT_EQ(Jpeg::decode(db().scalar(u"select [image] from [人才储备]"_s).toByteArray()).size(), QSize(64, 48));
}

TEST_P(CameraDialog, TheOfficeSnapshotIsOpenedWithTheShell)
{
    dialog = std::make_unique<TfrmZhaoxiang>();
    dialog->prepare(TfrmZhaoxiang::Use::Office);
    EXPECT_TRUE(button("SpeedButton7")->isVisibleTo(dialog.get()));
    EXPECT_FALSE(button("SpeedButton3")->isVisibleTo(dialog.get()));
    EXPECT_FALSE(button("SpeedButton8")->isVisibleTo(dialog.get()));
    // The first click comes before the start, so there is no bitmap to open. The exact list
    // compared below then proves that only the second click reached the shell, and with the
    // bitmap's path.
    click(dialog.get(), "SpeedButton7");
    EXPECT_TRUE(opened.isEmpty());
    click(dialog.get(), "SpeedButton1");
    click(dialog.get(), "SpeedButton7");
    const QString bmp = photoFile(u"Velkaro人事照相.bmp"_s);
    EXPECT_EQ(opened, QStringList{bmp});
    EXPECT_EQ(QImage(bmp).size(), QSize(64, 48));
}

TEST_P(CameraDialog, AFrameOfMorePixelsThanAPhotoMayHaveIsScaledDownBeforeItIsEncoded)
{
    // The width is brought down from 8000 to 5000, a factor of 0.625. The height of 100 would
    // become 62.5 and comes out as 62. The bitmap has the reduced size as well as the JPEG.
    camera.frameSize = QSize(8000, 100);
    TfrmZhaoxiang &cam = employeeCamera(u"张三"_s);
    click(&cam, "SpeedButton1");
    click(&cam, "SpeedButton3");
    EXPECT_EQ(QImage(photoFile(u"张三.bmp"_s)).size(), QSize(5000, 62));
    QFile jpg(photoFile(u"张三.jpg"_s));
    ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
    const QByteArray written = jpg.readAll();
    EXPECT_TRUE(Jpeg::isWhole(written)) << "within the caps";
    EXPECT_EQ(Jpeg::decode(written).size(), QSize(5000, 62));
    rows->post();
    // The column holds the same bytes as the file on disk, not merely a picture of the same size.
    EXPECT_EQ(db().scalar(u"select [Image] from [人事档案]"_s).toByteArray(), written);
}

} // namespace
