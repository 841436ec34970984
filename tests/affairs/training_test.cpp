// The training records as an operator drives them: a single training with the
// plan look-up, the participants of a plan added in one go, the list's
// footers and tree, and the training page.
#include "affairs_fixture.h"
#include "affairs/training/addpxjhDlg.h"
#include "affairs/training/planadd.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/records/refusal.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/tablerows.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;

class TrainingWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(QDate(2024, 3, 15));
        insertWorkers();
        for (const char *table : {"培训课程", "培训类型", "培训形式"})
            db().exec(S("insert into [%1] ([%1]) values ('安全教育'),('技能')").arg(S::fromUtf8(table)));
        db().exec(S("insert into [培训计划] ([培训计划],[主办部门],[培训课程],[培训类型],[培训形式],[培训机构],[培训地址],[授课教师],"
                    "[授课时数],[计划费用],[起始时间],[结束时间]) values "
                    "('P','总公司\\人事部','安全教育','技能','技能','X','三楼','钱老师',8,null,'2024-04-01','2024-04-03'),"
                    "('Q','总公司\\人事部','技能','技能','技能','Y','二楼','孙老师',4,300,'2024-05-01','2024-05-02')"));
        for (const char *no : {"1001", "1002", "1003"})
            db().exec(S("insert into [培训计划人员] ([所属计划],[员工编号],[员工姓名],[所属部门],[职务]) "
                        "select 'P',[编号],[姓名],[所属部门],[职务] from [人事档案] where [编号]=?"),
                      {S::fromLatin1(no)});
        registerWindows();
    }
    RecordListForm *list() { return manageList("TfrmPeiXun", S("培训管理")); }
    TfrmAddpxjh *planAdd() { return windows->as<TfrmAddpxjh>(S("TfrmAddpxjh")); }
    static void choose(QComboBox *box, const S &item)
    {
        box->setCurrentIndex(box->findText(item));
        ASSERT_GE(box->currentIndex(), 0) << item.toStdString();
        Q_EMIT box->activated(box->currentIndex());
    }
    QStringList rows(const QStringList &columns)
    {
        return tableRows(db(), S("培训管理"), columns, S("order by [编号]"));
    }
};
KORVAN_ENGINES(TrainingWindows);

TEST_P(TrainingWindows, APlansParticipantsBecomeRecordsWithTheirOwnIdentity)
{
    TfrmAddpxjh *dialog = planAdd();
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), S("添加培训计划中的人员"));
        auto *plan = child<QComboBox>(dialog, "ComboBox1");
        EXPECT_EQ(plan->count(), 2);
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit2")->text(), S("0"));
        EXPECT_EQ(child<QLineEdit>(dialog, "DateTimePicker1")->text(), S("2024-03-15"));
        // No plan yet.
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_EQ(script.texts(), QStringList{S("请选择一个培训计划！")});
        choose(plan, S("P"));
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit1")->text(), S("安全教育"));
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit2")->text(), S("8"));
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit3")->text(), S("0")) << "a plan without a cost leaves 0";
        EXPECT_EQ(child<QLineEdit>(dialog, "DateTimePicker2")->text(), S("2024-04-03"));
        EXPECT_EQ(dialog->participants().recordCount(), 3);
        EXPECT_EQ(dialog->focusWidget(), child<QLineEdit>(dialog, "Edit4"));
        // A cost of two points is refused before anything is written.
        child<QLineEdit>(dialog, "Edit3")->setText(S("1..2"));
        script.clear();
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_EQ(script.texts(), QStringList{S("【培训费用】必须输入数字！")});
        EXPECT_EQ(dialog->focusWidget(), child<QLineEdit>(dialog, "Edit3"));
        EXPECT_TRUE(rows({S("员工编号")}).isEmpty());
        child<QLineEdit>(dialog, "Edit3")->clear();
        // So is an end before the start.
        child<QLineEdit>(dialog, "DateTimePicker2")->setText(S("2024-03-31"));
        script.clear();
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_EQ(script.texts(), QStringList{S("【结束时间】不能早于【起始时间】！")});
        EXPECT_EQ(dialog->focusWidget(), child<QLineEdit>(dialog, "DateTimePicker2"));
        EXPECT_TRUE(rows({S("员工编号")}).isEmpty());
        child<QLineEdit>(dialog, "DateTimePicker2")->setText(S("2024-04-03"));
        child<QLineEdit>(dialog, "Edit4")->setText(S("合格"));
        child<QPlainTextEdit>(dialog, "Memo1")->setPlainText(S("首期"));
        script.clear();
        child<QPushButton>(dialog, "BitBtn1")->click();
    });
    dialog->exec();
    EXPECT_EQ(script.texts(), QStringList{S("添加成功！")});
    EXPECT_EQ(rows({S("员工编号"), S("员工姓名"), S("所属部门"), S("职务"), S("培训计划"), S("主办部门"), S("培训课程"), S("培训机构"),
                    S("授课时数"), S("起始时间"), S("结束时间"), S("培训费用"), S("培训结果"), S("备注")}),
              (QStringList{S("1001|张三|总公司\\生产部|工人|P|总公司\\人事部|安全教育|X|8|2024-04-01|2024-04-03|0|合格|首期"),
                           S("1002|李四|总公司\\生产部|工人|P|总公司\\人事部|安全教育|X|8|2024-04-01|2024-04-03|0|合格|首期"),
                           S("1003|王五|总公司\\生产部|工人|P|总公司\\人事部|安全教育|X|8|2024-04-01|2024-04-03|0|合格|首期")}));
}

TEST_P(TrainingWindows, APlanWithoutParticipantsOrAFailedRowWritesNothing)
{
    TfrmAddpxjh *dialog = planAdd();
    // 删除人员 takes the person out of the plan itself.
    whenShown(dialog, [&] {
        choose(child<QComboBox>(dialog, "ComboBox1"), S("Q"));
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit3")->text(), S("300"));
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_EQ(script.texts(), QStringList{S("当前计划还没有设置参加培训的人员！请到培训计划中添加人员！")});
        choose(child<QComboBox>(dialog, "ComboBox1"), S("P"));
        script.answer(Prompt::Answer::Yes);
        child<QPushButton>(dialog, "SpeedButton1")->click();
        EXPECT_EQ(script.last().text, S("是否确定删除当前人员？"));
        EXPECT_EQ(dialog->participants().recordCount(), 2);
        dialog->reject();
    });
    dialog->exec();
    EXPECT_EQ(tableRows(db(), S("培训计划人员"), {S("员工编号")}, S("order by [员工编号]")), (QStringList{S("1002"), S("1003")}));

    // The third row refused: none is kept.
    db().exec(S("insert into [培训计划人员] ([所属计划],[员工编号],[员工姓名]) values ('P','1004','赵六')"));
    DbRefusal refusal(db(), S("培训管理"), S("insert"), S("new.\"员工编号\" = '1004'"), S("第三行被拒绝"));
    script.clear();
    whenShown(dialog, [&] {
        choose(child<QComboBox>(dialog, "ComboBox1"), S("P"));
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_TRUE(dialog->isVisible()) << "the window stays open";
        dialog->reject();
    });
    dialog->exec();
    EXPECT_TRUE(rows({S("员工编号")}).isEmpty());
    EXPECT_FALSE(script.texts().contains(S("添加成功！")));
}

TEST_P(TrainingWindows, ChoosingAPlanOverwritesWhatWasTypedInTheSingleAdd)
{
    RecordListForm *l = list();
    pick({S("1001")});
    RecordServices::current().pickDate = [](const QVariant &) -> std::optional<QString> { return S("2024-06-30"); };
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        EXPECT_EQ(e.windowTitle(), S("添加单个人员培训"));
        auto *plan = child<QComboBox>(&e, "DBComboBox5");
        EXPECT_TRUE(e.focusWidget() == plan || e.focusWidget() == plan->lineEdit());
        typeInto(child<QLineEdit>(&e, "DBEdit10"), S("自填机构"));
        typeInto(child<QLineEdit>(&e, "DBEdit13"), S("99"));
        choose(plan, S("Q"));
        EXPECT_EQ(child<QLineEdit>(&e, "DBEdit10")->text(), S("Y"));
        EXPECT_EQ(child<QLineEdit>(&e, "DBEdit13")->text(), S("4"));
        EXPECT_EQ(child<QLineEdit>(&e, "DBEdit14")->text(), S("300"));
        // The end date cannot be typed; the date dialog sets it.
        auto *end = child<QLineEdit>(&e, "DBDateTimeEditEh2");
        EXPECT_TRUE(end->isReadOnly());
        QTest::mouseClick(end, Qt::LeftButton);
        EXPECT_EQ(end->text(), S("2024-06-30"));
        // An empty course is refused.
        child<QComboBox>(&e, "DBComboBox1")->setEditText(S());
        typeInto(child<QComboBox>(&e, "DBComboBox1")->lineEdit(), S());
        script.answer(Prompt::Answer::Yes);
        e.findChild<QPushButton *>(S("BitBtn1"))->click();
        EXPECT_EQ(script.last().text, S("培训课程必须填写！"));
        typeInto(child<QComboBox>(&e, "DBComboBox1")->lineEdit(), S("技能"));
        script.answer(Prompt::Answer::Yes);
        e.findChild<QPushButton *>(S("BitBtn1"))->click();
    });
    l->addRecord();
    EXPECT_EQ(rows({S("员工编号"), S("培训计划"), S("培训课程"), S("培训机构"), S("授课时数"), S("结束时间"), S("培训费用")}),
              QStringList{S("1001|Q|技能|Y|4|2024-06-30|300")});
}

TEST_P(TrainingWindows, TheListSumsItsRowsFiltersByCourseAndTheAddMenuOffersThePlan)
{
    db().exec(S("insert into [培训管理] ([员工编号],[员工姓名],[所属部门],[培训课程],[授课时数],[培训费用]) values "
                "('1001','张三','总公司\\生产部','安全教育',8,120.5),('1002','李四','总公司\\生产部','技能',4,80),"
                "('1003','王五','总公司\\生产部','安全教育',2.5,0),('1009','外人','总公司\\销售部','安全教育',1,1)"));
    RecordListForm *l = list();
    l->showAllRows();
    DataGrid *grid = l->grid();
    EXPECT_EQ(grid->footerText(1), S("合计"));
    EXPECT_EQ(grid->footerText(2), S("3"));
    EXPECT_EQ(grid->footerText(12), S("14.5")) << "授课时数";
    EXPECT_EQ(grid->footerText(15), S("￥200.50")) << "培训费用";

    // A course added in the settings shows at the next showing.
    db().exec(S("insert into [培训课程] ([培训课程]) values ('消防')"));
    l->loadWindowData();
    auto *tree = l->findChild<QTreeWidget *>(S("TreeView2"));
    ASSERT_EQ(tree->topLevelItem(0)->text(0), S("培训课程"));
    EXPECT_EQ(tree->topLevelItem(0)->child(2)->text(0), S("消防"));
    const int before = l->recordSet().recordCount();
    l->trees().filterCat(tree->topLevelItem(0));
    EXPECT_EQ(l->recordSet().recordCount(), before) << "a top node changes nothing";
    l->trees().filterCat(tree->topLevelItem(0)->child(0));
    EXPECT_EQ(l->recordSet().recordCount(), 2) << "the scope's 安全教育 rows";

    // 添加培训 offers both ways; the plan's window cancelled still lists the whole scope.
    auto *menu = l->findChild<QMenu *>(S("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{S("添加单个人员培训"), S("添加培训计划中的人员")}));
    l->openList(S("select * from [培训管理] where [培训课程]='技能'"));
    whenShown(planAdd(), [&] { planAdd()->reject(); });
    menu->findChild<QAction *>(S("N2"))->trigger();
    EXPECT_EQ(l->recordSet().recordCount(), 3);
}

TEST_P(TrainingWindows, ThePageOpensByRightAndWritesItsHistory)
{
    dm.op.rightPxFind = true;
    dm.op.rightPxMan = false;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunpx"));
    EXPECT_EQ(page->spec().title, S("培训"));
    expectNoRight(page, {"Image1", "Image5", "Image8", "Image6"});
    expectCancelledQueryOpensNothing(page, "Image7");
    auto *l = windows->as<RecordListForm>(S("TfrmPeiXun"));
    whenShown(l, [] {});
    EXPECT_EQ(page->clickEntry(S("Image9")), OpenOutcome::Shown);
    EXPECT_EQ(db().scalar(S("select count(*) from [历史记录]")).toInt(), 0) << "培训报表 writes none";
    dm.op.rightPxMan = true;
    whenShown(l, [] {});
    EXPECT_EQ(page->clickEntry(S("Image8")), OpenOutcome::Shown);
    auto *plans = windows->as<QDialog>(S("TfrmPxjh"));
    ASSERT_NE(plans, nullptr);
    whenShown(plans, [&] {
        EXPECT_EQ(plans->windowTitle(), S("培训计划管理"));
        plans->reject();
    });
    EXPECT_EQ(page->clickEntry(S("Image5")), OpenOutcome::Shown);
    EXPECT_EQ(tableRows(db(), S("历史记录"), {S("操作内容")}, S("order by [sid]")),
              (QStringList{S("进入【培训管理】"), S("进入【培训计划管理】")}));
}

} // namespace
