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

namespace {

using S = QString;
using Answer = Prompt::Answer;

class ScreeningTest : public RecruitListTest {
protected:
    ScreeningTest()
        : RecruitListTest("TfrmZhaopinSx")
    {
    }

    void addPlan(const QString &name, const QString &status)
    {
        db().exec(S("insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"), {S("J"), name, status});
    }
    int addTalent(const QString &name)
    {
        const int id = int(db().insertReturningKey(
            S("insert into [人才储备] ([姓名],[性别],[手机号码],[状态]) values (?,?,?,?)"), {name, S("女"), S("139"), S("待聘")},
            S("id")));
        db().exec(S("update [人才储备] set [Image]=? where [id]=?"), {candidatePhoto(Qt::darkRed), id});
        return id;
    }
    int addSelection(const QString &plan, const QString &name, const QString &result, int rcid = 0)
    {
        const int id = int(db().insertReturningKey(
            S("insert into [招聘初选] ([rcid],[招聘计划],[招聘岗位],[姓名],[性别],[手机号码],[初选结果],[初选意见],[考核内容]) "
              "values (?,?,?,?,?,?,?,?,?)"),
            {rcid, plan, S("焊工"), name, S("女"), S("139"), result, S("好") + name, S("考") + name}, S("id")));
        db().exec(S("update [招聘初选] set [image]=? where [id]=?"), {candidatePhoto(Qt::darkGreen), id});
        return id;
    }
    QString status(const QString &plan)
    {
        return db().scalar(S("select [计划状态] from [招聘计划] where [招聘计划]=?"), {plan}).toString();
    }
    int count(const QString &table) { return db().scalar(S("select count(*) from [%1]").arg(table)).toInt(); }
    void openAll() { list->openList(S("select * from [招聘筛选] order by 筛选日期 desc,筛选结果")); }
    RecordEditForm &add() { return *list->editForm(); }
    RecordEditForm &modify() { return *list->modifyForm(); }
    RecordSet &candidates() { return *add().ownRows(RecruitScreening::kCandidates); }
    QStringList candidateNames()
    {
        QStringList values;
        if (!candidates().isOpen())
            return values;
        for (int r = 0; r < candidates().recordCount(); ++r)
            values << candidates().valueAt(r, S("姓名")).toString();
        return values;
    }
    void choose(RecordEditForm &form, const char *field, const QString &text)
    {
        auto *box = qobject_cast<QComboBox *>(form.fieldWidget(S::fromUtf8(field)));
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    ScriptedPrompt script;
};
KORVAN_ENGINES(ScreeningTest);

TEST_P(ScreeningTest, APlanOffersItsPassedRowsNotYetScreenedAndContinueKeepsIt)
{
    addPlan(S("O'Neil计划"), PlanStatus::Started);
    addPlan(S("秋季招聘"), PlanStatus::Started);
    const int talent = addTalent(S("甲"));
    const int first = addSelection(S("O'Neil计划"), S("甲"), S("通过"), talent);
    addSelection(S("O'Neil计划"), S("乙"), S("通过"));
    addSelection(S("O'Neil计划"), S("丙"), S("未通过"));
    addSelection(S("秋季招聘"), S("丁"), S("通过"));
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(add().windowTitle(), S("招聘筛选"));
        EXPECT_TRUE(candidateNames().isEmpty());
        script.clear();
        click(&add(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("请选择招聘计划！"));
        choose(add(), "招聘计划", S("O'Neil计划"));
        EXPECT_EQ(candidateNames(), (QStringList{S("甲"), S("乙")}));
        click(&add(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("请选择筛选结果！"));
        EXPECT_EQ(add().focusWidget(), add().fieldWidget(S("筛选结果")));
        choose(add(), "筛选结果", S("通过"));
        EXPECT_EQ(add().findChild<QPlainTextEdit *>(S("DBMemo2"))->toPlainText(), S("好甲"));
        script.answer(Answer::Yes);
        click(&add(), "BitBtn1");
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert) << "the next row";
        EXPECT_EQ(list->recordSet().value(S("招聘计划")).toString(), S("O'Neil计划"));
        EXPECT_EQ(candidateNames(), (QStringList{S("乙")})) << "the screened row is no longer offered";
        click(&add(), "BitBtn3");
    });
    list->addRecord();
    EXPECT_EQ(status(S("O'Neil计划")), PlanStatus::Screening);
    EXPECT_EQ(status(S("秋季招聘")), PlanStatus::Started);
    const Rows rows = db().query(S("select * from [招聘筛选]"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, S("cxid")).toInt(), first);
    EXPECT_EQ(rows.value(0, S("rcid")).toInt(), talent);
    EXPECT_EQ(rows.value(0, S("初选意见")).toString(), S("好甲"));
    EXPECT_EQ(rows.value(0, S("招聘岗位")).toString(), S("焊工"));
    EXPECT_EQ(db().scalar(S("select [image] from [招聘筛选]")).toByteArray(), candidatePhoto(Qt::darkGreen));

    // Deleting the screening row offers the candidate again.
    openAll();
    script.answer(Answer::Yes);
    list->deleteOne();
    EXPECT_EQ(count(S("招聘筛选")), 0);
    EXPECT_EQ(status(S("O'Neil计划")), PlanStatus::Screening) << "a delete changes no status";
    QTimer::singleShot(0, [&] {
        choose(add(), "招聘计划", S("O'Neil计划"));
        EXPECT_EQ(candidateNames(), (QStringList{S("甲"), S("乙")}));
        click(&add(), "BitBtn3");
    });
    list->addRecord();
}

TEST_P(ScreeningTest, AFailedPostLeavesTheStatusNoRowAndTheWindowAsItWas)
{
    addPlan(S("春季招聘"), PlanStatus::Started);
    addSelection(S("春季招聘"), S("甲"), S("通过"));
    DbRefusal refusal(db(), S("招聘筛选"), S("insert"), S("1=1"), S("拒绝写入"));
    openAll();
    QTimer::singleShot(0, [&] {
        choose(add(), "招聘计划", S("春季招聘"));
        choose(add(), "筛选结果", S("通过"));
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
        EXPECT_TRUE(add().isVisible());
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(candidateNames(), (QStringList{S("甲")}));
        click(&add(), "BitBtn3");
    });
    list->addRecord();
    EXPECT_EQ(count(S("招聘筛选")), 0);
    EXPECT_EQ(status(S("春季招聘")), PlanStatus::Started);
}

TEST_P(ScreeningTest, TheEditWindowKeepsCxidAndStatusesAndShowsTheTalent)
{
    addPlan(S("春季招聘"), PlanStatus::Screening);
    addPlan(S("秋季招聘"), PlanStatus::Started);
    const int talent = addTalent(S("甲"));
    db().exec(S("insert into [招聘筛选] ([cxid],[rcid],[招聘计划],[招聘岗位],[姓名],[筛选结果]) values (7,?,?,?,?,?)"),
              {talent, S("春季招聘"), S("焊工"), S("旧名"), S("通过")});
    openAll();
    auto *detail = windows->as<TfrmRenCai>(S("TfrmRenCai"));
    QString shownName;
    bool shownPhoto = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(modify().objectName(), S("TfrmAddeditzpSx"));
        EXPECT_EQ(modify().windowTitle(), S("修改筛选信息"));
        whenShown(detail, [&] {
            shownName = detail->rows()->value(S("姓名")).toString();
            const auto *picture = detail->findChild<QLabel *>(S("Image1"));
            shownPhoto = picture && !picture->pixmap().isNull();
            detail->reject();
        });
        click(&modify(), "talentButton");
        choose(modify(), "招聘计划", S("秋季招聘"));
        qobject_cast<QComboBox *>(modify().fieldWidget(S("招聘岗位")))->setEditText({});
        script.clear();
        click(&modify(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("请选择招聘岗位！"));
        qobject_cast<QComboBox *>(modify().fieldWidget(S("招聘岗位")))->setEditText(S("电工"));
        script.answer(Answer::Yes);
        click(&modify(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("保存成功！"));
    });
    list->editRecord();
    EXPECT_EQ(shownName, S("甲"));
    EXPECT_TRUE(shownPhoto);
    const Rows rows = db().query(S("select * from [招聘筛选]"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, S("cxid")).toInt(), 7);
    EXPECT_EQ(rows.value(0, S("招聘计划")).toString(), S("秋季招聘"));
    EXPECT_EQ(rows.value(0, S("招聘岗位")).toString(), S("电工"));
    EXPECT_EQ(rows.value(0, S("姓名")).toString(), S("甲")) << "the identity from the talent pool";
    EXPECT_EQ(status(S("春季招聘")), PlanStatus::Screening);
    EXPECT_EQ(status(S("秋季招聘")), PlanStatus::Started);
}

TEST_P(ScreeningTest, TheNavigatorWritesItsHistory)
{
    dm.op.rightZpSx = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunZp"));
    QString caption;
    whenShown(list, [&] {
        caption = list->windowTitle();
        list->accept();
    });
    EXPECT_EQ(page->clickEntry(S("Image8")), OpenOutcome::Shown);
    EXPECT_EQ(caption, S("招聘筛选"));
    EXPECT_EQ(db().scalar(S("select count(*) from [历史记录] where [操作内容]='进入【招聘筛选】'")).toInt(), 1);
}

} // namespace
