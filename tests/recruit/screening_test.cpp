// Screening TfrmZhaopinSx as an operator uses it: a plan's passed, not yet
// screened first-selection rows screened in TfrmAddzpSx (the plan's status,
// the candidate's columns and photo in one transaction), 保存并继续 keeping
// the plan, deletes offering a candidate again, the edit window
// TfrmAddeditzpSx and the talent's detail window.
#include "candidatephoto.h"
#include "recruitlisttest.h"

#include "recruit/navigator.h"
#include "recruit/planstatus.h"
#include "recruit/screening.h"
#include "recruit/talentdetail.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/refusal.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using Answer = Prompt::Answer;

// The helpers write test data straight to the database, while the windows are driven through list.
// A window opened by addRecord or editRecord holds the caller until it closes, so a test queues
// its clicks with a zero timer before that call and checks the database after it.
class ScreeningTest : public RecruitListTest {
protected:
    ScreeningTest()
        : RecruitListTest("TfrmZhaopinSx")
    {
    }

    // The plan number is the same for each plan; tests tell plans apart by name, which is also
    // what status() looks up.
    void addPlan(const QString &name, const QString &status)
    {
        db().exec(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"_s, {u"J"_s, name, status});
    }
    // The pool photo is dark red and the one from addSelection dark green, so a copied photo shows
    // which row it came from. Returns the key that rcid refers to.
    int addTalent(const QString &name)
    {
        const int id = int(db().insertReturningKey(
            u"insert into [人才储备] ([姓名],[性别],[手机号码],[状态]) values (?,?,?,?)"_s, {name, u"女"_s, u"139"_s, u"待聘"_s},
            u"id"_s));
        db().exec(u"update [人才储备] set [Image]=? where [id]=?"_s, {candidatePhoto(Qt::darkRed), id});
        return id;
    }
    // With rcid left at 0 the row points to no talent. Opinion and exam text are built from the
    // name, so 甲 gets 好甲 and 考甲 and a mix-up of candidates shows in the text.
    int addSelection(const QString &plan, const QString &name, const QString &result, int rcid = 0)
    {
        const int id = int(db().insertReturningKey(
            u"insert into [招聘初选] ([rcid],[招聘计划],[招聘岗位],[姓名],[性别],[手机号码],[初选结果],[初选意见],[考核内容]) "
              "values (?,?,?,?,?,?,?,?,?)"_s,
            {rcid, plan, u"焊工"_s, name, u"女"_s, u"139"_s, result, u"好"_s + name, u"考"_s + name}, u"id"_s));
        db().exec(u"update [招聘初选] set [image]=? where [id]=?"_s, {candidatePhoto(Qt::darkGreen), id});
        return id;
    }
    QString status(const QString &plan)
    {
        return db().scalar(u"select [计划状态] from [招聘计划] where [招聘计划]=?"_s, {plan}).toString();
    }
    // A table name cannot be bound as a parameter, so it is put into the text; callers pass
    // literals.
    int count(const QString &table) { return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt(); }
    void openAll() { list->openList(u"select * from [招聘筛选] order by 筛选日期 desc,筛选结果"_s); }
    RecordEditForm &add() { return *list->editForm(); }
    RecordEditForm &modify() { return *list->modifyForm(); }
    RecordSet &candidates() { return *add().ownRows(RecruitScreening::kCandidates); }
    // Gives the names in row order, so comparisons check the order too. Rows not opened yet count
    // as no candidates, which is how the window may stand before a plan is chosen.
    QStringList candidateNames()
    {
        QStringList values;
        if (!candidates().isOpen())
            return values;
        for (int r = 0; r < candidates().recordCount(); ++r)
            values << candidates().valueAt(r, u"姓名"_s).toString();
        return values;
    }
    // Picks an entry as a user would. Qt emits activated for user choices and not for
    // setCurrentIndex, so it is emitted by hand; without it, code listening for activated would
    // not run.
    void choose(RecordEditForm &form, const char *field, const QString &text)
    {
        auto *box = qobject_cast<QComboBox *>(form.fieldWidget(QString::fromUtf8(field)));
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    // Answers must be queued before the click that raises the question; last() gives the latest
    // prompt shown.
    ScriptedPrompt script;
};
KORVAN_ENGINES(ScreeningTest);

// Of the four first-selection rows, 丙 has not passed and 丁 belongs to the other plan, which leaves
// 甲 and 乙 on offer for O'Neil计划. The quote in that name also tests the queries that look rows up
// by plan.
TEST_P(ScreeningTest, APlanOffersItsPassedRowsNotYetScreenedAndContinueKeepsIt)
{
    addPlan(u"O'Neil计划"_s, PlanStatus::Started);
    addPlan(u"秋季招聘"_s, PlanStatus::Started);
    const int talent = addTalent(u"甲"_s);
    const int first = addSelection(u"O'Neil计划"_s, u"甲"_s, u"通过"_s, talent);
    addSelection(u"O'Neil计划"_s, u"乙"_s, u"通过"_s);
    addSelection(u"O'Neil计划"_s, u"丙"_s, u"未通过"_s);
    addSelection(u"秋季招聘"_s, u"丁"_s, u"通过"_s);
    openAll();
    // Runs once addRecord below has opened the window and events are being handled.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(add().windowTitle(), u"招聘筛选"_s);
        EXPECT_TRUE(candidateNames().isEmpty());
        script.clear();
        click(&add(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"请选择招聘计划！"_s);
        choose(add(), "招聘计划", u"O'Neil计划"_s);
        EXPECT_EQ(candidateNames(), (QStringList{u"甲"_s, u"乙"_s}));
        click(&add(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"请选择筛选结果！"_s);
        EXPECT_EQ(add().focusWidget(), add().fieldWidget(u"筛选结果"_s));
        choose(add(), "筛选结果", u"通过"_s);
        // 甲 is the first candidate and therefore current, so the memo shows the opinion 好甲.
        EXPECT_EQ(add().findChild<QPlainTextEdit *>(u"DBMemo2"_s)->toPlainText(), u"好甲"_s);
        // This save goes through: the window moves on to a new insert, keeps the plan and drops 甲
        // from the candidates. BitBtn3 then leaves without storing that second row, hence the
        // single row counted below.
        script.answer(Answer::Yes);
        click(&add(), "BitBtn1");
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert) << "the next row";
        EXPECT_EQ(list->recordSet().value(u"招聘计划"_s).toString(), u"O'Neil计划"_s);
        EXPECT_EQ(candidateNames(), (QStringList{u"乙"_s})) << "the screened row is no longer offered";
        click(&add(), "BitBtn3");
    });
    list->addRecord();
    EXPECT_EQ(status(u"O'Neil计划"_s), PlanStatus::Screening);
    EXPECT_EQ(status(u"秋季招聘"_s), PlanStatus::Started);
    const Rows rows = db().query(u"select * from [招聘筛选]"_s);
    ASSERT_EQ(rows.size(), 1);
    // cxid keeps the key of the first-selection row and rcid that of the talent, so the new row
    // can be traced to both.
    EXPECT_EQ(rows.value(0, u"cxid"_s).toInt(), first);
    EXPECT_EQ(rows.value(0, u"rcid"_s).toInt(), talent);
    EXPECT_EQ(rows.value(0, u"初选意见"_s).toString(), u"好甲"_s);
    EXPECT_EQ(rows.value(0, u"招聘岗位"_s).toString(), u"焊工"_s);
    // Dark green proves that the photo came from the first-selection row and not from the talent
    // pool.
    EXPECT_EQ(db().scalar(u"select [image] from [招聘筛选]"_s).toByteArray(), candidatePhoto(Qt::darkGreen));

    // Deleting the screening row offers the candidate again.
    openAll();
    script.answer(Answer::Yes);
    list->deleteOne();
    EXPECT_EQ(count(u"招聘筛选"_s), 0);
    EXPECT_EQ(status(u"O'Neil计划"_s), PlanStatus::Screening) << "a delete changes no status";
    // Opens the add window a second time to see that 甲 is back beside 乙, in the old order.
    QTimer::singleShot(0, [&] {
        choose(add(), "招聘计划", u"O'Neil计划"_s);
        EXPECT_EQ(candidateNames(), (QStringList{u"甲"_s, u"乙"_s}));
        click(&add(), "BitBtn3");
    });
    list->addRecord();
}

// A successful save would move the plan from Started to Screening, as the test above shows.
// Finding it still at Started means the status change did not outlive the refused insert.
TEST_P(ScreeningTest, AFailedPostLeavesTheStatusNoRowAndTheWindowAsItWas)
{
    addPlan(u"春季招聘"_s, PlanStatus::Started);
    addSelection(u"春季招聘"_s, u"甲"_s, u"通过"_s);
    // The condition 1=1 holds for any row, so inserts into 招聘筛选 are refused as long as this object
    // is in force.
    DbRefusal refusal(db(), u"招聘筛选"_s, u"insert"_s, u"1=1"_s, u"拒绝写入"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        choose(add(), "招聘计划", u"春季招聘"_s);
        choose(add(), "筛选结果", u"通过"_s);
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
        EXPECT_TRUE(add().isVisible());
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(candidateNames(), (QStringList{u"甲"_s}));
        click(&add(), "BitBtn3");
    });
    list->addRecord();
    EXPECT_EQ(count(u"招聘筛选"_s), 0);
    EXPECT_EQ(status(u"春季招聘"_s), PlanStatus::Started);
}

// The row moves from a plan in Screening to one at Started. Adding a row would set the second to
// Screening; an edit must leave both as they are.
TEST_P(ScreeningTest, TheEditWindowKeepsCxidAndStatusesAndShowsTheTalent)
{
    addPlan(u"春季招聘"_s, PlanStatus::Screening);
    addPlan(u"秋季招聘"_s, PlanStatus::Started);
    const int talent = addTalent(u"甲"_s);
    // cxid 7 matches no first-selection row here, so finding 7 afterwards means the edit kept it.
    // The name 旧名 differs from the talent's 甲 to show that saving takes the name from the pool
    // again.
    db().exec(u"insert into [招聘筛选] ([cxid],[rcid],[招聘计划],[招聘岗位],[姓名],[筛选结果]) values (7,?,?,?,?,?)"_s,
              {talent, u"春季招聘"_s, u"焊工"_s, u"旧名"_s, u"通过"_s});
    openAll();
    auto *detail = windows->as<TfrmRenCai>(u"TfrmRenCai"_s);
    QString shownName;
    bool shownPhoto = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(modify().objectName(), u"TfrmAddeditzpSx"_s);
        EXPECT_EQ(modify().windowTitle(), u"修改筛选信息"_s);
        // Set up before the button is clicked, because the detail window must be read and closed
        // while it is open; the values are kept in locals and checked at the end.
        whenShown(detail, [&] {
            shownName = detail->rows()->value(u"姓名"_s).toString();
            const auto *picture = detail->findChild<QLabel *>(u"Image1"_s);
            shownPhoto = picture && !picture->pixmap().isNull();
            detail->reject();
        });
        click(&modify(), "talentButton");
        choose(modify(), "招聘计划", u"秋季招聘"_s);
        qobject_cast<QComboBox *>(modify().fieldWidget(u"招聘岗位"_s))->setEditText({});
        script.clear();
        click(&modify(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"请选择招聘岗位！"_s);
        // No job rows exist in this test, so 电工 is free text, and the save accepts it.
        qobject_cast<QComboBox *>(modify().fieldWidget(u"招聘岗位"_s))->setEditText(u"电工"_s);
        script.answer(Answer::Yes);
        // In the edit window this button saves and ends the window, so no BitBtn3 click follows.
        click(&modify(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
    });
    list->editRecord();
    EXPECT_EQ(shownName, u"甲"_s);
    EXPECT_TRUE(shownPhoto);
    const Rows rows = db().query(u"select * from [招聘筛选]"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"cxid"_s).toInt(), 7);
    EXPECT_EQ(rows.value(0, u"招聘计划"_s).toString(), u"秋季招聘"_s);
    EXPECT_EQ(rows.value(0, u"招聘岗位"_s).toString(), u"电工"_s);
    EXPECT_EQ(rows.value(0, u"姓名"_s).toString(), u"甲"_s) << "the identity from the talent pool";
    EXPECT_EQ(status(u"春季招聘"_s), PlanStatus::Screening);
    EXPECT_EQ(status(u"秋季招聘"_s), PlanStatus::Started);
}

// The right is granted before the entry is clicked, and the window is closed from whenShown so
// that clickEntry can return its outcome.
TEST_P(ScreeningTest, TheNavigatorWritesItsHistory)
{
    dm.op.rightZpSx = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunZp"_s);
    QString caption;
    whenShown(list, [&] {
        caption = list->windowTitle();
        list->accept();
    });
    EXPECT_EQ(page->clickEntry(u"Image8"_s), OpenOutcome::Shown);
    EXPECT_EQ(caption, u"招聘筛选"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]='进入【招聘筛选】'"_s).toInt(), 1);
}

} // namespace
