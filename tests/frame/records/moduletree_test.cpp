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

namespace {

using S = QString;

class ModuleTreeTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        form = std::make_unique<RecordListForm>(windows->context(), module(), S("TfrmPlans"));
        form->setListMode(ListMode::lmManage);
    }
    void TearDown() override
    {
        form.reset();
        windows.reset();
        DataModuleTest::TearDown();
    }

    RecordModule module()
    {
        RecordModule m;
        m.table = S("招聘计划");
        m.noEmployee = true;
        m.unscoped = true;
        m.recordName = S("招聘计划");
        m.listOrder = S(" order by [计划编号]");
        m.columns = {totalLabelColumn(S("计划编号"), 70), rowCountColumn(S("招聘计划"), 100), moduleColumn(S("计划状态"), 80)};
        ModuleTree tree;
        tree.build = [](Db &db, QTreeWidget &t) {
            auto *root = new QTreeWidgetItem(&t, {S("计划")});
            const Rows rows = db.query(S("select [招聘计划] from [招聘计划] order by [id]"));
            for (const QVariantList &row : rows.data)
                new QTreeWidgetItem(root, {row.value(0).toString()});
        };
        tree.click = [](const QTreeWidgetItem &node, const QString &filter) -> std::optional<ListStatement> {
            if (!node.parent())
                return std::nullopt;
            ListStatement rows{S("select * from [招聘计划] where [招聘计划]=?"), {node.text(0)}};
            if (filter != S("全部")) {
                rows.sql += S(" and [计划状态]=?");
                rows.binds << filter;
            }
            return rows;
        };
        tree.filterLabel = S("计划状态：");
        tree.filterItems = {S("审批通过"), S("等待审批"), S("全部")};
        tree.filterAll = S("全部");
        tree.filterRows = [](const QString &filter) {
            return ListStatement{S("select * from [招聘计划] where [计划状态]=? order by [计划编号]"), {filter}};
        };
        m.tree = tree;
        m.editCaption = S("修改计划");

        EditSpec &e = m.edit;
        e.employeeArea = false;
        EditField name = editField(S("招聘计划"), S("计划名称："), EditField::Kind::Text);
        EditField grid = editField(S("jobGrid"), {}, EditField::Kind::Grid);
        grid.rows = S("jobs");
        grid.gridColumns = {moduleColumn(S("招聘岗位"), 80), moduleColumn(S("招聘部门"), 120)};
        grid.onDoubleClick = [this](RecordEditForm &window) { clicked << window.ownRows(S("jobs"))->value(S("招聘岗位")).toString(); };
        grid.group = S("岗位");
        grid.page = S("列表显示");
        EditField job = readOnlyField(editField(S("jobName"), S("岗位："), EditField::Kind::Text));
        job.rows = S("jobs");
        job.column = S("招聘岗位");
        job.group = S("岗位");
        job.page = S("基本资料");
        EditField ownDep = readOnlyField(editField(S("招聘部门"), S("部门："), EditField::Kind::Text, S("ownDep")));
        ownDep.rows = S("jobs");
        ownDep.group = S("岗位");
        ownDep.page = S("基本资料");
        e.fields = {grid, job, ownDep, name};
        e.navigation = true;
        e.navigationRows = S("jobs");
        e.navigationEnabled = [](const RecordEditForm &window) { return window.isAdding(); };
        e.buttons = {EditButton{S("全部岗位(&A)"), S("allJobsButton"),
                                [](RecordEditForm &window) {
                                    window.ownRows(S("jobs"))->open(S("select * from [招聘计划详细] order by [sid]"));
                                },
                                [](const RecordEditForm &window) { return window.isAdding(); }}};
        e.buttons.first().disables = true;
        e.onShow = [](RecordEditForm &window) {
            window.ownRows(S("jobs"))->open(S("select * from [招聘计划详细] where [zpid]=? order by [sid]"),
                                          {window.list().recordSet().value(S("id"))});
        };
        return m;
    }

    int addPlan(const QString &number, const QString &name, const QString &status)
    {
        return int(db().insertReturningKey(S("insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"),
                                           {number, name, status}, S("id")));
    }
    void addJob(int plan, const QString &dep, const QString &job)
    {
        db().exec(S("insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) values (?,?,?,1)"), {plan, dep, job});
    }
    void openAll() { form->openList(S("select * from [招聘计划] order by [计划编号]")); }
    QStringList names()
    {
        QStringList values;
        for (int r = 0; r < form->recordSet().recordCount(); ++r)
            values << form->recordSet().valueAt(r, S("招聘计划")).toString();
        return values;
    }

    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<RecordListForm> form;
    ScriptedPrompt script;
    QStringList clicked;
};
KORVAN_ENGINES(ModuleTreeTest);

TEST_P(ModuleTreeTest, TheModulesTreeAndTheFilterJoinTheirStatements)
{
    addPlan(S("J1"), S("O'Neil计划"), S("审批通过"));
    addPlan(S("J2"), S("春季招聘"), S("等待审批"));
    openAll();
    QComboBox *filter = form->trees().filterCombo();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->objectName(), S("ComboBox1"));
    filter->setCurrentIndex(0);
    form->loadWindowData();
    EXPECT_EQ(filter->currentText(), S("全部")) << "every showing sets the filter to 全部";
    EXPECT_EQ(names(), (QStringList{S("O'Neil计划"), S("春季招聘")})) << "a showing leaves the rows alone";
    QTreeWidget *tree = form->trees().categoryTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);

    form->trees().filterCat(root->child(0));
    EXPECT_EQ(names(), (QStringList{S("O'Neil计划")}));
    form->trees().chooseFilter(S("等待审批"));
    EXPECT_EQ(names(), (QStringList{S("春季招聘")})) << "the filter lists on its own";
    form->trees().filterCat(root->child(0));
    EXPECT_TRUE(names().isEmpty()) << "a click joins the filter";
    form->trees().filterCat(root->child(1));
    EXPECT_EQ(names(), (QStringList{S("春季招聘")}));
    form->trees().filterCat(root);
    EXPECT_EQ(names(), (QStringList{S("春季招聘")})) << "a node without statement changes nothing";
    form->trees().chooseFilter(S("全部"));
    EXPECT_EQ(names(), (QStringList{S("O'Neil计划"), S("春季招聘")}));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(ModuleTreeTest, OwnRecordSetsFillGridsAndBoxesAndTheStripWalksThem)
{
    const int plan = addPlan(S("J1"), S("春季招聘"), S("审批通过"));
    addJob(plan, S("生产部"), S("焊工"));
    addJob(plan, S("销售部"), S("销售员"));
    addJob(addPlan(S("J2"), S("秋季招聘"), S("审批通过")), S("财务部"), S("会计"));
    openAll();
    RecordEditForm &edit = *form->editForm();
    QTimer::singleShot(0, [&] {
        RecordSet *jobs = edit.ownRows(S("jobs"));
        ASSERT_NE(jobs, nullptr);
        EXPECT_EQ(jobs->recordCount(), 0) << "the new plan has no jobs";
        EXPECT_TRUE(edit.navigation()->isEnabled());
        auto *all = edit.findChild<QPushButton *>(S("allJobsButton"));
        ASSERT_TRUE(all->isEnabled());
        all->click();
        EXPECT_EQ(jobs->recordCount(), 3);
        auto *grid = edit.findChild<DataGrid *>(S("jobGrid"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->recordSet(), jobs);
        auto *job = edit.findChild<QLineEdit *>(S("jobName"));
        auto *dep = edit.findChild<QLineEdit *>(S("ownDep"));
        EXPECT_TRUE(job->isReadOnly());
        EXPECT_EQ(job->text(), S("焊工"));
        EXPECT_EQ(dep->text(), S("生产部"));
        edit.navigation()->button(RecordNavigation::Move::Last)->click();
        EXPECT_EQ(job->text(), S("会计")) << "the boxes follow the own rows";
        EXPECT_EQ(form->recordSet().state(), RecordSet::State::Insert) << "the list's row stays pending";
        Q_EMIT grid->rowDoubleClicked(jobs->recNo());
        EXPECT_EQ(clicked, (QStringList{S("会计")}));
        edit.cancelEdit();
    });
    form->addRecord();
    EXPECT_EQ(db().scalar(S("select count(*) from [招聘计划]")).toInt(), 2);

    form->recordSet().first();
    QTimer::singleShot(0, [&] {
        RecordSet *jobs = edit.ownRows(S("jobs"));
        EXPECT_EQ(jobs->recordCount(), 2) << "the module opened the plan's jobs";
        EXPECT_EQ(edit.findChild<QLineEdit *>(S("jobName"))->text(), S("焊工"));
        EXPECT_EQ(edit.findChild<QLineEdit *>(S("招聘计划"))->text(), S("春季招聘")) << "the row's own box";
        EXPECT_FALSE(edit.navigation()->isEnabled()) << "disabled while a stored row is edited";
        EXPECT_FALSE(edit.findChild<QPushButton *>(S("allJobsButton"))->isEnabled());
        edit.cancelEdit();
    });
    form->editRecord();
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
