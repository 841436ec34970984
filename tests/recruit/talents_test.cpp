// The talent pool TfrmZhaopinRc as an operator uses it: talents added,
// checked and saved in TfrmAddzpRc, walked with its navigation buttons, their
// photos chosen, cleared and shot, the category tree, the selection history
// and the photo under the grid, deletes, queries and printing; the detail
// window TfrmRenCai and the recruitment settings TfrmSetZp.
#include "recruitlisttest.h"

#include "recruit/navigator.h"
#include "recruit/talentdetail.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/dialogs/showPicDlg.h"
#include "frame/dialogs/zhaoxiangDlg.h"
#include "frame/frame_fixture.h"
#include "frame/records/codetableeditor.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/media/camera.h"
#include "platform/media/jpeg.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/picturecaps.h"
#include "frame/records/listdetail.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// A camera that hands out a plain picture.
class StillCamera : public CameraSource {
public:
    // The assignment is also the result, so starting succeeds whatever widget is passed, and
    // frame() gives a picture from then on.
    bool start(QWidget *) override { return m_running = true; }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    // Until start() has run, and again after stop(), the result is a null QImage, so a shot from a
    // stopped camera yields no picture.
    QImage frame() const override
    {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return m_running ? image : QImage();
    }

private:
    bool m_running = false;
};

// The picture is small and of one colour, which is enough to tell a stored photo from none. Tests
// keep the returned bytes and compare them with the database column.
QByteArray jpegOf(Qt::GlobalColor colour)
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    return Jpeg::encode(image, 90);
}

class TalentsTest : public RecruitListTest {
protected:
    TalentsTest()
        : RecruitListTest("TfrmZhaopinRc")
    {
    }

    // The stub camera is put in place before the base prepares, so whatever the base sets up
    // already finds it and no test reaches for a real device.
    void prepare() override
    {
        setCameraSourceFactory([] { return std::make_unique<StillCamera>(); });
        RecruitListTest::prepare();
    }
    // The tests fetch windows by registered name through windows->as, from the frame (TfrmshowPic,
    // TfrmZhaoxiang) as well as from recruitment (TfrmRenCai, TfrmSetZp), so both groups are
    // registered.
    void registerWindows(WindowRegistry &registry) override
    {
        registerFrameWindows(registry);
        registerRecruitPages(registry);
    }
    // Printing is replaced by a record of what was asked for: the report name and the 姓名 of the
    // row that is current at that moment. Both lists grow together, so printedNames.last() belongs
    // to printed.last().
    void setServices(RecordServices &s) override
    {
        s.printReport = [this](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
            printed << name;
            printedNames << rows.value(u"姓名"_s).toString();
        };
    }
    // The factory is set through a free function and is not a member of the fixture, so it is
    // emptied here to keep the stub from reaching later tests.
    void TearDown() override
    {
        setCameraSourceFactory({});
        RecruitListTest::TearDown();
    }

    // Writes straight to the database, past the list and its window. A list that is already open
    // shows the new row only after it is read again. The returned key lets a test read or update
    // exactly this talent.
    int addTalent(const QString &name, const QString &type = {}, const QString &job = {}, const QString &status = u"待聘"_s)
    {
        return int(db().insertReturningKey(u"insert into [人才储备] ([姓名],[人才类型],[应聘岗位],[状态]) values (?,?,?,?)"_s,
                                           {name, type, job, status}, u"id"_s));
    }
    // Ordering by key makes the rows appear in the order the test added them, which the checks on
    // names() and recNo() count on.
    void openAll() { list->openList(u"select * from [人才储备] order by [id]"_s); }
    RecordEditForm &talentWindow() { return *list->editForm(); }
    // findChild gives nullptr for an unknown name and the callers click the result unchecked, so a
    // renamed button crashes the test instead of failing an expectation. line() behaves the same
    // way.
    QToolButton *button(const char *name) { return list->findChild<QToolButton *>(QString::fromUtf8(name)); }
    QLineEdit *line(const char *field) { return talentWindow().findChild<QLineEdit *>(QString::fromUtf8(field)); }
    // A table name can't be bound as a parameter, so it is pasted into the statement. Pass only
    // literals from the tests.
    int count(const QString &table) { return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt(); }
    // Reads by row number and does not step through the set, so a test can call it in the middle
    // of a scenario that depends on the current talent.
    QStringList names()
    {
        QStringList out;
        RecordSet &rs = list->recordSet();
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.valueAt(r, u"姓名"_s).toString();
        return out;
    }
    // A Null photo and an empty one both come back as an empty array. A test that must tell them
    // apart has to look at the QVariant itself.
    QByteArray storedPhoto(int id)
    {
        return db().scalar(u"select [Image] from [人才储备] where [id]=?"_s, {id}).toByteArray();
    }
    // Opens the talent window on the current talent and runs `act` in it.
    void editCurrent(const std::function<void()> &act)
    {
        // The action is registered before the click because the click is what shows the window.
        // Callers check the outcome right after this method, and their actions capture locals by
        // reference, so the action must have run by the time click() returns.
        whenShown(&talentWindow(), act);
        button("editButton")->click();
    }
    QString photoText() { return list->findChild<QLabel *>(u"Image3"_s)->text(); }
    // Looks a category up by the text in column 0. With no value it returns the top node itself:
    // node("人才类型") is the root, node("人才类型", "技术") the entry below it. The result is nullptr when
    // either is absent.
    QTreeWidgetItem *node(const QString &top, const QString &value = {})
    {
        auto *tree = list->findChild<QTreeWidget *>(u"TreeView2"_s);
        for (int t = 0; t < tree->topLevelItemCount(); ++t) {
            QTreeWidgetItem *n = tree->topLevelItem(t);
            if (n->text(0) != top)
                continue;
            if (value.isEmpty())
                return n;
            for (int c = 0; c < n->childCount(); ++c) {
                if (n->child(c)->text(0) == value)
                    return n->child(c);
            }
        }
        return nullptr;
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
    QStringList printed;
    QStringList printedNames;
};
KORVAN_ENGINES(TalentsTest);

// The steps build on each other. Each refused save leaves the window open with its input, so the
// next step corrects one box and meets the next check: name, then number, then date, then success.
TEST_P(TalentsTest, SavingKeepsTheWindowOnTheTalentAndContinuingStartsAFreshOne)
{
    // A new talent is given the current day as 登记日期. Fixing the clock lets the test expect
    // 2026-03-02 both in the box and in the stored row.
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    openAll();
    // This block only registers the scenario. It runs when the click on addButton below shows the
    // window, on the new row which that click started.
    whenShown(&talentWindow(), [&] {
        EXPECT_EQ(talentWindow().windowTitle(), u"添加人才信息"_s);
        // Both captions carry S; Alt+S is 保存并继续's alone.
        auto *stay = talentWindow().findChild<QPushButton *>(u"saveButton"_s);
        auto *cont = talentWindow().findChild<QPushButton *>(u"BitBtn1"_s);
        EXPECT_EQ(stay->text(), u"保存(&S)"_s);
        EXPECT_EQ(cont->text(), u"保存并继续(&S)"_s);
        EXPECT_EQ(cont->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
        EXPECT_TRUE(stay->shortcut().isEmpty());
        click(&talentWindow(), "saveButton");
        EXPECT_EQ(script.last().text, u"姓名必须填写！"_s);
        EXPECT_EQ(count(u"人才储备"_s), 0);
        typeInto(line("姓名"), u"张三"_s);
        typeInto(line("期待工资"), u"5k"_s);
        click(&talentWindow(), "saveButton");
        EXPECT_EQ(script.last().text, u"【期待工资】必须输入数字！"_s);
        EXPECT_EQ(count(u"人才储备"_s), 0);
        typeInto(line("期待工资"), u"5000"_s);
        // The text has the form of a date, but February has no 30th day, so the check has to look
        // at the calendar and not just at the pattern.
        typeInto(line("出生日期"), u"1990-02-30"_s);
        click(&talentWindow(), "saveButton");
        EXPECT_EQ(script.last().text, u"【出生日期】不是正确的日期！"_s);
        EXPECT_EQ(count(u"人才储备"_s), 0);
        // Eight digits typed into the emptied box make the whole date.
        line("出生日期")->clear();
        QTest::keyClicks(line("出生日期"), u"19900203"_s);
        EXPECT_EQ(line("出生日期")->text(), u"1990-02-03"_s);
        click(&talentWindow(), "saveButton");
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
        EXPECT_TRUE(talentWindow().isVisible()) << "the window stays on the saved talent";
        // Browse means the row was posted and nothing is pending, which is what lets 保存并继续 go on
        // below without saving again.
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Browse);
        EXPECT_EQ(count(u"人才储备"_s), 1);

        // 保存并继续 on a stored talent only starts the next one.
        script.clear();
        // The prompts were cleared just before, so the empty list that follows speaks for this
        // click alone and not for the earlier refusals.
        click(&talentWindow(), "BitBtn1");
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(line("姓名")->text(), QString());
        EXPECT_EQ(line("登记日期")->text(), u"2026-03-02"_s);
        EXPECT_EQ(talentWindow().findChild<QComboBox *>(u"状态"_s)->currentText(), u"待聘"_s);
        EXPECT_EQ(talentWindow().pictureBox(u"Image"_s)->text(), u"此处为照片"_s);
        click(&talentWindow(), "BitBtn3");
    });
    button("addButton")->click();
    EXPECT_FALSE(talentWindow().isVisible());
    // An ASSERT, because first() on the query result below must not be called on an empty list.
    // With exactly one row the query needs no ordering either.
    ASSERT_EQ(count(u"人才储备"_s), 1) << "关闭 drops the fresh row only";
    EXPECT_EQ(names(), QStringList{u"张三"_s});
    const QVariantList stored = db().query(u"select [状态],[登记日期],[期待工资],[出生日期] from [人才储备]"_s).data.first();
    EXPECT_EQ(stored.at(0).toString(), u"待聘"_s);
    EXPECT_EQ(stored.at(1).toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(stored.at(2).toDouble(), 5000);
    EXPECT_EQ(stored.at(3).toDate(), QDate(1990, 2, 3));
}

// The counterpart of continuing on a stored talent: here the row is still pending when 保存并继续 is
// clicked, so it has to be stored before the next one starts.
TEST_P(TalentsTest, ContinuingAfterTypingSavesAndAFailedSaveKeepsTheRowPending)
{
    openAll();
    whenShown(&talentWindow(), [&] {
        typeInto(line("姓名"), u"李四"_s);
        click(&talentWindow(), "BitBtn1");
        EXPECT_TRUE(script.shown().isEmpty()) << "保存并继续 says nothing";
        EXPECT_EQ(count(u"人才储备"_s), 1);
        typeInto(line("姓名"), u"王五"_s);
        // The database refuses the row: its message, the row still pending.
        db().execRaw(u"drop table \"招聘初选\""_s);
        // With the table renamed away the insert fails in the database itself. 王五 passes the
        // window's own checks, so the error can't come from those.
        db().execRaw(u"alter table \"人才储备\" rename to \"人才储备x\""_s);
        click(&talentWindow(), "saveButton");
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(line("姓名")->text(), u"王五"_s);
        // The table gets its name back before the window closes, because the count at the end
        // reads it. That count is 1: 李四 was stored, and the pending 王五 is dropped on closing.
        db().execRaw(u"alter table \"人才储备x\" rename to \"人才储备\""_s);
        click(&talentWindow(), "BitBtn3");
    });
    button("addButton")->click();
    EXPECT_EQ(count(u"人才储备"_s), 1);
}

TEST_P(TalentsTest, TheNavigationButtonsWalkTheTalentsAndCheckAnEditedOneFirst)
{
    addTalent(u"甲"_s);
    addTalent(u"乙"_s);
    addTalent(u"丙"_s);
    db().exec(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values ('J1','春招','审批未通过'),('J2','秋招','计划完成')"_s);
    openAll();
    // Starts on 甲, so the three talents are rows 1, 2 and 3 for the moves that follow.
    list->recordSet().first();
    editCurrent([&] {
        EXPECT_EQ(talentWindow().windowTitle(), u"修改人才信息"_s);
        auto *plans = talentWindow().findChild<QComboBox *>(u"招聘计划"_s);
        QStringList items;
        for (int i = 0; i < plans->count(); ++i)
            items << plans->itemText(i);
        EXPECT_EQ(items, (QStringList{u"春招"_s, u"秋招"_s})) << "every plan, whatever its status";
        // On row 1 there is no earlier talent, so the click must leave 甲 in place.
        click(&talentWindow(), "priorButton");
        EXPECT_EQ(line("姓名")->text(), u"甲"_s) << "nothing before the first";
        click(&talentWindow(), "nextButton");
        EXPECT_EQ(line("姓名")->text(), u"乙"_s);
        // Two spaces, not an empty box: the name check has to count white space as blank. The
        // refused move leaves row 2 current with its edit.
        typeInto(line("姓名"), u"  "_s);
        click(&talentWindow(), "nextButton");
        EXPECT_EQ(script.last().text, u"姓名必须填写！"_s);
        EXPECT_EQ(list->recordSet().recNo(), 2) << "a blank name keeps the row";
        typeInto(line("姓名"), u"乙二"_s);
        // No save button is clicked here. Moving away has to store 乙二 by itself, which the query
        // below confirms in the database and not merely in the list.
        click(&talentWindow(), "lastButton");
        EXPECT_EQ(line("姓名")->text(), u"丙"_s);
        EXPECT_EQ(db().scalar(u"select count(*) from [人才储备] where [姓名]='乙二'"_s).toInt(), 1)
            << "the edited talent is stored before the move";
        click(&talentWindow(), "nextButton");
        click(&talentWindow(), "lastButton");
        EXPECT_EQ(list->recordSet().recNo(), 3) << "nothing after the last";
        click(&talentWindow(), "firstButton");
        EXPECT_EQ(line("姓名")->text(), u"甲"_s);
        // A new row pending: no move.
        click(&talentWindow(), "BitBtn1");
        // An ASSERT inside a lambda leaves only the lambda. The rest of the test still runs, so
        // the checks after the click can fail as well once this one has.
        ASSERT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        click(&talentWindow(), "firstButton");
        click(&talentWindow(), "lastButton");
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        click(&talentWindow(), "BitBtn3");
    });
    // Still three: the new row was neither stored by the attempted moves nor by closing the
    // window.
    EXPECT_EQ(count(u"人才储备"_s), 3);
}

TEST_P(TalentsTest, PhotosAreJpegFilesStoredAsTheyAreAndNonePicturesShowEmpty)
{
    const int id = addTalent(u"张三"_s);
    folder.makeFolder(u"photo"_s);
    // Kept for comparison byte for byte. Storing a decoded and newly encoded picture could not be
    // relied on to match it.
    const QByteArray red = jpegOf(Qt::red);
    QFile jpegFile(folder.path(u"photo/a.jpg"_s));
    ASSERT_TRUE(jpegFile.open(QIODevice::WriteOnly));
    jpegFile.write(red);
    // Closing flushes the buffered bytes, so the window later reads a complete file.
    jpegFile.close();
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::blue);
    // The explicit format overrides the suffix: the file is named .jpg but holds PNG data.
    // Accepting it by its name would therefore be wrong.
    ASSERT_TRUE(png.save(folder.path(u"photo/b.jpg"_s), "PNG"));
    openAll();

    editCurrent([&] {
        // The answer is queued before the click, because the click opens the file dialog that
        // takes it.
        script.answerText(folder.path(u"photo/a.jpg"_s));
        click(&talentWindow(), "choosePhotoButton");
        EXPECT_EQ(script.last().folder, folder.path(u"photo"_s));
        click(&talentWindow(), "saveButton");
    });
    EXPECT_EQ(storedPhoto(id), red) << "the file's own bytes";
    EXPECT_FALSE(Jpeg::decode(storedPhoto(id)).isNull());
    EXPECT_EQ(photoText(), QString());
    // A QLabel holds either text or a pixmap, so the empty text above and the pixmap here together
    // show that the photo has replaced the 没有照片 notice.
    EXPECT_FALSE(list->findChild<QLabel *>(u"Image3"_s)->pixmap().isNull());

    editCurrent([&] {
        script.answerText(folder.path(u"photo/b.jpg"_s));
        click(&talentWindow(), "choosePhotoButton");
        EXPECT_EQ(script.last().text, u"照片格式不对！"_s);
        // Saving after the refusal matters: only then does the comparison below show that the
        // rejected file did not reach the stored photo.
        click(&talentWindow(), "saveButton");
    });
    EXPECT_EQ(storedPhoto(id), red) << "a PNG named .jpg leaves the photo";

    editCurrent([&] {
        click(&talentWindow(), "clearPhotoButton");
        EXPECT_EQ(talentWindow().pictureBox(u"Image"_s)->text(), u"此处为照片"_s);
        click(&talentWindow(), "saveButton");
    });
    // Asks the QVariant directly, since storedPhoto() would return an empty array for a Null and
    // for an empty blob alike. Clearing must leave Null.
    EXPECT_TRUE(db().scalar(u"select [Image] from [人才储备] where [id]=?"_s, {id}).isNull());
    EXPECT_EQ(photoText(), u"没有照片"_s);

    // A blob that is no JPEG shows an empty frame everywhere, without a word.
    db().exec(u"update [人才储备] set [Image]=? where [id]=?"_s, {QByteArray("not a picture"), id});
    // Cleared before the list is reopened, so the empty list of prompts at the end covers reading
    // the bad blob, editing the talent and enlarging the photo.
    script.clear();
    openAll();
    EXPECT_EQ(photoText(), u"没有照片"_s);
    auto *viewer = windows->as<TfrmshowPic>(u"TfrmshowPic"_s);
    editCurrent([&] {
        EXPECT_EQ(talentWindow().pictureBox(u"Image"_s)->text(), u"此处为照片"_s);
        bool viewerShown = false;
        whenShown(viewer, [&] { viewerShown = true; });
        click(&talentWindow(), "zoomPhotoButton");
        EXPECT_TRUE(viewerShown);
        click(&talentWindow(), "BitBtn3");
    });
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(TalentsTest, ACameraShotLandsInTheCurrentTalent)
{
    const int id = addTalent(u"张三"_s);
    openAll();
    editCurrent([&] {
        // The camera window does not block, so this click returns and the same action can go on to
        // drive both windows in turn.
        click(&talentWindow(), "cameraButton");
        auto *camera = windows->as<TfrmZhaoxiang>(u"TfrmZhaoxiang"_s);
        ASSERT_TRUE(camera->isVisible()) << "shown without blocking";
        EXPECT_EQ(camera->pos(), QPoint(0, 0));
        // isVisibleTo() asks whether the button would show along with its window, so the check
        // concerns the button's own hidden state.
        EXPECT_FALSE(camera->findChild<QPushButton *>(u"SpeedButton3"_s)->isVisibleTo(camera));
        EXPECT_TRUE(camera->findChild<QPushButton *>(u"SpeedButton8"_s)->isVisibleTo(camera));
        click(camera, "SpeedButton1");
        // After both clicks the shot is a file named after the current talent, 张三.jpg. The save
        // that follows puts the picture into the talent's row.
        click(camera, "SpeedButton8");
        EXPECT_TRUE(QFile::exists(folder.path(u"photo/张三.jpg"_s)));
        click(&talentWindow(), "saveButton");
        click(&talentWindow(), "BitBtn3");
        EXPECT_FALSE(camera->isVisible()) << "closing the talent window closes the camera";
    });
    // Checks only that the stored bytes decode as a JPEG. The stub supplies a raw image, so there
    // are no original file bytes to compare with.
    EXPECT_FALSE(Jpeg::decode(storedPhoto(id)).isNull());
}

TEST_P(TalentsTest, TheCategoryTreeFiltersByTypeAndJobBoundAndIsReadAtEveryShowing)
{
    // The doubled quote is SQL's way of writing one, so the stored type is O'Brien. Pasted into a
    // filter's text, that quote would end the string early. Bound as a value, it does no harm.
    db().exec(u"insert into [人才类型] ([人才类型]) values ('技术'),('管理'),('O''Brien')"_s);
    db().exec(u"insert into [职务] ([职务]) values ('焊工')"_s);
    addTalent(u"甲"_s, u"技术"_s, u"焊工"_s);
    addTalent(u"乙"_s, u"管理"_s, u"焊工"_s);
    addTalent(u"丙"_s, u"技术"_s, u"司机"_s);
    addTalent(u"丁"_s, u"O'Brien"_s);
    openAll();
    list->show();
    // filterCat() is given this node next, so a missing entry stops the test here.
    ASSERT_NE(node(u"人才类型"_s, u"技术"_s), nullptr);
    list->trees().filterCat(node(u"人才类型"_s, u"技术"_s));
    EXPECT_EQ(names(), (QStringList{u"甲"_s, u"丙"_s}));
    // The new filter replaces the old one. 焊工 alone gives 甲 and 乙; combined with the earlier 技术 it
    // would give only 甲.
    list->trees().filterCat(node(u"应聘岗位"_s, u"焊工"_s));
    EXPECT_EQ(names(), (QStringList{u"甲"_s, u"乙"_s}));
    list->trees().filterCat(node(u"人才类型"_s, u"O'Brien"_s));
    EXPECT_EQ(names(), QStringList{u"丁"_s});
    // Without a value node() returns the root. The rows left by the O'Brien filter must stay as
    // they are.
    list->trees().filterCat(node(u"应聘岗位"_s));
    EXPECT_EQ(names(), QStringList{u"丁"_s}) << "a root changes nothing";
    EXPECT_TRUE(script.shown().isEmpty());

    // A type added in the settings is in the tree at the next showing.
    auto *settings = windows->as<CodeTableEditor>(u"TfrmSetZp"_s);
    settings->show();
    settings->chooseNode(settings->tree()->topLevelItem(0)->child(0));
    child<QAbstractButton>(settings, "SpeedButton1")->click();
    settings->recordSet().setValue(u"人才类型"_s, u"销售"_s);
    // Closes the settings with 销售 still pending, and closing stores it. The tree of the open list
    // does not change yet; it takes a hide and a show to read the types again.
    child<QAbstractButton>(settings, "SpeedButton4")->click();
    EXPECT_EQ(node(u"人才类型"_s, u"销售"_s), nullptr);
    list->hide();
    list->show();
    EXPECT_NE(node(u"人才类型"_s, u"销售"_s), nullptr);
}

TEST_P(TalentsTest, TheHistoryAndTheNameStripFollowTheCurrentTalent)
{
    const int zhang = addTalent(u"张三"_s);
    addTalent(u"李四"_s);
    // No 姓名 is given, so this talent's name is Null. It comes last in key order, which the step to
    // the last row uses.
    db().exec(u"insert into [人才储备] ([状态]) values ('待聘')"_s);
    // Both rows carry 张三's key in rcid, hence zhang is bound twice. The same key links the 招聘筛选
    // row below.
    db().exec(u"insert into [招聘初选] ([rcid],[姓名],[初选结果],[招聘岗位]) values (?, '张三', '通过', '焊工'),"
                "(?, '张三', '未通过', '司机')"_s,
              {zhang, zhang});
    db().exec(u"insert into [招聘筛选] ([rcid],[姓名],[筛选结果]) values (?, '张三', '合格')"_s, {zhang});
    openAll();
    list->show();
    auto *strip = list->findChild<QLabel *>(u"pictureName"_s);
    EXPECT_EQ(strip->text(), u"【张三】"_s);
    // Page 0 holds the 初选 rows and page 1 the 筛选 rows. The pointer is used right away, so a
    // missing page ends the test.
    ASSERT_NE(list->detail()->pageRows(0), nullptr);
    EXPECT_EQ(list->detail()->pageRows(0)->recordCount(), 2);
    EXPECT_EQ(list->detail()->pageRows(1)->recordCount(), 1);
    // The footer of the grid counts its rows, so it has to agree with the two records just
    // checked.
    EXPECT_EQ(list->findChild<DataGrid *>(u"初选历史"_s)->footerText(1), u"2"_s);
    // The history grids show their columns alone: no 序号 before them.
    const struct {
        const char *page;
        QStringList titles;
    } histories[] = {{"初选历史", {u"初选结果"_s, u"招聘岗位"_s, u"考核内容"_s, u"初选意见"_s, u"初选日期"_s}},
                     {"筛选历史", {u"筛选结果"_s, u"招聘岗位"_s, u"考核内容"_s, u"筛选意见"_s, u"筛选日期"_s}}};
    for (const auto &h : histories) {
        auto *grid = list->findChild<DataGrid *>(QString::fromUtf8(h.page));
        ASSERT_NE(grid, nullptr) << h.page;
        QStringList shown;
        // Titles are collected from the columns that are not hidden, so one that exists in the
        // model but is hidden does not count as shown.
        for (int column = 0; column < grid->view()->model()->columnCount(); ++column) {
            if (!grid->view()->isColumnHidden(column))
                shown << grid->view()->model()->headerData(column, Qt::Horizontal).toString();
        }
        EXPECT_EQ(shown, h.titles) << h.page;
    }
    list->recordSet().next();
    EXPECT_EQ(strip->text(), u"【李四】"_s);
    EXPECT_EQ(list->detail()->pageRows(0)->recordCount(), 0) << "never selected";
    // The strip must become empty for a Null name and not show a bare pair of brackets.
    list->recordSet().last();
    EXPECT_EQ(strip->text(), QString()) << "a Null name";

    whenShown(&talentWindow(), [&] {
        EXPECT_FALSE(list->detail()->pageRows(0)->isOpen()) << "closed while adding";
        EXPECT_EQ(strip->text(), QString());
        click(&talentWindow(), "BitBtn3");
    });
    button("addButton")->click();

    // 单个删除 removes the talent alone; its selection rows stay.
    list->recordSet().first();
    script.answer(Prompt::Answer::Yes);
    button("deleteButton")->click();
    EXPECT_EQ(script.last().text, u"是否确定删除当前人才？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(count(u"人才储备"_s), 2);
    EXPECT_EQ(count(u"招聘初选"_s), 2);
    EXPECT_EQ(count(u"招聘筛选"_s), 1);
}

TEST_P(TalentsTest, QueryPrintAndImportWorkOnTheWholePool)
{
    addTalent(u"甲"_s, {}, {}, u"录用"_s);
    addTalent(u"乙"_s);
    QueryFields asked;
    QString title;
    // Stands in for the query dialog: it notes the fields and title offered and returns a finished
    // where clause. It captures the test's locals by reference, so it must not be called after the
    // test has ended.
    RecordServices::current().fieldQuery = [&](const QueryFields &fields, const QString &t) -> std::optional<QString> {
        asked = fields;
        title = t;
        return u"where ([状态]='录用')"_s;
    };
    openAll();
    button("queryButton")->click();
    EXPECT_EQ(title, u"人才储备_高级查询"_s);
    EXPECT_EQ(asked.text.first(), u"应聘岗位"_s);
    EXPECT_EQ(asked.number, (QStringList{u"期待工资"_s, u"年龄"_s}));
    EXPECT_EQ(asked.date, (QStringList{u"登记日期"_s, u"出生日期"_s}));
    EXPECT_EQ(names(), QStringList{u"甲"_s});

    // Two clicks, but one entry is expected in printed: designing the report must not go through
    // the print service.
    button("printButton")->click();
    button("designButton")->click();
    EXPECT_EQ(printed, QStringList{u"zhaopinRc"_s});

    // A talent written behind the list (as an import does) shows after 全部记录.
    addTalent(u"丙"_s);
    EXPECT_EQ(names(), QStringList{u"甲"_s});
    button("showAllButton")->click();
    EXPECT_EQ(names(), (QStringList{u"甲"_s, u"乙"_s, u"丙"_s}));

    // 打印人才 prints the talent shown, never a new row.
    editCurrent([&] {
        // The first click prints 甲. BitBtn1 then starts a new row, because 甲 is unedited, and the
        // second print click must add nothing, leaving two entries in all.
        click(&talentWindow(), "printTalentButton");
        click(&talentWindow(), "BitBtn1");
        click(&talentWindow(), "printTalentButton");
        click(&talentWindow(), "BitBtn3");
    });
    EXPECT_EQ(printed, (QStringList{u"zhaopinRc"_s, u"zhaopinRcDq"_s}));
    EXPECT_EQ(printedNames.last(), u"甲"_s);
}

TEST_P(TalentsTest, TheDetailWindowShowsTheCallersTalentReadOnly)
{
    const int id = addTalent(u"张三"_s);
    db().exec(u"update [人才储备] set [个人简历]='2010 毕业', [Image]=? where [id]=?"_s, {jpegOf(Qt::red), id});
    RecordSet rows(db());
    rows.open(u"select * from [人才储备] where [id]=?"_s, {id});
    auto *detail = windows->as<TfrmRenCai>(u"TfrmRenCai"_s);
    // The window gets a pointer to the test's own record set, so rows has to live as long as the
    // window uses it. At the end the set is still in Browse, untouched by the viewing.
    detail->setRows(&rows);
    EXPECT_EQ(detail->windowTitle(), u"人才详细信息"_s);
    auto *name = detail->findChild<QLineEdit *>(u"姓名"_s);
    EXPECT_EQ(name->text(), u"张三"_s);
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(detail->findChild<QPlainTextEdit *>(u"个人简历"_s)->toPlainText(), u"2010 毕业"_s);
    EXPECT_EQ(detail->findChild<QComboBox *>(u"状态"_s), nullptr);
    EXPECT_FALSE(detail->findChild<QLabel *>(u"Image1"_s)->pixmap().isNull());
    // Starts as true, so the check after exec() fails unless the watcher really reports the window
    // closed by Escape.
    bool stillOpen = true;
    whenShown(detail, [&] { QTest::keyClick(detail, Qt::Key_Escape); }, &stillOpen);
    detail->exec();
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(rows.state(), RecordSet::State::Browse);
}

TEST_P(TalentsTest, TheSettingsEditTheThreeRecruitmentDictionaries)
{
    // The operator's right is granted before the navigator entry is clicked, and the click is then
    // expected to end in Shown.
    dm.op.rightZpSet = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunZp"_s);
    auto *e = windows->as<CodeTableEditor>(u"TfrmSetZp"_s);
    // Runs when clickEntry() below opens the settings, so the results of closing them are checked
    // only after that call.
    whenShown(e, [&] {
        EXPECT_EQ(e->windowTitle(), u"招聘设置"_s);
        QTreeWidgetItem *root = e->tree()->topLevelItem(0);
        EXPECT_EQ(root->text(0), u"招聘设置"_s);
        ASSERT_EQ(root->childCount(), 3);
        EXPECT_EQ((QStringList{root->child(0)->text(0), root->child(1)->text(0), root->child(2)->text(0)}),
                  (QStringList{u"人才类型"_s, u"招聘方式"_s, u"面试步骤"_s}));
        RecordSet &rs = e->recordSet();
        child<QAbstractButton>(e, "SpeedButton1")->click();
        EXPECT_FALSE(rs.isOpen()) << "添加 does nothing before a dictionary is chosen";
        e->chooseNode(root->child(0));
        child<QAbstractButton>(e, "SpeedButton1")->click();
        rs.setValue(u"人才类型"_s, u"技术"_s);
        // Choosing another dictionary while 技术 is pending must store it first, in the table being
        // left. The query below looks for it there.
        e->chooseNode(root->child(1));
        EXPECT_EQ(db().scalar(u"select count(*) from [人才类型] where [人才类型]='技术'"_s).toInt(), 1);
        QTest::keyClick(e->grid()->view(), Qt::Key_Return);
        EXPECT_EQ(rs.state(), RecordSet::State::Insert) << "Enter appends";
        // The new row has no name yet, so it is refused and stays pending. The value set next goes
        // into this same row.
        child<QAbstractButton>(e, "SpeedButton2")->click();
        EXPECT_EQ(script.last().text, u"项目名称不能为空！"_s);
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        rs.setValue(u"招聘方式"_s, u"网络招聘"_s);
        child<QAbstractButton>(e, "SpeedButton4")->click();
    });
    EXPECT_EQ(page->clickEntry(u"Image1"_s), OpenOutcome::Shown);
    EXPECT_EQ(db().scalar(u"select count(*) from [招聘方式] where [招聘方式]='网络招聘'"_s).toInt(), 1)
        << "closing stores the pending value";
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]='进入【招聘设置】'"_s).toInt(), 1);
}

TEST_P(TalentsTest, TheNavigatorOpensThePoolWithEveryTalent)
{
    // One talent is 录用 and the other has the default 待聘, so seeing both shows that opening from
    // the navigator applies no filter on the status.
    addTalent(u"甲"_s, {}, {}, u"录用"_s);
    addTalent(u"乙"_s);
    dm.op.rightZpRc = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunZp"_s);
    QStringList shown;
    QString caption;
    bool manage = false;
    // The state of the list is copied while it is showing. accept() then ends it, so that
    // clickEntry() can return.
    whenShown(list, [&] {
        shown = names();
        caption = list->windowTitle();
        manage = list->isManageMode();
        list->accept();
    });
    EXPECT_EQ(page->clickEntry(u"Image7"_s), OpenOutcome::Shown);
    EXPECT_EQ(shown, (QStringList{u"甲"_s, u"乙"_s}));
    EXPECT_EQ(caption, u"人才储备"_s);
    EXPECT_TRUE(manage);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]='进入【人才储备】'"_s).toInt(), 1);
}

TEST_P(TalentsTest, APhotoBeyondTheCapsIsRefusedKeepingWhatWasTypedAndAStoredOneShowsAsNone)
{
    const int id = addTalent(u"张三"_s);
    const QByteArray red = jpegOf(Qt::red);
    // An empty message marks a file that must be accepted. 65000 by 65000 is 4225 million pixels,
    // past both picture limits; 9 << 20 is 9 MB, over the 8 MB limit, while 3 << 20 is 3 MB and
    // under it.
    const struct Case {
        const char *file;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"photo/huge.jpg", jpegDeclaring(65000, 65000), u"照片太大：宽高不能超过 5000 像素，总共不能超过 1600 万像素。"_s},
        {"photo/big.jpg", padded(red, 9 << 20), u"照片文件太大：文件不能超过 8 MB。"_s},
        {"photo/padded.jpg", padded(red, 3 << 20), QString()},
    };
    for (const Case &c : cases) {
        QFile file(folder.path(QString::fromUtf8(c.file)));
        // mkpath() also succeeds when the folder exists, so it can run for each case. The QFile
        // goes out of scope at the end of each round, which closes it and writes out its bytes.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
    }
    openAll();
    // Measuring starts after the test files are written, so their large buffers don't count
    // towards the growth.
    const PeakMemoryGrowth memory;
    editCurrent([&] {
        typeInto(line("姓名"), u"张三丰"_s);
        // The refused files come first and the accepted one last. The box can then be checked for
        // still having no photo after each refusal, and the save below stores the accepted
        // picture.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.file);
            script.clear();
            script.answerText(folder.path(QString::fromUtf8(c.file)));
            click(&talentWindow(), "choosePhotoButton");
            if (c.message.isEmpty()) {
                EXPECT_EQ(script.shown().size(), 1) << "the file dialog only";
                EXPECT_TRUE(talentWindow().pictureBox(u"Image"_s)->text().isEmpty());
                continue;
            }
            EXPECT_EQ(script.last().text, c.message);
            EXPECT_EQ(talentWindow().pictureBox(u"Image"_s)->text(), u"此处为照片"_s);
            EXPECT_EQ(line("姓名")->text(), u"张三丰"_s) << "what was typed stays";
        }
        click(&talentWindow(), "saveButton");
        click(&talentWindow(), "BitBtn3");
    });
    // At four bytes a pixel, decoding the 65000 by 65000 picture would take about 17 GB. Staying
    // under the limit shows that it was turned down before being decoded.
    EXPECT_LT(memory.growth(), kHundredMegabytes);
    EXPECT_EQ(storedPhoto(id), red) << "stored without what followed the picture";
    EXPECT_EQ(db().scalar(u"select [姓名] from [人才储备] where [id]=?"_s, {id}).toString(), u"张三丰"_s);

    // A stored picture whose header says 65000 a side shows as none.
    db().exec(u"update [人才储备] set [Image]=? where [id]=?"_s, {jpegDeclaring(65000, 65000), id});
    openAll();
    EXPECT_EQ(photoText(), u"没有照片"_s);
    editCurrent([&] {
        EXPECT_EQ(talentWindow().pictureBox(u"Image"_s)->text(), u"此处为照片"_s);
        click(&talentWindow(), "BitBtn3");
    });
    // Measured from the same starting point as before, so the limit covers choosing, saving and
    // showing the oversized stored picture together.
    EXPECT_LT(memory.growth(), kHundredMegabytes);
}

} // namespace
