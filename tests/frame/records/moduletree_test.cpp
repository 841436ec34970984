// A list whose tree the module builds, with the filter combo above it, and an
// edit window with record sets of its own: a grid over one, boxes and a
// picture following its current row, the navigation strip walking it, and
// module buttons disabled by their predicates.
#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Fixture with a window registry and one list form built from module(). The double-click callback
// captures the fixture and writes to clicked, so the fixture has to outlive the form.
class ModuleTreeTest : public DataModuleTest {
protected:
    // Signing in comes first, then the registry, then the form, which takes its context from the
    // registry.
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        form = std::make_unique<RecordListForm>(windows->context(), module(), u"TfrmPlans"_s);
        form->setListMode(ListMode::lmManage);
    }
    void TearDown() override
    {
        // The form goes before the registry whose context it was given, and both go before the
        // base class tears down its part.
        form.reset();
        windows.reset();
        DataModuleTest::TearDown();
    }

    // Describes a list of plans with a tree and filter, and an edit window whose jobs live in a
    // second record set. The key "jobs" ties the grid, the boxes, the strip and the callbacks to
    // that one set, so it must be spelled alike in all of them.
    RecordModule module()
    {
        RecordModule m;
        m.table = u"招聘计划"_s;
        m.noEmployee = true;
        m.unscoped = true;
        m.recordName = u"招聘计划"_s;
        m.listOrder = u" order by [计划编号]"_s;
        m.columns = {totalLabelColumn(u"计划编号"_s, 70), rowCountColumn(u"招聘计划"_s, 100), moduleColumn(u"计划状态"_s, 80)};
        ModuleTree tree;
        // One root with a child per plan in id order, so child(0) is the plan added first. Passing
        // the parent to the constructor hands the items to the tree.
        tree.build = [](Db &db, QTreeWidget &t) {
            auto *root = new QTreeWidgetItem(&t, {u"计划"_s});
            const Rows rows = db.query(u"select [招聘计划] from [招聘计划] order by [id]"_s);
            for (const QVariantList &row : rows.data)
                new QTreeWidgetItem(root, {row.value(0).toString()});
        };
        tree.click = [](const QTreeWidgetItem &node, const QString &filter) -> std::optional<ListStatement> {
            // The root stands for no plan, so it yields no statement and the list keeps its rows.
            if (!node.parent())
                return std::nullopt;
            ListStatement rows{u"select * from [招聘计划] where [招聘计划]=?"_s, {node.text(0)}};
            // The bind is appended together with its condition, keeping values and placeholders in
            // step: 春季招聘 under 等待审批 gives two conditions and two binds, under 全部 one of each.
            if (filter != u"全部"_s) {
                rows.sql += u" and [计划状态]=?"_s;
                rows.binds << filter;
            }
            return rows;
        };
        tree.filterLabel = u"计划状态："_s;
        tree.filterItems = {u"审批通过"_s, u"等待审批"_s, u"全部"_s};
        tree.filterAll = u"全部"_s;
        // Ignores the tree's node. Given 全部 it would look for a status of that name, so filterAll
        // has to be dealt with before this is used; the first test expects 全部 to list both plans.
        tree.filterRows = [](const QString &filter) {
            return ListStatement{u"select * from [招聘计划] where [计划状态]=? order by [计划编号]"_s, {filter}};
        };
        m.tree = tree;
        m.editCaption = u"修改计划"_s;

        EditSpec &e = m.edit;
        e.employeeArea = false;
        EditField name = editField(u"招聘计划"_s, u"计划名称："_s, EditField::Kind::Text);
        EditField grid = editField(u"jobGrid"_s, {}, EditField::Kind::Grid);
        grid.rows = u"jobs"_s;
        grid.gridColumns = {moduleColumn(u"招聘岗位"_s, 80), moduleColumn(u"招聘部门"_s, 120)};
        grid.onDoubleClick = [this](RecordEditForm &window) { clicked << window.ownRows(u"jobs"_s)->value(u"招聘岗位"_s).toString(); };
        grid.group = u"岗位"_s;
        grid.page = u"列表显示"_s;
        // The field's name is not a column of the jobs, so column says which one to show; ownDep
        // below needs none, being named after its column.
        EditField job = readOnlyField(editField(u"jobName"_s, u"岗位："_s, EditField::Kind::Text));
        job.rows = u"jobs"_s;
        job.column = u"招聘岗位"_s;
        job.group = u"岗位"_s;
        job.page = u"基本资料"_s;
        EditField ownDep = readOnlyField(editField(u"招聘部门"_s, u"部门："_s, EditField::Kind::Text, u"ownDep"_s));
        ownDep.rows = u"jobs"_s;
        ownDep.group = u"岗位"_s;
        ownDep.page = u"基本资料"_s;
        // The last field, name, sets no rows and so shows the list's own row, next to three fields
        // fed by the jobs.
        e.fields = {grid, job, ownDep, name};
        e.navigation = true;
        e.navigationRows = u"jobs"_s;
        // True only while a plan is being added; the second test checks the strip in both
        // situations.
        e.navigationEnabled = [](const RecordEditForm &window) { return window.isAdding(); };
        e.buttons = {EditButton{u"全部岗位(&A)"_s, u"allJobsButton"_s,
                                [](RecordEditForm &window) {
                                    window.ownRows(u"jobs"_s)->open(u"select * from [招聘计划详细] order by [sid]"_s);
                                },
                                [](const RecordEditForm &window) { return window.isAdding(); }}};
        e.buttons.first().disables = true;
        // Runs at each showing and loads the jobs of the list's current row. A plan being added
        // has no stored jobs yet, so the set opens empty.
        e.onShow = [](RecordEditForm &window) {
            window.ownRows(u"jobs"_s)->open(u"select * from [招聘计划详细] where [zpid]=? order by [sid]"_s,
                                          {window.list().recordSet().value(u"id"_s)});
        };
        return m;
    }

    // Returns the new row's id, which addJob stores as [zpid] to link a job to its plan.
    int addPlan(const QString &number, const QString &name, const QString &status)
    {
        return int(db().insertReturningKey(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"_s,
                                           {number, name, status}, u"id"_s));
    }
    void addJob(int plan, const QString &dep, const QString &job)
    {
        db().exec(u"insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) values (?,?,?,1)"_s, {plan, dep, job});
    }
    void openAll() { form->openList(u"select * from [招聘计划] order by [计划编号]"_s); }
    // Reads the rows by index, in list order, so the comparisons check the order as well as the
    // content.
    QStringList names()
    {
        QStringList values;
        for (int r = 0; r < form->recordSet().recordCount(); ++r)
            values << form->recordSet().valueAt(r, u"招聘计划"_s).toString();
        return values;
    }

    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<RecordListForm> form;
    ScriptedPrompt script;
    QStringList clicked;
};
KORVAN_ENGINES(ModuleTreeTest);

// Follows the filter and the tree through one sequence; each step depends on the filter the step
// before left behind.
TEST_P(ModuleTreeTest, TheModulesTreeAndTheFilterJoinTheirStatements)
{
    // The apostrophe would break a statement that pasted the name into its text; the click below
    // finds the plan because the name is bound.
    addPlan(u"J1"_s, u"O'Neil计划"_s, u"审批通过"_s);
    addPlan(u"J2"_s, u"春季招聘"_s, u"等待审批"_s);
    openAll();
    QComboBox *filter = form->trees().filterCombo();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->objectName(), u"ComboBox1"_s);
    // Index 0 is 审批通过, a choice other than 全部, so the reset made by loadWindowData can be seen.
    filter->setCurrentIndex(0);
    form->loadWindowData();
    EXPECT_EQ(filter->currentText(), u"全部"_s) << "every showing sets the filter to 全部";
    EXPECT_EQ(names(), (QStringList{u"O'Neil计划"_s, u"春季招聘"_s})) << "a showing leaves the rows alone";
    QTreeWidget *tree = form->trees().categoryTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);

    form->trees().filterCat(root->child(0));
    EXPECT_EQ(names(), (QStringList{u"O'Neil计划"_s}));
    form->trees().chooseFilter(u"等待审批"_s);
    EXPECT_EQ(names(), (QStringList{u"春季招聘"_s})) << "the filter lists on its own";
    // The filter is still 等待审批 while this plan is 审批通过, so the two conditions together match
    // nothing.
    form->trees().filterCat(root->child(0));
    EXPECT_TRUE(names().isEmpty()) << "a click joins the filter";
    form->trees().filterCat(root->child(1));
    EXPECT_EQ(names(), (QStringList{u"春季招聘"_s}));
    form->trees().filterCat(root);
    EXPECT_EQ(names(), (QStringList{u"春季招聘"_s})) << "a node without statement changes nothing";
    form->trees().chooseFilter(u"全部"_s);
    EXPECT_EQ(names(), (QStringList{u"O'Neil计划"_s, u"春季招聘"_s}));
    EXPECT_TRUE(script.shown().isEmpty());
}

// Opens the same edit window twice, first for a new plan and then for a stored one, to compare the
// jobs loaded and the controls enabled.
TEST_P(ModuleTreeTest, OwnRecordSetsFillGridsAndBoxesAndTheStripWalksThem)
{
    const int plan = addPlan(u"J1"_s, u"春季招聘"_s, u"审批通过"_s);
    addJob(plan, u"生产部"_s, u"焊工"_s);
    addJob(plan, u"销售部"_s, u"销售员"_s);
    // A job under another plan makes the counts differ: three jobs in all, two for the first plan.
    addJob(addPlan(u"J2"_s, u"秋季招聘"_s, u"审批通过"_s), u"财务部"_s, u"会计"_s);
    openAll();
    RecordEditForm &edit = *form->editForm();
    // Queued before addRecord so that the checks run while the edit window is open; cancelEdit at
    // the end closes it and lets addRecord return.
    QTimer::singleShot(0, [&] {
        RecordSet *jobs = edit.ownRows(u"jobs"_s);
        ASSERT_NE(jobs, nullptr);
        EXPECT_EQ(jobs->recordCount(), 0) << "the new plan has no jobs";
        EXPECT_TRUE(edit.navigation()->isEnabled());
        auto *all = edit.findChild<QPushButton *>(u"allJobsButton"_s);
        ASSERT_TRUE(all->isEnabled());
        all->click();
        EXPECT_EQ(jobs->recordCount(), 3);
        auto *grid = edit.findChild<DataGrid *>(u"jobGrid"_s);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->recordSet(), jobs);
        auto *job = edit.findChild<QLineEdit *>(u"jobName"_s);
        auto *dep = edit.findChild<QLineEdit *>(u"ownDep"_s);
        EXPECT_TRUE(job->isReadOnly());
        EXPECT_EQ(job->text(), u"焊工"_s);
        EXPECT_EQ(dep->text(), u"生产部"_s);
        // The jobs are ordered by [sid], so the last one is 会计, added last.
        edit.navigation()->button(RecordNavigation::Move::Last)->click();
        EXPECT_EQ(job->text(), u"会计"_s) << "the boxes follow the own rows";
        EXPECT_EQ(form->recordSet().state(), RecordSet::State::Insert) << "the list's row stays pending";
        // Emits the grid's signal directly, with the current record's number, instead of imitating
        // a mouse double click.
        Q_EMIT grid->rowDoubleClicked(jobs->recNo());
        EXPECT_EQ(clicked, (QStringList{u"会计"_s}));
        edit.cancelEdit();
    });
    form->addRecord();
    // Still the two plans added above: the cancelled one was not stored.
    EXPECT_EQ(db().scalar(u"select count(*) from [招聘计划]"_s).toInt(), 2);

    // Makes J1 the current row, since onShow reads the id from there.
    form->recordSet().first();
    QTimer::singleShot(0, [&] {
        RecordSet *jobs = edit.ownRows(u"jobs"_s);
        EXPECT_EQ(jobs->recordCount(), 2) << "the module opened the plan's jobs";
        EXPECT_EQ(edit.findChild<QLineEdit *>(u"jobName"_s)->text(), u"焊工"_s);
        EXPECT_EQ(edit.findChild<QLineEdit *>(u"招聘计划"_s)->text(), u"春季招聘"_s) << "the row's own box";
        EXPECT_FALSE(edit.navigation()->isEnabled()) << "disabled while a stored row is edited";
        EXPECT_FALSE(edit.findChild<QPushButton *>(u"allJobsButton"_s)->isEnabled());
        edit.cancelEdit();
    });
    form->editRecord();
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
