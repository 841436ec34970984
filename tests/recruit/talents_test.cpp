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
#include "frame/records/listdetail.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;

// A camera that hands out a plain picture.
class StillCamera : public CameraSource {
public:
    bool start(QWidget *) override { return m_running = true; }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    QImage frame() const override
    {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return m_running ? image : QImage();
    }

private:
    bool m_running = false;
};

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

    void prepare() override
    {
        setCameraSourceFactory([] { return std::make_unique<StillCamera>(); });
        RecruitListTest::prepare();
    }
    void registerWindows(WindowRegistry &registry) override
    {
        registerFrameWindows(registry);
        registerRecruitPages(registry);
    }
    void setServices(RecordServices &s) override
    {
        s.printReport = [this](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
            printed << name;
            printedNames << rows.value(S("姓名")).toString();
        };
    }
    void TearDown() override
    {
        setCameraSourceFactory({});
        RecruitListTest::TearDown();
    }

    int addTalent(const QString &name, const QString &type = {}, const QString &job = {}, const QString &status = S("待聘"))
    {
        return int(db().insertReturningKey(S("insert into [人才储备] ([姓名],[人才类型],[应聘岗位],[状态]) values (?,?,?,?)"),
                                           {name, type, job, status}, S("id")));
    }
    void openAll() { list->openList(S("select * from [人才储备] order by [id]")); }
    RecordEditForm &talentWindow() { return *list->editForm(); }
    QToolButton *button(const char *name) { return list->findChild<QToolButton *>(S::fromUtf8(name)); }
    QLineEdit *line(const char *field) { return talentWindow().findChild<QLineEdit *>(S::fromUtf8(field)); }
    int count(const QString &table) { return db().scalar(S("select count(*) from [%1]").arg(table)).toInt(); }
    QStringList names()
    {
        QStringList out;
        RecordSet &rs = list->recordSet();
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.valueAt(r, S("姓名")).toString();
        return out;
    }
    QByteArray storedPhoto(int id)
    {
        return db().scalar(S("select [Image] from [人才储备] where [id]=?"), {id}).toByteArray();
    }
    // Opens the talent window on the current talent and runs `act` in it.
    void editCurrent(const std::function<void()> &act)
    {
        whenShown(&talentWindow(), act);
        button("editButton")->click();
    }
    QString photoText() { return list->findChild<QLabel *>(S("Image3"))->text(); }
    QTreeWidgetItem *node(const QString &top, const QString &value = {})
    {
        auto *tree = list->findChild<QTreeWidget *>(S("TreeView2"));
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

TEST_P(TalentsTest, SavingKeepsTheWindowOnTheTalentAndContinuingStartsAFreshOne)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    openAll();
    whenShown(&talentWindow(), [&] {
        EXPECT_EQ(talentWindow().windowTitle(), S("添加人才信息"));
        click(&talentWindow(), "saveButton");
        EXPECT_EQ(script.last().text, S("姓名必须填写！"));
        EXPECT_EQ(count(S("人才储备")), 0);
        typeInto(line("姓名"), S("张三"));
        typeInto(line("期待工资"), S("5k"));
        click(&talentWindow(), "saveButton");
        EXPECT_EQ(script.last().text, S("【期待工资】必须输入数字！"));
        EXPECT_EQ(count(S("人才储备")), 0);
        typeInto(line("期待工资"), S("5000"));
        typeInto(line("出生日期"), S("1990-02-30"));
        click(&talentWindow(), "saveButton");
        EXPECT_EQ(script.last().text, S("【出生日期】不是正确的日期！"));
        EXPECT_EQ(count(S("人才储备")), 0);
        // Eight digits typed into the emptied box make the whole date.
        line("出生日期")->clear();
        QTest::keyClicks(line("出生日期"), S("19900203"));
        EXPECT_EQ(line("出生日期")->text(), S("1990-02-03"));
        click(&talentWindow(), "saveButton");
        EXPECT_EQ(script.last().text, S("保存成功！"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
        EXPECT_TRUE(talentWindow().isVisible()) << "the window stays on the saved talent";
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Browse);
        EXPECT_EQ(count(S("人才储备")), 1);

        // 保存并继续 on a stored talent only starts the next one.
        script.clear();
        click(&talentWindow(), "BitBtn1");
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(line("姓名")->text(), S());
        EXPECT_EQ(line("登记日期")->text(), S("2026-03-02"));
        EXPECT_EQ(talentWindow().findChild<QComboBox *>(S("状态"))->currentText(), S("待聘"));
        EXPECT_EQ(talentWindow().pictureBox(S("Image"))->text(), S("此处为照片"));
        click(&talentWindow(), "BitBtn3");
    });
    button("addButton")->click();
    EXPECT_FALSE(talentWindow().isVisible());
    ASSERT_EQ(count(S("人才储备")), 1) << "关闭 drops the fresh row only";
    EXPECT_EQ(names(), QStringList{S("张三")});
    const QVariantList stored = db().query(S("select [状态],[登记日期],[期待工资],[出生日期] from [人才储备]")).data.first();
    EXPECT_EQ(stored.at(0).toString(), S("待聘"));
    EXPECT_EQ(stored.at(1).toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(stored.at(2).toDouble(), 5000);
    EXPECT_EQ(stored.at(3).toDate(), QDate(1990, 2, 3));
}

TEST_P(TalentsTest, ContinuingAfterTypingSavesAndAFailedSaveKeepsTheRowPending)
{
    openAll();
    whenShown(&talentWindow(), [&] {
        typeInto(line("姓名"), S("李四"));
        click(&talentWindow(), "BitBtn1");
        EXPECT_TRUE(script.shown().isEmpty()) << "保存并继续 says nothing";
        EXPECT_EQ(count(S("人才储备")), 1);
        typeInto(line("姓名"), S("王五"));
        // The database refuses the row: its message, the row still pending.
        db().execRaw(S("drop table \"招聘初选\""));
        db().execRaw(S("alter table \"人才储备\" rename to \"人才储备x\""));
        click(&talentWindow(), "saveButton");
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(line("姓名")->text(), S("王五"));
        db().execRaw(S("alter table \"人才储备x\" rename to \"人才储备\""));
        click(&talentWindow(), "BitBtn3");
    });
    button("addButton")->click();
    EXPECT_EQ(count(S("人才储备")), 1);
}

TEST_P(TalentsTest, TheNavigationButtonsWalkTheTalentsAndCheckAnEditedOneFirst)
{
    addTalent(S("甲"));
    addTalent(S("乙"));
    addTalent(S("丙"));
    db().exec(S("insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values ('J1','春招','审批未通过'),('J2','秋招','计划完成')"));
    openAll();
    list->recordSet().first();
    editCurrent([&] {
        EXPECT_EQ(talentWindow().windowTitle(), S("修改人才信息"));
        auto *plans = talentWindow().findChild<QComboBox *>(S("招聘计划"));
        QStringList items;
        for (int i = 0; i < plans->count(); ++i)
            items << plans->itemText(i);
        EXPECT_EQ(items, (QStringList{S("春招"), S("秋招")})) << "every plan, whatever its status";
        click(&talentWindow(), "priorButton");
        EXPECT_EQ(line("姓名")->text(), S("甲")) << "nothing before the first";
        click(&talentWindow(), "nextButton");
        EXPECT_EQ(line("姓名")->text(), S("乙"));
        typeInto(line("姓名"), S("  "));
        click(&talentWindow(), "nextButton");
        EXPECT_EQ(script.last().text, S("姓名必须填写！"));
        EXPECT_EQ(list->recordSet().recNo(), 2) << "a blank name keeps the row";
        typeInto(line("姓名"), S("乙二"));
        click(&talentWindow(), "lastButton");
        EXPECT_EQ(line("姓名")->text(), S("丙"));
        EXPECT_EQ(db().scalar(S("select count(*) from [人才储备] where [姓名]='乙二'")).toInt(), 1)
            << "the edited talent is stored before the move";
        click(&talentWindow(), "nextButton");
        click(&talentWindow(), "lastButton");
        EXPECT_EQ(list->recordSet().recNo(), 3) << "nothing after the last";
        click(&talentWindow(), "firstButton");
        EXPECT_EQ(line("姓名")->text(), S("甲"));
        // A new row pending: no move.
        click(&talentWindow(), "BitBtn1");
        ASSERT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        click(&talentWindow(), "firstButton");
        click(&talentWindow(), "lastButton");
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        click(&talentWindow(), "BitBtn3");
    });
    EXPECT_EQ(count(S("人才储备")), 3);
}

TEST_P(TalentsTest, PhotosAreJpegFilesStoredAsTheyAreAndNonePicturesShowEmpty)
{
    const int id = addTalent(S("张三"));
    folder.makeFolder(S("photo"));
    const QByteArray red = jpegOf(Qt::red);
    QFile jpegFile(folder.path(S("photo/a.jpg")));
    ASSERT_TRUE(jpegFile.open(QIODevice::WriteOnly));
    jpegFile.write(red);
    jpegFile.close();
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::blue);
    ASSERT_TRUE(png.save(folder.path(S("photo/b.jpg")), "PNG"));
    openAll();

    editCurrent([&] {
        script.answerText(folder.path(S("photo/a.jpg")));
        click(&talentWindow(), "choosePhotoButton");
        EXPECT_EQ(script.last().folder, folder.path(S("photo")));
        click(&talentWindow(), "saveButton");
    });
    EXPECT_EQ(storedPhoto(id), red) << "the file's own bytes";
    EXPECT_FALSE(Jpeg::decode(storedPhoto(id)).isNull());
    EXPECT_EQ(photoText(), S());
    EXPECT_FALSE(list->findChild<QLabel *>(S("Image3"))->pixmap().isNull());

    editCurrent([&] {
        script.answerText(folder.path(S("photo/b.jpg")));
        click(&talentWindow(), "choosePhotoButton");
        EXPECT_EQ(script.last().text, S("照片格式不对！"));
        click(&talentWindow(), "saveButton");
    });
    EXPECT_EQ(storedPhoto(id), red) << "a PNG named .jpg leaves the photo";

    editCurrent([&] {
        click(&talentWindow(), "clearPhotoButton");
        EXPECT_EQ(talentWindow().pictureBox(S("Image"))->text(), S("此处为照片"));
        click(&talentWindow(), "saveButton");
    });
    EXPECT_TRUE(db().scalar(S("select [Image] from [人才储备] where [id]=?"), {id}).isNull());
    EXPECT_EQ(photoText(), S("没有照片"));

    // A blob that is no JPEG shows an empty frame everywhere, without a word.
    db().exec(S("update [人才储备] set [Image]=? where [id]=?"), {QByteArray("not a picture"), id});
    script.clear();
    openAll();
    EXPECT_EQ(photoText(), S("没有照片"));
    auto *viewer = windows->as<TfrmshowPic>(S("TfrmshowPic"));
    editCurrent([&] {
        EXPECT_EQ(talentWindow().pictureBox(S("Image"))->text(), S("此处为照片"));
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
    const int id = addTalent(S("张三"));
    openAll();
    editCurrent([&] {
        click(&talentWindow(), "cameraButton");
        auto *camera = windows->as<TfrmZhaoxiang>(S("TfrmZhaoxiang"));
        ASSERT_TRUE(camera->isVisible()) << "shown without blocking";
        EXPECT_EQ(camera->pos(), QPoint(0, 0));
        EXPECT_FALSE(camera->findChild<QPushButton *>(S("SpeedButton3"))->isVisibleTo(camera));
        EXPECT_TRUE(camera->findChild<QPushButton *>(S("SpeedButton8"))->isVisibleTo(camera));
        click(camera, "SpeedButton1");
        click(camera, "SpeedButton8");
        EXPECT_TRUE(QFile::exists(folder.path(S("photo/张三.jpg"))));
        click(&talentWindow(), "saveButton");
        click(&talentWindow(), "BitBtn3");
        EXPECT_FALSE(camera->isVisible()) << "closing the talent window closes the camera";
    });
    EXPECT_FALSE(Jpeg::decode(storedPhoto(id)).isNull());
}

TEST_P(TalentsTest, TheCategoryTreeFiltersByTypeAndJobBoundAndIsReadAtEveryShowing)
{
    db().exec(S("insert into [人才类型] ([人才类型]) values ('技术'),('管理'),('O''Brien')"));
    db().exec(S("insert into [职务] ([职务]) values ('焊工')"));
    addTalent(S("甲"), S("技术"), S("焊工"));
    addTalent(S("乙"), S("管理"), S("焊工"));
    addTalent(S("丙"), S("技术"), S("司机"));
    addTalent(S("丁"), S("O'Brien"));
    openAll();
    list->show();
    ASSERT_NE(node(S("人才类型"), S("技术")), nullptr);
    list->trees().filterCat(node(S("人才类型"), S("技术")));
    EXPECT_EQ(names(), (QStringList{S("甲"), S("丙")}));
    list->trees().filterCat(node(S("应聘岗位"), S("焊工")));
    EXPECT_EQ(names(), (QStringList{S("甲"), S("乙")}));
    list->trees().filterCat(node(S("人才类型"), S("O'Brien")));
    EXPECT_EQ(names(), QStringList{S("丁")});
    list->trees().filterCat(node(S("应聘岗位")));
    EXPECT_EQ(names(), QStringList{S("丁")}) << "a root changes nothing";
    EXPECT_TRUE(script.shown().isEmpty());

    // A type added in the settings is in the tree at the next showing.
    auto *settings = windows->as<CodeTableEditor>(S("TfrmSetZp"));
    settings->show();
    settings->chooseNode(settings->tree()->topLevelItem(0)->child(0));
    child<QAbstractButton>(settings, "SpeedButton1")->click();
    settings->recordSet().setValue(S("人才类型"), S("销售"));
    child<QAbstractButton>(settings, "SpeedButton4")->click();
    EXPECT_EQ(node(S("人才类型"), S("销售")), nullptr);
    list->hide();
    list->show();
    EXPECT_NE(node(S("人才类型"), S("销售")), nullptr);
}

TEST_P(TalentsTest, TheHistoryAndTheNameStripFollowTheCurrentTalent)
{
    const int zhang = addTalent(S("张三"));
    addTalent(S("李四"));
    db().exec(S("insert into [人才储备] ([状态]) values ('待聘')"));
    db().exec(S("insert into [招聘初选] ([rcid],[姓名],[初选结果],[招聘岗位]) values (?, '张三', '通过', '焊工'),"
                "(?, '张三', '未通过', '司机')"),
              {zhang, zhang});
    db().exec(S("insert into [招聘筛选] ([rcid],[姓名],[筛选结果]) values (?, '张三', '合格')"), {zhang});
    openAll();
    list->show();
    auto *strip = list->findChild<QLabel *>(S("pictureName"));
    EXPECT_EQ(strip->text(), S("【张三】"));
    ASSERT_NE(list->detail()->pageRows(0), nullptr);
    EXPECT_EQ(list->detail()->pageRows(0)->recordCount(), 2);
    EXPECT_EQ(list->detail()->pageRows(1)->recordCount(), 1);
    EXPECT_EQ(list->findChild<DataGrid *>(S("初选历史"))->footerText(1), S("2"));
    // The history grids show their columns alone: no 序号 before them.
    const struct {
        const char *page;
        QStringList titles;
    } histories[] = {{"初选历史", {S("初选结果"), S("招聘岗位"), S("考核内容"), S("初选意见"), S("初选日期")}},
                     {"筛选历史", {S("筛选结果"), S("招聘岗位"), S("考核内容"), S("筛选意见"), S("筛选日期")}}};
    for (const auto &h : histories) {
        auto *grid = list->findChild<DataGrid *>(S::fromUtf8(h.page));
        ASSERT_NE(grid, nullptr) << h.page;
        QStringList shown;
        for (int column = 0; column < grid->view()->model()->columnCount(); ++column) {
            if (!grid->view()->isColumnHidden(column))
                shown << grid->view()->model()->headerData(column, Qt::Horizontal).toString();
        }
        EXPECT_EQ(shown, h.titles) << h.page;
    }
    list->recordSet().next();
    EXPECT_EQ(strip->text(), S("【李四】"));
    EXPECT_EQ(list->detail()->pageRows(0)->recordCount(), 0) << "never selected";
    list->recordSet().last();
    EXPECT_EQ(strip->text(), S()) << "a Null name";

    whenShown(&talentWindow(), [&] {
        EXPECT_FALSE(list->detail()->pageRows(0)->isOpen()) << "closed while adding";
        EXPECT_EQ(strip->text(), S());
        click(&talentWindow(), "BitBtn3");
    });
    button("addButton")->click();

    // 单个删除 removes the talent alone; its selection rows stay.
    list->recordSet().first();
    script.answer(Prompt::Answer::Yes);
    button("deleteButton")->click();
    EXPECT_EQ(script.last().text, S("是否确定删除当前人才？"));
    EXPECT_EQ(script.last().caption, S("删除确认"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(count(S("人才储备")), 2);
    EXPECT_EQ(count(S("招聘初选")), 2);
    EXPECT_EQ(count(S("招聘筛选")), 1);
}

TEST_P(TalentsTest, QueryPrintAndImportWorkOnTheWholePool)
{
    addTalent(S("甲"), {}, {}, S("录用"));
    addTalent(S("乙"));
    QueryFields asked;
    QString title;
    RecordServices::current().fieldQuery = [&](const QueryFields &fields, const QString &t) -> std::optional<QString> {
        asked = fields;
        title = t;
        return S("where ([状态]='录用')");
    };
    openAll();
    button("queryButton")->click();
    EXPECT_EQ(title, S("人才储备_高级查询"));
    EXPECT_EQ(asked.text.first(), S("应聘岗位"));
    EXPECT_EQ(asked.number, (QStringList{S("期待工资"), S("年龄")}));
    EXPECT_EQ(asked.date, (QStringList{S("登记日期"), S("出生日期")}));
    EXPECT_EQ(names(), QStringList{S("甲")});

    button("printButton")->click();
    button("designButton")->click();
    EXPECT_EQ(printed, QStringList{S("zhaopinRc")});

    // A talent written behind the list (as an import does) shows after 全部记录.
    addTalent(S("丙"));
    EXPECT_EQ(names(), QStringList{S("甲")});
    button("showAllButton")->click();
    EXPECT_EQ(names(), (QStringList{S("甲"), S("乙"), S("丙")}));

    // 打印人才 prints the talent shown, never a new row.
    editCurrent([&] {
        click(&talentWindow(), "printTalentButton");
        click(&talentWindow(), "BitBtn1");
        click(&talentWindow(), "printTalentButton");
        click(&talentWindow(), "BitBtn3");
    });
    EXPECT_EQ(printed, (QStringList{S("zhaopinRc"), S("zhaopinRcDq")}));
    EXPECT_EQ(printedNames.last(), S("甲"));
}

TEST_P(TalentsTest, TheDetailWindowShowsTheCallersTalentReadOnly)
{
    const int id = addTalent(S("张三"));
    db().exec(S("update [人才储备] set [个人简历]='2010 毕业', [Image]=? where [id]=?"), {jpegOf(Qt::red), id});
    RecordSet rows(db());
    rows.open(S("select * from [人才储备] where [id]=?"), {id});
    auto *detail = windows->as<TfrmRenCai>(S("TfrmRenCai"));
    detail->setRows(&rows);
    EXPECT_EQ(detail->windowTitle(), S("人才详细信息"));
    auto *name = detail->findChild<QLineEdit *>(S("姓名"));
    EXPECT_EQ(name->text(), S("张三"));
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(detail->findChild<QPlainTextEdit *>(S("个人简历"))->toPlainText(), S("2010 毕业"));
    EXPECT_EQ(detail->findChild<QComboBox *>(S("状态")), nullptr);
    EXPECT_FALSE(detail->findChild<QLabel *>(S("Image1"))->pixmap().isNull());
    bool stillOpen = true;
    whenShown(detail, [&] { QTest::keyClick(detail, Qt::Key_Escape); }, &stillOpen);
    detail->exec();
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(rows.state(), RecordSet::State::Browse);
}

TEST_P(TalentsTest, TheSettingsEditTheThreeRecruitmentDictionaries)
{
    dm.op.rightZpSet = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunZp"));
    auto *e = windows->as<CodeTableEditor>(S("TfrmSetZp"));
    whenShown(e, [&] {
        EXPECT_EQ(e->windowTitle(), S("招聘设置"));
        QTreeWidgetItem *root = e->tree()->topLevelItem(0);
        EXPECT_EQ(root->text(0), S("招聘设置"));
        ASSERT_EQ(root->childCount(), 3);
        EXPECT_EQ((QStringList{root->child(0)->text(0), root->child(1)->text(0), root->child(2)->text(0)}),
                  (QStringList{S("人才类型"), S("招聘方式"), S("面试步骤")}));
        RecordSet &rs = e->recordSet();
        child<QAbstractButton>(e, "SpeedButton1")->click();
        EXPECT_FALSE(rs.isOpen()) << "添加 does nothing before a dictionary is chosen";
        e->chooseNode(root->child(0));
        child<QAbstractButton>(e, "SpeedButton1")->click();
        rs.setValue(S("人才类型"), S("技术"));
        e->chooseNode(root->child(1));
        EXPECT_EQ(db().scalar(S("select count(*) from [人才类型] where [人才类型]='技术'")).toInt(), 1);
        QTest::keyClick(e->grid()->view(), Qt::Key_Return);
        EXPECT_EQ(rs.state(), RecordSet::State::Insert) << "Enter appends";
        child<QAbstractButton>(e, "SpeedButton2")->click();
        EXPECT_EQ(script.last().text, S("项目名称不能为空！"));
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        rs.setValue(S("招聘方式"), S("网络招聘"));
        child<QAbstractButton>(e, "SpeedButton4")->click();
    });
    EXPECT_EQ(page->clickEntry(S("Image1")), OpenOutcome::Shown);
    EXPECT_EQ(db().scalar(S("select count(*) from [招聘方式] where [招聘方式]='网络招聘'")).toInt(), 1)
        << "closing stores the pending value";
    EXPECT_EQ(db().scalar(S("select count(*) from [历史记录] where [操作内容]='进入【招聘设置】'")).toInt(), 1);
}

TEST_P(TalentsTest, TheNavigatorOpensThePoolWithEveryTalent)
{
    addTalent(S("甲"), {}, {}, S("录用"));
    addTalent(S("乙"));
    dm.op.rightZpRc = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunZp"));
    QStringList shown;
    QString caption;
    bool manage = false;
    whenShown(list, [&] {
        shown = names();
        caption = list->windowTitle();
        manage = list->isManageMode();
        list->accept();
    });
    EXPECT_EQ(page->clickEntry(S("Image7")), OpenOutcome::Shown);
    EXPECT_EQ(shown, (QStringList{S("甲"), S("乙")}));
    EXPECT_EQ(caption, S("人才储备"));
    EXPECT_TRUE(manage);
    EXPECT_EQ(db().scalar(S("select count(*) from [历史记录] where [操作内容]='进入【人才储备】'")).toInt(), 1);
}

} // namespace
