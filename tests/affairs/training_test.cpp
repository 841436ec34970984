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

using namespace Qt::StringLiterals;

namespace {

// Drives the training windows through their widgets and then compares the database rows they leave
// behind. prepare() runs first: it signs in, files the workers and look-up values, writes plan P
// with three participants and plan Q with none, and registers the windows. A test hands whenShown
// the steps to perform before it starts the modal call, because that call blocks until the window
// closes. Prompts raised meanwhile collect in script, which is cleared between steps so that a
// whole-list comparison sees one step alone. rows() then reads 培训管理 back in number order.
class TrainingWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        // This day comes back as the date the plan dialog shows before a plan is chosen.
        signInOn(QDate(2024, 3, 15));
        insertWorkers();
        // The name serves as both table and column, which is why a single argument fills %1 in two
        // places.
        for (const char *table : {"培训课程", "培训类型", "培训形式"})
            db().exec(u"insert into [%1] ([%1]) values ('安全教育'),('技能')"_s.arg(QString::fromUtf8(table)));
        // P has a null cost and Q costs 300, so the two plans cover both ways the cost box can be
        // filled.
        db().exec(u"insert into [培训计划] ([培训计划],[主办部门],[培训课程],[培训类型],[培训形式],[培训机构],[培训地址],[授课教师],"
                    "[授课时数],[计划费用],[起始时间],[结束时间]) values "
                    "('P','总公司\\人事部','安全教育','技能','技能','X','三楼','钱老师',8,null,'2024-04-01','2024-04-03'),"
                    "('Q','总公司\\人事部','技能','技能','技能','Y','二楼','孙老师',4,300,'2024-05-01','2024-05-02')"_s);
        // Participants are copied from the archive, so their names and departments match the
        // workers' own. Q gets none, which the test of a plan without participants depends on.
        for (const char *no : {"1001", "1002", "1003"})
            db().exec(u"insert into [培训计划人员] ([所属计划],[员工编号],[员工姓名],[所属部门],[职务]) "
                        "select 'P',[编号],[姓名],[所属部门],[职务] from [人事档案] where [编号]=?"_s,
                      {QString::fromLatin1(no)});
        registerWindows();
    }
    RecordListForm *list() { return manageList("TfrmPeiXun", u"培训管理"_s); }
    TfrmAddpxjh *planAdd() { return windows->as<TfrmAddpxjh>(u"TfrmAddpxjh"_s); }
    static void choose(QComboBox *box, const QString &item)
    {
        // setCurrentIndex does not raise activated, which Qt sends for a user's choice, so the
        // signal is emitted by hand below. A missing item gives -1; the assertion then leaves this
        // helper but not the test that called it.
        box->setCurrentIndex(box->findText(item));
        ASSERT_GE(box->currentIndex(), 0) << item.toStdString();
        Q_EMIT box->activated(box->currentIndex());
    }
    QStringList rows(const QStringList &columns)
    {
        // The fields of a row are joined with | in the order asked for, as in
        // 1001|Q|技能|Y|4|2024-06-30|300.
        return tableRows(db(), u"培训管理"_s, columns, u"order by [编号]"_s);
    }
};
KORVAN_ENGINES(TrainingWindows);

TEST_P(TrainingWindows, APlansParticipantsBecomeRecordsWithTheirOwnIdentity)
{
    TfrmAddpxjh *dialog = planAdd();
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), u"添加培训计划中的人员"_s);
        auto *plan = child<QComboBox>(dialog, "ComboBox1");
        EXPECT_EQ(plan->count(), 2);
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit2")->text(), u"0"_s);
        EXPECT_EQ(child<QLineEdit>(dialog, "DateTimePicker1")->text(), u"2024-03-15"_s);
        // No plan yet.
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_EQ(script.texts(), QStringList{u"请选择一个培训计划！"_s});
        choose(plan, u"P"_s);
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit1")->text(), u"安全教育"_s);
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit2")->text(), u"8"_s);
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit3")->text(), u"0"_s) << "a plan without a cost leaves 0";
        EXPECT_EQ(child<QLineEdit>(dialog, "DateTimePicker2")->text(), u"2024-04-03"_s);
        EXPECT_EQ(dialog->participants().recordCount(), 3);
        // Focus lands on the training result, the first thing the operator has to add because the
        // plan does not supply it.
        EXPECT_EQ(dialog->focusWidget(), child<QLineEdit>(dialog, "Edit4"));
        // A cost of two points is refused before anything is written.
        child<QLineEdit>(dialog, "Edit3")->setText(u"1..2"_s);
        // Without this the earlier prompt would still be in the list and the exact comparison
        // below would fail.
        script.clear();
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_EQ(script.texts(), QStringList{u"【培训费用】必须输入数字！"_s});
        EXPECT_EQ(dialog->focusWidget(), child<QLineEdit>(dialog, "Edit3"));
        // The cost is checked before the first insert, so not even one participant has a row.
        EXPECT_TRUE(rows({u"员工编号"_s}).isEmpty());
        // An emptied cost passes the number check and is saved as 0, as the rows at the end show.
        child<QLineEdit>(dialog, "Edit3")->clear();
        // So is an end before the start.
        child<QLineEdit>(dialog, "DateTimePicker2")->setText(u"2024-03-31"_s);
        script.clear();
        child<QPushButton>(dialog, "BitBtn1")->click();
        // 2024-03-31 is one day before the start of 2024-04-01 that plan P put into the window.
        EXPECT_EQ(script.texts(), QStringList{u"【结束时间】不能早于【起始时间】！"_s});
        EXPECT_EQ(dialog->focusWidget(), child<QLineEdit>(dialog, "DateTimePicker2"));
        EXPECT_TRUE(rows({u"员工编号"_s}).isEmpty());
        child<QLineEdit>(dialog, "DateTimePicker2")->setText(u"2024-04-03"_s);
        child<QLineEdit>(dialog, "Edit4")->setText(u"合格"_s);
        child<QPlainTextEdit>(dialog, "Memo1")->setPlainText(u"首期"_s);
        // Leaves the success message as the sole prompt when exec returns.
        script.clear();
        child<QPushButton>(dialog, "BitBtn1")->click();
    });
    dialog->exec();
    EXPECT_EQ(script.texts(), QStringList{u"添加成功！"_s});
    // Number, name, department and post differ by participant; the remaining columns come from the
    // plan or the dialog's boxes and are the same in all three rows.
    EXPECT_EQ(rows({u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s, u"培训计划"_s, u"主办部门"_s, u"培训课程"_s, u"培训机构"_s,
                    u"授课时数"_s, u"起始时间"_s, u"结束时间"_s, u"培训费用"_s, u"培训结果"_s, u"备注"_s}),
              (QStringList{u"1001|张三|总公司\\生产部|工人|P|总公司\\人事部|安全教育|X|8|2024-04-01|2024-04-03|0|合格|首期"_s,
                           u"1002|李四|总公司\\生产部|工人|P|总公司\\人事部|安全教育|X|8|2024-04-01|2024-04-03|0|合格|首期"_s,
                           u"1003|王五|总公司\\生产部|工人|P|总公司\\人事部|安全教育|X|8|2024-04-01|2024-04-03|0|合格|首期"_s}));
}

TEST_P(TrainingWindows, APlanWithoutParticipantsOrAFailedRowWritesNothing)
{
    TfrmAddpxjh *dialog = planAdd();
    // 删除人员 takes the person out of the plan itself.
    whenShown(dialog, [&] {
        // Q fills the boxes normally, so the refusal that follows is about its missing
        // participants and not about a bad field.
        choose(child<QComboBox>(dialog, "ComboBox1"), u"Q"_s);
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit3")->text(), u"300"_s);
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_EQ(script.texts(), QStringList{u"当前计划还没有设置参加培训的人员！请到培训计划中添加人员！"_s});
        choose(child<QComboBox>(dialog, "ComboBox1"), u"P"_s);
        // The answer must be queued before the click, since the question is asked and answered
        // inside it.
        script.answer(Prompt::Answer::Yes);
        child<QPushButton>(dialog, "SpeedButton1")->click();
        EXPECT_EQ(script.last().text, u"是否确定删除当前人员？"_s);
        // The first participant, 1001, is the current row, so three become two.
        EXPECT_EQ(dialog->participants().recordCount(), 2);
        dialog->reject();
    });
    dialog->exec();
    // The dialog was rejected, yet 1001 is still gone: the deletion is written at once and does
    // not wait for the dialog to be accepted.
    EXPECT_EQ(tableRows(db(), u"培训计划人员"_s, {u"员工编号"_s}, u"order by [员工编号]"_s), (QStringList{u"1002"_s, u"1003"_s}));

    // The third row refused: none is kept.
    db().exec(u"insert into [培训计划人员] ([所属计划],[员工编号],[员工姓名]) values ('P','1004','赵六')"_s);
    DbRefusal refusal(db(), u"培训管理"_s, u"insert"_s, u"new.\"员工编号\" = '1004'"_s, u"第三行被拒绝"_s);
    // The plan now holds 1002, 1003 and 1004, and the refusal matches 1004 alone.
    script.clear();
    whenShown(dialog, [&] {
        choose(child<QComboBox>(dialog, "ComboBox1"), u"P"_s);
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_TRUE(dialog->isVisible()) << "the window stays open";
        dialog->reject();
    });
    dialog->exec();
    // 1002 and 1003 were not refused themselves; their absence shows that the rows are saved
    // together or not at all.
    EXPECT_TRUE(rows({u"员工编号"_s}).isEmpty());
    EXPECT_FALSE(script.texts().contains(u"添加成功！"_s));
}

TEST_P(TrainingWindows, ChoosingAPlanOverwritesWhatWasTypedInTheSingleAdd)
{
    RecordListForm *l = list();
    pick({u"1001"_s});
    // Stands in for the date dialog: it ignores the date it is given and returns a fixed one, so
    // the click below opens nothing modal.
    RecordServices::current().pickDate = [](const QVariant &) -> std::optional<QString> { return u"2024-06-30"_s; };
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        EXPECT_EQ(e.windowTitle(), u"添加单个人员培训"_s);
        auto *plan = child<QComboBox>(&e, "DBComboBox5");
        // In an editable combo box either the box or its inner line edit may hold the focus, so
        // both are accepted.
        EXPECT_TRUE(e.focusWidget() == plan || e.focusWidget() == plan->lineEdit());
        // These two values are typed first so that the overwriting can be seen: 自填机构 turns into Y
        // and 99 into 4.
        typeInto(child<QLineEdit>(&e, "DBEdit10"), u"自填机构"_s);
        typeInto(child<QLineEdit>(&e, "DBEdit13"), u"99"_s);
        choose(plan, u"Q"_s);
        EXPECT_EQ(child<QLineEdit>(&e, "DBEdit10")->text(), u"Y"_s);
        EXPECT_EQ(child<QLineEdit>(&e, "DBEdit13")->text(), u"4"_s);
        EXPECT_EQ(child<QLineEdit>(&e, "DBEdit14")->text(), u"300"_s);
        // The end date cannot be typed; the date dialog sets it.
        auto *end = child<QLineEdit>(&e, "DBDateTimeEditEh2");
        EXPECT_TRUE(end->isReadOnly());
        // Plan Q ends on 2024-05-02, so the 2024-06-30 in the saved row can come from this click
        // alone.
        QTest::mouseClick(end, Qt::LeftButton);
        EXPECT_EQ(end->text(), u"2024-06-30"_s);
        // An empty course is refused.
        child<QComboBox>(&e, "DBComboBox1")->setEditText(QString());
        typeInto(child<QComboBox>(&e, "DBComboBox1")->lineEdit(), QString());
        script.answer(Prompt::Answer::Yes);
        e.findChild<QPushButton *>(u"BitBtn1"_s)->click();
        EXPECT_EQ(script.last().text, u"培训课程必须填写！"_s);
        typeInto(child<QComboBox>(&e, "DBComboBox1")->lineEdit(), u"技能"_s);
        script.answer(Prompt::Answer::Yes);
        e.findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    // Opens the edit window modally, which runs the steps set up above; the saved row can be read
    // once this returns.
    l->addRecord();
    EXPECT_EQ(rows({u"员工编号"_s, u"培训计划"_s, u"培训课程"_s, u"培训机构"_s, u"授课时数"_s, u"结束时间"_s, u"培训费用"_s}),
              QStringList{u"1001|Q|技能|Y|4|2024-06-30|300"_s});
}

TEST_P(TrainingWindows, TheListSumsItsRowsFiltersByCourseAndTheAddMenuOffersThePlan)
{
    // 1009 belongs to another department and lies outside the operator's scope. It must not reach
    // the sums: 8 + 4 + 2.5 = 14.5 hours and 120.5 + 80 + 0 = 200.50, where counting it would give
    // 15.5 and 201.50.
    db().exec(u"insert into [培训管理] ([员工编号],[员工姓名],[所属部门],[培训课程],[授课时数],[培训费用]) values "
                "('1001','张三','总公司\\生产部','安全教育',8,120.5),('1002','李四','总公司\\生产部','技能',4,80),"
                "('1003','王五','总公司\\生产部','安全教育',2.5,0),('1009','外人','总公司\\销售部','安全教育',1,1)"_s);
    RecordListForm *l = list();
    l->showAllRows();
    DataGrid *grid = l->grid();
    EXPECT_EQ(grid->footerText(1), u"合计"_s);
    EXPECT_EQ(grid->footerText(2), u"3"_s);
    EXPECT_EQ(grid->footerText(12), u"14.5"_s) << "授课时数";
    EXPECT_EQ(grid->footerText(15), u"￥200.50"_s) << "培训费用";

    // A course added in the settings shows at the next showing.
    db().exec(u"insert into [培训课程] ([培训课程]) values ('消防')"_s);
    l->loadWindowData();
    auto *tree = l->findChild<QTreeWidget *>(u"TreeView2"_s);
    ASSERT_EQ(tree->topLevelItem(0)->text(0), u"培训课程"_s);
    // The new course is the third child, after the two that prepare() wrote.
    EXPECT_EQ(tree->topLevelItem(0)->child(2)->text(0), u"消防"_s);
    const int before = l->recordSet().recordCount();
    l->trees().filterCat(tree->topLevelItem(0));
    EXPECT_EQ(l->recordSet().recordCount(), before) << "a top node changes nothing";
    l->trees().filterCat(tree->topLevelItem(0)->child(0));
    // 1001 and 1003 match. 1009 took the same course, so a filter that dropped the scope would
    // give 3.
    EXPECT_EQ(l->recordSet().recordCount(), 2) << "the scope's 安全教育 rows";

    // 添加培训 offers both ways; the plan's window cancelled still lists the whole scope.
    auto *menu = l->findChild<QMenu *>(u"PopupMenu1"_s);
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{u"添加单个人员培训"_s, u"添加培训计划中的人员"_s}));
    // Narrows the list to one row, so the count of 3 at the end proves that it was listed afresh.
    l->openList(u"select * from [培训管理] where [培训课程]='技能'"_s);
    whenShown(planAdd(), [&] { planAdd()->reject(); });
    menu->findChild<QAction *>(u"N2"_s)->trigger();
    EXPECT_EQ(l->recordSet().recordCount(), 3);
}

TEST_P(TrainingWindows, ThePageOpensByRightAndWritesItsHistory)
{
    dm.op.rightPxFind = true;
    dm.op.rightPxMan = false;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunpx"_s);
    EXPECT_EQ(page->spec().title, u"培训"_s);
    // Refused while the operator may query but not manage.
    expectNoRight(page, {"Image1", "Image5", "Image8", "Image6"});
    expectCancelledQueryOpensNothing(page, "Image7");
    auto *l = windows->as<RecordListForm>(u"TfrmPeiXun"_s);
    // No steps are needed; the window just has to be shown and closed again.
    whenShown(l, [] {});
    EXPECT_EQ(page->clickEntry(u"Image9"_s), OpenOutcome::Shown);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 0) << "培训报表 writes none";
    dm.op.rightPxMan = true;
    whenShown(l, [] {});
    EXPECT_EQ(page->clickEntry(u"Image8"_s), OpenOutcome::Shown);
    auto *plans = windows->as<QDialog>(u"TfrmPxjh"_s);
    ASSERT_NE(plans, nullptr);
    whenShown(plans, [&] {
        EXPECT_EQ(plans->windowTitle(), u"培训计划管理"_s);
        plans->reject();
    });
    EXPECT_EQ(page->clickEntry(u"Image5"_s), OpenOutcome::Shown);
    // Exactly two lines, in the order of the clicks: the refused entries, the cancelled query and
    // the report left nothing in the history.
    EXPECT_EQ(tableRows(db(), u"历史记录"_s, {u"操作内容"_s}, u"order by [sid]"_s),
              (QStringList{u"进入【培训管理】"_s, u"进入【培训计划管理】"_s}));
}

} // namespace
