// The month-keyed inputs of the salary run as an operator drives them:
// rewards and penalties with the item pick, the sign rule and the month key,
// assessments with their month, both through batch add and batch modify;
// the reward colours, the category tree and the two pages.
#include "affairs/affairs_fixture.h"
#include "affairs/rewards/rewardmodule.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/tablerows.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Each test starts from the same state: signed in on 2024-03-15, the workers inserted, three
// reward items and one value 'A' in each assessment table. The helpers then drive the list and
// edit windows through their named controls, and the results are read straight from the database.
class MonthRecordWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        // The add windows offer this date as their default, so the tests that expect 2024-03-15
        // depend on it.
        signInOn(QDate(2024, 3, 15));
        insertWorkers();
        // One item for each kind, with unsigned amounts; the sign appears only when a record is
        // saved. The tree test also relies on there being exactly three, since it looks for a
        // fourth item at child index 3.
        db().exec(u"insert into [奖惩项目] ([奖惩项目],[奖惩类型],[奖惩金额]) values "
                    "('迟到','惩罚',50),('全勤','奖励',100),('其他项','其他',30)"_s);
        // Table and column share one name, and a single arg() call replaces both occurrences of
        // %1.
        for (const char *t : {"考核项目", "考核期间", "考核等级"})
            db().exec(u"insert into [%1] ([%1]) values ('A')"_s.arg(QString::fromUtf8(t)));
        pickedColumns = {u"所属部门"_s, u"职务"_s};
        registerWindows();
    }
    RecordListForm *rewards() { return manageList("TfrmJiangCheng", u"奖惩管理"_s); }
    RecordListForm *assessments() { return manageList("TfrmKaohe", u"考核管理"_s); }
    // Yields null when no line edit has that name, and callers dereference the result without a
    // check.
    static QLineEdit *line(RecordEditForm &e, const char *name) { return e.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // Chooses an item of an edit window's combo as the operator does.
    static void choose(RecordEditForm &e, const char *combo, const QString &item)
    {
        auto *box = e.findChild<QComboBox *>(QString::fromLatin1(combo));
        ASSERT_NE(box, nullptr);
        // An unknown item makes findText return -1, which clears the selection, so the assertion
        // below catches it. A failed assertion leaves only this helper; the calling test runs on.
        box->setCurrentIndex(box->findText(item));
        ASSERT_GE(box->currentIndex(), 0) << item.toStdString();
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // raised by hand to let the window react to the item.
        Q_EMIT box->activated(box->currentIndex());
    }
    static void save(RecordEditForm &e) { e.findChild<QPushButton *>(u"BitBtn1"_s)->click(); }
    // 添加 for the picked employees; `act` runs in the shown edit window,
    // which is cancelled afterwards when it is still open.
    void add(RecordListForm *list, const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        pick(numbers);
        // Registered before the click, because the click is what brings up the window. The action
        // is captured by reference and so has to run before this method returns.
        whenShown(list->editForm(), [&] { act(*list->editForm()); });
        list->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    }
    QStringList rows(const char *table, const QStringList &columns)
    {
        // Sorting by employee and then by record number gives a fixed order to compare with. Each
        // row comes back as its columns joined by '|', with a null shown as <null>.
        return tableRows(db(), QString::fromUtf8(table), columns, u"order by [员工编号],[编号]"_s);
    }
};
KORVAN_ENGINES(MonthRecordWindows);

// Checks the sign rule alone, without windows or a database.
TEST(RewardSign, RewardsArePositivePenaltiesNegativeOthersAsTyped)
{
    struct Case {
        const char *kind;
        double amount;
        double stored;
    };
    // The kind overrules the typed sign: a penalty of 50 or -50 is stored as -50, and a reward of
    // -50 becomes 50 even with spaces around its kind. Any other kind, or an empty one, keeps the
    // amount as given, so -7 stays -7.
    for (const Case &c : {Case{"惩罚", 50, -50}, Case{"惩罚", -50, -50}, Case{" 奖励 ", -50, 50}, Case{"其他", 30, 30},
                          Case{"", -7, -7}})
        EXPECT_DOUBLE_EQ(Rewards::signedAmount(QString::fromUtf8(c.kind), c.amount), c.stored) << c.kind << c.amount;
}

TEST_P(MonthRecordWindows, TheItemPickAndTheSignRuleDecideTheStoredAmount)
{
    struct Case {
        QString item;   // chosen from the list, or typed when `typed`
        QString amount; // typed over the item's amount; empty: as the item gave it
        QString stored; // 奖惩类型|奖惩金额, or the refusal
        // Typed text bypasses the item list, so no kind is filled in: the custom item with 12 is
        // stored with a null kind and its amount unsigned.
        bool typed = false;
    };
    const QList<Case> cases = {
        {u"迟到"_s, u"50"_s, u"惩罚|-50"_s},
        {u"迟到"_s, u"-50"_s, u"惩罚|-50"_s},
        {u"全勤"_s, u"-50"_s, u"奖励|50"_s},
        {u"其他项"_s, QString(), u"其他|30"_s},
        {u"迟到"_s, u"80"_s, u"惩罚|-80"_s},
        {u"迟到"_s, u"abc"_s, u"【奖惩金额】必须输入数字！"_s},
        {u"自定义"_s, u"12"_s, u"<null>|12"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.item + u" "_s + c.amount).toStdString());
        // Table and prompt log are emptied for each case, because both are compared as a whole
        // below.
        db().exec(u"delete from [奖惩管理]"_s);
        script.clear();
        RecordListForm *list = rewards();
        add(list, {u"1001"_s}, [&](RecordEditForm &e) {
            EXPECT_EQ(e.windowTitle(), u"添加奖惩"_s);
            EXPECT_EQ(line(e, "DBEdit10")->text(), u"0"_s);
            EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), u"2024-03-15"_s);
            auto *item = e.findChild<QComboBox *>(u"DBComboBox1"_s);
            // In an editable combo the focus can sit on the inner line edit, so either widget
            // counts.
            EXPECT_TRUE(e.focusWidget() == item || e.focusWidget() == item->lineEdit()) << "the item takes the focus";
            if (c.typed)
                e.findChild<QComboBox *>(u"DBComboBox1"_s)->setEditText(c.item);
            else
                choose(e, "DBComboBox1", c.item);
            // Typed after the item is chosen, because choosing fills in the item's own amount.
            // With nothing typed, 其他项 keeps its 30.
            if (!c.amount.isEmpty())
                typeInto(line(e, "DBEdit10"), c.amount);
            // Queued before the save, since the confirmation is asked while the click is still
            // running.
            script.answer(Prompt::Answer::Yes);
            save(e);
        });
        // Only the refusal texts begin with this bracket, so it tells a refused case from a stored
        // row.
        if (c.stored.startsWith(u"【"_s)) {
            EXPECT_EQ(script.last().text, c.stored);
            EXPECT_EQ(rows("奖惩管理", {u"员工编号"_s}).size(), 0) << "nothing written";
            continue;
        }
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行批量添加？"_s, u"保存成功！"_s}));
        EXPECT_EQ(rows("奖惩管理", {u"奖惩类型"_s, u"奖惩金额"_s}), QStringList{c.stored});
    }
}

TEST_P(MonthRecordWindows, ABatchAddGivesEveryEmployeeTheSameSignedRowAndMonth)
{
    RecordListForm *list = rewards();
    add(list, {u"1001"_s, u"1002"_s, u"1003"_s}, [&](RecordEditForm &e) {
        // Neither the item nor the date may be empty.
        save(e);
        // A refused save leaves the window open, so the same window is corrected and saved again.
        // These two refusals need no scripted answer, unlike the final save.
        EXPECT_EQ(script.last().text, u"请选择奖惩项目！"_s);
        choose(e, "DBComboBox1", u"迟到"_s);
        typeInto(line(e, "DBDateTimeEditEh1"), QString());
        save(e);
        EXPECT_EQ(script.last().text, u"奖惩日期必须填写！"_s);
        EXPECT_EQ(e.focusWidget(), line(e, "DBDateTimeEditEh1"));
        // A date far from the sign-in month shows that the month key comes from the record's date:
        // 2008-12-31 gives 2008-12.
        typeInto(line(e, "DBDateTimeEditEh1"), u"2008-12-31"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    EXPECT_EQ(rows("奖惩管理", {u"员工编号"_s, u"员工姓名"_s, u"奖惩项目"_s, u"奖惩类型"_s, u"奖惩金额"_s, u"奖惩日期"_s, u"所属月份"_s}),
              (QStringList{u"1001|张三|迟到|惩罚|-50|2008-12-31|2008-12"_s, u"1002|李四|迟到|惩罚|-50|2008-12-31|2008-12"_s,
                           u"1003|王五|迟到|惩罚|-50|2008-12-31|2008-12"_s}));

    // Re-dated and saved alone, the row's month follows.
    list->openList(u"select * from [奖惩管理] where [员工编号]='1001'"_s);
    whenShown(list->editForm(), [&] {
        // Crossing into a new year changes both parts of the key, from 2008-12 to 2009-01, while
        // the other two employees keep theirs.
        typeInto(line(*list->editForm(), "DBDateTimeEditEh1"), u"2009-01-05"_s);
        save(*list->editForm());
    });
    list->editRecord();
    EXPECT_EQ(rows("奖惩管理", {u"所属月份"_s}), (QStringList{u"2009-01"_s, u"2008-12"_s, u"2008-12"_s}));
}

TEST_P(MonthRecordWindows, ABatchModifyDerivesEveryRowFromItsOwnKindAndDate)
{
    // The two rows differ in kind, sign and month, so a value wrongly copied from the edited row
    // would show in the other one.
    db().exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[奖惩日期],[所属月份]) "
                "values ('1001','张三','总公司\\生产部','全勤','奖励',100,'2024-03-10','2024-03'),"
                "('1002','李四','总公司\\生产部','迟到','惩罚',-50,'2024-04-05','2024-04')"_s);
    RecordListForm *list = rewards();
    // The penalty's amount changed to 80 reaches the reward as 80.
    list->recordSet().setRecNo(2);
    whenShown(list->editForm(), [&] {
        EXPECT_EQ(list->editForm()->windowTitle(), u"批量修改信息"_s);
        typeInto(line(*list->editForm(), "DBEdit10"), u"80"_s);
        script.answer(Prompt::Answer::Yes);
        save(*list->editForm());
    });
    list->batchEdit();
    // Only the amount was changed, so it is signed by each row's own kind, 80 and -80, and each
    // row keeps its own date and month.
    EXPECT_EQ(rows("奖惩管理", {u"奖惩类型"_s, u"奖惩金额"_s, u"奖惩日期"_s, u"所属月份"_s}),
              (QStringList{u"奖励|80|2024-03-10|2024-03"_s, u"惩罚|-80|2024-04-05|2024-04"_s}));
    // The reward's date moved within its month reaches the penalty with the month of that date.
    list->recordSet().setRecNo(1);
    whenShown(list->editForm(), [&] {
        // The edited row's month stays 2024-03 although its date changes. The other row must still
        // go from 2024-04 to 2024-03, so copying only the fields that changed in the edited row
        // would leave it with the wrong month.
        typeInto(line(*list->editForm(), "DBDateTimeEditEh1"), u"2024-03-20"_s);
        script.answer(Prompt::Answer::Yes);
        save(*list->editForm());
    });
    list->batchEdit();
    EXPECT_EQ(rows("奖惩管理", {u"奖惩日期"_s, u"所属月份"_s}), (QStringList{u"2024-03-20|2024-03"_s, u"2024-03-20|2024-03"_s}));
}

// Follows the reward tests for assessments, whose score has no sign rule.
TEST_P(MonthRecordWindows, AssessmentsKeepTheirMonthWithTheirDate)
{
    RecordListForm *list = assessments();
    add(list, {u"1001"_s}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), u"添加考核"_s);
        EXPECT_EQ(line(e, "DBEdit6")->text(), u"0"_s);
        save(e);
        EXPECT_EQ(script.last().text, u"请选择考核项目！"_s);
        choose(e, "DBComboBox1", u"A"_s);
        typeInto(line(e, "DBDateTimeEditEh1"), QString());
        save(e);
        EXPECT_EQ(script.last().text, u"考核日期必须填写！"_s);
        typeInto(line(e, "DBDateTimeEditEh1"), u"2024-03-15"_s);
        typeInto(line(e, "DBEdit6"), u"x"_s);
        // A Yes is queued for this save and again for the corrected one; the refusal of the score
        // is still the last prompt.
        script.answer(Prompt::Answer::Yes);
        save(e);
        EXPECT_EQ(script.last().text, u"【考核分值】必须输入数字！"_s);
        // The window stays open after the refusal, so the score can be corrected in place.
        EXPECT_TRUE(e.isVisible());
        typeInto(line(e, "DBEdit6"), u"88"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    EXPECT_EQ(rows("考核管理", {u"考核项目"_s, u"考核分值"_s, u"考核日期"_s, u"所属月份"_s}), QStringList{u"A|88|2024-03-15|2024-03"_s});

    // A batch modify moving March's date reaches April's row with March's month.
    db().exec(u"insert into [考核管理] ([员工编号],[员工姓名],[所属部门],[考核项目],[考核日期],[所属月份]) "
                "values ('1002','李四','总公司\\生产部','A','2024-04-05','2024-04')"_s);
    // Opened again because the second row was inserted directly into the table.
    list = assessments();
    list->recordSet().setRecNo(1);
    whenShown(list->editForm(), [&] {
        EXPECT_EQ(list->editForm()->windowTitle(), u"批量修改信息"_s);
        typeInto(line(*list->editForm(), "DBDateTimeEditEh1"), u"2024-03-20"_s);
        script.answer(Prompt::Answer::Yes);
        save(*list->editForm());
    });
    list->batchEdit();
    EXPECT_EQ(rows("考核管理", {u"考核日期"_s, u"所属月份"_s}), (QStringList{u"2024-03-20|2024-03"_s, u"2024-03-20|2024-03"_s}));
}

TEST_P(MonthRecordWindows, RewardRowsAreColouredByKindAndTheTreeFiltersTheScope)
{
    // Row order matters to the colour checks: two penalties, a reward, then two rows without a
    // kind. The last penalty belongs to another department and must stay out of the filtered
    // result.
    db().exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额]) values "
                "('1001','张三','总公司\\生产部','迟到','惩罚',-50),('1002','李四','总公司\\生产部','迟到','惩罚',-50),"
                "('1003','王五','总公司\\生产部','全勤','奖励',100),('1001','张三','总公司\\生产部','x',null,1),"
                "('1002','李四','总公司\\生产部','x',null,1),('1009','外人','总公司\\销售部','迟到','惩罚',-50)"_s);
    RecordListForm *list = rewards();
    DataGrid *grid = list->grid();
    const QColor penalty(255, 202, 202);
    // Rows 0 and 1 are both checked, so the penalty colour is shown not to alternate with the row
    // position.
    EXPECT_EQ(grid->cellBackground(0, 2), penalty);
    EXPECT_EQ(grid->cellBackground(1, 2), penalty);
    // Grid rows count from 0, so index 2 is the third row and therefore odd. Index 4 is the fifth,
    // also odd, yet its null kind keeps it unstriped.
    EXPECT_EQ(grid->cellBackground(2, 2), QColor(237, 252, 235)) << "an odd reward row is striped";
    EXPECT_NE(grid->cellBackground(4, 2), QColor(237, 252, 235)) << "a row of no kind is never striped";
    // The first column has its own colour, even on a penalty row.
    EXPECT_EQ(grid->cellBackground(0, 0), QColor(248, 252, 199));
    RecordListForm *marks = assessments();
    db().exec(u"insert into [考核管理] ([员工编号],[员工姓名],[所属部门]) values ('1001','张三','总公司\\生产部')"_s);
    marks->openList(u"select * from [考核管理]"_s);
    // Assessment rows have no kind to consider, so the first row is striped by position alone.
    EXPECT_EQ(marks->grid()->cellBackground(0, 2), QColor(237, 252, 235));

    // The category tree: a value added in the settings shows at the next showing.
    db().exec(u"insert into [奖惩项目] ([奖惩项目],[奖惩类型],[奖惩金额]) values ('加班','奖励',20)"_s);
    // Reloading the window's data rebuilds the tree, and the new item follows the three from the
    // setup.
    list->loadWindowData();
    auto *tree = list->findChild<QTreeWidget *>(u"TreeView2"_s);
    ASSERT_EQ(tree->topLevelItem(0)->text(0), u"奖惩项目"_s);
    EXPECT_EQ(tree->topLevelItem(0)->child(3)->text(0), u"加班"_s);
    const int before = list->recordSet().recordCount();
    list->trees().filterCat(tree->topLevelItem(0));
    EXPECT_EQ(list->recordSet().recordCount(), before) << "a top node changes nothing";
    // This node stands for the penalty kind. Three employees have penalties, but 1009 is outside
    // the department scope, which leaves 1001 and 1002.
    list->trees().filterCat(tree->topLevelItem(1)->child(1));
    QStringList shown;
    for (int r = 0; r < list->recordSet().recordCount(); ++r)
        shown << list->recordSet().valueAt(r, u"员工编号"_s).toString();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{u"1001"_s, u"1002"_s})) << "the scope's penalties only";
}

TEST_P(MonthRecordWindows, ThePagesOpenByRightAndPrintBehindThePrintRight)
{
    // With the query rights granted and the management rights withheld, each page must refuse some
    // entries and open others.
    dm.op.rightJcFind = dm.op.rightKhFind = true;
    dm.op.rightJcMan = dm.op.rightKhMan = false;
    struct Case {
        const char *page;
        const char *window;
        QStringList denied;
        QStringList allowed; // the query entry first
    };
    const Case cases[] = {{"TfrmSunjc", "TfrmJiangCheng", {u"Image1"_s, u"Image8"_s, u"Image6"_s, u"Image10"_s}, {u"Image7"_s, u"Image9"_s}},
                          {"Tfrmsunkh", "TfrmKaohe", {u"Image1"_s, u"Image8"_s, u"Image6"_s}, {u"Image7"_s, u"Image9"_s}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        auto *page = windows->as<NavigatorPanel>(QString::fromLatin1(c.page));
        for (const QString &entry : c.denied) {
            script.clear();
            EXPECT_EQ(page->clickEntry(entry), OpenOutcome::NoRight) << entry.toStdString();
            EXPECT_EQ(script.texts(), QStringList{u"您没有操作此功能的权限！"_s});
        }
        // An empty result stands for a query the operator cancelled, so the entry must report
        // Cancelled and open no list.
        RecordServices::current().advancedQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
            return std::nullopt;
        };
        EXPECT_EQ(page->clickEntry(c.allowed.at(0)), OpenOutcome::Cancelled) << "a cancelled query opens nothing";
        auto *list = windows->as<RecordListForm>(QString::fromLatin1(c.window));
        // The empty action is enough here: the list only has to be shown.
        whenShown(list, [] {});
        EXPECT_EQ(page->clickEntry(c.allowed.at(1)), OpenOutcome::Shown);
        // Withdrawn once the list has been opened, so the refusal shows that the right is checked
        // at the click.
        dm.op.rightPrint = false;
        for (const char *name : {"SpeedButton13", "SpeedButton15"}) {
            script.clear();
            list->findChild<QToolButton *>(QString::fromLatin1(name))->click();
            EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s}) << name;
        }
        // Restored so that the next page starts with the print right in place.
        dm.op.rightPrint = true;
    }
    // Neither the refused entries, the cancelled queries, the opened lists nor the refused prints
    // leave a history record.
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 0);
}

} // namespace
