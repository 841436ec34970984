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

namespace {

using S = QString;

struct Write {
    WrittenRow::Write kind;
    QString name;
    bool operator==(const Write &) const = default;
};

class NoEmployeeTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        RecordServices::current().pickEmployees = [this] {
            ++picks;
            return true;
        };
        RecordServices::current().printReport = [this](RecordSet &, const QString &name, const DataGrid *, const QString &) {
            printed << name;
        };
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
        using A = ToolButton::Action;
        RecordModule m;
        m.table = S("招聘计划");
        m.noEmployee = true;
        m.recordName = S("招聘计划");
        m.listOrder = S(" order by [计划编号]");
        m.columns = {totalLabelColumn(S("计划编号"), 70), rowCountColumn(S("招聘计划"), 100), moduleColumn(S("计划状态"), 80)};
        m.categories = {CategoryNode{S("计划状态"), {S("等待审批"), S("审批通过")}, false}};
        m.queryFields = {{S("计划编号"), S("招聘计划")}, {}, {}};
        m.queryTitle = S("计划_高级查询");
        m.editGuard = EditGuard{S("计划状态"), {S("等待审批")}, S("已经审批！")};
        m.noDoubleClick = true;
        m.printNeedsRows = true;
        m.prints = {PrintItem{S("打印计划"), S("jihua"), S("printPlanItem")}};
        m.toolbar = {toolButton(A::Add, S("addButton"), S("添加计划")), toolButton(A::Edit, S("editButton"), S("修改计划")),
                     toolButton(A::AdvancedQuery, S("queryButton"), S("计划查询")),
                     toolButton(A::Print, S("printButton"), S("打印计划")), toolButton(A::Close, S("closeButton"), S("关闭窗口"))};
        m.addEditCaption = S("添加计划");
        m.editCaption = S("修改计划");
        m.newRowDefaults = [](RecordSet &row) {
            row.setValue(S("预计费用"), 0);
            row.setValue(S("招聘人数"), 1);
        };
        m.afterWrite = [this](Db &, const WrittenRow &row) { writes.append({row.write, row.value(S("招聘计划")).toString()}); };
        EditField status = requiredField(editField(S("计划状态"), S("审批结果："), EditField::Kind::List), S("请选择结果！"));
        status.items = {S("审批通过"), S("审批未通过")};
        status.group = S("审批信息");
        EditField number = editField(S("计划编号"), S("计划编号："), EditField::Kind::Text);
        number.group = S("计划信息");
        EditField name = requiredField(editField(S("招聘计划"), S("计划名称："), EditField::Kind::Text), S("名称必须填写！"));
        name.group = S("计划信息");
        m.edit.fields = {number, name, status};
        m.edit.employeeArea = false;
        m.edit.saveCaption = S("保存(&S)");
        m.edit.saveHint = S("保存计划");
        m.edit.plainCancelCaption = S("取消(&C)");

        DetailSpec d;
        d.table = S("招聘计划详细");
        d.label = S("计划名称：");
        d.labelColumn = S("招聘计划");
        d.sql = S("select * from [招聘计划详细] where [zpid]=? order by [sid]");
        d.keyColumn = S("id");
        d.recordName = S("招聘信息");
        GridColumn count = moduleColumn(S("招聘人数"), 60);
        count.footer = GridColumn::Footer::Sum;
        d.columns = {moduleColumn(S("招聘部门"), 120), moduleColumn(S("招聘岗位"), 80), count};
        d.buttons = {toolButton(A::DetailAdd, S("detailAddButton"), S("添加招聘信息(&A)")),
                     toolButton(A::DetailEdit, S("detailEditButton"), S("修改招聘信息(&E)")),
                     toolButton(A::DetailDelete, S("detailDeleteButton"), S("删除招聘信息(&D)"))};
        d.newRowDefaults = [](RecordSet &detail, const RecordSet &list) {
            detail.setValue(S("zpid"), list.value(S("id")));
            detail.setValue(S("招聘人数"), 1);
        };
        d.addEditCaption = S("添加招聘信息");
        d.editCaption = S("修改招聘信息");
        d.edit.fields = {requiredField(editField(S("招聘部门"), S("招聘部门："), EditField::Kind::Text), S("请选择招聘部门！")),
                         requiredField(editField(S("招聘岗位"), S("招聘岗位："), EditField::Kind::Combo), S("请选择招聘岗位！")),
                         editField(S("招聘人数"), S("招聘人数："), EditField::Kind::Number)};
        d.edit.employeeArea = false;
        d.edit.continueVariant = true;
        d.edit.continueCaption = S("保存继续(&E)");
        d.edit.exitCaption = S("保存退出(&S)");
        d.edit.cancelCaption = S("取消退出(&C)");
        d.edit.exitHint = S("保存并退出");
        d.edit.carriedColumns = {S("zpid"), S("招聘部门")};
        d.edit.continueFocus = S("招聘岗位");
        d.edit.exitMessage = S("保存成功！");
        m.detail = d;
        return m;
    }

    int addPlan(const QString &number, const QString &name, const QString &status)
    {
        return int(db().insertReturningKey(S("insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"),
                                           {number, name, status}, S("id")));
    }
    void addJob(int plan, const QString &dep, const QString &job)
    {
        db().exec(S("insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) values (?,?,?,2)"), {plan, dep, job});
    }
    void openAll() { form->openList(S("select * from [招聘计划] order by [计划编号]")); }
    RecordEditForm &edit() { return *form->editForm(); }
    RecordEditForm &detailEdit() { return *form->detail()->editForm(); }
    QToolButton *button(const char *name) { return form->findChild<QToolButton *>(S::fromUtf8(name)); }
    QString label() { return form->findChild<QLabel *>(S("detailLabel"))->text(); }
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
    int count(const QString &table) { return db().scalar(S("select count(*) from [%1]").arg(table)).toInt(); }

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
    addPlan(S("J2"), S("O'Neil计划"), S("审批通过"));
    addPlan(S("J1"), S("春季招聘"), S("等待审批"));
    form->loadWindowData();
    EXPECT_EQ(form->findChild<QTabWidget *>(), nullptr);
    EXPECT_EQ(form->findChild<QTreeWidget *>(S("TreeView1")), nullptr);
    auto *tree = form->findChild<QTreeWidget *>(S("TreeView2"));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), S("计划状态"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(form->recordSet().isOpen(), false) << "a showing lists nothing of its own";

    openAll();
    form->trees().filterCat(root->child(1));
    ASSERT_EQ(form->recordSet().recordCount(), 1);
    EXPECT_EQ(form->recordSet().value(S("招聘计划")).toString(), S("O'Neil计划"));
    form->trees().filterCat(root);
    EXPECT_EQ(form->recordSet().recordCount(), 1) << "the top node changes nothing";
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(NoEmployeeTest, TheQueryIsTheOneOverTheModulesOwnFields)
{
    addPlan(S("J1"), S("春季招聘"), S("等待审批"));
    addPlan(S("J2"), S("秋季招聘"), S("等待审批"));
    QueryFields asked;
    QString title;
    RecordServices::current().advancedQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
        ADD_FAILURE() << "the employee query is not asked";
        return std::nullopt;
    };
    RecordServices::current().fieldQuery = [&](const QueryFields &fields, const QString &t) -> std::optional<QString> {
        asked = fields;
        title = t;
        return S("where ([计划编号]='J2') order by [计划编号]");
    };
    button("queryButton")->click();
    EXPECT_EQ(title, S("计划_高级查询"));
    EXPECT_EQ(asked.text, (QStringList{S("计划编号"), S("招聘计划")}));
    ASSERT_EQ(form->recordSet().recordCount(), 1);
    EXPECT_EQ(form->recordSet().value(S("招聘计划")).toString(), S("秋季招聘"));
    EXPECT_EQ(form->askQuery(S("计划_高级查询")), S("where ([计划编号]='J2') order by [计划编号]"));
}

TEST_P(NoEmployeeTest, AddingAppendsWithTheDefaultsInAWindowWithoutEmployeeArea)
{
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), S("添加计划"));
        EXPECT_FALSE(edit().findChild<QStackedWidget *>()->isVisible());
        EXPECT_EQ(edit().findChild<QLineEdit *>(S("员工编号")), nullptr);
        QStringList groups;
        for (QGroupBox *g : edit().findChildren<QGroupBox *>())
            groups << g->title();
        EXPECT_EQ(groups, (QStringList{S("计划信息"), S("审批信息")}));
        EXPECT_NE(qobject_cast<QGroupBox *>(edit().findChild<QLineEdit *>(S("招聘计划"))->parentWidget()), nullptr);
        auto *save = edit().findChild<QPushButton *>(S("BitBtn1"));
        EXPECT_EQ(save->text(), S("保存(&S)"));
        EXPECT_EQ(save->toolTip(), S("保存计划"));
        EXPECT_EQ(edit().findChild<QPushButton *>(S("BitBtn3"))->text(), S("取消(&C)"));
        EXPECT_EQ(form->recordSet().value(S("预计费用")).toDouble(), 0);
        EXPECT_EQ(form->recordSet().value(S("招聘人数")).toInt(), 1);
        form->recordSet().setValue(S("招聘计划"), S("春季招聘"));
        // A status that is none of the list's items: no choice, and empty.
        form->recordSet().setValue(S("计划状态"), S("开始招聘"));
        edit().prepare(RecordEditForm::View::Identity, S("添加计划"));
        EXPECT_EQ(edit().findChild<QComboBox *>(S("计划状态"))->currentIndex(), -1);
        save->click();
        EXPECT_EQ(script.last().text, S("请选择结果！"));
        auto *status = edit().findChild<QComboBox *>(S("计划状态"));
        status->setCurrentIndex(0);
        Q_EMIT status->activated(0);
        save->click();
    });
    button("addButton")->click();
    EXPECT_EQ(picks, 0) << "no employee is picked";
    EXPECT_EQ(count(S("招聘计划")), 1);
    EXPECT_EQ(db().scalar(S("select [计划状态] from [招聘计划]")).toString(), S("审批通过"));
    EXPECT_EQ((writes), (QList<Write>{{WrittenRow::Write::Insert, S("春季招聘")}}));
}

TEST_P(NoEmployeeTest, TheGuardRefusesEditsAndDetailActionsAndDoubleClicksDoNothing)
{
    const int approved = addPlan(S("J1"), S("已批"), S("审批通过"));
    addJob(approved, S("总公司\\生产部"), S("工人"));
    openAll();
    int shown = 0;
    QObject::connect(&edit(), &QDialog::finished, [&] { ++shown; });
    QObject::connect(&detailEdit(), &QDialog::finished, [&] { ++shown; });
    for (const char *name : {"editButton", "detailAddButton", "detailEditButton", "detailDeleteButton"}) {
        script.clear();
        button(name)->click();
        ASSERT_EQ(script.shown().size(), 1) << name;
        EXPECT_EQ(script.last().text, S("已经审批！")) << name;
        EXPECT_EQ(script.last().caption, S("提示"));
    }
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(form->recordSet().state(), RecordSet::State::Browse);
    EXPECT_EQ(form->detail()->rows()->state(), RecordSet::State::Browse);
    EXPECT_EQ(count(S("招聘计划详细")), 1);
    script.clear();
    Q_EMIT form->grid()->rowDoubleClicked(0);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(shown, 0);
}

TEST_P(NoEmployeeTest, TheDetailFollowsTheCurrentRowAndItsButtonsTheManageMode)
{
    const int first = addPlan(S("J1"), S("春季招聘"), S("等待审批"));
    const int second = addPlan(S("J2"), S("秋季招聘"), S("等待审批"));
    addJob(first, S("总公司\\生产部"), S("工人"));
    addJob(first, S("总公司\\销售部"), S("业务员"));
    addJob(second, S("总公司\\财务部"), S("会计"));
    openAll();
    EXPECT_EQ(label(), S("春季招聘"));
    EXPECT_EQ(detailColumn(S("招聘岗位")), (QStringList{S("工人"), S("业务员")}));
    form->recordSet().next();
    EXPECT_EQ(label(), S("秋季招聘"));
    EXPECT_EQ(detailColumn(S("招聘岗位")), QStringList{S("会计")});
    // An edited row keeps the detail as it was.
    form->recordSet().setValue(S("招聘计划"), S("改名"));
    EXPECT_EQ(label(), S("秋季招聘"));
    form->recordSet().cancel();
    form->openList(S("select * from [招聘计划] where 1=0"));
    EXPECT_EQ(label(), S(""));
    EXPECT_FALSE(form->detail()->rows()->isOpen());

    EXPECT_FALSE(form->findChild<QWidget *>(S("detailBar"))->isHidden());
    form->setListMode(ListMode::lmQuery);
    EXPECT_TRUE(form->findChild<QWidget *>(S("detailBar"))->isHidden());
}

TEST_P(NoEmployeeTest, TheDetailWindowContinuesWithTheCarriedColumnsAndDeletesAfterTheQuestion)
{
    const int plan = addPlan(S("J1"), S("春季招聘"), S("等待审批"));
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(detailEdit().windowTitle(), S("添加招聘信息"));
        EXPECT_FALSE(detailEdit().findChild<QStackedWidget *>()->isVisible());
        auto *cont = detailEdit().findChild<QPushButton *>(S("BitBtn1"));
        auto *exit = detailEdit().findChild<QPushButton *>(S("BitBtn2"));
        EXPECT_EQ(cont->text(), S("保存继续(&E)"));
        EXPECT_EQ(exit->text(), S("保存退出(&S)"));
        EXPECT_EQ(exit->toolTip(), S("保存并退出"));
        EXPECT_EQ(detailEdit().findChild<QPushButton *>(S("BitBtn3"))->text(), S("取消退出(&C)"));
        cont->click();
        EXPECT_EQ(script.last().text, S("请选择招聘部门！"));
        form->detail()->rows()->setValue(S("招聘部门"), S("总公司\\生产部"));
        cont->click();
        EXPECT_EQ(script.last().text, S("请选择招聘岗位！"));
        form->detail()->rows()->setValue(S("招聘岗位"), S("工人"));
        form->detail()->rows()->setValue(S("招聘人数"), 3);
        script.clear();
        cont->click();
        EXPECT_TRUE(script.shown().isEmpty()) << "保存继续 says nothing";
        EXPECT_EQ(form->detail()->rows()->state(), RecordSet::State::Insert);
        EXPECT_EQ(form->detail()->rows()->value(S("招聘部门")).toString(), S("总公司\\生产部"));
        EXPECT_EQ(form->detail()->rows()->value(S("zpid")).toInt(), plan);
        EXPECT_EQ(form->detail()->rows()->value(S("招聘人数")).toInt(), 1);
        EXPECT_TRUE(form->detail()->rows()->value(S("招聘岗位")).toString().isEmpty());
        form->detail()->rows()->setValue(S("招聘岗位"), S("组长"));
        exit->click();
        EXPECT_EQ(script.last().text, S("保存成功！"));
    });
    button("detailAddButton")->click();
    EXPECT_EQ(db().scalar(S("select count(*) from [招聘计划详细] where [zpid]=? and [招聘部门]=?"), {plan, S("总公司\\生产部")}).toInt(), 2);
    EXPECT_EQ(detailColumn(S("招聘岗位")), (QStringList{S("工人"), S("组长")}));
    EXPECT_EQ(form->detail()->grid()->footerText(form->detail()->grid()->columnOf(S("招聘人数"))), S("4"));

    script.answer(Prompt::Answer::No);
    button("detailDeleteButton")->click();
    EXPECT_EQ(script.last().text, S("是否确定删除当前招聘信息？"));
    EXPECT_EQ(script.last().caption, S("删除确认"));
    EXPECT_EQ(count(S("招聘计划详细")), 2);
    script.answer(Prompt::Answer::Yes);
    button("detailDeleteButton")->click();
    EXPECT_EQ(count(S("招聘计划详细")), 1);
    EXPECT_TRUE(writes.isEmpty()) << "the list's hook is not the detail's";
}

TEST_P(NoEmployeeTest, TheHookIsToldWhatWroteTheRowAndPrintsIdleOnAnEmptyList)
{
    addPlan(S("J1"), S("春季招聘"), S("等待审批"));
    openAll();
    form->recordSet().edit();
    form->recordSet().setValue(S("计划编号"), S("J9"));
    RecordActions::postRow(form->recordSet(), form->module().afterWrite);
    script.answer(Prompt::Answer::Yes);
    form->deleteOne();
    EXPECT_EQ(writes, (QList<Write>{{WrittenRow::Write::Modify, S("春季招聘")}, {WrittenRow::Write::Delete, S("春季招聘")}}));

    button("printButton")->click();
    EXPECT_TRUE(printed.isEmpty());
    addPlan(S("J2"), S("秋季招聘"), S("等待审批"));
    openAll();
    button("printButton")->click();
    EXPECT_EQ(printed, QStringList{S("jihua")});
}

} // namespace
