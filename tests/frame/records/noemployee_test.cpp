// Lists of rows tied to no employee, as an operator drives them: the
// category tree alone, the query over the module's own fields, a plain
// append, an edit window without employee area with its boxes in titled
// groups, the guard, the detail rows under the grid with their own edit
// window, the after-write hook told what wrote the row, a fixed list whose
// value is none of its items, and print items idle on an empty list.
#include "frame/frame_fixture.h"
#include "frame/records/recordactions.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"
#include "frame/records/listdetail.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// One call of the module's after-write hook, reduced to what the tests compare. The defaulted
// equality lets a whole QList<Write> be matched at once, so order, kind and number of writes are
// checked together.
struct Write {
    WrittenRow::Write kind;
    QString name;
    bool operator==(const Write &) const = default;
};

class NoEmployeeTest : public DataModuleTest {
protected:
    // The registry comes before the form, which is built on its context. The two service hooks are
    // replaced by recorders, so a test sees whether picking or printing was asked for.
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        // Answers true, as if employees had been chosen, so an add that wrongly asked for one
        // would carry on and show up as a non-zero count.
        RecordServices::current().pickEmployees = [this] {
            ++picks;
            return true;
        };
        RecordServices::current().printReport = [this](RecordSet &, const QString &name, const DataGrid *, const QString &) {
            printed << name;
        };
        form = std::make_unique<RecordListForm>(windows->context(), module(), u"TfrmPlans"_s);
        form->setListMode(ListMode::lmManage);
    }
    // The form goes first because it was built on the registry's context, and both go before the
    // base class tears down its part.
    void TearDown() override
    {
        form.reset();
        windows.reset();
        DataModuleTest::TearDown();
    }

    // Builds the whole description of the list window under test. The after-write lambda captures
    // this, so the fixture has to outlive every copy of the module, the form's included.
    RecordModule module()
    {
        using A = ToolButton::Action;
        RecordModule m;
        m.table = u"招聘计划"_s;
        m.noEmployee = true;
        m.recordName = u"招聘计划"_s;
        m.listOrder = u" order by [计划编号]"_s;
        m.columns = {totalLabelColumn(u"计划编号"_s, 70), rowCountColumn(u"招聘计划"_s, 100), moduleColumn(u"计划状态"_s, 80)};
        // The column becomes the top node and the two values its children in this order, so
        // child(0) is 等待审批 and child(1) is 审批通过.
        m.categories = {CategoryNode{u"计划状态"_s, {u"等待审批"_s, u"审批通过"_s}, false}};
        // Three lists of columns with just the first filled; the query test gets it back as the
        // text fields.
        m.queryFields = {{u"计划编号"_s, u"招聘计划"_s}, {}, {}};
        m.queryTitle = u"计划_高级查询"_s;
        // The column to look at, the values that still allow a change, and the message shown
        // otherwise. A row with 审批通过 is therefore refused, one with 等待审批 is let through.
        m.editGuard = EditGuard{u"计划状态"_s, {u"等待审批"_s}, u"已经审批！"_s};
        m.noDoubleClick = true;
        m.printNeedsRows = true;
        // Of the three strings it is the middle one, jihua, that reaches printReport as the name.
        m.prints = {PrintItem{u"打印计划"_s, u"jihua"_s, u"printPlanItem"_s}};
        m.toolbar = {toolButton(A::Add, u"addButton"_s, u"添加计划"_s), toolButton(A::Edit, u"editButton"_s, u"修改计划"_s),
                     toolButton(A::AdvancedQuery, u"queryButton"_s, u"计划查询"_s),
                     toolButton(A::Print, u"printButton"_s, u"打印计划"_s), toolButton(A::Close, u"closeButton"_s, u"关闭窗口"_s)};
        m.addEditCaption = u"添加计划"_s;
        m.editCaption = u"修改计划"_s;
        m.newRowDefaults = [](RecordSet &row) {
            row.setValue(u"预计费用"_s, 0);
            row.setValue(u"招聘人数"_s, 1);
        };
        // Runs for inserts, edits and deletes of list rows. The name is read from the row handed
        // in, which for a delete still holds the values it had.
        m.afterWrite = [this](Db &, const WrittenRow &row) { writes.append({row.write, row.value(u"招聘计划"_s).toString()}); };
        EditField status = requiredField(editField(u"计划状态"_s, u"审批结果："_s, EditField::Kind::List), u"请选择结果！"_s);
        // These items differ from the category values: 等待审批 is a valid status in the table but no
        // choice here, since the box offers results of an approval.
        status.items = {u"审批通过"_s, u"审批未通过"_s};
        status.group = u"审批信息"_s;
        EditField number = editField(u"计划编号"_s, u"计划编号："_s, EditField::Kind::Text);
        number.group = u"计划信息"_s;
        EditField name = requiredField(editField(u"招聘计划"_s, u"计划名称："_s, EditField::Kind::Text), u"名称必须填写！"_s);
        name.group = u"计划信息"_s;
        // The order matters: number and name share a group title and come first, so the window
        // shows two boxes, 计划信息 before 审批信息.
        m.edit.fields = {number, name, status};
        m.edit.employeeArea = false;
        m.edit.saveCaption = u"保存(&S)"_s;
        m.edit.saveHint = u"保存计划"_s;
        m.edit.plainCancelCaption = u"取消(&C)"_s;

        DetailSpec d;
        d.table = u"招聘计划详细"_s;
        d.label = u"计划名称："_s;
        d.labelColumn = u"招聘计划"_s;
        // The placeholder takes the key of the current list row, the same value that
        // newRowDefaults below stores in zpid. If the two disagreed, a newly added detail row
        // would not appear under its plan.
        d.sql = u"select * from [招聘计划详细] where [zpid]=? order by [sid]"_s;
        d.keyColumn = u"id"_s;
        d.recordName = u"招聘信息"_s;
        GridColumn count = moduleColumn(u"招聘人数"_s, 60);
        count.footer = GridColumn::Footer::Sum;
        d.columns = {moduleColumn(u"招聘部门"_s, 120), moduleColumn(u"招聘岗位"_s, 80), count};
        d.buttons = {toolButton(A::DetailAdd, u"detailAddButton"_s, u"添加招聘信息(&A)"_s),
                     toolButton(A::DetailEdit, u"detailEditButton"_s, u"修改招聘信息(&E)"_s),
                     toolButton(A::DetailDelete, u"detailDeleteButton"_s, u"删除招聘信息(&D)"_s)};
        // Gets the new detail row and the current list row. Copying the list row's id into zpid is
        // what ties the two together.
        d.newRowDefaults = [](RecordSet &detail, const RecordSet &list) {
            detail.setValue(u"zpid"_s, list.value(u"id"_s));
            detail.setValue(u"招聘人数"_s, 1);
        };
        d.addEditCaption = u"添加招聘信息"_s;
        d.editCaption = u"修改招聘信息"_s;
        // The required fields are checked in this order, and the first empty one gives the
        // message: department before job.
        d.edit.fields = {requiredField(editField(u"招聘部门"_s, u"招聘部门："_s, EditField::Kind::Text), u"请选择招聘部门！"_s),
                         requiredField(editField(u"招聘岗位"_s, u"招聘岗位："_s, EditField::Kind::Combo), u"请选择招聘岗位！"_s),
                         editField(u"招聘人数"_s, u"招聘人数："_s, EditField::Kind::Number)};
        d.edit.employeeArea = false;
        d.edit.continueVariant = true;
        d.edit.continueCaption = u"保存继续(&E)"_s;
        d.edit.exitCaption = u"保存退出(&S)"_s;
        d.edit.cancelCaption = u"取消退出(&C)"_s;
        d.edit.exitHint = u"保存并退出"_s;
        // What 保存继续 takes over from the saved row into the next one. Columns not named here start
        // again from the defaults, so the count returns to 1 and the job is empty.
        d.edit.carriedColumns = {u"zpid"_s, u"招聘部门"_s};
        d.edit.continueFocus = u"招聘岗位"_s;
        d.edit.exitMessage = u"保存成功！"_s;
        m.detail = d;
        return m;
    }

    // Inserts straight into the table and returns the new id. The form takes no part, so the hook
    // records nothing and an open list has to be reopened to show the row.
    int addPlan(const QString &number, const QString &name, const QString &status)
    {
        return int(db().insertReturningKey(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"_s,
                                           {number, name, status}, u"id"_s));
    }
    void addJob(int plan, const QString &dep, const QString &job)
    {
        db().exec(u"insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) values (?,?,?,2)"_s, {plan, dep, job});
    }
    // Sorted by number, so J1 is the current row after opening, whatever order the plans were
    // added in.
    void openAll() { form->openList(u"select * from [招聘计划] order by [计划编号]"_s); }
    RecordEditForm &edit() { return *form->editForm(); }
    RecordEditForm &detailEdit() { return *form->detail()->editForm(); }
    QToolButton *button(const char *name) { return form->findChild<QToolButton *>(QString::fromUtf8(name)); }
    QString label() { return form->findChild<QLabel *>(u"detailLabel"_s)->text(); }
    // A closed detail gives an empty list, just like an open one without rows; a test that cares
    // about the difference must ask isOpen() itself.
    QStringList detailColumn(const QString &column)
    {
        QStringList values;
        RecordSet *rows = form->detail()->rows();
        if (!rows->isOpen())
            return values;
        for (int r = 0; r < rows->recordCount(); ++r)
            values << rows->valueAt(r, column).toString();
        return values;
    }
    // The table name is put into the text because SQL parameters can stand for values but not for
    // identifiers.
    int count(const QString &table) { return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt(); }

    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<RecordListForm> form;
    ScopedRecordServices services;
    ScriptedPrompt script;
    QStringList printed;
    QList<Write> writes;
    int picks = 0;
};
KORVAN_ENGINES(NoEmployeeTest);

TEST_P(NoEmployeeTest, TheCategoryTreeStandsAloneAndItsValuesListBoundRows)
{
    addPlan(u"J2"_s, u"O'Neil计划"_s, u"审批通过"_s);
    addPlan(u"J1"_s, u"春季招聘"_s, u"等待审批"_s);
    form->loadWindowData();
    // With no employee tree beside it the category tree needs no tabs, so neither the tab widget
    // nor TreeView1 may exist.
    EXPECT_EQ(form->findChild<QTabWidget *>(), nullptr);
    EXPECT_EQ(form->findChild<QTreeWidget *>(u"TreeView1"_s), nullptr);
    auto *tree = form->findChild<QTreeWidget *>(u"TreeView2"_s);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), u"计划状态"_s);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(form->recordSet().isOpen(), false) << "a showing lists nothing of its own";

    openAll();
    form->trees().filterCat(root->child(1));
    ASSERT_EQ(form->recordSet().recordCount(), 1);
    EXPECT_EQ(form->recordSet().value(u"招聘计划"_s).toString(), u"O'Neil计划"_s);
    // The count staying at 1, not going back to 2, shows that the top node neither filters nor
    // reloads the full list.
    form->trees().filterCat(root);
    EXPECT_EQ(form->recordSet().recordCount(), 1) << "the top node changes nothing";
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(NoEmployeeTest, TheQueryIsTheOneOverTheModulesOwnFields)
{
    addPlan(u"J1"_s, u"春季招聘"_s, u"等待审批"_s);
    addPlan(u"J2"_s, u"秋季招聘"_s, u"等待审批"_s);
    QueryFields asked;
    QString title;
    RecordServices::current().advancedQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
        ADD_FAILURE() << "the employee query is not asked";
        return std::nullopt;
    };
    // Stands in for the query window: keeps what it was asked with and returns a finished clause,
    // sort order included, which the form puts behind its own select.
    RecordServices::current().fieldQuery = [&](const QueryFields &fields, const QString &t) -> std::optional<QString> {
        asked = fields;
        title = t;
        return u"where ([计划编号]='J2') order by [计划编号]"_s;
    };
    // No list was opened before this, so the row found below comes from the query's answer alone.
    button("queryButton")->click();
    EXPECT_EQ(title, u"计划_高级查询"_s);
    EXPECT_EQ(asked.text, (QStringList{u"计划编号"_s, u"招聘计划"_s}));
    ASSERT_EQ(form->recordSet().recordCount(), 1);
    EXPECT_EQ(form->recordSet().value(u"招聘计划"_s).toString(), u"秋季招聘"_s);
    EXPECT_EQ(form->askQuery(u"计划_高级查询"_s), u"where ([计划编号]='J2') order by [计划编号]"_s);
}

TEST_P(NoEmployeeTest, AddingAppendsWithTheDefaultsInAWindowWithoutEmployeeArea)
{
    openAll();
    // The click on the add button does not return until the edit window closes, so the checks are
    // queued beforehand and run in that window's event loop. Capturing by reference is sound
    // because the test function is still waiting in the click.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), u"添加计划"_s);
        EXPECT_FALSE(edit().findChild<QStackedWidget *>()->isVisible());
        EXPECT_EQ(edit().findChild<QLineEdit *>(u"员工编号"_s), nullptr);
        QStringList groups;
        for (QGroupBox *g : edit().findChildren<QGroupBox *>())
            groups << g->title();
        EXPECT_EQ(groups, (QStringList{u"计划信息"_s, u"审批信息"_s}));
        EXPECT_NE(qobject_cast<QGroupBox *>(edit().findChild<QLineEdit *>(u"招聘计划"_s)->parentWidget()), nullptr);
        auto *save = edit().findChild<QPushButton *>(u"BitBtn1"_s);
        EXPECT_EQ(save->text(), u"保存(&S)"_s);
        EXPECT_EQ(save->toolTip(), u"保存计划"_s);
        EXPECT_EQ(edit().findChild<QPushButton *>(u"BitBtn3"_s)->text(), u"取消(&C)"_s);
        EXPECT_EQ(form->recordSet().value(u"预计费用"_s).toDouble(), 0);
        EXPECT_EQ(form->recordSet().value(u"招聘人数"_s).toInt(), 1);
        form->recordSet().setValue(u"招聘计划"_s, u"春季招聘"_s);
        // A status that is none of the list's items: no choice, and empty.
        form->recordSet().setValue(u"计划状态"_s, u"开始招聘"_s);
        // Prepares the window again so that its boxes take up the status just set on the record
        // set.
        edit().prepare(RecordEditForm::View::Identity, u"添加计划"_s);
        EXPECT_EQ(edit().findChild<QComboBox *>(u"计划状态"_s)->currentIndex(), -1);
        save->click();
        EXPECT_EQ(script.last().text, u"请选择结果！"_s);
        auto *status = edit().findChild<QComboBox *>(u"计划状态"_s);
        status->setCurrentIndex(0);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it by hand to have the choice reach the row.
        Q_EMIT status->activated(0);
        save->click();
    });
    button("addButton")->click();
    EXPECT_EQ(picks, 0) << "no employee is picked";
    EXPECT_EQ(count(u"招聘计划"_s), 1);
    EXPECT_EQ(db().scalar(u"select [计划状态] from [招聘计划]"_s).toString(), u"审批通过"_s);
    // One entry, although save was clicked twice: the first click was refused by the required
    // status and wrote nothing.
    EXPECT_EQ((writes), (QList<Write>{{WrittenRow::Write::Insert, u"春季招聘"_s}}));
}

TEST_P(NoEmployeeTest, TheGuardRefusesEditsAndDetailActionsAndDoubleClicksDoNothing)
{
    const int approved = addPlan(u"J1"_s, u"已批"_s, u"审批通过"_s);
    addJob(approved, u"总公司\\生产部"_s, u"工人"_s);
    openAll();
    // Counts windows that closed, for the list's and the detail's edit window alike; a refused
    // action must not open either.
    int shown = 0;
    QObject::connect(&edit(), &QDialog::finished, [&] { ++shown; });
    QObject::connect(&detailEdit(), &QDialog::finished, [&] { ++shown; });
    // The guard reads the plan's status, yet covers the detail buttons too: the jobs of an
    // approved plan are as fixed as the plan itself.
    for (const char *name : {"editButton", "detailAddButton", "detailEditButton", "detailDeleteButton"}) {
        script.clear();
        button(name)->click();
        ASSERT_EQ(script.shown().size(), 1) << name;
        EXPECT_EQ(script.last().text, u"已经审批！"_s) << name;
        EXPECT_EQ(script.last().caption, u"提示"_s);
    }
    EXPECT_EQ(shown, 0);
    // Both sets still browsing means the refusal came before any row was put into edit or insert
    // state.
    EXPECT_EQ(form->recordSet().state(), RecordSet::State::Browse);
    EXPECT_EQ(form->detail()->rows()->state(), RecordSet::State::Browse);
    EXPECT_EQ(count(u"招聘计划详细"_s), 1);
    script.clear();
    Q_EMIT form->grid()->rowDoubleClicked(0);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(shown, 0);
}

TEST_P(NoEmployeeTest, TheDetailFollowsTheCurrentRowAndItsButtonsTheManageMode)
{
    const int first = addPlan(u"J1"_s, u"春季招聘"_s, u"等待审批"_s);
    const int second = addPlan(u"J2"_s, u"秋季招聘"_s, u"等待审批"_s);
    addJob(first, u"总公司\\生产部"_s, u"工人"_s);
    addJob(first, u"总公司\\销售部"_s, u"业务员"_s);
    addJob(second, u"总公司\\财务部"_s, u"会计"_s);
    openAll();
    EXPECT_EQ(label(), u"春季招聘"_s);
    EXPECT_EQ(detailColumn(u"招聘岗位"_s), (QStringList{u"工人"_s, u"业务员"_s}));
    // Moving the current row is enough: label and detail rows follow without the detail being
    // reopened by hand.
    form->recordSet().next();
    EXPECT_EQ(label(), u"秋季招聘"_s);
    EXPECT_EQ(detailColumn(u"招聘岗位"_s), QStringList{u"会计"_s});
    // An edited row keeps the detail as it was.
    form->recordSet().setValue(u"招聘计划"_s, u"改名"_s);
    EXPECT_EQ(label(), u"秋季招聘"_s);
    form->recordSet().cancel();
    form->openList(u"select * from [招聘计划] where 1=0"_s);
    EXPECT_EQ(label(), QString());
    EXPECT_FALSE(form->detail()->rows()->isOpen());

    // Asks isHidden() because isVisible() would also be false whenever the parent window is not on
    // screen.
    EXPECT_FALSE(form->findChild<QWidget *>(u"detailBar"_s)->isHidden());
    form->setListMode(ListMode::lmQuery);
    EXPECT_TRUE(form->findChild<QWidget *>(u"detailBar"_s)->isHidden());
}

TEST_P(NoEmployeeTest, TheDetailWindowContinuesWithTheCarriedColumnsAndDeletesAfterTheQuestion)
{
    const int plan = addPlan(u"J1"_s, u"春季招聘"_s, u"等待审批"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(detailEdit().windowTitle(), u"添加招聘信息"_s);
        EXPECT_FALSE(detailEdit().findChild<QStackedWidget *>()->isVisible());
        auto *cont = detailEdit().findChild<QPushButton *>(u"BitBtn1"_s);
        auto *exit = detailEdit().findChild<QPushButton *>(u"BitBtn2"_s);
        EXPECT_EQ(cont->text(), u"保存继续(&E)"_s);
        EXPECT_EQ(exit->text(), u"保存退出(&S)"_s);
        EXPECT_EQ(exit->toolTip(), u"保存并退出"_s);
        EXPECT_EQ(detailEdit().findChild<QPushButton *>(u"BitBtn3"_s)->text(), u"取消退出(&C)"_s);
        cont->click();
        EXPECT_EQ(script.last().text, u"请选择招聘部门！"_s);
        // Values are set on the detail's record set, not typed into the boxes; the save checks
        // still see them.
        form->detail()->rows()->setValue(u"招聘部门"_s, u"总公司\\生产部"_s);
        cont->click();
        EXPECT_EQ(script.last().text, u"请选择招聘岗位！"_s);
        form->detail()->rows()->setValue(u"招聘岗位"_s, u"工人"_s);
        form->detail()->rows()->setValue(u"招聘人数"_s, 3);
        script.clear();
        cont->click();
        EXPECT_TRUE(script.shown().isEmpty()) << "保存继续 says nothing";
        // The first row is already stored and a new one is pending in the same window, which stays
        // open until the exit button.
        EXPECT_EQ(form->detail()->rows()->state(), RecordSet::State::Insert);
        EXPECT_EQ(form->detail()->rows()->value(u"招聘部门"_s).toString(), u"总公司\\生产部"_s);
        EXPECT_EQ(form->detail()->rows()->value(u"zpid"_s).toInt(), plan);
        EXPECT_EQ(form->detail()->rows()->value(u"招聘人数"_s).toInt(), 1);
        EXPECT_TRUE(form->detail()->rows()->value(u"招聘岗位"_s).toString().isEmpty());
        form->detail()->rows()->setValue(u"招聘岗位"_s, u"组长"_s);
        exit->click();
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
    });
    button("detailAddButton")->click();
    EXPECT_EQ(db().scalar(u"select count(*) from [招聘计划详细] where [zpid]=? and [招聘部门]=?"_s, {plan, u"总公司\\生产部"_s}).toInt(), 2);
    EXPECT_EQ(detailColumn(u"招聘岗位"_s), (QStringList{u"工人"_s, u"组长"_s}));
    // The footer adds the two saved rows: 3 typed for the first, and the default 1 for the second.
    EXPECT_EQ(form->detail()->grid()->footerText(form->detail()->grid()->columnOf(u"招聘人数"_s)), u"4"_s);

    // The answer is laid down before the click, since the question is asked and answered within
    // it. After No both rows must remain.
    script.answer(Prompt::Answer::No);
    button("detailDeleteButton")->click();
    EXPECT_EQ(script.last().text, u"是否确定删除当前招聘信息？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(count(u"招聘计划详细"_s), 2);
    script.answer(Prompt::Answer::Yes);
    button("detailDeleteButton")->click();
    EXPECT_EQ(count(u"招聘计划详细"_s), 1);
    EXPECT_TRUE(writes.isEmpty()) << "the list's hook is not the detail's";
}

TEST_P(NoEmployeeTest, TheHookIsToldWhatWroteTheRowAndPrintsIdleOnAnEmptyList)
{
    addPlan(u"J1"_s, u"春季招聘"_s, u"等待审批"_s);
    openAll();
    form->recordSet().edit();
    form->recordSet().setValue(u"计划编号"_s, u"J9"_s);
    // Posts the edit without a window, so the module's hook is passed in by hand; it reports
    // Modify with the unchanged plan name.
    RecordActions::postRow(form->recordSet(), form->module().afterWrite);
    script.answer(Prompt::Answer::Yes);
    form->deleteOne();
    EXPECT_EQ(writes, (QList<Write>{{WrittenRow::Write::Modify, u"春季招聘"_s}, {WrittenRow::Write::Delete, u"春季招聘"_s}}));

    // The only plan was just deleted, so printNeedsRows keeps the button from reaching
    // printReport.
    button("printButton")->click();
    EXPECT_TRUE(printed.isEmpty());
    addPlan(u"J2"_s, u"秋季招聘"_s, u"等待审批"_s);
    // The new plan went straight into the table; the list must be read again before it counts as
    // having rows.
    openAll();
    button("printButton")->click();
    EXPECT_EQ(printed, QStringList{u"jihua"_s});
}

} // namespace
