// The monthly attendance sheet as an operator drives it: the item columns
// and the month combo, the lock of the current row, the month-wide runs
// with their refusals and failures, cells typed in place, and the ways the
// sheet opens.
#include "affairs/affairs_fixture.h"
#include "attendance/attendancesheet.h"
#include "attendance/kaoqinMonth.h"
#include "frame/records/sheetcard.h"
#include "attendance/navigator.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/refusal.h"
#include "frame/shell/mainmenu.h"
#include "platform/ui/datagrid.h"
#include "support/failingwrites.h"
#include "support/promptwhileothersact.h"
#include "support/tablerows.h"
#include "frame/records/listtrees.h"
#include "frame/records/monthlysheetpart.h"

#include <QComboBox>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

class AttendanceSheetWindow : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(QDate(2024, 5, 31));
        insertWorkers();
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('2001','赵六','总公司\\销售部')"_s);
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[初始值],[是否显示],[项目类型],[计算公式],[公式]) values "
                    "(1,'迟到',70,?,'平时录入项目',null,null),(2,'早退',90,?,'平时录入项目',null,null),"
                    "(3,'合计',70,?,'自动计算项目','迟到+早退','考勤1+考勤2'),(61,'加班',70,?,'平时录入项目',null,null)"_s,
                  {true, true, false, true});
        for (const char *no : {"1001", "1002", "1003", "2001"})
            addRow("2024-05", no);
        addRow("2024-04", "1001", true);
        registerWindows();
        registerAttendancePages(*windows);
        dm.op.rightKqMan = true;
        dm.op.rightKqFind = true;
    }
    void addRow(const char *month, const char *number, bool locked = false)
    {
        db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[员工姓名],[所属部门],[考勤1],[考勤2],[锁定]) "
                    "select ?,[编号],[姓名],[所属部门],2,3,? from [人事档案] where [编号]=?"_s,
                  {QString::fromLatin1(month), locked, QString::fromLatin1(number)});
    }
    RecordListForm *sheet()
    {
        auto *l = windows->as<RecordListForm>(u"TfrmKaoQin"_s);
        l->preload();
        l->setListMode(ListMode::lmManage);
        l->openList(u"select * from [考勤管理] where [所属部门]='总公司\\生产部' order by [所属月份] desc,[员工编号]"_s);
        return l;
    }
    static QStringList listed(RecordListForm *l)
    {
        QStringList out;
        for (int r = 0; r < l->recordSet().recordCount(); ++r)
            out << l->recordSet().valueAt(r, u"所属月份"_s).toString() + u"/"_s + l->recordSet().valueAt(r, u"员工编号"_s).toString();
        return out;
    }
    static void choose(RecordListForm *l, const char *month)
    {
        QComboBox *combo = l->sheet()->monthCombo();
        const int index = combo->findText(QString::fromLatin1(month));
        ASSERT_GE(index, 0) << month;
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    static void refresh(RecordListForm *l, const char *entry)
    {
        click(l, "refreshButton");
        QMenu *menu = l->findChild<QMenu *>(u"PopupMenu3"_s);
        menu->hide();
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QString::fromLatin1(entry))
                a->trigger();
        }
    }
    // Every month-wide run of the sheet: 数据汇总, 考勤计算, 数据清零 and the three 人事刷新.
    static QList<std::function<void()>> monthRuns(RecordListForm *l)
    {
        return {[l] { click(l, "summaryButton"); }, [l] { click(l, "computeButton"); }, [l] { click(l, "zeroButton"); },
                [l] { refresh(l, "N1"); },          [l] { refresh(l, "N2"); },          [l] { refresh(l, "N3"); }};
    }
    QStringList sheetRows(const QStringList &columns = {u"所属月份"_s, u"员工编号"_s, u"考勤1"_s, u"考勤2"_s, u"考勤3"_s})
    {
        return tableRows(db(), u"考勤管理"_s, columns, u"order by [所属月份],[员工编号]"_s);
    }
};
KORVAN_ENGINES(AttendanceSheetWindow);

TEST_P(AttendanceSheetWindow, TheItemsMakeTheColumnsAndTheMonthComboNarrowsTheList)
{
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunKq"_s);
    auto *l = windows->as<RecordListForm>(u"TfrmKaoQin"_s);
    bool shown = false;
    whenShown(l, [&] {
        shown = true;
        EXPECT_EQ(l->windowTitle(), u"考勤档案管理"_s);
        DataGrid *grid = l->grid();
        EXPECT_TRUE(grid->view()->isColumnHidden(0)) << "no row numbers";
        const int late = grid->columnOf(u"考勤1"_s);
        EXPECT_EQ(grid->columnTitle(late), u"迟到"_s);
        EXPECT_TRUE(grid->isColumnVisible(late));
        EXPECT_EQ(grid->columnWidth(grid->columnOf(u"考勤2"_s)), 90);
        EXPECT_FALSE(grid->isColumnVisible(grid->columnOf(u"考勤3"_s))) << "not shown";
        EXPECT_FALSE(grid->isColumnVisible(grid->columnOf(u"考勤4"_s))) << "no item";
        EXPECT_EQ(grid->footerText(1), u"合计"_s);
        // Every month newest first, none chosen; the scope's rows.
        QStringList months;
        for (int i = 0; i < l->sheet()->monthCombo()->count(); ++i)
            months << l->sheet()->monthCombo()->itemText(i);
        EXPECT_EQ(months, (QStringList{u"2024-05"_s, u"2024-04"_s}));
        EXPECT_EQ(l->sheet()->selectedMonth(), QString());
        EXPECT_EQ(listed(l), (QStringList{u"2024-05/1001"_s, u"2024-05/1002"_s, u"2024-05/1003"_s, u"2024-04/1001"_s}));

        choose(l, "2024-04");
        EXPECT_EQ(listed(l), QStringList{u"2024-04/1001"_s});
        // A department within the month; the root gives the month up.
        auto *tree = l->findChild<QTreeWidget *>(u"TreeView1"_s);
        ASSERT_GT(tree->topLevelItemCount(), 0);
        choose(l, "2024-05");
        click(l, "showAllButton");
        EXPECT_EQ(l->sheet()->selectedMonth(), QString()) << "全部记录 gives the month up";
        EXPECT_EQ(listed(l).size(), 4);
        choose(l, "2024-05");
        l->trees().filterDep(tree->topLevelItem(0));
        EXPECT_EQ(l->sheet()->selectedMonth(), QString()) << "so does the root";
        EXPECT_EQ(listed(l).size(), 4);

        // Enter walks the row's shown columns and stops at the last.
        QTableView *view = grid->view();
        view->setCurrentIndex(grid->model()->index(0, late));
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(view->currentIndex().column(), grid->columnOf(u"考勤2"_s));
        const int last = grid->columnOf(u"身份证号"_s);
        view->setCurrentIndex(grid->model()->index(0, last));
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(view->currentIndex().column(), last);
        EXPECT_EQ(view->currentIndex().row(), 0);
        l->reject();
    });
    EXPECT_EQ(page->clickEntry(u"Image7"_s), OpenOutcome::Shown);
    EXPECT_TRUE(shown);
}

TEST_P(AttendanceSheetWindow, ALockedRowIsYellowAndReadOnlyAndALockedMonthRefusesEveryRun)
{
    RecordListForm *l = sheet();
    DataGrid *grid = l->grid();
    EXPECT_FALSE(l->sheet()->locked());
    EXPECT_FALSE(grid->isReadOnly());
    l->recordSet().setRecNo(4); // 2024-04, locked
    EXPECT_TRUE(l->sheet()->locked());
    EXPECT_TRUE(grid->isReadOnly());
    EXPECT_EQ(grid->cellBackground(3, grid->columnOf(u"考勤1"_s)), QColor(255, 255, 0));
    EXPECT_NE(grid->cellBackground(0, grid->columnOf(u"考勤1"_s)), QColor(255, 255, 0));
    l->recordSet().setRecNo(1);
    EXPECT_FALSE(grid->isReadOnly()) << "an unlocked row is editable again";

    // Another workstation locks 2024-05 while this one shows it unlocked.
    l->loadWindowData();
    choose(l, "2024-05");
    EXPECT_FALSE(l->sheet()->locked());
    db().exec(u"update [考勤管理] set [锁定]=? where [所属月份]='2024-05'"_s, {true});
    const QStringList before = sheetRows();
    const QList<std::function<void()>> runs = monthRuns(l);
    for (const auto &run : runs) {
        script.clear();
        run();
        EXPECT_EQ(script.texts(), QStringList{u"当前考勤月份已经锁定！"_s});
    }
    EXPECT_EQ(sheetRows(), before);
}

// Another workstation locks the month while this one's question is open: the
// run reads the lock as it writes, refuses with the lock message and changes
// nothing.
TEST_P(AttendanceSheetWindow, ALockSetWhileTheQuestionIsOpenRefusesEveryRun)
{
    RecordListForm *l = sheet();
    l->loadWindowData();
    choose(l, "2024-05");
    EXPECT_FALSE(l->sheet()->locked());
    std::unique_ptr<Db> other = testDb().connectAgain();
    const auto setLock = [&](bool locked) {
        other->exec(u"update [考勤管理] set [锁定]=? where [所属月份]='2024-05'"_s, {locked});
    };
    const auto rows = [&] { return sheetRows({u"所属月份"_s, u"员工编号"_s, u"考勤1"_s, u"考勤2"_s, u"考勤3"_s, u"锁定"_s}); };
    const QStringList names{u"数据汇总"_s, u"考勤计算"_s, u"数据清零"_s, u"N1"_s, u"N2"_s, u"N3"_s};
    const QList<std::function<void()>> runs = monthRuns(l);
    for (qsizetype i = 0; i < runs.size(); ++i)
        expectRefusedWhenLockedMeanwhile(names.at(i).toUtf8().constData(), runs.at(i), setLock, u"当前考勤月份已经锁定！"_s, rows);
}

TEST_P(AttendanceSheetWindow, TheRunsWorkOnTheChosenMonthAndSayWhenTheyAreDone)
{
    RecordListForm *l = sheet();
    l->loadWindowData();
    // Without a month each run names what it needs, the focus on the combo.
    const std::pair<const char *, const char *> needs[] = {{"summaryButton", "请选择要汇总的考勤月份！"},
                                                           {"computeButton", "请选择要计算的考勤月份！"},
                                                           {"zeroButton", "请选择要清零的考勤月份！"}};
    for (const auto &[button, message] : needs) {
        script.clear();
        click(l, button);
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(message)});
    }
    script.clear();
    refresh(l, "N1");
    EXPECT_EQ(script.texts(), QStringList{u"请选择要进行人事变动刷新的考勤月份！"_s});
    script.clear();
    click(l, "importButton");
    EXPECT_EQ(script.texts(), QStringList{u"请选择要导入的考勤月份！"_s});

    choose(l, "2024-05");
    db().exec(u"insert into [考勤信息] ([员工编号],[所属部门],[考勤项目],[项目数值],[所属月份]) values "
                "('1001','总公司\\生产部','迟到',2.5,'2024-05'),('1001','总公司\\生产部','迟到',1.5,'2024-05')"_s);
    // A question answered No changes nothing.
    script.answer(Prompt::Answer::No);
    click(l, "summaryButton");
    EXPECT_EQ(script.last().text, u"是否确定汇总【2024-05】考勤信息？"_s);
    EXPECT_EQ(sheetRows({u"员工编号"_s, u"考勤1"_s}).at(1), u"1001|2"_s);

    script.clear();
    script.answer(Prompt::Answer::Yes);
    click(l, "summaryButton");
    EXPECT_EQ(script.last().text, u"2024-05考勤信息汇总完毕！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(l->sheet()->selectedMonth(), u"2024-05"_s) << "the month listed again";
    EXPECT_EQ(l->recordSet().valueAt(0, u"考勤1"_s).toDouble(), 4.0);

    script.answer(Prompt::Answer::Yes);
    click(l, "computeButton");
    EXPECT_EQ(script.last().text, u"2024-05考勤信息计算完毕！"_s);
    EXPECT_EQ(sheetRows(), (QStringList{u"2024-04|1001|2|3|0"_s, u"2024-05|1001|4|3|7"_s, u"2024-05|1002|2|3|5"_s,
                                        u"2024-05|1003|2|3|5"_s, u"2024-05|2001|2|3|5"_s}));

    // A failure in the middle leaves the month as it was and says no more.
    const QStringList computed = sheetRows();
    {
        DbRefusal refusal(db(), u"考勤管理"_s, u"update"_s, u"new.\"员工编号\" = '1003'"_s, u"考勤表被拒绝"_s);
        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(l, "zeroButton");
        EXPECT_TRUE(script.last().text.contains(u"考勤表被拒绝"_s)) << script.last().text.toStdString();
        EXPECT_FALSE(script.texts().contains(u"2024-05清零完毕！"_s));
        EXPECT_EQ(sheetRows(), computed);
        refusal.lift();
    }
    // A formula the grammar refuses stops the run before anything is written.
    db().exec(u"update [考勤项目] set [公式]='未知*2' where [序号]=3"_s);
    script.clear();
    script.answer(Prompt::Answer::Yes);
    click(l, "computeButton");
    EXPECT_TRUE(script.last().text.startsWith(u"公式错误：导致不能继续进行！原因为：\r\n"_s)) << script.last().text.toStdString();
    EXPECT_FALSE(script.texts().contains(u"2024-05考勤信息计算完毕！"_s));
    EXPECT_EQ(sheetRows(), computed);

    script.clear();
    script.answer(Prompt::Answer::Yes);
    click(l, "zeroButton");
    EXPECT_EQ(script.last().text, u"2024-05清零完毕！"_s);
    EXPECT_EQ(sheetRows({u"所属月份"_s, u"考勤1"_s, u"考勤60"_s}).first(), u"2024-04|2|0"_s);
    EXPECT_EQ(sheetRows({u"所属月份"_s, u"考勤1"_s, u"考勤60"_s}).last(), u"2024-05|0|0"_s);

    // A newcomer of the scope comes into the month.
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1004','钱七','总公司\\生产部')"_s);
    script.clear();
    script.answer(Prompt::Answer::Yes);
    refresh(l, "N1");
    EXPECT_EQ(script.texts().first(), u"是否确定刷新入职人员到【2024-05】考勤表？"_s);
    EXPECT_EQ(script.last().text, u"人事变动刷新成功！"_s);
    EXPECT_TRUE(sheetRows({u"所属月份"_s, u"员工编号"_s}).contains(u"2024-05|1004"_s));
    EXPECT_TRUE(listed(l).contains(u"2024-05/1004"_s));
}

// 数据汇总 with daily records of employees who have no row in the month:
// the operator hears of those of his scope before the sum and is offered
// 人事刷新 first; 取消 does nothing, 否 sums the rows there are, 是 adds the
// joiners of his scope and sums theirs too. Each operator is asked about the
// records of his own scope.
TEST_P(AttendanceSheetWindow, TheSummaryOffersToRefreshTheJoinersWhoseRecordsHaveNoRow)
{
    RecordListForm *l = sheet();
    l->loadWindowData();
    choose(l, "2024-05");
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1004','钱七','总公司\\生产部'),"
                "('2002','孙八','总公司\\销售部')"_s);
    db().exec(u"insert into [考勤信息] ([员工编号],[员工姓名],[所属部门],[考勤项目],[项目数值],[所属月份]) values "
                "('1001','张三','总公司\\生产部','迟到',4,'2024-05'),('1004','钱七','总公司\\生产部','迟到',5,'2024-05'),"
                "('2002','孙八','总公司\\销售部','迟到',6,'2024-05')"_s);
    const QString question = u"【2024-05】的考勤表中没有以下 1 名员工，他们在该月的日常考勤记录不会汇总：%1。\n"
                               "是否先用【人事刷新】把您管理范围内的入职员工加入该月考勤表，再汇总？\n"
                               "选择「是」先刷新再汇总，「否」只汇总考勤表中已有的员工，「取消」不汇总。"_s;
    const auto late = [&] { return sheetRows({u"所属月份"_s, u"员工编号"_s, u"考勤1"_s}); };
    const QStringList before = late();

    script.clear();
    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::Cancel);
    click(l, "summaryButton");
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定汇总【2024-05】考勤信息？"_s, question.arg(u"1004 钱七"_s)}));
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNoCancel);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(late(), before);

    // 否: the rows there are, 1004 still without one.
    script.clear();
    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::No);
    click(l, "summaryButton");
    EXPECT_EQ(script.texts().value(2), u"2024-05考勤信息汇总完毕！"_s);
    EXPECT_EQ(late(), (QStringList{u"2024-04|1001|2"_s, u"2024-05|1001|4"_s, u"2024-05|1002|2"_s, u"2024-05|1003|2"_s,
                                   u"2024-05|2001|2"_s}));

    // 是: 1004 joins the month and his records are summed; 销售部's 2002 is
    // not 生产部's.
    script.clear();
    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::Yes);
    click(l, "summaryButton");
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定汇总【2024-05】考勤信息？"_s, question.arg(u"1004 钱七"_s),
                                           u"2024-05考勤信息汇总完毕！"_s}));
    EXPECT_TRUE(listed(l).contains(u"2024-05/1004"_s)) << "the month listed again";

    // The whole company's operator is asked about 2002.
    dm.op.depRight = u"总公司"_s;
    script.clear();
    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::Yes);
    click(l, "summaryButton");
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定汇总【2024-05】考勤信息？"_s, question.arg(u"2002 孙八"_s),
                                           u"2024-05考勤信息汇总完毕！"_s}));
    script.clear();
    script.answer(Prompt::Answer::Yes);
    click(l, "summaryButton");
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定汇总【2024-05】考勤信息？"_s, u"2024-05考勤信息汇总完毕！"_s}))
        << "nobody left out";
    EXPECT_EQ(late(), (QStringList{u"2024-04|1001|2"_s, u"2024-05|1001|4"_s, u"2024-05|1002|2"_s, u"2024-05|1003|2"_s,
                                   u"2024-05|1004|5"_s, u"2024-05|2001|2"_s, u"2024-05|2002|6"_s}));
}

// After 人事刷新 the operator hears whom it passed by for his scope: a
// leaver's row it kept, an employee it did not add. The whole company's
// operator takes them in and out, and hears nothing more.
TEST_P(AttendanceSheetWindow, TheRefreshNamesWhomItPassedBy)
{
    RecordListForm *l = sheet();
    l->loadWindowData();
    choose(l, "2024-05");
    // 2001 of 销售部 leaves; 2003 of 销售部 and 1004 of 生产部 join.
    db().exec(u"delete from [人事档案] where [编号]='2001'"_s);
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1004','钱七','总公司\\生产部'),"
                "('2003','孙八','总公司\\销售部')"_s);
    const auto refreshed = [&](const char *entry) {
        script.clear();
        script.answer(Prompt::Answer::Yes);
        refresh(l, entry);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        return script.last().text;
    };
    EXPECT_EQ(refreshed("N3"), u"人事变动刷新成功！\n"
                               "以下 1 名已离职员工的考勤行不在您的管理范围内，没有移出本月考勤表：2001 赵六。需由管理其所在部门的操作员刷新。\n"
                               "以下 1 名员工不在您的管理范围内，没有加入本月考勤表：2003 孙八。需由管理其所在部门的操作员用【人事刷新】加入。"_s);
    EXPECT_TRUE(listed(l).contains(u"2024-05/1004"_s));

    dm.op.depRight = u"总公司"_s;
    EXPECT_EQ(refreshed("N3"), u"人事变动刷新成功！"_s);
    EXPECT_EQ(sheetRows({u"所属月份"_s, u"员工编号"_s}),
              (QStringList{u"2024-04|1001"_s, u"2024-05|1001"_s, u"2024-05|1002"_s, u"2024-05|1003"_s, u"2024-05|1004"_s,
                           u"2024-05|2003"_s}));
}

// A month-wide run whose writes fail inside its transaction (refused, on a
// read-only file, with the server process gone): the operator reads the run
// and the month in Chinese first, the database's first line after it; the
// month is as it was and no completion is said. Without the failure every
// run goes through.
TEST_P(AttendanceSheetWindow, AFailedRunNamesItselfAndTheMonthAndLeavesTheMonthAsItWas)
{
    RecordListForm *l = sheet();
    l->loadWindowData();
    choose(l, "2024-05");
    db().exec(u"insert into [考勤信息] ([员工编号],[所属部门],[考勤项目],[项目数值],[所属月份]) values "
                "('1001','总公司\\生产部','迟到',2.5,'2024-05')"_s);
    // 1004 joins the scope and 1003 leaves the archive: each refresh has a row to write.
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1004','钱七','总公司\\生产部')"_s);
    db().exec(u"delete from [人事档案] where [编号]='1003'"_s);
    expectFailedRunsTold(db(), engine(), script, u"考勤管理"_s, u"2024-05"_s,
                         {{"考勤汇总", [l] { click(l, "summaryButton"); }, "2024-05考勤信息汇总完毕！"},
                          {"考勤计算", [l] { click(l, "computeButton"); }, "2024-05考勤信息计算完毕！"},
                          {"考勤清零", [l] { click(l, "zeroButton"); }, "2024-05清零完毕！"},
                          {"人事变动刷新", [l] { refresh(l, "N1"); }, "人事变动刷新成功！"},
                          {"人事变动刷新", [l] { refresh(l, "N2"); }, "人事变动刷新成功！"},
                          {"人事变动刷新", [l] { refresh(l, "N3"); }, "人事变动刷新成功！"}},
                         [&] { return sheetRows(); }, [l] { return l->sheet()->selectedMonth(); });
}

TEST_P(AttendanceSheetWindow, ATypedCellIsStoredWhenTheRowChangesAndANumberItMustBe)
{
    RecordListForm *l = sheet();
    DataGrid *grid = l->grid();
    const int late = grid->columnOf(u"考勤1"_s);
    grid->view()->setCurrentIndex(grid->model()->index(0, late));
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, late), u"6.5"_s, Qt::EditRole));
    grid->view()->setCurrentIndex(grid->model()->index(1, late));
    EXPECT_EQ(sheetRows({u"所属月份"_s, u"员工编号"_s, u"考勤1"_s}).at(1), u"2024-05|1001|6.5"_s);

    script.clear();
    grid->model()->setData(grid->model()->index(1, late), u"x"_s, Qt::EditRole);
    grid->view()->setCurrentIndex(grid->model()->index(2, late));
    EXPECT_EQ(script.texts(), QStringList{u"【迟到】必须输入数字！"_s}) << "named by its item";
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(l->recordSet().state(), RecordSet::State::Edit) << "the row stays pending";
    EXPECT_EQ(sheetRows({u"员工编号"_s, u"考勤1"_s}).at(2), u"1002|2"_s);
    l->recordSet().cancel();
}

// On the card a typed number is refused as in the grid: named by its item
// (合计, shown on the card only), in the same 提示 box, the row waiting as typed.
TEST_P(AttendanceSheetWindow, TheCardRefusesATypedNumberAsTheGridDoesNamingItsItem)
{
    RecordListForm *l = sheet();
    auto *card = windows->as<SheetCardForm>(u"TfrmKaoqinEdit"_s);
    ASSERT_NE(card, nullptr);
    const QStringList before = sheetRows();
    bool refused = false;
    whenShown(card, [&] {
        script.clear();
        typeInto(card->itemEdit(3), u"3y"_s);
        click(card, "saveButton");
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u"/"_s).toStdString();
        EXPECT_EQ(script.last().text, u"【合计】必须输入数字！"_s);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(card->isVisible());
        refused = true;
        click(card, "closeButton");
    });
    click(l, "cardButton");
    ASSERT_TRUE(refused);
    EXPECT_EQ(l->recordSet().value(u"考勤3"_s).toString(), u"3y"_s) << "the row waits as typed";
    EXPECT_EQ(sheetRows(), before);
    l->recordSet().cancel();
}

// Another workstation locks the month while a typed cell is pending: leaving
// the row says the lock, writes nothing and keeps what was typed; unlocked
// again, the same row is stored as typed.
TEST_P(AttendanceSheetWindow, ACellTypedIntoARowLockedMeanwhileIsKeptAndNotWritten)
{
    RecordListForm *l = sheet();
    DataGrid *grid = l->grid();
    const int late = grid->columnOf(u"考勤1"_s);
    grid->view()->setCurrentIndex(grid->model()->index(1, late));
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(1, late), u"6.5"_s, Qt::EditRole));
    const QStringList before = sheetRows({u"员工编号"_s, u"考勤1"_s});
    std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(u"update [考勤管理] set [锁定]=? where [所属月份]='2024-05'"_s, {true});

    script.clear();
    grid->view()->setCurrentIndex(grid->model()->index(2, late));
    ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u"/"_s).toStdString();
    EXPECT_EQ(script.last().text, u"当前考勤月份已经锁定！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(l->recordSet().state(), RecordSet::State::Edit) << "the row stays pending";
    EXPECT_EQ(l->recordSet().value(u"考勤1"_s).toString(), u"6.5"_s);
    EXPECT_EQ(sheetRows({u"员工编号"_s, u"考勤1"_s}), before);

    other->exec(u"update [考勤管理] set [锁定]=? where [所属月份]='2024-05'"_s, {false});
    l->recordSet().post();
    EXPECT_TRUE(sheetRows({u"所属月份"_s, u"员工编号"_s, u"考勤1"_s}).contains(u"2024-05|1002|6.5"_s));
}

// Another workstation changes the items after the operator read their
// titles (the grid when the sheet opened, the card when it showed) and
// before the row is saved: a value typed under 迟到 is refused when 迟到 was
// renamed, moved to another 序号, or deleted and its column given to a new
// item; nothing is written and the row waits as typed. A change of another
// item leaves the save alone.
TEST_P(AttendanceSheetWindow, ACellTypedUnderAnItemChangedMeanwhileIsNotWrittenToItsOldColumn)
{
    RecordListForm *l = sheet();
    DataGrid *grid = l->grid();
    auto *card = windows->as<SheetCardForm>(u"TfrmKaoqinEdit"_s);
    ASSERT_NE(card, nullptr);
    const int late = grid->columnOf(u"考勤1"_s);
    std::unique_ptr<Db> other = testDb().connectAgain();
    const QString refused = u"项目【迟到】已在其他工作站被改名、改序号或删除，没有保存任何数据，请刷新后重新输入！"_s;
    const struct {
        const char *change;
        const char *sql;
        bool saved;
    } cases[] = {
        {"renamed", "update [考勤项目] set [考勤项目]='病假' where [序号]=1", false},
        {"renumbered", "update [考勤项目] set [序号]=4 where [考勤项目]='迟到'", false},
        {"deleted and another added", "delete from [考勤项目] where [序号]=1;"
                                      "insert into [考勤项目] ([序号],[考勤项目],[项目类型]) values (1,'病假','平时录入项目')",
         false},
        {"another item renamed", "update [考勤项目] set [考勤项目]='外出' where [序号]=2", true},
    };
    // Each way types `value` into 迟到 of May's 1001, has the other
    // workstation change the items, and saves.
    const auto change = [&](const char *sql) {
        for (const QString &statement : QString::fromUtf8(sql).split(QLatin1Char(';')))
            other->exec(statement);
    };
    const struct {
        const char *way;
        std::function<void(const char *sql, const QString &value)> typeAndSave;
    } ways[] = {
        {"grid", [&](const char *sql, const QString &value) {
             grid->view()->setCurrentIndex(grid->model()->index(0, late));
             ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, late), value, Qt::EditRole));
             change(sql);
             grid->view()->setCurrentIndex(grid->model()->index(1, late));
         }},
        {"card", [&](const char *sql, const QString &value) {
             l->recordSet().setRecNo(1);
             whenShown(card, [&] {
                 typeInto(card->itemEdit(1), value);
                 change(sql);
                 click(card, "saveButton");
                 click(card, "closeButton");
             });
             click(l, "cardButton");
         }},
    };
    int typed = 10;
    for (const auto &way : ways) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(way.way) + " / " + c.change);
            const QString value = QString::number(++typed);
            const QStringList before = sheetRows();
            script.clear();
            way.typeAndSave(c.sql, value);
            QStringList expected = before;
            if (c.saved) {
                EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"/"_s).toStdString();
                QStringList cells = expected.at(1).split(QLatin1Char('|'));
                ASSERT_EQ(cells.value(1), u"1001"_s);
                cells[2] = value;
                expected[1] = cells.join(QLatin1Char('|'));
            } else {
                ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u"/"_s).toStdString();
                EXPECT_EQ(script.last().text, refused);
                EXPECT_EQ(script.last().caption, u"提示"_s);
                EXPECT_EQ(l->recordSet().state(), RecordSet::State::Edit) << "the row stays pending";
                EXPECT_EQ(l->recordSet().value(u"考勤1"_s).toString(), value);
                EXPECT_EQ(l->recordSet().recNo(), 1);
            }
            EXPECT_EQ(sheetRows(), expected);
            if (l->recordSet().isEditing())
                l->recordSet().cancel();
            // The items as the sheet read them, for the next case.
            other->exec(u"delete from [考勤项目]"_s);
            other->exec(u"insert into [考勤项目] ([序号],[考勤项目],[初始值],[是否显示],[项目类型],[计算公式],[公式]) values "
                          "(1,'迟到',70,?,'平时录入项目',null,null),(2,'早退',90,?,'平时录入项目',null,null),"
                          "(3,'合计',70,?,'自动计算项目','迟到+早退','考勤1+考勤2'),(61,'加班',70,?,'平时录入项目',null,null)"_s,
                        {true, true, false, true});
        }
    }
}

// 卡片修改 and the double-click open the card of the current row where the
// sheet is managed; nowhere else.
TEST_P(AttendanceSheetWindow, TheCardOpensOnAnUnlockedRowOfAManagedSheet)
{
    RecordListForm *l = sheet();
    auto *card = windows->as<QDialog>(u"TfrmKaoqinEdit"_s);
    ASSERT_NE(card, nullptr);
    int opened = 0;
    const auto expectCard = [&](const std::function<void()> &open) {
        whenShown(card, [&] {
            ++opened;
            EXPECT_EQ(card->windowTitle(), u"修改考勤信息"_s);
            card->reject();
        });
        open();
    };
    expectCard([&] { click(l, "cardButton"); });
    EXPECT_EQ(opened, 1);
    expectCard([&] { Q_EMIT l->grid()->rowDoubleClicked(1); });
    EXPECT_EQ(opened, 2);
    // Read-only modes open nothing.
    l->setListMode(ListMode::lmReport);
    Q_EMIT l->grid()->rowDoubleClicked(1);
    QTest::qWait(50);
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(card->isVisible());
}

// 报表打印 shows the column print window over the sheet's rows; the reduced
// strip asks for the print right first.
TEST_P(AttendanceSheetWindow, PrintingShowsTheColumnPrintWindowBehindThePrintRight)
{
    RecordListForm *l = sheet();
    auto *print = windows->as<QDialog>(u"TfrmSelprintKq"_s);
    ASSERT_NE(print, nullptr);
    int rows = -1;
    whenShown(print, [&] {
        rows = print->findChild<DataGrid *>(u"DBGrid1"_s)->recordSet()->recordCount();
        print->reject();
    });
    click(l, "printButton");
    EXPECT_EQ(rows, 4) << "the sheet's rows";
    l->setListMode(ListMode::lmReport);
    dm.op.rightPrint = false;
    script.clear();
    click(l, "printButton2");
    EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s});
    EXPECT_FALSE(print->isVisible());
}

TEST_P(AttendanceSheetWindow, TheMenuAndTheMonthWindowOpenTheSheetInTheirModes)
{
    auto *l = windows->as<RecordListForm>(u"TfrmKaoQin"_s);
    bool shown = false;
    whenShown(l, [&] {
        shown = true;
        EXPECT_EQ(l->windowTitle(), u"考勤档案报表"_s);
        EXPECT_FALSE(l->isManageMode());
        EXPECT_TRUE(l->grid()->isReadOnly());
        QStringList captions;
        for (QToolButton *b : l->findChild<QWidget *>(u"Panel3"_s)->findChildren<QToolButton *>())
            captions << b->text();
        EXPECT_EQ(captions, (QStringList{u"考勤查询"_s, u"全部记录"_s, u"报表打印"_s, u"导出数据"_s, u"关闭窗口"_s}));
        l->reject();
    });
    runMenu("N229");
    EXPECT_TRUE(shown);

    // 打开考勤信息 of the month window (the page's 考勤月份管理): that month of
    // the scope, managed, the month chosen in 考勤月份 (the month-wide runs
    // take it without asking), no history line of its own.
    auto *months = windows->as<TfrmKaoqinMonth>(u"TfrmKaoqinMonth"_s);
    ASSERT_NE(months, nullptr);
    shown = false;
    whenShown(months, [&] {
        QTreeWidget *list = months->ListView1();
        const QList<QTreeWidgetItem *> april = list->findItems(u"2024-04"_s, Qt::MatchExactly);
        ASSERT_EQ(april.size(), 1);
        list->setCurrentItem(april.first());
        whenShown(l, [&] {
            shown = true;
            EXPECT_EQ(l->windowTitle(), u"考勤档案管理"_s);
            EXPECT_TRUE(l->isManageMode());
            EXPECT_EQ(listed(l), QStringList{u"2024-04/1001"_s});
            EXPECT_EQ(l->sheet()->selectedMonth(), u"2024-04"_s);
            EXPECT_TRUE(l->grid()->isReadOnly()) << "a locked month";
            script.clear();
            click(l, "cardButton");
            EXPECT_EQ(script.texts(), QStringList{u"当前考勤月份已经锁定！"_s}) << "no card on a locked month";
            l->reject();
        });
        months->openMonth();
        months->reject();
    });
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunKq"_s);
    EXPECT_EQ(page->clickEntry(u"Image5"_s), OpenOutcome::Shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]=?"_s, {u"进入【考勤月份管理】"_s}).toInt(), 1);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 1) << "the page's line only";
}


// 全部记录 on a list that cannot be read (its table gone, the server
// stopped) says which list could not be read and that it is empty now, with
// the cause; once it can be read again the same click lists the rows.
TEST_P(AttendanceSheetWindow, AListThatCannotBeReadSaysSo)
{
    RecordListForm *l = sheet();
    // Captioned as the navigator's entry opens it.
    l->setListCaption(u"考勤档案管理"_s);
    l->show();
    const QString sentence = u"读取【考勤档案管理】失败，列表是空的。"_s;
    click(l, "showAllButton");
    const QStringList all = listed(l);
    ASSERT_FALSE(all.isEmpty());
    {
        db().exec(u"alter table [考勤管理] rename to [考勤管理旧]"_s);
        script.clear();
        click(l, "showAllButton");
        db().exec(u"alter table [考勤管理旧] rename to [考勤管理]"_s);
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u"|"_s).toStdString();
        EXPECT_EQ(script.last().caption, u"错误"_s);
        const QStringList lines = script.last().text.split(u'\n');
        ASSERT_EQ(lines.size(), 2) << script.last().text.toStdString();
        EXPECT_EQ(lines.first(), sentence);
        EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s)) << lines.last().toStdString();
        EXPECT_TRUE(listed(l).isEmpty());
    }
    if (FailingWrites::possibleOn(WriteFailure::ServerAway, engine())) {
        click(l, "showAllButton");
        ASSERT_EQ(listed(l), all);
        {
            FailingWrites failing(db(), u"考勤管理"_s, WriteFailure::ServerAway);
            script.clear();
            click(l, "showAllButton");
            ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u"|"_s).toStdString();
            expectToldFailure(script, sentence, WriteFailure::ServerAway);
            EXPECT_EQ(script.last().text.count(u"没有保存任何内容"_s), 0) << script.last().text.toStdString();
        }
        EXPECT_TRUE(listed(l).isEmpty());
    }
    script.clear();
    click(l, "showAllButton");
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(listed(l), all);
    l->hide();
}

} // namespace
