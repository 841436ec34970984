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

namespace {

using S = QString;

class MonthRecordWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(QDate(2024, 3, 15));
        insertWorkers();
        db().exec(S("insert into [奖惩项目] ([奖惩项目],[奖惩类型],[奖惩金额]) values "
                    "('迟到','惩罚',50),('全勤','奖励',100),('其他项','其他',30)"));
        for (const char *t : {"考核项目", "考核期间", "考核等级"})
            db().exec(S("insert into [%1] ([%1]) values ('A')").arg(S::fromUtf8(t)));
        pickedColumns = {S("所属部门"), S("职务")};
        registerWindows();
    }
    RecordListForm *rewards() { return manageList("TfrmJiangCheng", S("奖惩管理")); }
    RecordListForm *assessments() { return manageList("TfrmKaohe", S("考核管理")); }
    static QLineEdit *line(RecordEditForm &e, const char *name) { return e.findChild<QLineEdit *>(S::fromLatin1(name)); }
    // Chooses an item of an edit window's combo as the operator does.
    static void choose(RecordEditForm &e, const char *combo, const S &item)
    {
        auto *box = e.findChild<QComboBox *>(S::fromLatin1(combo));
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(box->findText(item));
        ASSERT_GE(box->currentIndex(), 0) << item.toStdString();
        Q_EMIT box->activated(box->currentIndex());
    }
    static void save(RecordEditForm &e) { e.findChild<QPushButton *>(S("BitBtn1"))->click(); }
    // 添加 for the picked employees; `act` runs in the shown edit window,
    // which is cancelled afterwards when it is still open.
    void add(RecordListForm *list, const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        pick(numbers);
        whenShown(list->editForm(), [&] { act(*list->editForm()); });
        list->findChild<QToolButton *>(S("SpeedButton1"))->click();
    }
    QStringList rows(const char *table, const QStringList &columns)
    {
        return tableRows(db(), S::fromUtf8(table), columns, S("order by [员工编号],[编号]"));
    }
};
KORVAN_ENGINES(MonthRecordWindows);

TEST(RewardSign, RewardsArePositivePenaltiesNegativeOthersAsTyped)
{
    struct Case {
        const char *kind;
        double amount;
        double stored;
    };
    for (const Case &c : {Case{"惩罚", 50, -50}, Case{"惩罚", -50, -50}, Case{" 奖励 ", -50, 50}, Case{"其他", 30, 30},
                          Case{"", -7, -7}})
        EXPECT_DOUBLE_EQ(Rewards::signedAmount(S::fromUtf8(c.kind), c.amount), c.stored) << c.kind << c.amount;
}

TEST_P(MonthRecordWindows, TheItemPickAndTheSignRuleDecideTheStoredAmount)
{
    struct Case {
        S item;   // chosen from the list, or typed when `typed`
        S amount; // typed over the item's amount; empty: as the item gave it
        S stored; // 奖惩类型|奖惩金额, or the refusal
        bool typed = false;
    };
    const QList<Case> cases = {
        {S("迟到"), S("50"), S("惩罚|-50")},
        {S("迟到"), S("-50"), S("惩罚|-50")},
        {S("全勤"), S("-50"), S("奖励|50")},
        {S("其他项"), S(), S("其他|30")},
        {S("迟到"), S("80"), S("惩罚|-80")},
        {S("迟到"), S("abc"), S("【奖惩金额】必须输入数字！")},
        {S("自定义"), S("12"), S("<null>|12"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.item + S(" ") + c.amount).toStdString());
        db().exec(S("delete from [奖惩管理]"));
        script.clear();
        RecordListForm *list = rewards();
        add(list, {S("1001")}, [&](RecordEditForm &e) {
            EXPECT_EQ(e.windowTitle(), S("添加奖惩"));
            EXPECT_EQ(line(e, "DBEdit10")->text(), S("0"));
            EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), S("2024-03-15"));
            auto *item = e.findChild<QComboBox *>(S("DBComboBox1"));
            EXPECT_TRUE(e.focusWidget() == item || e.focusWidget() == item->lineEdit()) << "the item takes the focus";
            if (c.typed)
                e.findChild<QComboBox *>(S("DBComboBox1"))->setEditText(c.item);
            else
                choose(e, "DBComboBox1", c.item);
            if (!c.amount.isEmpty())
                typeInto(line(e, "DBEdit10"), c.amount);
            script.answer(Prompt::Answer::Yes);
            save(e);
        });
        if (c.stored.startsWith(S("【"))) {
            EXPECT_EQ(script.last().text, c.stored);
            EXPECT_EQ(rows("奖惩管理", {S("员工编号")}).size(), 0) << "nothing written";
            continue;
        }
        EXPECT_EQ(script.texts(), (QStringList{S("是否确定进行批量添加？"), S("保存成功！")}));
        EXPECT_EQ(rows("奖惩管理", {S("奖惩类型"), S("奖惩金额")}), QStringList{c.stored});
    }
}

TEST_P(MonthRecordWindows, ABatchAddGivesEveryEmployeeTheSameSignedRowAndMonth)
{
    RecordListForm *list = rewards();
    add(list, {S("1001"), S("1002"), S("1003")}, [&](RecordEditForm &e) {
        // Neither the item nor the date may be empty.
        save(e);
        EXPECT_EQ(script.last().text, S("请选择奖惩项目！"));
        choose(e, "DBComboBox1", S("迟到"));
        typeInto(line(e, "DBDateTimeEditEh1"), S());
        save(e);
        EXPECT_EQ(script.last().text, S("奖惩日期必须填写！"));
        EXPECT_EQ(e.focusWidget(), line(e, "DBDateTimeEditEh1"));
        typeInto(line(e, "DBDateTimeEditEh1"), S("2008-12-31"));
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    EXPECT_EQ(rows("奖惩管理", {S("员工编号"), S("员工姓名"), S("奖惩项目"), S("奖惩类型"), S("奖惩金额"), S("奖惩日期"), S("所属月份")}),
              (QStringList{S("1001|张三|迟到|惩罚|-50|2008-12-31|2008-12"), S("1002|李四|迟到|惩罚|-50|2008-12-31|2008-12"),
                           S("1003|王五|迟到|惩罚|-50|2008-12-31|2008-12")}));

    // Re-dated and saved alone, the row's month follows.
    list->openList(S("select * from [奖惩管理] where [员工编号]='1001'"));
    whenShown(list->editForm(), [&] {
        typeInto(line(*list->editForm(), "DBDateTimeEditEh1"), S("2009-01-05"));
        save(*list->editForm());
    });
    list->editRecord();
    EXPECT_EQ(rows("奖惩管理", {S("所属月份")}), (QStringList{S("2009-01"), S("2008-12"), S("2008-12")}));
}

TEST_P(MonthRecordWindows, ABatchModifyDerivesEveryRowFromItsOwnKindAndDate)
{
    db().exec(S("insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[奖惩日期],[所属月份]) "
                "values ('1001','张三','总公司\\生产部','全勤','奖励',100,'2024-03-10','2024-03'),"
                "('1002','李四','总公司\\生产部','迟到','惩罚',-50,'2024-04-05','2024-04')"));
    RecordListForm *list = rewards();
    // The penalty's amount changed to 80 reaches the reward as 80.
    list->recordSet().setRecNo(2);
    whenShown(list->editForm(), [&] {
        EXPECT_EQ(list->editForm()->windowTitle(), S("批量修改信息"));
        typeInto(line(*list->editForm(), "DBEdit10"), S("80"));
        script.answer(Prompt::Answer::Yes);
        save(*list->editForm());
    });
    list->batchEdit();
    EXPECT_EQ(rows("奖惩管理", {S("奖惩类型"), S("奖惩金额"), S("奖惩日期"), S("所属月份")}),
              (QStringList{S("奖励|80|2024-03-10|2024-03"), S("惩罚|-80|2024-04-05|2024-04")}));
    // The reward's date moved within its month reaches the penalty with the month of that date.
    list->recordSet().setRecNo(1);
    whenShown(list->editForm(), [&] {
        typeInto(line(*list->editForm(), "DBDateTimeEditEh1"), S("2024-03-20"));
        script.answer(Prompt::Answer::Yes);
        save(*list->editForm());
    });
    list->batchEdit();
    EXPECT_EQ(rows("奖惩管理", {S("奖惩日期"), S("所属月份")}), (QStringList{S("2024-03-20|2024-03"), S("2024-03-20|2024-03")}));
}

TEST_P(MonthRecordWindows, AssessmentsKeepTheirMonthWithTheirDate)
{
    RecordListForm *list = assessments();
    add(list, {S("1001")}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), S("添加考核"));
        EXPECT_EQ(line(e, "DBEdit6")->text(), S("0"));
        save(e);
        EXPECT_EQ(script.last().text, S("请选择考核项目！"));
        choose(e, "DBComboBox1", S("A"));
        typeInto(line(e, "DBDateTimeEditEh1"), S());
        save(e);
        EXPECT_EQ(script.last().text, S("考核日期必须填写！"));
        typeInto(line(e, "DBDateTimeEditEh1"), S("2024-03-15"));
        typeInto(line(e, "DBEdit6"), S("x"));
        script.answer(Prompt::Answer::Yes);
        save(e);
        EXPECT_EQ(script.last().text, S("【考核分值】必须输入数字！"));
        EXPECT_TRUE(e.isVisible());
        typeInto(line(e, "DBEdit6"), S("88"));
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    EXPECT_EQ(rows("考核管理", {S("考核项目"), S("考核分值"), S("考核日期"), S("所属月份")}), QStringList{S("A|88|2024-03-15|2024-03")});

    // A batch modify moving March's date reaches April's row with March's month.
    db().exec(S("insert into [考核管理] ([员工编号],[员工姓名],[所属部门],[考核项目],[考核日期],[所属月份]) "
                "values ('1002','李四','总公司\\生产部','A','2024-04-05','2024-04')"));
    list = assessments();
    list->recordSet().setRecNo(1);
    whenShown(list->editForm(), [&] {
        EXPECT_EQ(list->editForm()->windowTitle(), S("批量修改信息"));
        typeInto(line(*list->editForm(), "DBDateTimeEditEh1"), S("2024-03-20"));
        script.answer(Prompt::Answer::Yes);
        save(*list->editForm());
    });
    list->batchEdit();
    EXPECT_EQ(rows("考核管理", {S("考核日期"), S("所属月份")}), (QStringList{S("2024-03-20|2024-03"), S("2024-03-20|2024-03")}));
}

TEST_P(MonthRecordWindows, RewardRowsAreColouredByKindAndTheTreeFiltersTheScope)
{
    db().exec(S("insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额]) values "
                "('1001','张三','总公司\\生产部','迟到','惩罚',-50),('1002','李四','总公司\\生产部','迟到','惩罚',-50),"
                "('1003','王五','总公司\\生产部','全勤','奖励',100),('1001','张三','总公司\\生产部','x',null,1),"
                "('1002','李四','总公司\\生产部','x',null,1),('1009','外人','总公司\\销售部','迟到','惩罚',-50)"));
    RecordListForm *list = rewards();
    DataGrid *grid = list->grid();
    const QColor penalty(255, 202, 202);
    EXPECT_EQ(grid->cellBackground(0, 2), penalty);
    EXPECT_EQ(grid->cellBackground(1, 2), penalty);
    EXPECT_EQ(grid->cellBackground(2, 2), QColor(237, 252, 235)) << "an odd reward row is striped";
    EXPECT_NE(grid->cellBackground(4, 2), QColor(237, 252, 235)) << "a row of no kind is never striped";
    EXPECT_EQ(grid->cellBackground(0, 0), QColor(248, 252, 199));
    RecordListForm *marks = assessments();
    db().exec(S("insert into [考核管理] ([员工编号],[员工姓名],[所属部门]) values ('1001','张三','总公司\\生产部')"));
    marks->openList(S("select * from [考核管理]"));
    EXPECT_EQ(marks->grid()->cellBackground(0, 2), QColor(237, 252, 235));

    // The category tree: a value added in the settings shows at the next showing.
    db().exec(S("insert into [奖惩项目] ([奖惩项目],[奖惩类型],[奖惩金额]) values ('加班','奖励',20)"));
    list->loadWindowData();
    auto *tree = list->findChild<QTreeWidget *>(S("TreeView2"));
    ASSERT_EQ(tree->topLevelItem(0)->text(0), S("奖惩项目"));
    EXPECT_EQ(tree->topLevelItem(0)->child(3)->text(0), S("加班"));
    const int before = list->recordSet().recordCount();
    list->trees().filterCat(tree->topLevelItem(0));
    EXPECT_EQ(list->recordSet().recordCount(), before) << "a top node changes nothing";
    list->trees().filterCat(tree->topLevelItem(1)->child(1));
    QStringList shown;
    for (int r = 0; r < list->recordSet().recordCount(); ++r)
        shown << list->recordSet().valueAt(r, S("员工编号")).toString();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{S("1001"), S("1002")})) << "the scope's penalties only";
}

TEST_P(MonthRecordWindows, ThePagesOpenByRightAndPrintBehindThePrintRight)
{
    dm.op.rightJcFind = dm.op.rightKhFind = true;
    dm.op.rightJcMan = dm.op.rightKhMan = false;
    struct Case {
        const char *page;
        const char *window;
        QStringList denied;
        QStringList allowed; // the query entry first
    };
    const Case cases[] = {{"TfrmSunjc", "TfrmJiangCheng", {S("Image1"), S("Image8"), S("Image6"), S("Image10")}, {S("Image7"), S("Image9")}},
                          {"Tfrmsunkh", "TfrmKaohe", {S("Image1"), S("Image8"), S("Image6")}, {S("Image7"), S("Image9")}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        auto *page = windows->as<NavigatorPanel>(S::fromLatin1(c.page));
        for (const S &entry : c.denied) {
            script.clear();
            EXPECT_EQ(page->clickEntry(entry), OpenOutcome::NoRight) << entry.toStdString();
            EXPECT_EQ(script.texts(), QStringList{S("您没有操作此功能的权限！")});
        }
        RecordServices::current().advancedQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
            return std::nullopt;
        };
        EXPECT_EQ(page->clickEntry(c.allowed.at(0)), OpenOutcome::Cancelled) << "a cancelled query opens nothing";
        auto *list = windows->as<RecordListForm>(S::fromLatin1(c.window));
        whenShown(list, [] {});
        EXPECT_EQ(page->clickEntry(c.allowed.at(1)), OpenOutcome::Shown);
        dm.op.rightPrint = false;
        for (const char *name : {"SpeedButton13", "SpeedButton15"}) {
            script.clear();
            list->findChild<QToolButton *>(S::fromLatin1(name))->click();
            EXPECT_EQ(script.texts(), QStringList{S("没有操作权限！")}) << name;
        }
        dm.op.rightPrint = true;
    }
    EXPECT_EQ(db().scalar(S("select count(*) from [历史记录]")).toInt(), 0);
}

} // namespace
