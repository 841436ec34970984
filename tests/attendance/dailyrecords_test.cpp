// The daily attendance records as an operator drives them: a batch add for
// the picked employees, the month that follows the date through a single and
// a batch modify, the entered items the item box offers, the checks of a
// save, a refused save, the list's trees and order, and the page entry and
// main-menu items that open the list.
#include "affairs/affairs_fixture.h"
#include "attendance/dailyrecords.h"
#include "attendance/navigator.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/recordeditform.h"
#include "frame/records/refusal.h"
#include "frame/shell/mainmenu.h"
#include "platform/ui/datagrid.h"
#include "support/tablerows.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The order is that of the values in the expected row strings. The same names also serve as the
// object names of the read-only boxes in the single modify.
const QStringList kIdentity = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"身份证号"_s};
// These are the columns a batch add fills alike for each picked employee. 所属月份 is not typed in any
// test; it comes from 考勤日期.
const QStringList kRecord = {u"考勤项目"_s, u"项目数值"_s, u"考勤日期"_s, u"起始日期"_s, u"结束日期"_s, u"备注"_s, u"所属月份"_s};

class DailyRecordWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        // Today is the last day of May, so moving a date by a single day changes its month.
        signInOn(QDate(2024, 5, 31));
        // The workers must exist before the updates below, which would otherwise match no row and
        // leave the identities empty.
        insertWorkers();
        // Each worker with an identity of their own.
        for (const auto &[no, title, trade, level, id] :
             {std::tuple{"1001", "技师", "钳工", "一级", "110101199001010011"},
              std::tuple{"1002", "助理工程师", "焊工", "二级", "110101199002020022"},
              std::tuple{"1003", "工程师", "电工", "三级", "110101199003030033"}})
            db().exec(u"update [人事档案] set [职称]=?,[工种]=?,[等级]=?,[身份证号]=? where [编号]=?"_s,
                      {QString::fromUtf8(title), QString::fromUtf8(trade), QString::fromUtf8(level), QString::fromLatin1(id), QString::fromLatin1(no)});
        // Entered items out of their numbers' order, and a computed one between them.
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[项目类型]) values "
                    "(4,'事假','平时录入项目'),(1,'迟到','平时录入项目'),(2,'出勤率','自动计算项目')"_s);
        // These are the kIdentity columns without the number and the name.
        pickedColumns = {u"所属部门"_s, u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"身份证号"_s};
        registerWindows();
        registerAttendancePages(*windows);
        dm.op.rightKqRc = true;
        dm.op.rightKqFind = true;
    }
    // Tests call this again after the table has changed, before they work on the new records.
    RecordListForm *list() { return manageList("TfrmKaoqinRc", u"考勤信息"_s); }
    // The result is null if the window has no such box, and the callers use it unchecked.
    static QLineEdit *line(RecordEditForm &e, const char *name) { return e.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static QComboBox *itemBox(RecordEditForm &e) { return e.findChild<QComboBox *>(u"DBComboBox1"_s); }
    static QStringList items(RecordEditForm &e)
    {
        QStringList out;
        for (int i = 0; i < itemBox(e)->count(); ++i)
            out << itemBox(e)->itemText(i);
        return out;
    }
    // The text goes into the line edit of the combo box, so it may be a name the box does not
    // offer.
    static void typeItem(RecordEditForm &e, const QString &text) { typeInto(itemBox(e)->lineEdit(), text); }
    static void save(RecordEditForm &e) { e.findChild<QPushButton *>(u"BitBtn1"_s)->click(); }
    // A save for the picked employees, its batch question answered yes.
    void saveAdded(RecordEditForm &e)
    {
        // The answer is queued before the click, because the question comes up while the click is
        // being handled.
        script.answer(Prompt::Answer::Yes);
        save(e);
    }
    static bool focused(RecordEditForm &e, QWidget *box)
    {
        // In an editable combo box the focus sits on its inner line edit, so comparing with the
        // box alone would miss it.
        auto *combo = qobject_cast<QComboBox *>(box);
        return e.focusWidget() == box || (combo && e.focusWidget() == combo->lineEdit());
    }
    // 添加考勤 for the picked employees; `act` runs in the shown edit window.
    void add(RecordListForm *l, const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        // The employees are picked first and the action is registered before the click that shows
        // the window. Callers read the table as soon as this returns, so the action has to be
        // finished by then.
        pick(numbers);
        whenShown(l->editForm(), [&] { act(*l->editForm()); });
        l->findChild<QToolButton *>(u"addButton"_s)->click();
    }
    QStringList rows(const QStringList &columns)
    {
        // Each row becomes one string with its values joined by a bar, such as "1001|迟到". Sorting
        // by employee and then by record number gives the same order on each run.
        return tableRows(db(), u"考勤信息"_s, columns, u"order by [员工编号],[编号]"_s);
    }
    void insertRecord(const char *number, const char *department, const char *date, const char *item = "迟到")
    {
        // The record is written past the edit window, with the value 1. Its month is the first
        // seven characters of the date, so 2024-05-31 gives 2024-05.
        db().exec(u"insert into [考勤信息] ([员工编号],[员工姓名],[所属部门],[考勤项目],[项目数值],[考勤日期],[所属月份]) "
                    "values (?,'某',?,?,1,?,?)"_s,
                  {QString::fromLatin1(number), QString::fromUtf8(department), QString::fromUtf8(item), QString::fromLatin1(date),
                   QString::fromLatin1(date).left(7)});
    }
    static QStringList listed(RecordListForm *l)
    {
        // The order is that of the list itself, so this can check sorting, which rows() cannot
        // because it sorts on its own.
        QStringList out;
        for (int r = 0; r < l->recordSet().recordCount(); ++r)
            out << l->recordSet().valueAt(r, u"员工编号"_s).toString();
        return out;
    }
};
KORVAN_ENGINES(DailyRecordWindows);

TEST_P(DailyRecordWindows, ThreePickedEmployeesGetTheSameRecordEachWithTheirOwnIdentity)
{
    RecordListForm *l = list();
    add(l, {u"1001"_s, u"1002"_s, u"1003"_s}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.objectName(), u"TfrmaddKqrc"_s);
        EXPECT_EQ(e.windowTitle(), u"添加日常考勤"_s);
        EXPECT_TRUE(focused(e, itemBox(e))) << "the item takes the focus";
        auto *picked = e.findChild<DataGrid *>(u"DBGridEh1"_s);
        // A failed ASSERT inside this function leaves just the function, and the checks after
        // add() still run.
        ASSERT_EQ(picked->recordSet()->recordCount(), 3);
        EXPECT_EQ(picked->columnTitle(1), u"编号"_s);
        EXPECT_EQ(picked->columnTitle(2), u"姓名"_s);
        EXPECT_EQ(picked->footerText(1), u"合计"_s);
        EXPECT_EQ(picked->footerText(2), u"3"_s);
        // A new record: value 0, its three dates today.
        EXPECT_EQ(line(e, "DBEdit9")->text(), u"0"_s);
        for (const char *date : {"DBDateTimeEditEh1", "DBDateTimeEditEh2", "DBDateTimeEditEh3"})
            EXPECT_EQ(line(e, date)->text(), u"2024-05-31"_s) << date;
        EXPECT_EQ(itemBox(e)->currentText(), QString());
        // The item is chosen from the offered ones here, where the other tests type it.
        itemBox(e)->setCurrentIndex(itemBox(e)->findText(u"事假"_s));
        typeInto(line(e, "DBEdit9"), u"1.5"_s);
        // Just the second date is changed. In the saved record 起始日期 must be 05-30 while 考勤日期 and
        // 结束日期 keep today's date, which shows that each box writes to its own column.
        typeInto(line(e, "DBDateTimeEditEh2"), u"2024-05-30"_s);
        e.findChild<QPlainTextEdit *>(u"DBMemo1"_s)->setPlainText(u"病假条"_s);
        // The window closes itself after a successful save, so nothing else has to close it.
        saveAdded(e);
        EXPECT_FALSE(e.isVisible());
    });
    // The question comes before the success message, and there is one of each for the batch of
    // three.
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行批量添加？"_s, u"保存成功！"_s}));
    EXPECT_EQ(script.shown().first().caption, u"批量添加"_s);
    const QStringList records = rows(kRecord);
    ASSERT_EQ(records.size(), 3);
    // The value of 1.5, the three dates and the note were entered once, and the month 2024-05 was
    // added from the date. The next two rows must match this one.
    EXPECT_EQ(records.at(0), u"事假|1.5|2024-05-31|2024-05-30|2024-05-31|病假条|2024-05"_s);
    EXPECT_EQ(records.at(1), records.at(0));
    EXPECT_EQ(records.at(2), records.at(0));
    // The identity differs from row to row, so it is taken from each employee's own archive record
    // and not copied from the first one picked.
    EXPECT_EQ(rows(kIdentity), (QStringList{u"1001|张三|总公司\\生产部|工人|技师|钳工|一级|110101199001010011"_s,
                                            u"1002|李四|总公司\\生产部|工人|助理工程师|焊工|二级|110101199002020022"_s,
                                            u"1003|王五|总公司\\生产部|工人|工程师|电工|三级|110101199003030033"_s}));
    // The list sums the values under its columns.
    l->showAllRows();
    DataGrid *grid = l->grid();
    EXPECT_EQ(grid->footerText(grid->columnOf(u"员工编号"_s)), u"合计"_s);
    EXPECT_EQ(grid->footerText(grid->columnOf(u"员工姓名"_s)), u"3"_s);
    // Three records of 1.5 add up to 4.5.
    EXPECT_EQ(grid->footerText(grid->columnOf(u"项目数值"_s)), u"4.5"_s);
}

TEST_P(DailyRecordWindows, TheMonthFollowsTheDateInASingleAndABatchModify)
{
    RecordListForm *l = list();
    add(l, {u"1001"_s}, [&](RecordEditForm &e) {
        // The date is left at today, 2024-05-31, so the month of the new record is 2024-05.
        typeItem(e, u"迟到"_s);
        saveAdded(e);
    });
    EXPECT_EQ(rows({u"考勤日期"_s, u"所属月份"_s}), QStringList{u"2024-05-31|2024-05"_s});
    // The prompts of the add are dropped, so that the comparison below sees those of the modify
    // alone.
    script.clear();

    // Modifying the record: the identity read-only, the date moved to June.
    l = list();
    // The action is registered first, since editRecord() shows the window and the result is
    // checked right after it returns.
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        EXPECT_EQ(e.windowTitle(), u"修改日常考勤"_s);
        for (const QString &field : kIdentity) {
            auto *box = e.findChild<QLineEdit *>(field);
            ASSERT_NE(box, nullptr) << field.toStdString();
            EXPECT_TRUE(box->isVisible() && box->isReadOnly()) << field.toStdString();
        }
        EXPECT_EQ(e.findChild<QLineEdit *>(u"员工编号"_s)->text(), u"1001"_s);
        // One day later is June. The test does not touch the month, so the 2024-06 read back below
        // has to come from the save.
        typeInto(line(e, "DBDateTimeEditEh1"), u"2024-06-01"_s);
        save(e);
    });
    l->editRecord();
    // A single modify asks no question, unlike the batch add and the batch modify.
    EXPECT_EQ(script.texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(rows({u"考勤日期"_s, u"所属月份"_s}), QStringList{u"2024-06-01|2024-06"_s});

    // A batch modify of two May records to 2024-06-01 through the date dialog moves both to June.
    db().exec(u"delete from [考勤信息]"_s);
    // The two records have different items, so the result can show that a batch modify of the date
    // leaves the other fields alone.
    insertRecord("1001", "总公司\\生产部", "2024-05-31");
    insertRecord("1002", "总公司\\生产部", "2024-05-31", "事假");
    // This takes the place of the date dialog. It checks that the present date is handed in and
    // then answers with the first of June.
    RecordServices::current().pickDate = [](const QVariant &current) -> std::optional<QString> {
        EXPECT_EQ(DateText::fromVariant(current).toString(), u"2024-05-31"_s);
        return u"2024-06-01"_s;
    };
    l = list();
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        EXPECT_EQ(e.windowTitle(), u"批量修改信息"_s);
        auto *batch = e.findChild<DataGrid *>(u"DBGridEh2"_s);
        ASSERT_TRUE(batch->isVisible());
        EXPECT_EQ(batch->columnTitle(1), u"所属月份"_s);
        EXPECT_EQ(batch->footerText(batch->columnOf(u"员工编号"_s)), u"合计"_s);
        EXPECT_EQ(batch->footerText(batch->columnOf(u"员工姓名"_s)), u"2"_s);
        // Both records were inserted with the value 1, so the sum is 2, the same as the number of
        // records.
        EXPECT_EQ(batch->footerText(batch->columnOf(u"项目数值"_s)), u"2"_s);
        EXPECT_EQ(e.findChild<QPushButton *>(u"findRowsButton"_s)->text(), u"查找要修改的记录"_s);
        EXPECT_EQ(e.findChild<QPushButton *>(u"allRowsButton"_s)->text(), u"全部记录"_s);
        // In this window a click on the date box asks for a date through the service above, and
        // the answer appears in the box at once.
        QTest::mouseClick(line(e, "DBDateTimeEditEh1"), Qt::LeftButton);
        EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), u"2024-06-01"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    // The clear takes place before the registered action runs, because batchEdit() is what shows
    // the window. The Yes queued in the action is therefore not lost.
    script.clear();
    l->batchEdit();
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行批量修改？"_s, u"保存成功！"_s}));
    // Both records have moved to June together with their months, and each keeps its own item.
    EXPECT_EQ(rows({u"员工编号"_s, u"考勤项目"_s, u"考勤日期"_s, u"所属月份"_s}),
              (QStringList{u"1001|迟到|2024-06-01|2024-06"_s, u"1002|事假|2024-06-01|2024-06"_s}));
}

TEST_P(DailyRecordWindows, TheItemBoxOffersTheEnteredItemsAtEveryShowingAndKeepsTypedNames)
{
    RecordListForm *l = list();
    add(l, {u"1001"_s}, [&](RecordEditForm &e) {
        // 迟到 has number 1 and 事假 number 4, though they were inserted the other way round. 出勤率 is a
        // computed item and is not offered.
        EXPECT_EQ(items(e), (QStringList{u"迟到"_s, u"事假"_s})) << "entered items by their numbers";
        EXPECT_TRUE(itemBox(e)->isEditable());
        // The computed item can still be typed and is saved as it stands: the list is an offer and
        // not a restriction.
        typeItem(e, u"出勤率"_s);
        saveAdded(e);
    });
    // The number 3 puts the new item between 1 and 4, so its place shows that the box sorts by
    // number and does not append.
    db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[项目类型]) values (3,'早退','平时录入项目')"_s);
    add(l, {u"1002"_s}, [&](RecordEditForm &e) {
        EXPECT_EQ(items(e), (QStringList{u"迟到"_s, u"早退"_s, u"事假"_s})) << "read again at this showing";
        // This name is not in the item table at all, and it is saved too.
        typeItem(e, u"调休"_s);
        saveAdded(e);
    });
    EXPECT_EQ(rows({u"员工编号"_s, u"考勤项目"_s}), (QStringList{u"1001|出勤率"_s, u"1002|调休"_s}));
}

TEST_P(DailyRecordWindows, TheChecksOfASaveComeInOrderAndWriteNothing)
{
    RecordListForm *l = list();
    add(l, {u"1001"_s}, [&](RecordEditForm &e) {
        // Each step repairs what the step before was refused for and brings in the next mistake,
        // so the order of the list is the order in which the save makes its checks.
        struct Step {
            std::function<void()> fix; // what the operator changes before the save
            const char *message;
            QWidget *box;
            QString shownDate; // the date box as the operator left it
        };
        // The steps hold references to these pointers, so both are declared ahead of the list.
        QLineEdit *date = line(e, "DBDateTimeEditEh1");
        QLineEdit *value = line(e, "DBEdit9");
        // The first step changes nothing, as the item is still empty in a new record. 2024-02-30
        // looks like a date but does not exist, while 2024-02-29 does, 2024 being a leap year.
        // With that date accepted, the save gets as far as the value 1x.
        const QList<Step> steps = {
            {[] {}, "请选择考勤项目！", itemBox(e), u"2024-05-31"_s},
            {[&] { typeItem(e, u"迟到"_s); typeInto(date, QString()); }, "考勤日期必须填写！", date, QString()},
            {[&] { typeInto(date, u"2024-02-30"_s); }, "【考勤日期】不是正确的日期！", date, u"2024-02-30"_s},
            {[&] { typeInto(date, u"abc"_s); }, "【考勤日期】不是正确的日期！", date, u"abc"_s},
            {[&] { typeInto(date, u"2024-02-29"_s); typeInto(value, u"1x"_s); }, "【项目数值】必须输入数字！", value,
             u"2024-02-29"_s},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.message);
            s.fix();
            // The focus elsewhere, so that the refusal is seen to move it.
            e.findChild<QPlainTextEdit *>(u"DBMemo1"_s)->setFocus();
            script.clear();
            // No answer is queued here, since a refused save must not get as far as the batch
            // question.
            save(e);
            ASSERT_EQ(script.texts(), QStringList{QString::fromUtf8(s.message)}) << "no question before a refusal";
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            EXPECT_TRUE(focused(e, s.box)) << "the focus on the box";
            EXPECT_TRUE(e.isVisible());
            // The box keeps what was typed, even an impossible date, so that the operator can
            // correct it.
            EXPECT_EQ(date->text(), s.shownDate);
            EXPECT_TRUE(rows({u"员工编号"_s}).isEmpty()) << "nothing written";
        }
        EXPECT_EQ(value->text(), u"1x"_s);
        // With the last mistake repaired the same window saves normally, so the refusals have left
        // nothing behind that blocks it.
        typeInto(value, u"2"_s);
        script.clear();
        saveAdded(e);
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行批量添加？"_s, u"保存成功！"_s}));
    });
    // There is exactly one row, holding the last corrected entries, and its month is that of the
    // typed date and not of today.
    EXPECT_EQ(rows({u"考勤项目"_s, u"项目数值"_s, u"考勤日期"_s, u"所属月份"_s}), QStringList{u"迟到|2|2024-02-29|2024-02"_s});
}

TEST_P(DailyRecordWindows, ARefusedSaveIsShownAndLeavesTheWindowAsItWas)
{
    // The insert is refused for 1002 alone, the middle one of the three picked. A batch written
    // row by row would already have stored 1001 by then, and that row has to go as well.
    DbRefusal refusal(db(), u"考勤信息"_s, u"insert"_s, u"new.\"员工编号\" = '1002'"_s, u"考勤记录被拒绝"_s);
    RecordListForm *l = list();
    add(l, {u"1001"_s, u"1002"_s, u"1003"_s}, [&](RecordEditForm &e) {
        typeItem(e, u"事假"_s);
        typeInto(line(e, "DBEdit9"), u"3"_s);
        typeInto(line(e, "DBDateTimeEditEh1"), u"2024-04-30"_s);
        saveAdded(e);
        EXPECT_EQ(script.last().caption, u"错误"_s);
        // The database may put words of its own around the message, so the test looks for the text
        // inside it.
        EXPECT_TRUE(script.last().text.contains(u"考勤记录被拒绝"_s)) << script.last().text.toStdString();
        EXPECT_FALSE(script.texts().contains(u"保存成功！"_s));
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(itemBox(e)->currentText(), u"事假"_s);
        EXPECT_EQ(line(e, "DBEdit9")->text(), u"3"_s);
        EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), u"2024-04-30"_s);
        EXPECT_EQ(e.findChild<DataGrid *>(u"DBGridEh1"_s)->recordSet()->recordCount(), 3) << "the picked employees stay";
        // The list's record set stays in its insert state, so the entries are still there for
        // another try.
        EXPECT_EQ(l->recordSet().state(), RecordSet::State::Insert) << "the row still pending";
        EXPECT_TRUE(rows({u"员工编号"_s}).isEmpty()) << "no row of the batch kept";
        // Leaving by this button ends the pending insert. The state is checked after add() has
        // returned, when the window is gone.
        e.findChild<QPushButton *>(u"BitBtn3"_s)->click();
    });
    EXPECT_EQ(l->recordSet().state(), RecordSet::State::Browse) << "closing cancels the pending row";
    EXPECT_TRUE(rows({u"员工编号"_s}).isEmpty());
}

TEST_P(DailyRecordWindows, TheTreesKeepADepartmentApartFromOnesThatOnlyBeginLikeIt)
{
    // The scope is set before the list is opened, so that its rows and trees are limited to it
    // from the start.
    dm.op.depRight = u"总公司"_s;
    dm.op.firstDep = u"总公司"_s;
    const int root = rootDepartmentId(db());
    // 一组 lies below 销售部, while 销售部二 is its neighbour and shares the beginning of its name. A plain
    // prefix match on the path would take in both.
    const int sales = insertDepartment(db(), root, u"销售部"_s, 1);
    insertDepartment(db(), sales, u"一组"_s, 1);
    insertDepartment(db(), root, u"销售部二"_s, 2);
    // The titles are inserted before the trees are loaded, because 组长 is looked up in the
    // attribute tree below.
    db().exec(u"insert into [职务] ([职务]) values ('工人'),('组长')"_s);
    insertRecord("2001", "总公司\\销售部", "2024-04-02");
    insertRecord("2002", "总公司\\销售部\\一组", "2024-05-02");
    insertRecord("2003", "总公司\\销售部二", "2024-05-03");
    insertRecord("1001", "总公司\\生产部", "2024-05-01");
    // One of the two leaders is inside 销售部 and the other outside it, so the two filters give
    // different rows.
    db().exec(u"update [考勤信息] set [职务]='组长' where [员工编号] in ('2002','2003')"_s);
    RecordListForm *l = list();
    l->loadWindowData();

    auto *pages = l->findChild<QTabWidget *>(u"PageControl1"_s);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), u"部门列表"_s);
    EXPECT_EQ(pages->tabText(1), u"其他属性"_s);
    EXPECT_EQ(pages->currentIndex(), 0);

    // The whole scope, the latest month first and by number within a month.
    l->showAllRows();
    // The three May records come first by number. 2001 is from April and comes last, although its
    // number is lower than that of 2002.
    EXPECT_EQ(listed(l), (QStringList{u"1001"_s, u"2002"_s, u"2003"_s, u"2001"_s}));

    auto *departments = l->findChild<QTreeWidget *>(u"TreeView1"_s);
    // The search has to be recursive, since the department is below the root of the tree. The
    // exact match gives one item because 销售部二 is a different text.
    const QList<QTreeWidgetItem *> found = departments->findItems(u"销售部"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    l->trees().filterDep(found.first());
    // 2002 stands first because its record is from May and that of 2001 from April.
    EXPECT_EQ(listed(l), (QStringList{u"2002"_s, u"2001"_s})) << "销售部 and below it, not 销售部二";

    // 职务 组长 within the scope; an attribute the records do not keep filters nothing.
    auto *attributes = l->findChild<QTreeWidget *>(u"TreeView2"_s);
    // value(0) gives null for an empty result, where first() would not be allowed, so the ASSERT
    // below can report a missing item.
    QTreeWidgetItem *leader = attributes->findItems(u"组长"_s, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(leader, nullptr);
    l->trees().filterCat(leader);
    // 2003 is outside 销售部 and is listed all the same, so the attribute filter takes the place of
    // the department filter and is not added to it.
    EXPECT_EQ(listed(l), (QStringList{u"2002"_s, u"2003"_s}));
    QTreeWidgetItem *sex = attributes->findItems(u"男"_s, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(sex, nullptr);
    script.clear();
    // The records have no column for this attribute. The list keeps the filter it had, and no
    // database error comes up.
    l->trees().filterCat(sex);
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(listed(l), (QStringList{u"2002"_s, u"2003"_s}));
}

TEST_P(DailyRecordWindows, TheEntryAndTheMenuItemsOpenTheListInTheirModes)
{
    // There are two records, but the list must show just 1001 in each of the three modes.
    insertRecord("1001", "总公司\\生产部", "2024-05-02");
    insertRecord("1009", "总公司\\销售部", "2024-05-02");
    QueryFields asked;
    QString askedTitle;
    // This takes the place of the query dialog. It keeps the fields and the title it was handed,
    // for the checks after the loop, and answers with a condition that matches 1001.
    RecordServices::current().advancedQuery = [&](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        asked = fields;
        askedTitle = title;
        return u"where [员工编号]='1001'"_s;
    };
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunKq"_s);
    auto *l = windows->as<RecordListForm>(u"TfrmKaoqinRc"_s);
    // The first case goes through the navigator page and opens the list for managing. The other
    // two go through the main menu and open it for reading.
    struct Case {
        std::function<void()> open;
        const char *caption;
        bool manage;
    };
    const QList<Case> cases = {
        {[&] { EXPECT_EQ(page->clickEntry(u"Image8"_s), OpenOutcome::Shown); }, "日常考勤记录", true},
        {[&] { runMenu("N225"); }, "日常考勤查询", false},
        {[&] { runMenu("N228"); }, "日常考勤报表", false},
    };
    bool editOpened = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        // The checks run only if the window is shown. Without this flag a list that never opened
        // would pass unnoticed.
        bool shown = false;
        editOpened = false;
        whenShown(l, [&] {
            shown = true;
            EXPECT_EQ(l->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(l->isManageMode(), c.manage);
            EXPECT_EQ(listed(l), QStringList{u"1001"_s}) << "the scope";
            // A double-click edits the row only where the list is managed
            // (elsewhere no edit window waits to be shown).
            if (c.manage)
                whenShown(l->editForm(), [&] {
                    // The edit is cancelled at once, so that the double-click leaves neither an
                    // open window nor a changed record.
                    editOpened = true;
                    l->editForm()->cancelEdit();
                });
            // The signal is emitted directly, without a mouse event. When it returns, the edit
            // window has already been shown and closed if the mode allows editing.
            Q_EMIT l->grid()->rowDoubleClicked(1);
            EXPECT_FALSE(l->editForm()->isVisible());
            EXPECT_EQ(editOpened, c.manage);
            EXPECT_EQ(l->recordSet().state(), RecordSet::State::Browse);
        });
        c.open();
        EXPECT_TRUE(shown);
    }
    EXPECT_EQ(askedTitle, u"日常考勤_高级查询"_s);
    EXPECT_EQ(asked.text, (QStringList{u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"考勤项目"_s, u"所属月份"_s, u"职称"_s,
                                       u"职务"_s, u"工种"_s, u"等级"_s, u"身份证号"_s, u"备注"_s}));
    EXPECT_EQ(asked.number, QStringList{u"项目数值"_s});
    EXPECT_EQ(asked.date, (QStringList{u"考勤日期"_s, u"起始日期"_s, u"结束日期"_s}));

    // The two strips and the print menu.
    const auto captions = [&](const char *bar) {
        // The buttons come in the order of the window's children, and hidden ones are found as
        // well, so a strip can be read whether or not the present mode shows it.
        QStringList out;
        for (QToolButton *b : l->findChild<QWidget *>(QString::fromLatin1(bar))->findChildren<QToolButton *>())
            out << b->text();
        return out;
    };
    EXPECT_EQ(captions("Image1"), (QStringList{u"添加考勤"_s, u"单个修改"_s, u"批量修改"_s, u"单个删除"_s, u"批量删除"_s,
                                               u"考勤查询"_s, u"全部记录"_s, u"报表打印"_s, u"导出数据"_s, u"导入数据"_s,
                                               u"隐藏部门"_s, u"关闭窗口"_s}));
    EXPECT_EQ(captions("Panel1"),
              (QStringList{u"考勤查询"_s, u"全部记录"_s, u"报表打印"_s, u"导出数据"_s, u"关闭窗口"_s}));
    QStringList menu;
    for (QAction *a : l->findChild<QMenu *>(u"PopupMenu2"_s)->actions())
        menu << a->text();
    EXPECT_EQ(menu, (QStringList{u"打印日常考勤记录报表"_s, u"设计日常考勤记录报表"_s}));
    // The reduced strip prints the records at once, behind the print right.
    dm.op.rightPrint = true;
    // The service keeps just the name of the report, which is enough to tell whether a print was
    // started and which one.
    QString printed;
    RecordServices::current().printReport = [&](RecordSet &, const QString &name, const DataGrid *, const QString &) { printed = name; };
    l->findChild<QToolButton *>(u"printButton2"_s)->click();
    EXPECT_EQ(printed, u"kaoqin"_s);
    dm.op.rightPrint = false;
    script.clear();
    // The name from the first print is erased, so an empty one afterwards proves that the service
    // was not called without the right.
    printed.clear();
    l->findChild<QToolButton *>(u"printButton2"_s)->click();
    EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s});
    EXPECT_TRUE(printed.isEmpty());
}

TEST_P(DailyRecordWindows, DeletingAsksAboutTheCurrentRecord)
{
    insertRecord("1001", "总公司\\生产部", "2024-05-02");
    RecordListForm *l = list();
    // The answer must be waiting before the click, which asks the question and deletes in one go.
    script.answer(Prompt::Answer::Yes);
    l->findChild<QToolButton *>(u"deleteButton"_s)->click();
    // The question is also the last prompt, so a successful deletion shows no message after it.
    EXPECT_EQ(script.last().text, u"是否确定删除当前考勤记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_TRUE(rows({u"员工编号"_s}).isEmpty());
}

} // namespace
