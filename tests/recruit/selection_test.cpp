// First selection TfrmZhaopinCx as an operator uses it: talents paired with
// a plan and a job in TfrmAddzhaopinCx, the save's checks and question, the
// plan's status and the talent's identity and photo in one transaction, the
// plan tree and the result filter, colours, rights and the navigator.
#include "candidatephoto.h"
#include "recruitlisttest.h"

#include "recruit/navigator.h"
#include "recruit/planstatus.h"
#include "recruit/selection.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/refusal.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;
using Answer = Prompt::Answer;

class SelectionTest : public RecruitListTest {
protected:
    SelectionTest()
        : RecruitListTest("TfrmZhaopinCx")
    {
    }

    void setServices(RecordServices &s) override
    {
        s.printReport = [this](RecordSet &, const QString &name, const DataGrid *, const QString &) {
            printed << name;
        };
    }

    int addPlan(const QString &name, const QString &status)
    {
        return int(db().insertReturningKey(S("insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"),
                                           {S("J"), name, status}, S("id")));
    }
    void addJob(int plan, const QString &job)
    {
        db().exec(S("insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) values (?,?,?,1)"),
                  {plan, S("总公司\\生产部"), job});
    }
    int addTalent(const QString &name, const QVariant &status = S("待聘"))
    {
        const int id = int(db().insertReturningKey(
            S("insert into [人才储备] ([姓名],[性别],[出生日期],[身份证号],[联系电话],[手机号码],[状态]) values (?,?,?,?,?,?,?)"),
            {name, S("男"), S("1990-01-02"), S("ID-") + name, S("010"), S("139"), status}, S("id")));
        db().exec(S("update [人才储备] set [Image]=? where [id]=?"), {candidatePhoto(Qt::darkBlue), id});
        return id;
    }
    void addRow(const QString &plan, const QString &job, const QString &name, const QString &result)
    {
        db().exec(S("insert into [招聘初选] ([招聘计划],[招聘岗位],[姓名],[初选结果],[初选日期]) values (?,?,?,?,?)"),
                  {plan, job, name, result, S("2024-05-01")});
    }
    QString status(const QString &plan)
    {
        return db().scalar(S("select [计划状态] from [招聘计划] where [招聘计划]=?"), {plan}).toString();
    }
    int count(const QString &table) { return db().scalar(S("select count(*) from [%1]").arg(table)).toInt(); }
    void openAll() { list->openList(S("select * from [招聘初选] order by 初选日期 desc,初选结果")); }
    QStringList names()
    {
        QStringList values;
        for (int r = 0; r < list->recordSet().recordCount(); ++r)
            values << list->recordSet().valueAt(r, S("姓名")).toString();
        values.sort();
        return values;
    }
    RecordEditForm &edit() { return *list->editForm(); }
    QComboBox *combo(const char *field) { return qobject_cast<QComboBox *>(edit().fieldWidget(S::fromUtf8(field))); }
    void choose(const char *field, const QString &text)
    {
        QComboBox *box = combo(field);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    RecordSet &talents() { return *edit().ownRows(RecruitSelection::kTalents); }
    // The talent list holding the talent of that name, it current.
    void pickTalent(const QString &name)
    {
        talents().close();
        talents().open(S("select * from [人才储备] where [姓名]=?"), {name});
    }

    ScriptedPrompt script;
    QStringList printed;
};
KORVAN_ENGINES(SelectionTest);

TEST_P(SelectionTest, TheSaveChecksInOrderAndNoWritesNothing)
{
    addJob(addPlan(S("春季招聘"), PlanStatus::Approved), S("焊工"));
    addTalent(S("甲"));
    addTalent(S("乙"), S("录用"));
    struct Case {
        const char *plan;
        const char *job;
        const char *result;
        const char *talent;
        const char *message;
        const char *focus;
    };
    const Case cases[] = {
        {"", "焊工", "通过", "甲", "请选择招聘计划！", "招聘计划"},
        {"春季招聘", "", "通过", "甲", "请选择招聘岗位！", "招聘岗位"},
        {"春季招聘", "焊工", "", "甲", "请选择初选结果！", "初选结果"},
        {"春季招聘", "焊工", "通过", "", "请选择人才！", ""},
        {"春季招聘", "焊工", "通过", "乙", "当前人才已经被录用！", ""},
        {"春季招聘", "焊工", "通过", "甲", "", ""}, // No at the question
    };
    openAll();
    for (const Case &c : cases) {
        script.clear();
        QTimer::singleShot(0, [&] {
            if (*c.plan)
                choose("招聘计划", S::fromUtf8(c.plan));
            combo("招聘岗位")->setEditText(S::fromUtf8(c.job));
            if (*c.result)
                choose("初选结果", S::fromUtf8(c.result));
            if (*c.talent)
                pickTalent(S::fromUtf8(c.talent));
            if (!*c.message)
                script.answer(Answer::No);
            click(&edit(), "BitBtn2");
            ASSERT_FALSE(script.shown().isEmpty());
            if (*c.message) {
                EXPECT_EQ(script.last().text, S::fromUtf8(c.message));
                EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            } else {
                EXPECT_EQ(script.last().text, S("是否确定保存当前人才初选信息？"));
                EXPECT_EQ(script.last().caption, S("确认"));
                EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            }
            if (*c.focus) {
                EXPECT_EQ(edit().focusWidget(), edit().fieldWidget(S::fromUtf8(c.focus))) << c.message;
            }
            EXPECT_TRUE(edit().isVisible()) << "the window stays";
            EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
            click(&edit(), "BitBtn3");
        });
        list->addRecord();
    }
    EXPECT_EQ(count(S("招聘初选")), 0);
    EXPECT_EQ(status(S("春季招聘")), PlanStatus::Approved);
}

TEST_P(SelectionTest, ThePlanBoxOffersThreeStatusesAndTheTreeFourWithTheirJobs)
{
    for (const QString &s : PlanStatus::all())
        addJob(addPlan(S("计划") + s, s), S("岗位") + s);
    openAll();
    list->loadWindowData();
    QTreeWidgetItem *root = list->trees().categoryTree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), S("招聘计划"));
    QStringList tree;
    for (int i = 0; i < root->childCount(); ++i)
        tree << root->child(i)->text(0) + S("/") + root->child(i)->child(0)->text(0);
    EXPECT_EQ(tree, (QStringList{S("计划审批通过/岗位审批通过"), S("计划开始招聘/岗位开始招聘"),
                                 S("计划招聘筛选/岗位招聘筛选"), S("计划招聘完成/岗位招聘完成")}));
    QTimer::singleShot(0, [&] {
        QStringList offered;
        for (int i = 0; i < combo("招聘计划")->count(); ++i)
            offered << combo("招聘计划")->itemText(i);
        EXPECT_EQ(offered, (QStringList{S("计划审批通过"), S("计划开始招聘"), S("计划招聘筛选")}));
        EXPECT_EQ(combo("招聘岗位")->count(), 0);
        choose("招聘计划", S("计划开始招聘"));
        ASSERT_EQ(combo("招聘岗位")->count(), 1);
        EXPECT_EQ(combo("招聘岗位")->itemText(0), S("岗位开始招聘"));
        click(&edit(), "BitBtn3");
    });
    list->addRecord();
}

TEST_P(SelectionTest, ANewRowStartsThePlanAndCopiesTheTalentAnEditChangesNoStatus)
{
    addJob(addPlan(S("O'Neil计划"), PlanStatus::Screening), S("焊工"));
    const int talent = addTalent(S("甲"));
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(talents().recordCount(), 0) << "a new row starts with an empty talent list";
        click(&edit(), "allTalentsButton");
        ASSERT_EQ(talents().recordCount(), 1);
        choose("招聘计划", S("O'Neil计划"));
        choose("招聘岗位", S("焊工"));
        choose("初选结果", S("通过"));
        script.answer(Answer::Yes);
        click(&edit(), "BitBtn2");
        EXPECT_EQ(script.last().text, S("保存成功！"));
    });
    list->addRecord();
    EXPECT_EQ(status(S("O'Neil计划")), PlanStatus::Started);
    const Rows rows = db().query(S("select * from [招聘初选]"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, S("rcid")).toInt(), talent);
    EXPECT_EQ(rows.value(0, S("姓名")).toString(), S("甲"));
    EXPECT_EQ(rows.value(0, S("身份证号")).toString(), S("ID-甲"));
    EXPECT_EQ(rows.value(0, S("手机号码")).toString(), S("139"));
    EXPECT_EQ(db().scalar(S("select [image] from [招聘初选]")).toByteArray(), candidatePhoto(Qt::darkBlue));

    PlanStatus::setPlanStatus(db(), S("O'Neil计划"), PlanStatus::Screening);
    db().exec(S("update [人才储备] set [姓名]='甲二',[手机号码]='138' where [id]=?"), {talent});
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(edit().findChild<QPushButton *>(S("allTalentsButton"))->isEnabled());
        EXPECT_FALSE(edit().navigation()->isEnabled());
        EXPECT_EQ(talents().value(S("姓名")).toString(), S("甲二")) << "the row's talent";
        script.answer(Answer::Yes);
        click(&edit(), "BitBtn2");
    });
    list->editRecord();
    EXPECT_EQ(status(S("O'Neil计划")), PlanStatus::Screening);
    EXPECT_EQ(db().scalar(S("select [姓名] from [招聘初选]")).toString(), S("甲二"));
    EXPECT_EQ(db().scalar(S("select [手机号码] from [招聘初选]")).toString(), S("138"));
}

TEST_P(SelectionTest, ContinueKeepsPlanAndJobForAFreshRowWithThePanelEnabled)
{
    addJob(addPlan(S("春季招聘"), PlanStatus::Approved), S("焊工"));
    addTalent(S("甲"));
    const int talent = addTalent(S("乙"));
    addRow(S("春季招聘"), S("焊工"), S("丙"), S("通过"));
    db().exec(S("update [招聘初选] set [rcid]=?"), {talent});
    openAll();
    QTimer::singleShot(0, [&] {
        choose("初选结果", S("未通过"));
        script.answer(Answer::Yes);
        click(&edit(), "BitBtn1");
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert) << "a fresh row";
        EXPECT_EQ(list->recordSet().value(S("招聘计划")).toString(), S("春季招聘"));
        EXPECT_EQ(list->recordSet().value(S("招聘岗位")).toString(), S("焊工"));
        EXPECT_TRUE(edit().findChild<QPushButton *>(S("allTalentsButton"))->isEnabled());
        EXPECT_TRUE(edit().navigation()->isEnabled());
        click(&edit(), "BitBtn3");
    });
    list->editRecord();
    EXPECT_EQ(count(S("招聘初选")), 1);
    EXPECT_EQ(db().scalar(S("select [初选结果] from [招聘初选]")).toString(), S("未通过"));
    EXPECT_EQ(status(S("春季招聘")), PlanStatus::Approved) << "an edit changes no status";
}

TEST_P(SelectionTest, AFailedPostLeavesTheStatusNoRowAndTheWindowAsItWas)
{
    addJob(addPlan(S("春季招聘"), PlanStatus::Approved), S("焊工"));
    addTalent(S("甲"));
    DbRefusal refusal(db(), S("招聘初选"), S("insert"), S("1=1"), S("拒绝写入"));
    openAll();
    QTimer::singleShot(0, [&] {
        choose("招聘计划", S("春季招聘"));
        choose("招聘岗位", S("焊工"));
        choose("初选结果", S("通过"));
        pickTalent(S("甲"));
        script.answer(Answer::Yes);
        click(&edit(), "BitBtn2");
        EXPECT_TRUE(edit().isVisible());
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(combo("招聘计划")->currentText(), S("春季招聘"));
        click(&edit(), "BitBtn3");
    });
    list->addRecord();
    EXPECT_EQ(count(S("招聘初选")), 0);
    EXPECT_EQ(status(S("春季招聘")), PlanStatus::Approved);
}

TEST_P(SelectionTest, TheFilterAndTheTreeCombineAndFailedRowsAreLightRed)
{
    const int plan = addPlan(S("O'Neil计划"), PlanStatus::Started);
    addJob(plan, S("焊工"));
    addJob(plan, S("电工"));
    addPlan(S("秋季招聘"), PlanStatus::Started);
    addRow(S("O'Neil计划"), S("焊工"), S("甲"), S("通过"));
    addRow(S("O'Neil计划"), S("电工"), S("乙"), S("通过"));
    addRow(S("O'Neil计划"), S("焊工"), S("丙"), S("未通过"));
    addRow(S("秋季招聘"), S("会计"), S("丁"), S("未通过"));
    openAll();
    list->loadWindowData();
    QTreeWidgetItem *root = list->trees().categoryTree()->topLevelItem(0);
    QTreeWidgetItem *oneil = root->child(0);
    list->trees().filterCat(oneil->child(0));
    EXPECT_EQ(names(), (QStringList{S("丙"), S("甲")}));
    list->trees().chooseFilter(S("未通过"));
    EXPECT_EQ(names(), (QStringList{S("丁"), S("丙")})) << "every plan's failed rows";
    list->trees().chooseFilter(S("通过"));
    list->trees().filterCat(oneil->child(0));
    EXPECT_EQ(names(), (QStringList{S("甲")}));
    list->trees().filterCat(oneil);
    EXPECT_EQ(names(), (QStringList{S("乙"), S("甲")}));
    list->trees().filterCat(root);
    EXPECT_EQ(names(), (QStringList{S("乙"), S("甲")})) << "the root changes nothing";
    list->trees().chooseFilter(S("全部"));
    EXPECT_EQ(names().size(), 4);
    EXPECT_TRUE(script.shown().isEmpty());

    RecordSetModel *model = list->grid()->model();
    const int column = list->grid()->columnOf(S("姓名"));
    for (int r = 0; r < list->recordSet().recordCount(); ++r) {
        const bool failed = list->recordSet().valueAt(r, S("初选结果")).toString() == S("未通过");
        EXPECT_EQ(model->data(model->index(r, column), Qt::BackgroundRole).value<QColor>(),
                  failed ? QColor(255, 202, 202) : QPalette().color(QPalette::Base));
    }
}

TEST_P(SelectionTest, ANullStatusTalentIsFoundByTheQueryRightsAndTheNavigator)
{
    addJob(addPlan(S("春季招聘"), PlanStatus::Approved), S("焊工"));
    addTalent(S("甲"), QVariant());
    addTalent(S("乙"));
    RecordServices::current().fieldQuery = [](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        EXPECT_EQ(title, S("人才储备_高级查询"));
        EXPECT_EQ(fields.number, (QStringList{S("期待工资"), S("年龄")}));
        return S("where [姓名]='甲'");
    };
    openAll();
    QTimer::singleShot(0, [&] {
        click(&edit(), "allTalentsButton");
        ASSERT_EQ(talents().recordCount(), 1);
        EXPECT_EQ(talents().value(S("姓名")).toString(), S("乙"));
        click(&edit(), "findTalentButton");
        ASSERT_EQ(talents().recordCount(), 1);
        EXPECT_EQ(talents().value(S("姓名")).toString(), S("甲"));
        choose("招聘计划", S("春季招聘"));
        choose("招聘岗位", S("焊工"));
        choose("初选结果", S("通过"));
        script.answer(Answer::Yes);
        click(&edit(), "BitBtn2");
    });
    list->addRecord();
    EXPECT_EQ(db().scalar(S("select [姓名] from [招聘初选]")).toString(), S("甲"));

    list->setListMode(ListMode::lmQuery);
    for (const char *name : {"printButton2", "exportButton2"}) {
        script.clear();
        list->findChild<QToolButton *>(S::fromUtf8(name))->click();
        ASSERT_EQ(script.shown().size(), 1) << name;
        EXPECT_EQ(script.last().text, S("没有操作权限！"));
    }
    EXPECT_TRUE(printed.isEmpty());

    dm.op.rightZpCx = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunZp"));
    QString caption;
    whenShown(list, [&] {
        caption = list->windowTitle();
        list->accept();
    });
    EXPECT_EQ(page->clickEntry(S("Image3")), OpenOutcome::Shown);
    EXPECT_EQ(caption, S("开始招聘-招聘初选"));
    EXPECT_EQ(db().scalar(S("select count(*) from [历史记录] where [操作内容]='进入【招聘初选】'")).toInt(), 1);
}

} // namespace
