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

using namespace Qt::StringLiterals;

namespace {

using Answer = Prompt::Answer;

// Works like the screening suite: data is written directly, and clicks are queued before addRecord
// or editRecord opens the window. Plans here also need jobs, since the job box and the tree are
// filled from them.
class SelectionTest : public RecruitListTest {
protected:
    SelectionTest()
        : RecruitListTest("TfrmZhaopinCx")
    {
    }

    // Replaces printing by a note of the report name, so a test can tell whether a print request
    // got as far as the service.
    void setServices(RecordServices &s) override
    {
        s.printReport = [this](RecordSet &, const QString &name, const DataGrid *, const QString &) {
            printed << name;
        };
    }

    // Returns the key because jobs hang on the plan's id through zpid, whereas first-selection
    // rows name their plan by text.
    int addPlan(const QString &name, const QString &status)
    {
        return int(db().insertReturningKey(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"_s,
                                           {u"J"_s, name, status}, u"id"_s));
    }
    void addJob(int plan, const QString &job)
    {
        db().exec(u"insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) values (?,?,?,1)"_s,
                  {plan, u"总公司\\生产部"_s, job});
    }
    // The status is a QVariant so that a test can store null as well as a text. The identity
    // number comes from the name, 甲 giving ID-甲, which lets a copied identity be recognised.
    int addTalent(const QString &name, const QVariant &status = u"待聘"_s)
    {
        const int id = int(db().insertReturningKey(
            u"insert into [人才储备] ([姓名],[性别],[出生日期],[身份证号],[联系电话],[手机号码],[状态]) values (?,?,?,?,?,?,?)"_s,
            {name, u"男"_s, u"1990-01-02"_s, u"ID-"_s + name, u"010"_s, u"139"_s, status}, u"id"_s));
        db().exec(u"update [人才储备] set [Image]=? where [id]=?"_s, {candidatePhoto(Qt::darkBlue), id});
        return id;
    }
    // Leaves rcid unset, so the row has no talent until a test links one. The date is the same for
    // each row, which leaves the result to decide the list's order.
    void addRow(const QString &plan, const QString &job, const QString &name, const QString &result)
    {
        db().exec(u"insert into [招聘初选] ([招聘计划],[招聘岗位],[姓名],[初选结果],[初选日期]) values (?,?,?,?,?)"_s,
                  {plan, job, name, result, u"2024-05-01"_s});
    }
    QString status(const QString &plan)
    {
        return db().scalar(u"select [计划状态] from [招聘计划] where [招聘计划]=?"_s, {plan}).toString();
    }
    int count(const QString &table) { return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt(); }
    void openAll() { list->openList(u"select * from [招聘初选] order by 初选日期 desc,初选结果"_s); }
    // Sorted, so comparisons say which rows are listed and nothing about their order. The sort
    // goes by character code: 丁, 丙, 乙, 甲, the order the expected lists are written in.
    QStringList names()
    {
        QStringList values;
        for (int r = 0; r < list->recordSet().recordCount(); ++r)
            values << list->recordSet().valueAt(r, u"姓名"_s).toString();
        values.sort();
        return values;
    }
    RecordEditForm &edit() { return *list->editForm(); }
    QComboBox *combo(const char *field) { return qobject_cast<QComboBox *>(edit().fieldWidget(QString::fromUtf8(field))); }
    // Emits activated by hand because Qt does not do so for setCurrentIndex, and choosing a plan
    // has to refill the job box.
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
        // Opens its own query in place of the window's buttons, so a talent can be offered
        // whatever the status, such as the hired 乙 in the save checks.
        talents().close();
        talents().open(u"select * from [人才储备] where [姓名]=?"_s, {name});
    }

    ScriptedPrompt script;
    QStringList printed;
};
KORVAN_ENGINES(SelectionTest);

// The first five cases each spoil one thing and expect its message; the last spoils nothing,
// reaches the question and is answered No. None of the six may store a row or move the plan on
// from Approved.
TEST_P(SelectionTest, TheSaveChecksInOrderAndNoWritesNothing)
{
    addJob(addPlan(u"春季招聘"_s, PlanStatus::Approved), u"焊工"_s);
    addTalent(u"甲"_s);
    addTalent(u"乙"_s, u"录用"_s);
    struct Case {
        const char *plan;
        const char *job;
        const char *result;
        const char *talent;
        const char *message;
        const char *focus;
    };
    // An empty plan, result or talent skips that step, while an empty job empties the box. An
    // empty message stands for the question, and an empty focus means the focus is not checked.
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
        // The lambda refers to c, which works because addRecord runs it before the loop moves to
        // the next case.
        QTimer::singleShot(0, [&] {
            if (*c.plan)
                choose("招聘计划", QString::fromUtf8(c.plan));
            // Set after the plan, since choosing a plan refills this box. It is typed and not
            // chosen because without a plan the box has no entries to find.
            combo("招聘岗位")->setEditText(QString::fromUtf8(c.job));
            if (*c.result)
                choose("初选结果", QString::fromUtf8(c.result));
            if (*c.talent)
                pickTalent(QString::fromUtf8(c.talent));
            // Queued just for the case that gets as far as the question; the others stop at a
            // message before it.
            if (!*c.message)
                script.answer(Answer::No);
            click(&edit(), "BitBtn2");
            ASSERT_FALSE(script.shown().isEmpty());
            if (*c.message) {
                EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
                EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            } else {
                EXPECT_EQ(script.last().text, u"是否确定保存当前人才初选信息？"_s);
                EXPECT_EQ(script.last().caption, u"确认"_s);
                EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            }
            if (*c.focus) {
                EXPECT_EQ(edit().focusWidget(), edit().fieldWidget(QString::fromUtf8(c.focus))) << c.message;
            }
            EXPECT_TRUE(edit().isVisible()) << "the window stays";
            EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
            // Neither a refusal nor a No closes the window, so it is left here to let addRecord
            // return.
            click(&edit(), "BitBtn3");
        });
        list->addRecord();
    }
    EXPECT_EQ(count(u"招聘初选"_s), 0);
    EXPECT_EQ(status(u"春季招聘"_s), PlanStatus::Approved);
}

// Makes one plan with one job for each status, both named after it: 审批通过 gives 计划审批通过 with 岗位审批通过.
// The labels therefore show directly which statuses got through. 招聘完成 is the one found in the tree
// but not in the plan box.
TEST_P(SelectionTest, ThePlanBoxOffersThreeStatusesAndTheTreeFourWithTheirJobs)
{
    for (const QString &s : PlanStatus::all())
        addJob(addPlan(u"计划"_s + s, s), u"岗位"_s + s);
    openAll();
    // Fills the trees; the root read next comes from this call.
    list->loadWindowData();
    QTreeWidgetItem *root = list->trees().categoryTree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), u"招聘计划"_s);
    QStringList tree;
    for (int i = 0; i < root->childCount(); ++i)
        tree << root->child(i)->text(0) + u"/"_s + root->child(i)->child(0)->text(0);
    EXPECT_EQ(tree, (QStringList{u"计划审批通过/岗位审批通过"_s, u"计划开始招聘/岗位开始招聘"_s,
                                 u"计划招聘筛选/岗位招聘筛选"_s, u"计划招聘完成/岗位招聘完成"_s}));
    QTimer::singleShot(0, [&] {
        QStringList offered;
        for (int i = 0; i < combo("招聘计划")->count(); ++i)
            offered << combo("招聘计划")->itemText(i);
        EXPECT_EQ(offered, (QStringList{u"计划审批通过"_s, u"计划开始招聘"_s, u"计划招聘筛选"_s}));
        // The job box stays empty until a plan is chosen and then holds that plan's job alone, not
        // those of the other five.
        EXPECT_EQ(combo("招聘岗位")->count(), 0);
        choose("招聘计划", u"计划开始招聘"_s);
        ASSERT_EQ(combo("招聘岗位")->count(), 1);
        EXPECT_EQ(combo("招聘岗位")->itemText(0), u"岗位开始招聘"_s);
        click(&edit(), "BitBtn3");
    });
    list->addRecord();
}

// Adding a row sets the plan to Started even from Screening, a step back in the order of statuses,
// while editing the row leaves the status alone. Both saves copy the talent's identity from the
// pool.
TEST_P(SelectionTest, ANewRowStartsThePlanAndCopiesTheTalentAnEditChangesNoStatus)
{
    addJob(addPlan(u"O'Neil计划"_s, PlanStatus::Screening), u"焊工"_s);
    const int talent = addTalent(u"甲"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(talents().recordCount(), 0) << "a new row starts with an empty talent list";
        // Fills the talent list. Its one row becomes current, so 甲 is the talent saved without a
        // further pick.
        click(&edit(), "allTalentsButton");
        ASSERT_EQ(talents().recordCount(), 1);
        choose("招聘计划", u"O'Neil计划"_s);
        choose("招聘岗位", u"焊工"_s);
        choose("初选结果", u"通过"_s);
        script.answer(Answer::Yes);
        click(&edit(), "BitBtn2");
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
    });
    list->addRecord();
    EXPECT_EQ(status(u"O'Neil计划"_s), PlanStatus::Started);
    const Rows rows = db().query(u"select * from [招聘初选]"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"rcid"_s).toInt(), talent);
    EXPECT_EQ(rows.value(0, u"姓名"_s).toString(), u"甲"_s);
    EXPECT_EQ(rows.value(0, u"身份证号"_s).toString(), u"ID-甲"_s);
    EXPECT_EQ(rows.value(0, u"手机号码"_s).toString(), u"139"_s);
    EXPECT_EQ(db().scalar(u"select [image] from [招聘初选]"_s).toByteArray(), candidatePhoto(Qt::darkBlue));

    // Put back to Screening because the add left it at Started; otherwise a status written by the
    // edit could not be noticed.
    PlanStatus::setPlanStatus(db(), u"O'Neil计划"_s, PlanStatus::Screening);
    // Changes the pool alone, so the stored row still says 甲 and 139 until the edit copies 甲二 and
    // 138 into it.
    db().exec(u"update [人才储备] set [姓名]='甲二',[手机号码]='138' where [id]=?"_s, {talent});
    openAll();
    QTimer::singleShot(0, [&] {
        // While a stored row is edited its talent is fixed: the list holds the one rcid points to,
        // and the controls for getting another are disabled.
        EXPECT_FALSE(edit().findChild<QPushButton *>(u"allTalentsButton"_s)->isEnabled());
        EXPECT_FALSE(edit().navigation()->isEnabled());
        EXPECT_EQ(talents().value(u"姓名"_s).toString(), u"甲二"_s) << "the row's talent";
        script.answer(Answer::Yes);
        click(&edit(), "BitBtn2");
    });
    list->editRecord();
    EXPECT_EQ(status(u"O'Neil计划"_s), PlanStatus::Screening);
    EXPECT_EQ(db().scalar(u"select [姓名] from [招聘初选]"_s).toString(), u"甲二"_s);
    EXPECT_EQ(db().scalar(u"select [手机号码] from [招聘初选]"_s).toString(), u"138"_s);
}

// Starts from an edit, where the talent controls are disabled, and saves with the continue button.
// The window must then turn to inserting, keep plan and job, and enable those controls again.
TEST_P(SelectionTest, ContinueKeepsPlanAndJobForAFreshRowWithThePanelEnabled)
{
    addJob(addPlan(u"春季招聘"_s, PlanStatus::Approved), u"焊工"_s);
    addTalent(u"甲"_s);
    const int talent = addTalent(u"乙"_s);
    addRow(u"春季招聘"_s, u"焊工"_s, u"丙"_s, u"通过"_s);
    // Needs no where clause, as the table holds just the row added above. The link gives the edit
    // a talent to show and save.
    db().exec(u"update [招聘初选] set [rcid]=?"_s, {talent});
    openAll();
    QTimer::singleShot(0, [&] {
        choose("初选结果", u"未通过"_s);
        script.answer(Answer::Yes);
        click(&edit(), "BitBtn1");
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert) << "a fresh row";
        EXPECT_EQ(list->recordSet().value(u"招聘计划"_s).toString(), u"春季招聘"_s);
        EXPECT_EQ(list->recordSet().value(u"招聘岗位"_s).toString(), u"焊工"_s);
        EXPECT_TRUE(edit().findChild<QPushButton *>(u"allTalentsButton"_s)->isEnabled());
        EXPECT_TRUE(edit().navigation()->isEnabled());
        // Drops the fresh row, so the count stays at 1 and the stored row carries the changed
        // result.
        click(&edit(), "BitBtn3");
    });
    list->editRecord();
    EXPECT_EQ(count(u"招聘初选"_s), 1);
    EXPECT_EQ(db().scalar(u"select [初选结果] from [招聘初选]"_s).toString(), u"未通过"_s);
    EXPECT_EQ(status(u"春季招聘"_s), PlanStatus::Approved) << "an edit changes no status";
}

// A successful add would set the plan to Started. It must still be Approved after the refused
// insert, with the window open and the chosen plan still in its box.
TEST_P(SelectionTest, AFailedPostLeavesTheStatusNoRowAndTheWindowAsItWas)
{
    addJob(addPlan(u"春季招聘"_s, PlanStatus::Approved), u"焊工"_s);
    addTalent(u"甲"_s);
    // 1=1 matches any row, so inserts into 招聘初选 fail while this object is in force.
    DbRefusal refusal(db(), u"招聘初选"_s, u"insert"_s, u"1=1"_s, u"拒绝写入"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        choose("招聘计划", u"春季招聘"_s);
        choose("招聘岗位", u"焊工"_s);
        choose("初选结果", u"通过"_s);
        pickTalent(u"甲"_s);
        script.answer(Answer::Yes);
        click(&edit(), "BitBtn2");
        EXPECT_TRUE(edit().isVisible());
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(combo("招聘计划")->currentText(), u"春季招聘"_s);
        click(&edit(), "BitBtn3");
    });
    list->addRecord();
    EXPECT_EQ(count(u"招聘初选"_s), 0);
    EXPECT_EQ(status(u"春季招聘"_s), PlanStatus::Approved);
}

// Choosing a result filter drops the tree choice, whereas choosing a tree node keeps the filter.
// The fourth row lies in another plan so that a tree choice left in force would show.
TEST_P(SelectionTest, TheFilterAndTheTreeCombineAndFailedRowsAreLightRed)
{
    const int plan = addPlan(u"O'Neil计划"_s, PlanStatus::Started);
    addJob(plan, u"焊工"_s);
    addJob(plan, u"电工"_s);
    addPlan(u"秋季招聘"_s, PlanStatus::Started);
    addRow(u"O'Neil计划"_s, u"焊工"_s, u"甲"_s, u"通过"_s);
    addRow(u"O'Neil计划"_s, u"电工"_s, u"乙"_s, u"通过"_s);
    addRow(u"O'Neil计划"_s, u"焊工"_s, u"丙"_s, u"未通过"_s);
    addRow(u"秋季招聘"_s, u"会计"_s, u"丁"_s, u"未通过"_s);
    openAll();
    list->loadWindowData();
    QTreeWidgetItem *root = list->trees().categoryTree()->topLevelItem(0);
    // The first plan and its first job, so oneil->child(0) is 焊工, with 甲 passed and 丙 failed.
    QTreeWidgetItem *oneil = root->child(0);
    list->trees().filterCat(oneil->child(0));
    EXPECT_EQ(names(), (QStringList{u"丙"_s, u"甲"_s}));
    // 丁 appears although the 焊工 node of O'Neil计划 was chosen before: the filter now stands alone.
    list->trees().chooseFilter(u"未通过"_s);
    EXPECT_EQ(names(), (QStringList{u"丁"_s, u"丙"_s})) << "every plan's failed rows";
    list->trees().chooseFilter(u"通过"_s);
    list->trees().filterCat(oneil->child(0));
    EXPECT_EQ(names(), (QStringList{u"甲"_s}));
    // Widening from the job to its plan adds 乙 from 电工; 丙 stays out because the filter 通过 still
    // holds.
    list->trees().filterCat(oneil);
    EXPECT_EQ(names(), (QStringList{u"乙"_s, u"甲"_s}));
    list->trees().filterCat(root);
    EXPECT_EQ(names(), (QStringList{u"乙"_s, u"甲"_s})) << "the root changes nothing";
    list->trees().chooseFilter(u"全部"_s);
    EXPECT_EQ(names().size(), 4);
    EXPECT_TRUE(script.shown().isEmpty());

    // With 全部 chosen the loop meets both kinds of row: 丙 and 丁 must be light red, 甲 and 乙 the
    // palette's base colour.
    RecordSetModel *model = list->grid()->model();
    const int column = list->grid()->columnOf(u"姓名"_s);
    for (int r = 0; r < list->recordSet().recordCount(); ++r) {
        const bool failed = list->recordSet().valueAt(r, u"初选结果"_s).toString() == u"未通过"_s;
        EXPECT_EQ(model->data(model->index(r, column), Qt::BackgroundRole).value<QColor>(),
                  failed ? QColor(255, 202, 202) : QPalette().color(QPalette::Base));
    }
}

// A talent with a null status is left out of the full talent list but can be found by the query,
// and the save accepts it instead of taking it for hired.
TEST_P(SelectionTest, ANullStatusTalentIsFoundByTheQueryRightsAndTheNavigator)
{
    addJob(addPlan(u"春季招聘"_s, PlanStatus::Approved), u"焊工"_s);
    addTalent(u"甲"_s, QVariant());
    addTalent(u"乙"_s);
    // Stands in for the query dialog: it checks the title and the fields offered as numbers, then
    // returns a condition that picks 甲.
    RecordServices::current().fieldQuery = [](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        EXPECT_EQ(title, u"人才储备_高级查询"_s);
        EXPECT_EQ(fields.number, (QStringList{u"期待工资"_s, u"年龄"_s}));
        return u"where [姓名]='甲'"_s;
    };
    openAll();
    QTimer::singleShot(0, [&] {
        click(&edit(), "allTalentsButton");
        ASSERT_EQ(talents().recordCount(), 1);
        EXPECT_EQ(talents().value(u"姓名"_s).toString(), u"乙"_s);
        // The query replaces the listed rows, so 乙 is gone and 甲 is current for the save.
        click(&edit(), "findTalentButton");
        ASSERT_EQ(talents().recordCount(), 1);
        EXPECT_EQ(talents().value(u"姓名"_s).toString(), u"甲"_s);
        choose("招聘计划", u"春季招聘"_s);
        choose("招聘岗位", u"焊工"_s);
        choose("初选结果", u"通过"_s);
        script.answer(Answer::Yes);
        click(&edit(), "BitBtn2");
    });
    list->addRecord();
    EXPECT_EQ(db().scalar(u"select [姓名] from [招聘初选]"_s).toString(), u"甲"_s);

    list->setListMode(ListMode::lmQuery);
    dm.op.rightPrint = false;
    // Qt's click() does nothing on a disabled button, so the message shows that both buttons stay
    // enabled without the right and refuse when pressed.
    for (const char *name : {"printButton2", "exportButton2"}) {
        script.clear();
        list->findChild<QToolButton *>(QString::fromUtf8(name))->click();
        ASSERT_EQ(script.shown().size(), 1) << name;
        EXPECT_EQ(script.last().text, u"没有操作权限！"_s);
    }
    // The refusal comes before the print service is reached.
    EXPECT_TRUE(printed.isEmpty());

    // Granted before the click on the entry, and the window is closed from whenShown so that
    // clickEntry can return. The title has the prefix 开始招聘- while the history entry names 招聘初选
    // alone.
    dm.op.rightZpCx = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunZp"_s);
    QString caption;
    whenShown(list, [&] {
        caption = list->windowTitle();
        list->accept();
    });
    EXPECT_EQ(page->clickEntry(u"Image3"_s), OpenOutcome::Shown);
    EXPECT_EQ(caption, u"开始招聘-招聘初选"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]='进入【招聘初选】'"_s).toInt(), 1);
}

} // namespace
