// The attendance months as an operator drives them: the month picker and its
// checks, and the month window's list, creation for the operator's scope,
// lock and unlock, deletion, the refusals without a chosen month, a No
// answer, and a database that refuses a write.
#include "attendance/attendancemonths.h"
#include "attendance/attendancesheet.h"
#include "attendance/kaoqinMonth.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/dialogs/newMonthDlg.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordlistform.h"
#include "frame/records/refusal.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "support/monthswindowinput.h"
#include "support/tablerows.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The picker of December 2024.
class MonthPicker : public ::testing::Test {
protected:
    // The helpers here find the boxes and buttons by object name, the same names that the focus
    // column of the table below gives for the box expected to take the focus.
    QComboBox *year() const { return child<QComboBox>(&picker, "ComboBox1"); }
    QComboBox *month() const { return child<QComboBox>(&picker, "ComboBox2"); }
    QPushButton *ok() const { return child<QPushButton>(&picker, "BitBtn1"); }
    QPushButton *cancel() const { return child<QPushButton>(&picker, "BitBtn2"); }

    // Members are built in declaration order, so the fixed clock and the scripted prompt are in
    // place before the picker is constructed and are destroyed after it. The clock's date is what
    // makes 2024 and 12 the expected defaults.
    FixedClock clock{QDateTime(QDate(2024, 12, 10), QTime(9, 0))};
    ScriptedPrompt script;
    TfrmNewMonth picker;
};

TEST_F(MonthPicker, ShowsTodaysYearAndMonthAndClearsItsResultAtEveryShowing)
{
    EXPECT_EQ(picker.windowTitle(), u"新建月份"_s);
    EXPECT_FALSE(picker.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The list runs from 2006 to 2030 inclusive, 2030 - 2006 + 1 = 25 entries, so index 24 is the
    // last. It does not follow the clock's year.
    ASSERT_EQ(year()->count(), 25);
    EXPECT_EQ(year()->itemText(0), u"2006"_s);
    EXPECT_EQ(year()->itemText(24), u"2030"_s);
    ASSERT_EQ(month()->count(), 12);
    EXPECT_EQ(month()->itemText(0), u"01"_s);
    EXPECT_EQ(month()->itemText(11), u"12"_s);
    EXPECT_TRUE(year()->isEditable() && month()->isEditable());
    QStringList labels;
    for (const QLabel *label : picker.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(u"年"_s) && labels.contains(u"月"_s)) << labels.join(u","_s).toStdString();
    EXPECT_EQ(ok()->text(), u"确定"_s);
    EXPECT_TRUE(ok()->isDefault());
    EXPECT_EQ(cancel()->text(), u"取消"_s);

    // An earlier choice is forgotten when the picker shows again.
    whenShown(&picker, [&] {
        // This runs inside the first exec(): it picks a month that differs from the clock's in
        // both parts, so a value left over at the second showing could not pass for the default.
        year()->setEditText(u"2023"_s);
        month()->setEditText(u"07"_s);
        ok()->click();
    });
    // exec() blocks until the dialog closes, so the callback that clicks OK has to be registered
    // before it.
    picker.exec();
    // The second half needs an accepted result to forget. If this failed, the later check that
    // isOk is false would hold without any reset having happened.
    ASSERT_TRUE(picker.isOk);
    EXPECT_EQ(picker.selMonth(), u"2023-07"_s);
    // Starts true so that the false expected after exec() has to be written by the helper once the
    // cancel click has closed the picker.
    bool stillOpen = true;
    whenShown(
        &picker,
        [&] {
            // Checked before any click of this showing: isOk was left true and the boxes at 2023
            // and 07, so false, 2024 and 12 can come only from the reset made when the picker
            // shows.
            EXPECT_FALSE(picker.isOk);
            EXPECT_EQ(year()->currentText(), u"2024"_s);
            EXPECT_EQ(month()->currentText(), u"12"_s);
            EXPECT_TRUE(year()->hasFocus());
            cancel()->click();
        },
        &stillOpen);
    picker.exec();
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(picker.isOk);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(MonthPicker, OkChecksTheYearAndTheMonthAndWritesTheMonthAsYyyyMm)
{
    // An empty focus marks a row that must be accepted; result is then the month returned,
    // otherwise the message. The rows fix the rules: blanks around a value are ignored, a
    // one-digit month is padded (5 gives 2024-05), a four-digit year outside the list is accepted
    // (2031), and the year is checked first, so two empty boxes give the year's message.
    const struct {
        const char *year;
        const char *month;
        const char *result;  // the month accepted, or the message
        const char *focus;   // the box focused after a message
    } cases[] = {
        {"2024", "5", "2024-05", ""},
        {"2024", "12", "2024-12", ""},
        {" 2024 ", " 05 ", "2024-05", ""},
        {"2031", "12", "2031-12", ""},
        {"2024", "13", "请选择月！", "ComboBox2"},
        {"2024", "0", "请选择月！", "ComboBox2"},
        {"2024", "", "请选择月！", "ComboBox2"},
        {"2024", "5月", "请选择月！", "ComboBox2"},
        {"", "12", "请选择年！", "ComboBox1"},
        {"24", "12", "请选择年！", "ComboBox1"},
        {"20245", "12", "请选择年！", "ComboBox1"},
        {"二〇二四", "12", "请选择年！", "ComboBox1"},
        {"", "", "请选择年！", "ComboBox1"},
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.year) + " / " + c.month;
        // The cases share one picker and one script, so the record is emptied for the counts below
        // to cover this case alone.
        script.clear();
        showActive(&picker);
        // The text goes into the line edit of the editable box, which lets a case enter values the
        // list does not hold, such as 2031 or 13.
        typeInto(year()->lineEdit(), QString::fromUtf8(c.year));
        typeInto(month()->lineEdit(), QString::fromUtf8(c.month));
        ok()->click();
        // Accepted: no message, the picker closes itself and the month comes back as yyyy-MM.
        if (*c.focus == '\0') {
            EXPECT_TRUE(script.shown().isEmpty()) << label;
            EXPECT_TRUE(picker.isOk) << label;
            EXPECT_EQ(picker.selMonth(), QString::fromUtf8(c.result)) << label;
            EXPECT_FALSE(picker.isVisible()) << label;
            continue;
        }
        ASSERT_EQ(script.shown().size(), 1) << label;
        EXPECT_EQ(script.last().text, QString::fromUtf8(c.result)) << label;
        EXPECT_EQ(script.last().caption, u"提示"_s) << label;
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information) << label;
        // The first refused case, 2024 / 13, follows the accepted 2031 / 12, which left isOk true.
        // False here therefore also depends on the reset at showing.
        EXPECT_FALSE(picker.isOk) << label;
        EXPECT_TRUE(picker.isVisible()) << label;
        EXPECT_EQ(picker.focusWidget(), child<QComboBox>(&picker, c.focus)) << label;
        // A refusal leaves the picker open, so it is hidden by hand to give the next case a new
        // showing; an accepted case has already closed it.
        picker.hide();
    }
}

// The order of these columns is the order of the fields in the expected row strings, which are
// joined with a bar, as in 2024-05|1001|张三. A change here means changing those strings too.
const QStringList kSheet = {u"所属月份"_s, u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s,
                            u"职称"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s};

// The month window of admin, signed in to 总公司\生产部, over four
// employees: two within the scope (生产部 and its 一车间), one of 生产部二
// and one of 销售部.
class MonthWindow : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // 1002 goes in before 1001, so the 1001-first order expected of a new month cannot come
        // from the order of insertion. 生产部二 begins with the same text as 生产部, so a scope matched
        // by bare text prefix would wrongly take in 1003.
        for (const auto &[no, name, department, id] :
             {std::tuple{"1002", "李四", "总公司\\生产部\\一车间", "110101199002020022"},
              std::tuple{"1001", "张三", "总公司\\生产部", "110101199001010011"},
              std::tuple{"1003", "王五", "总公司\\生产部二", "110101199003030033"},
              std::tuple{"1004", "赵六", "总公司\\销售部", "110101199004040044"}})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]) "
                        "values (?,?,?,'工人','技师','钳工','一级',?)"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(name), QString::fromUtf8(department), QString::fromLatin1(id)});
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerAttendanceMonths(*windows);
        registerAttendanceSheet(*windows);
        // The registry hands out plain pointers; window and picker are borrowed from it and are
        // not deleted by the fixture.
        window = windows->as<TfrmKaoqinMonth>(u"TfrmKaoqinMonth"_s);
        ASSERT_NE(window, nullptr);
        picker = windows->as<TfrmNewMonth>(u"TfrmNewMonth"_s);
        ASSERT_NE(picker, nullptr);
        window->show();
    }
    void TearDown() override
    {
        // The registry was built on dm, so it is released before the base class tears down what it
        // set up. window and picker must not be used after this.
        windows.reset();
        DataModuleTest::TearDown();
    }

    // Takes a month without a year: the year is the picker's default, 2024 by the fixed clock, so
    // "5" means 2024-05. The answer is the one given to the question that follows the picker, and
    // stillOpen, when passed, receives whether the picker stayed open.
    void newMonth(const char *month, Prompt::Answer answer = Prompt::Answer::Yes, bool *stillOpen = nullptr)
    {
        MonthsWindowInput::newMonth(window, picker, script, month, answer, stillOpen);
    }
    // One string per list line, month and status joined with a bar, such as 2024-05|正常.
    QStringList listed() const { return MonthsWindowInput::listed(window); }
    void select(const QString &month) { MonthsWindowInput::select(window, month); }
    QStringList sheet(const QString &month)
    {
        return tableRows(db(), u"考勤管理"_s, kSheet, u"where [所属月份]=? order by [编号]"_s, {month});
    }
    // Rows of the month that are locked, and those with all sixty item columns 0.
    int lockedRows(const QString &month)
    {
        // The boolean literal comes from the dialect, so the same query text serves the engine
        // under test. A row whose lock is null does not satisfy the comparison and is not counted.
        return db().scalar(u"select count(*) from [考勤管理] where [所属月份]=? and [锁定]="_s + db().dialect().boolLiteral(true),
                           {month})
            .toInt();
    }
    int zeroRows(const QString &month)
    {
        QString allZero;
        // Adds one condition per column, from 考勤1 to 考勤60. A null is not equal to 0, so a row
        // counts only if all sixty columns really hold zero and none was left unset.
        for (int n = 1; n <= 60; ++n)
            allZero += u" and [考勤%1]=0"_s.arg(n);
        return db().scalar(u"select count(*) from [考勤管理] where [所属月份]=?"_s + allZero, {month}).toInt();
    }
    // A sheet row written straight into the table.
    void insertRow(const char *month, const char *number, const QVariant &locked)
    {
        // Goes round the creation code, so a test can build months that creation would not make,
        // with mixed or missing locks or an employee of another scope. The lock is a QVariant so
        // that a null can be passed.
        db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[员工姓名],[所属部门],[锁定]) values (?,?,'某','总公司\\生产部',?)"_s,
                  {QString::fromLatin1(month), QString::fromLatin1(number), locked});
    }
    QStringList everything()
    {
        // A snapshot for before-and-after comparison. It has no month condition, so a change to
        // another month shows as well; of the item columns it reads the first and the last.
        return tableRows(db(), u"考勤管理"_s, kSheet + QStringList{u"锁定"_s, u"考勤1"_s, u"考勤60"_s}, u"order by [编号]"_s);
    }

    FixedClock clock{QDateTime(QDate(2024, 12, 10), QTime(9, 0))};
    ScriptedPrompt script;
    std::unique_ptr<WindowRegistry> windows;
    TfrmKaoqinMonth *window = nullptr;
    TfrmNewMonth *picker = nullptr;
};
KORVAN_ENGINES(MonthWindow);

TEST_P(MonthWindow, NewMonthWritesTheScopesEmployeesOnceWithZerosUnlocked)
{
    EXPECT_EQ(window->windowTitle(), u"考勤月份"_s);
    QTreeWidget *list = window->ListView1();
    EXPECT_EQ(list->headerItem()->text(0), u"考勤月份"_s);
    EXPECT_EQ(list->headerItem()->text(1), u"状态"_s);
    EXPECT_EQ(list->columnWidth(0), 100);
    EXPECT_EQ(list->columnWidth(1), 60);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The captions are in button order: the first belongs to BitBtn1 and the sixth to BitBtn6. The
    // other tests rely on this numbering, with BitBtn2 opening, BitBtn3 deleting, BitBtn4 locking
    // and BitBtn5 unlocking.
    int n = 1;
    for (const char *caption : {"新建考勤月份", "打开考勤信息", "删除考勤信息", "锁定考勤月份", "解锁考勤月份", "关闭当前操作"})
        EXPECT_EQ(child<QPushButton>(window, QByteArray("BitBtn" + QByteArray::number(n++)).constData())->text(),
                  QString::fromUtf8(caption));
    EXPECT_TRUE(listed().isEmpty());

    newMonth("5");
    // Two prompts are the whole conversation: the question first, then the completion message.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().first().text, u"即将新建考勤月份【2024-05】，是否继续？"_s);
    EXPECT_EQ(script.shown().first().caption, u"提示"_s);
    EXPECT_EQ(script.shown().first().icon, Prompt::Icon::Question);
    EXPECT_EQ(script.shown().first().buttons, Prompt::Buttons::YesNo);
    // Created, it says so, and names the employees outside the scope it left out.
    EXPECT_EQ(script.last().text, u"【2024-05】考勤建立完毕，可以直接打开考勤信息！\n"
                                    "以下 2 名员工不在您的管理范围内，没有加入本月考勤表：1003 王五、1004 赵六。"
                                    "需由管理其所在部门的操作员用【人事刷新】加入。"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    // 生产部 and its 一车间 in 编号 order; 生产部二 and 销售部 not.
    EXPECT_EQ(sheet(u"2024-05"_s),
              (QStringList{u"2024-05|1001|张三|总公司\\生产部|工人|技师|钳工|一级|110101199001010011"_s,
                           u"2024-05|1002|李四|总公司\\生产部\\一车间|工人|技师|钳工|一级|110101199002020022"_s}));
    EXPECT_EQ(zeroRows(u"2024-05"_s), 2);
    EXPECT_EQ(lockedRows(u"2024-05"_s), 0);
    EXPECT_EQ(listed(), QStringList{u"2024-05|正常"_s});

    // Again, and by an operator of the whole company: the month exists.
    dm.op.depRight = u"总公司"_s;
    // The scope now covers 1003 and 1004, who have no row in the month, yet the existing month
    // still refuses creation and stays at two rows. The second pass shows that a refusal does not
    // change the outcome of the next attempt.
    for (int i = 0; i < 2; ++i) {
        script.clear();
        // The picker stays open on the month chosen, for another month.
        bool stillOpen = false;
        // "05" names the same month as the earlier "5", since both end up as 2024-05. stillOpen
        // starts false, so the true expected below must have been written by the helper.
        newMonth("05", Prompt::Answer::Yes, &stillOpen);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(picker->ComboBox2()->currentText(), u"05"_s);
        EXPECT_EQ(script.texts(), (QStringList{u"即将新建考勤月份【2024-05】，是否继续？"_s, u"2024-05考勤月份已经建立！"_s}));
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(sheet(u"2024-05"_s).size(), 2);
    }
}

TEST_P(MonthWindow, AScopeWithoutEmployeesCreatesNothing)
{
    // None of the four employees belongs to 财务部, so all four are named as left out.
    dm.op.depRight = u"总公司\\财务部"_s;
    newMonth("5");
    // Said as the salary months say it: the message, but no month.
    EXPECT_EQ(script.texts(), (QStringList{u"即将新建考勤月份【2024-05】，是否继续？"_s,
                                           u"【2024-05】考勤建立完毕，可以直接打开考勤信息！\n"
                                           "以下 4 名员工不在您的管理范围内，没有加入本月考勤表：1001 张三、1002 李四、1003 王五、1004 赵六。"
                                           "需由管理其所在部门的操作员用【人事刷新】加入。"_s}));
    EXPECT_TRUE(sheet(u"2024-05"_s).isEmpty());
    EXPECT_TRUE(listed().isEmpty());
    // The two results without rows differ in meaning: 0 says the scope matched nobody and left no
    // month behind, so the next call can still create it with 2 rows, while nullopt says the month
    // already exists.
    EXPECT_EQ(AttendanceMonths::create(db(), u"2024-05"_s, u"无"_s), 0);
    EXPECT_EQ(AttendanceMonths::create(db(), u"2024-05"_s, u"总公司\\生产部"_s), 2);
    EXPECT_EQ(AttendanceMonths::create(db(), u"2024-05"_s, u"总公司\\生产部"_s), std::nullopt);
}

// Two workstations create the same month at the same moment: the second
// decides after the first committed, finds the month and writes nothing, so
// every employee has one row.
TEST_P(MonthWindow, TwoWorkstationsCreatingOneMonthLeaveOneRowPerEmployee)
{
    const TestDatabase &test = testDb();
    // Starts at 0, not empty, because the expected result is nullopt; an empty start would pass
    // even if the thread never stored anything.
    std::optional<int> second = 0;
    std::thread other;
    {
        // The first workstation has written the month and not yet committed
        // when the second starts.
        Transaction tx(db());
        // ASSERT leaves the test at once on failure. The thread has not been started yet, so no
        // joinable std::thread is destroyed on that way out.
        ASSERT_EQ(AttendanceMonths::create(db(), u"2024-05"_s, u"总公司\\生产部"_s), 2);
        other = std::thread([&] {
            // The second workstation needs a connection of its own, because the first one's is
            // inside the open transaction.
            auto db2 = test.connectAgain();
            second = AttendanceMonths::create(*db2, u"2024-05"_s, u"总公司\\生产部"_s);
        });
        // Commits only when the second creation is seen waiting on a lock. Without this the commit
        // could come before the thread had begun, and the test would merely run two creations in
        // turn.
        waitForLockWaiter(db());
        tx.commit();
    }
    // The join must come before second is read, as the thread writes it.
    other.join();
    EXPECT_EQ(second, std::nullopt);
    // Total and distinct count are needed together: a doubled month would give 4 rows but still 2
    // distinct numbers.
    EXPECT_EQ(db().scalar(u"select count(*) from [考勤管理] where [所属月份]='2024-05'"_s).toInt(), 2);
    EXPECT_EQ(db().scalar(u"select count(distinct [员工编号]) from [考勤管理] where [所属月份]='2024-05'"_s).toInt(), 2);
}

// A record save renames an employee on one workstation while another creates
// the month: the save holds the archive row first, the creation holds the
// rows it copies, so the month's row carries the name as committed.
TEST_P(MonthWindow, AMonthCreatedDuringARenameCopiesTheCommittedName)
{
    const TestDatabase &test = testDb();
    std::optional<int> created;
    std::thread other;
    {
        Transaction save(db());
        // The employee's row is locked before the thread starts, so the creation has to wait for
        // this save instead of copying the old name.
        db().lockRows(u"select [编号] from [人事档案] where [编号]='1001'"_s, {}, u"hold the employee"_s);
        other = std::thread([&] {
            auto db2 = test.connectAgain();
            created = AttendanceMonths::create(*db2, u"2024-05"_s, u"总公司\\生产部"_s);
        });
        waitForLockWaiter(db());
        // The cascade, then the archive row, as a record save writes them.
        db().exec(u"update [考勤管理] set [员工姓名]='张三丰' where [员工编号]='1001'"_s);
        // The update of the sheet just before finds no row for 1001, because the creation is still
        // waiting. The new name can therefore reach the month only by being copied from this
        // archive row after the commit.
        db().exec(u"update [人事档案] set [姓名]='张三丰' where [编号]='1001'"_s);
        save.commit();
    }
    other.join();
    EXPECT_EQ(created, 2);
    EXPECT_EQ(db().scalar(u"select [员工姓名] from [考勤管理] where [员工编号]='1001'"_s).toString(), u"张三丰"_s);
}

TEST_P(MonthWindow, LockAndUnlockSetEveryRowOfTheMonthAndShowIt)
{
    // A neighbouring month, left unlocked, shows that locking touches the chosen month alone.
    insertRow("2024-04", "1001", false);
    newMonth("5");
    const struct {
        const char *button;
        const char *question;
        const char *done;
        const char *status;
        int locked;
    } steps[] = {
        {"BitBtn4", "是否确定锁定【2024-05】考勤信息？锁定之后将不能在修改！", "【2024-05】考勤锁定成功！", "锁定", 2},
        {"BitBtn5", "是否确定解锁【2024-05】考勤信息？解锁之后将允许修改！", "【2024-05】考勤解锁成功！", "正常", 0},
    };
    // The steps build on each other: the unlock starts from the month the first step locked, so
    // the count of locked rows goes from 0 to 2 and back to 0.
    for (const auto &step : steps) {
        script.clear();
        select(u"2024-05"_s);
        script.answer(Prompt::Answer::Yes);
        click(window, step.button);
        ASSERT_EQ(script.shown().size(), 2) << step.button;
        EXPECT_EQ(script.shown().at(0).text, QString::fromUtf8(step.question));
        EXPECT_EQ(script.shown().at(0).caption, u"确认"_s);
        EXPECT_EQ(script.shown().at(0).icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(script.shown().at(1).text, QString::fromUtf8(step.done));
        EXPECT_EQ(script.shown().at(1).caption, u"提示"_s);
        EXPECT_EQ(script.shown().at(1).icon, Prompt::Icon::Information);
        EXPECT_EQ(listed(), (QStringList{u"2024-05|"_s + QString::fromUtf8(step.status), u"2024-04|正常"_s}));
        EXPECT_EQ(lockedRows(u"2024-05"_s), step.locked);
        EXPECT_EQ(lockedRows(u"2024-04"_s), 0);
    }
}

// A lock or unlock the database refuses changes no row and says first which
// state the month is left in, the database's words after that.
TEST_P(MonthWindow, AFailedLockOrUnlockSaysTheMonthIsAsItWas)
{
    newMonth("5");
    const struct {
        const char *button;
        const char *status;
        const char *state;
    } steps[] = {{"BitBtn4", "正常", "锁定月份【2024-05】失败，【2024-05】仍未锁定！"},
                 {"BitBtn5", "锁定", "解锁月份【2024-05】失败，【2024-05】仍然锁定！"}};
    for (const auto &step : steps) {
        // The unlock step needs a locked month, which the refused lock before it did not produce.
        // It is set directly, and before the refusal below is in force, since that would refuse
        // this update as well.
        if (QByteArray(step.button) == "BitBtn5")
            AttendanceMonths::table().setLocked(db(), u"2024-05"_s, true);
        const int locked = lockedRows(u"2024-05"_s);
        // The refusal hits 1002 but not 1001. A change applied by halves would leave one locked
        // row, where the month must keep its 0 (lock step) or 2 (unlock step).
        DbRefusal refusal(db(), u"考勤管理"_s, u"update"_s, u"new.\"员工编号\"='1002'"_s, u"锁定被拒绝"_s);
        script.clear();
        select(u"2024-05"_s);
        script.answer(Prompt::Answer::Yes);
        click(window, step.button);
        ASSERT_EQ(script.shown().size(), 2) << step.button;
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
        const QStringList lines = script.last().text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QString::fromUtf8(step.state)) << script.last().text.toStdString();
        EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s)) << script.last().text.toStdString();
        EXPECT_TRUE(lines.last().contains(u"锁定被拒绝"_s)) << script.last().text.toStdString();
        EXPECT_EQ(lockedRows(u"2024-05"_s), locked);
        EXPECT_EQ(listed(), QStringList{u"2024-05|"_s + QString::fromUtf8(step.status)});
        refusal.lift();
    }
}

TEST_P(MonthWindow, AMonthWithMixedLocksIsListedOncePerLockNewestFirst)
{
    insertRow("2024-04", "1001", false);
    insertRow("2024-05", "1001", true);
    insertRow("2024-05", "1002", false);
    // A row without a lock value counts as unlocked.
    insertRow("2024-05", "1003", QVariant(QMetaType(QMetaType::Bool)));
    insertRow("2024-03", "1001", true);
    insertRow("2024-06", "1001", false);
    insertRow("2024-06", "1002", true);
    // The rows were written straight into the table, so the window has to read the list again.
    window->showMonth();
    // Seven rows make six lines: the unlocked 1002 and the lockless 1003 of 2024-05 fall into one
    // 正常 line. Within a month 锁定 comes first, although the unlocked row of 2024-06 was inserted
    // first.
    EXPECT_EQ(listed(), (QStringList{u"2024-06|锁定"_s, u"2024-06|正常"_s, u"2024-05|锁定"_s, u"2024-05|正常"_s,
                                     u"2024-04|正常"_s, u"2024-03|锁定"_s}));
}

TEST_P(MonthWindow, DeletingALockedMonthRemovesAllItsRowsAndKeepsItsDailyRecords)
{
    ASSERT_EQ(AttendanceMonths::create(db(), u"2024-05"_s, dm.op.depRight), 2);
    // A row of another scope's employee in the same month, and another month.
    insertRow("2024-05", "1004", true);
    AttendanceMonths::lock(db(), u"2024-05"_s);
    insertRow("2024-04", "1001", false);
    for (const char *day : {"2024-05-06", "2024-05-07"})
        db().exec(u"insert into [考勤信息] ([员工编号],[考勤项目],[项目数值],[考勤日期],[所属月份]) values ('1001','迟到',1,?,'2024-05')"_s,
                  {QString::fromLatin1(day)});
    // Read before the deletion for comparison afterwards; the size check at the end makes sure
    // that two empty lists are not what is being compared.
    const QStringList daily = tableRows(db(), u"考勤信息"_s, {u"员工编号"_s, u"考勤日期"_s, u"所属月份"_s}, u"order by [编号]"_s);
    window->showMonth();
    select(u"2024-05"_s);
    script.answer(Prompt::Answer::Yes);
    click(window, "BitBtn3");
    // One prompt in all: the question. A locked month is deleted without a refusal and without a
    // completion message.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"是否确定删除[2024-05]考勤信息？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    // The row of 1004 is gone too: deletion goes by month, not by the operator's scope.
    EXPECT_TRUE(sheet(u"2024-05"_s).isEmpty());
    EXPECT_EQ(sheet(u"2024-04"_s).size(), 1);
    EXPECT_EQ(tableRows(db(), u"考勤信息"_s, {u"员工编号"_s, u"考勤日期"_s, u"所属月份"_s}, u"order by [编号]"_s), daily);
    EXPECT_EQ(daily.size(), 2);
    EXPECT_EQ(listed(), QStringList{u"2024-04|正常"_s});
}

TEST_P(MonthWindow, TheSheetOpensInFrontOfTheMonthWindow)
{
    newMonth("05");
    select(u"2024-05"_s);
    // This local variable hides the fixture's sheet() for the rest of the test.
    auto *sheet = windows->as<RecordListForm>(u"TfrmKaoQin"_s);
    ASSERT_NE(sheet, nullptr);
    MonthsWindowInput::expectSheetOpensInFront(window, sheet, "BitBtn2");
}

TEST_P(MonthWindow, EachActionWithoutASelectedRowSaysItsOwnMessage)
{
    newMonth("5");
    const QStringList before = everything();
    ASSERT_EQ(listed(), QStringList{u"2024-05|正常"_s});
    const struct {
        const char *button;
        const char *message;
    } actions[] = {
        {"BitBtn2", "请选中要打开的月份！"},
        {"BitBtn3", "请选中要删除的月份！"},
        {"BitBtn4", "请选中要锁定的考勤月份！"},
        {"BitBtn5", "请选中要解锁的考勤月份！"},
    };
    for (const auto &a : actions) {
        script.clear();
        // Yes is ready in case an action asks a question after all: it would then go on to change
        // rows, which the comparison with the snapshot would show.
        script.answer(Prompt::Answer::Yes);
        click(window, a.button);
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(a.message)}) << a.button;
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(everything(), before) << a.button;
    }
}

TEST_P(MonthWindow, ANoAnswerOrACancelledPickerChangesNothing)
{
    newMonth("5");
    AttendanceMonths::lock(db(), u"2024-05"_s);
    // Added after the lock, so the month holds both states. Either action would have something to
    // change if No were ignored: a lock would alter 1004, an unlock 1001 and 1002.
    insertRow("2024-05", "1004", false);
    window->showMonth();
    const QStringList before = everything();
    const QStringList shown = listed();
    const std::function<void()> actions[] = {
        [&] { newMonth("6", Prompt::Answer::No); },
        [&] { select(u"2024-05"_s); click(window, "BitBtn3"); },
        [&] { select(u"2024-05"_s); click(window, "BitBtn4"); },
        [&] { select(u"2024-05"_s); click(window, "BitBtn5"); },
    };
    for (const auto &act : actions) {
        script.clear();
        script.answer(Prompt::Answer::No);
        act();
        EXPECT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(listed(), shown);
    }
    // The picker cancelled: no question.
    script.clear();
    // Registered before the click on BitBtn1, which brings up the picker, so that the cancel is
    // ready when it shows.
    whenShown(picker, [this] { child<QPushButton>(picker, "BitBtn2")->click(); });
    click(window, "BitBtn1");
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(everything(), before);
}

TEST_P(MonthWindow, ADatabaseRefusalIsShownAndNothingIsHalfWritten)
{
    insertRow("2024-04", "1001", false);
    insertRow("2024-04", "1002", false);
    window->showMonth();
    const QStringList before = everything();
    const QStringList shown = listed();
    // The condition names the new row for insert and update but the old one for delete, since a
    // deleted row has no new version. In all three cases 1001 could be written before 1002 is
    // refused, so an unchanged snapshot shows that the whole action was undone.
    const struct {
        const char *event;
        const char *condition;
        std::function<void()> act;
    } cases[] = {
        {"insert", "new.\"员工编号\"='1002'", [&] { newMonth("5"); }},
        {"update", "new.\"员工编号\"='1002'", [&] { select(u"2024-04"_s); script.answer(Prompt::Answer::Yes); click(window, "BitBtn4"); }},
        {"delete", "old.\"员工编号\"='1002'", [&] { select(u"2024-04"_s); script.answer(Prompt::Answer::Yes); click(window, "BitBtn3"); }},
    };
    for (const auto &c : cases) {
        DbRefusal refusal(db(), u"考勤管理"_s, QString::fromLatin1(c.event), QString::fromUtf8(c.condition), u"考勤月份被拒绝"_s);
        script.clear();
        c.act();
        // The question and the error, with no completion message between or after them.
        ASSERT_EQ(script.shown().size(), 2) << c.event;
        EXPECT_EQ(script.last().caption, u"错误"_s) << c.event;
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error) << c.event;
        EXPECT_TRUE(script.last().text.contains(u"考勤月份被拒绝"_s)) << c.event << script.last().text.toStdString();
        EXPECT_EQ(everything(), before) << c.event;
        EXPECT_EQ(listed(), shown) << c.event;
        refusal.lift();
    }
    // The window goes on.
    newMonth("5");
    // Creation succeeds with both rows, which also shows that the refused attempt left nothing of
    // 2024-05 behind; a single remaining row would have made the month count as existing.
    EXPECT_EQ(sheet(u"2024-05"_s).size(), 2);
}

} // namespace
