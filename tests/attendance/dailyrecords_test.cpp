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

namespace {

using S = QString;

const QStringList kIdentity = {S("员工编号"), S("员工姓名"), S("所属部门"), S("职务"), S("职称"), S("工种"), S("等级"), S("身份证号")};
const QStringList kRecord = {S("考勤项目"), S("项目数值"), S("考勤日期"), S("起始日期"), S("结束日期"), S("备注"), S("所属月份")};

class DailyRecordWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(QDate(2024, 5, 31));
        insertWorkers();
        // Each worker with an identity of their own.
        for (const auto &[no, title, trade, level, id] :
             {std::tuple{"1001", "技师", "钳工", "一级", "110101199001010011"},
              std::tuple{"1002", "助理工程师", "焊工", "二级", "110101199002020022"},
              std::tuple{"1003", "工程师", "电工", "三级", "110101199003030033"}})
            db().exec(S("update [人事档案] set [职称]=?,[工种]=?,[等级]=?,[身份证号]=? where [编号]=?"),
                      {S::fromUtf8(title), S::fromUtf8(trade), S::fromUtf8(level), S::fromLatin1(id), S::fromLatin1(no)});
        // Entered items out of their numbers' order, and a computed one between them.
        db().exec(S("insert into [考勤项目] ([序号],[考勤项目],[项目类型]) values "
                    "(4,'事假','平时录入项目'),(1,'迟到','平时录入项目'),(2,'出勤率','自动计算项目')"));
        pickedColumns = {S("所属部门"), S("职务"), S("职称"), S("工种"), S("等级"), S("身份证号")};
        registerWindows();
        registerAttendancePages(*windows);
        dm.op.rightKqRc = true;
        dm.op.rightKqFind = true;
    }
    RecordListForm *list() { return manageList("TfrmKaoqinRc", S("考勤信息")); }
    static QLineEdit *line(RecordEditForm &e, const char *name) { return e.findChild<QLineEdit *>(S::fromLatin1(name)); }
    static QComboBox *itemBox(RecordEditForm &e) { return e.findChild<QComboBox *>(S("DBComboBox1")); }
    static QStringList items(RecordEditForm &e)
    {
        QStringList out;
        for (int i = 0; i < itemBox(e)->count(); ++i)
            out << itemBox(e)->itemText(i);
        return out;
    }
    static void typeItem(RecordEditForm &e, const S &text) { typeInto(itemBox(e)->lineEdit(), text); }
    static void save(RecordEditForm &e) { e.findChild<QPushButton *>(S("BitBtn1"))->click(); }
    // A save for the picked employees, its batch question answered yes.
    void saveAdded(RecordEditForm &e)
    {
        script.answer(Prompt::Answer::Yes);
        save(e);
    }
    static bool focused(RecordEditForm &e, QWidget *box)
    {
        auto *combo = qobject_cast<QComboBox *>(box);
        return e.focusWidget() == box || (combo && e.focusWidget() == combo->lineEdit());
    }
    // 添加考勤 for the picked employees; `act` runs in the shown edit window.
    void add(RecordListForm *l, const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        pick(numbers);
        whenShown(l->editForm(), [&] { act(*l->editForm()); });
        l->findChild<QToolButton *>(S("addButton"))->click();
    }
    QStringList rows(const QStringList &columns)
    {
        return tableRows(db(), S("考勤信息"), columns, S("order by [员工编号],[编号]"));
    }
    void insertRecord(const char *number, const char *department, const char *date, const char *item = "迟到")
    {
        db().exec(S("insert into [考勤信息] ([员工编号],[员工姓名],[所属部门],[考勤项目],[项目数值],[考勤日期],[所属月份]) "
                    "values (?,'某',?,?,1,?,?)"),
                  {S::fromLatin1(number), S::fromUtf8(department), S::fromUtf8(item), S::fromLatin1(date),
                   S::fromLatin1(date).left(7)});
    }
    static QStringList listed(RecordListForm *l)
    {
        QStringList out;
        for (int r = 0; r < l->recordSet().recordCount(); ++r)
            out << l->recordSet().valueAt(r, S("员工编号")).toString();
        return out;
    }
};
KORVAN_ENGINES(DailyRecordWindows);

TEST_P(DailyRecordWindows, ThreePickedEmployeesGetTheSameRecordEachWithTheirOwnIdentity)
{
    RecordListForm *l = list();
    add(l, {S("1001"), S("1002"), S("1003")}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.objectName(), S("TfrmaddKqrc"));
        EXPECT_EQ(e.windowTitle(), S("添加日常考勤"));
        EXPECT_TRUE(focused(e, itemBox(e))) << "the item takes the focus";
        auto *picked = e.findChild<DataGrid *>(S("DBGridEh1"));
        ASSERT_EQ(picked->recordSet()->recordCount(), 3);
        EXPECT_EQ(picked->columnTitle(1), S("编号"));
        EXPECT_EQ(picked->columnTitle(2), S("姓名"));
        EXPECT_EQ(picked->footerText(1), S("合计"));
        EXPECT_EQ(picked->footerText(2), S("3"));
        // A new record: value 0, its three dates today.
        EXPECT_EQ(line(e, "DBEdit9")->text(), S("0"));
        for (const char *date : {"DBDateTimeEditEh1", "DBDateTimeEditEh2", "DBDateTimeEditEh3"})
            EXPECT_EQ(line(e, date)->text(), S("2024-05-31")) << date;
        EXPECT_EQ(itemBox(e)->currentText(), S());
        itemBox(e)->setCurrentIndex(itemBox(e)->findText(S("事假")));
        typeInto(line(e, "DBEdit9"), S("1.5"));
        typeInto(line(e, "DBDateTimeEditEh2"), S("2024-05-30"));
        e.findChild<QPlainTextEdit *>(S("DBMemo1"))->setPlainText(S("病假条"));
        saveAdded(e);
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_EQ(script.texts(), (QStringList{S("是否确定进行批量添加？"), S("保存成功！")}));
    EXPECT_EQ(script.shown().first().caption, S("批量添加"));
    const QStringList records = rows(kRecord);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records.at(0), S("事假|1.5|2024-05-31|2024-05-30|2024-05-31|病假条|2024-05"));
    EXPECT_EQ(records.at(1), records.at(0));
    EXPECT_EQ(records.at(2), records.at(0));
    EXPECT_EQ(rows(kIdentity), (QStringList{S("1001|张三|总公司\\生产部|工人|技师|钳工|一级|110101199001010011"),
                                            S("1002|李四|总公司\\生产部|工人|助理工程师|焊工|二级|110101199002020022"),
                                            S("1003|王五|总公司\\生产部|工人|工程师|电工|三级|110101199003030033")}));
    // The list sums the values under its columns.
    l->showAllRows();
    DataGrid *grid = l->grid();
    EXPECT_EQ(grid->footerText(grid->columnOf(S("员工编号"))), S("合计"));
    EXPECT_EQ(grid->footerText(grid->columnOf(S("员工姓名"))), S("3"));
    EXPECT_EQ(grid->footerText(grid->columnOf(S("项目数值"))), S("4.5"));
}

TEST_P(DailyRecordWindows, TheMonthFollowsTheDateInASingleAndABatchModify)
{
    RecordListForm *l = list();
    add(l, {S("1001")}, [&](RecordEditForm &e) {
        typeItem(e, S("迟到"));
        saveAdded(e);
    });
    EXPECT_EQ(rows({S("考勤日期"), S("所属月份")}), QStringList{S("2024-05-31|2024-05")});
    script.clear();

    // Modifying the record: the identity read-only, the date moved to June.
    l = list();
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        EXPECT_EQ(e.windowTitle(), S("修改日常考勤"));
        for (const S &field : kIdentity) {
            auto *box = e.findChild<QLineEdit *>(field);
            ASSERT_NE(box, nullptr) << field.toStdString();
            EXPECT_TRUE(box->isVisible() && box->isReadOnly()) << field.toStdString();
        }
        EXPECT_EQ(e.findChild<QLineEdit *>(S("员工编号"))->text(), S("1001"));
        typeInto(line(e, "DBDateTimeEditEh1"), S("2024-06-01"));
        save(e);
    });
    l->editRecord();
    EXPECT_EQ(script.texts(), QStringList{S("保存成功！")});
    EXPECT_EQ(rows({S("考勤日期"), S("所属月份")}), QStringList{S("2024-06-01|2024-06")});

    // A batch modify of two May records to 2024-06-01 through the date dialog moves both to June.
    db().exec(S("delete from [考勤信息]"));
    insertRecord("1001", "总公司\\生产部", "2024-05-31");
    insertRecord("1002", "总公司\\生产部", "2024-05-31", "事假");
    RecordServices::current().pickDate = [](const QVariant &current) -> std::optional<QString> {
        EXPECT_EQ(DateText::fromVariant(current).toString(), S("2024-05-31"));
        return S("2024-06-01");
    };
    l = list();
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        EXPECT_EQ(e.windowTitle(), S("批量修改信息"));
        auto *batch = e.findChild<DataGrid *>(S("DBGridEh2"));
        ASSERT_TRUE(batch->isVisible());
        EXPECT_EQ(batch->columnTitle(1), S("所属月份"));
        EXPECT_EQ(batch->footerText(batch->columnOf(S("员工编号"))), S("合计"));
        EXPECT_EQ(batch->footerText(batch->columnOf(S("员工姓名"))), S("2"));
        EXPECT_EQ(batch->footerText(batch->columnOf(S("项目数值"))), S("2"));
        EXPECT_EQ(e.findChild<QPushButton *>(S("findRowsButton"))->text(), S("查找要修改的记录"));
        EXPECT_EQ(e.findChild<QPushButton *>(S("allRowsButton"))->text(), S("全部记录"));
        QTest::mouseClick(line(e, "DBDateTimeEditEh1"), Qt::LeftButton);
        EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), S("2024-06-01"));
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    script.clear();
    l->batchEdit();
    EXPECT_EQ(script.texts(), (QStringList{S("是否确定进行批量修改？"), S("保存成功！")}));
    EXPECT_EQ(rows({S("员工编号"), S("考勤项目"), S("考勤日期"), S("所属月份")}),
              (QStringList{S("1001|迟到|2024-06-01|2024-06"), S("1002|事假|2024-06-01|2024-06")}));
}

TEST_P(DailyRecordWindows, TheItemBoxOffersTheEnteredItemsAtEveryShowingAndKeepsTypedNames)
{
    RecordListForm *l = list();
    add(l, {S("1001")}, [&](RecordEditForm &e) {
        EXPECT_EQ(items(e), (QStringList{S("迟到"), S("事假")})) << "entered items by their numbers";
        EXPECT_TRUE(itemBox(e)->isEditable());
        typeItem(e, S("出勤率"));
        saveAdded(e);
    });
    db().exec(S("insert into [考勤项目] ([序号],[考勤项目],[项目类型]) values (3,'早退','平时录入项目')"));
    add(l, {S("1002")}, [&](RecordEditForm &e) {
        EXPECT_EQ(items(e), (QStringList{S("迟到"), S("早退"), S("事假")})) << "read again at this showing";
        typeItem(e, S("调休"));
        saveAdded(e);
    });
    EXPECT_EQ(rows({S("员工编号"), S("考勤项目")}), (QStringList{S("1001|出勤率"), S("1002|调休")}));
}

TEST_P(DailyRecordWindows, TheChecksOfASaveComeInOrderAndWriteNothing)
{
    RecordListForm *l = list();
    add(l, {S("1001")}, [&](RecordEditForm &e) {
        struct Step {
            std::function<void()> fix; // what the operator changes before the save
            const char *message;
            QWidget *box;
            QString shownDate; // the date box as the operator left it
        };
        QLineEdit *date = line(e, "DBDateTimeEditEh1");
        QLineEdit *value = line(e, "DBEdit9");
        const QList<Step> steps = {
            {[] {}, "请选择考勤项目！", itemBox(e), S("2024-05-31")},
            {[&] { typeItem(e, S("迟到")); typeInto(date, S()); }, "考勤日期必须填写！", date, S()},
            {[&] { typeInto(date, S("2024-02-30")); }, "【考勤日期】不是正确的日期！", date, S("2024-02-30")},
            {[&] { typeInto(date, S("abc")); }, "【考勤日期】不是正确的日期！", date, S("abc")},
            {[&] { typeInto(date, S("2024-02-29")); typeInto(value, S("1x")); }, "【项目数值】必须输入数字！", value,
             S("2024-02-29")},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.message);
            s.fix();
            // The focus elsewhere, so that the refusal is seen to move it.
            e.findChild<QPlainTextEdit *>(S("DBMemo1"))->setFocus();
            script.clear();
            save(e);
            ASSERT_EQ(script.texts(), QStringList{S::fromUtf8(s.message)}) << "no question before a refusal";
            EXPECT_EQ(script.last().caption, S("提示"));
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            EXPECT_TRUE(focused(e, s.box)) << "the focus on the box";
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(date->text(), s.shownDate);
            EXPECT_TRUE(rows({S("员工编号")}).isEmpty()) << "nothing written";
        }
        EXPECT_EQ(value->text(), S("1x"));
        typeInto(value, S("2"));
        script.clear();
        saveAdded(e);
        EXPECT_EQ(script.texts(), (QStringList{S("是否确定进行批量添加？"), S("保存成功！")}));
    });
    EXPECT_EQ(rows({S("考勤项目"), S("项目数值"), S("考勤日期"), S("所属月份")}), QStringList{S("迟到|2|2024-02-29|2024-02")});
}

TEST_P(DailyRecordWindows, ARefusedSaveIsShownAndLeavesTheWindowAsItWas)
{
    DbRefusal refusal(db(), S("考勤信息"), S("insert"), S("new.\"员工编号\" = '1002'"), S("考勤记录被拒绝"));
    RecordListForm *l = list();
    add(l, {S("1001"), S("1002"), S("1003")}, [&](RecordEditForm &e) {
        typeItem(e, S("事假"));
        typeInto(line(e, "DBEdit9"), S("3"));
        typeInto(line(e, "DBDateTimeEditEh1"), S("2024-04-30"));
        saveAdded(e);
        EXPECT_EQ(script.last().caption, S("错误"));
        EXPECT_TRUE(script.last().text.contains(S("考勤记录被拒绝"))) << script.last().text.toStdString();
        EXPECT_FALSE(script.texts().contains(S("保存成功！")));
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(itemBox(e)->currentText(), S("事假"));
        EXPECT_EQ(line(e, "DBEdit9")->text(), S("3"));
        EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), S("2024-04-30"));
        EXPECT_EQ(e.findChild<DataGrid *>(S("DBGridEh1"))->recordSet()->recordCount(), 3) << "the picked employees stay";
        EXPECT_EQ(l->recordSet().state(), RecordSet::State::Insert) << "the row still pending";
        EXPECT_TRUE(rows({S("员工编号")}).isEmpty()) << "no row of the batch kept";
        e.findChild<QPushButton *>(S("BitBtn3"))->click();
    });
    EXPECT_EQ(l->recordSet().state(), RecordSet::State::Browse) << "closing cancels the pending row";
    EXPECT_TRUE(rows({S("员工编号")}).isEmpty());
}

TEST_P(DailyRecordWindows, TheTreesKeepADepartmentApartFromOnesThatOnlyBeginLikeIt)
{
    dm.op.depRight = S("总公司");
    dm.op.firstDep = S("总公司");
    const int root = rootDepartmentId(db());
    const int sales = insertDepartment(db(), root, S("销售部"), 1);
    insertDepartment(db(), sales, S("一组"), 1);
    insertDepartment(db(), root, S("销售部二"), 2);
    db().exec(S("insert into [职务] ([职务]) values ('工人'),('组长')"));
    insertRecord("2001", "总公司\\销售部", "2024-04-02");
    insertRecord("2002", "总公司\\销售部\\一组", "2024-05-02");
    insertRecord("2003", "总公司\\销售部二", "2024-05-03");
    insertRecord("1001", "总公司\\生产部", "2024-05-01");
    db().exec(S("update [考勤信息] set [职务]='组长' where [员工编号] in ('2002','2003')"));
    RecordListForm *l = list();
    l->loadWindowData();

    auto *pages = l->findChild<QTabWidget *>(S("PageControl1"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), S("部门列表"));
    EXPECT_EQ(pages->tabText(1), S("其他属性"));
    EXPECT_EQ(pages->currentIndex(), 0);

    // The whole scope, the latest month first and by number within a month.
    l->showAllRows();
    EXPECT_EQ(listed(l), (QStringList{S("1001"), S("2002"), S("2003"), S("2001")}));

    auto *departments = l->findChild<QTreeWidget *>(S("TreeView1"));
    const QList<QTreeWidgetItem *> found = departments->findItems(S("销售部"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    l->trees().filterDep(found.first());
    EXPECT_EQ(listed(l), (QStringList{S("2002"), S("2001")})) << "销售部 and below it, not 销售部二";

    // 职务 组长 within the scope; an attribute the records do not keep filters nothing.
    auto *attributes = l->findChild<QTreeWidget *>(S("TreeView2"));
    QTreeWidgetItem *leader = attributes->findItems(S("组长"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(leader, nullptr);
    l->trees().filterCat(leader);
    EXPECT_EQ(listed(l), (QStringList{S("2002"), S("2003")}));
    QTreeWidgetItem *sex = attributes->findItems(S("男"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(sex, nullptr);
    script.clear();
    l->trees().filterCat(sex);
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(listed(l), (QStringList{S("2002"), S("2003")}));
}

TEST_P(DailyRecordWindows, TheEntryAndTheMenuItemsOpenTheListInTheirModes)
{
    insertRecord("1001", "总公司\\生产部", "2024-05-02");
    insertRecord("1009", "总公司\\销售部", "2024-05-02");
    QueryFields asked;
    S askedTitle;
    RecordServices::current().advancedQuery = [&](const QueryFields &fields, const S &title) -> std::optional<S> {
        asked = fields;
        askedTitle = title;
        return S("where [员工编号]='1001'");
    };
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunKq"));
    auto *l = windows->as<RecordListForm>(S("TfrmKaoqinRc"));
    struct Case {
        std::function<void()> open;
        const char *caption;
        bool manage;
    };
    const QList<Case> cases = {
        {[&] { EXPECT_EQ(page->clickEntry(S("Image8")), OpenOutcome::Shown); }, "日常考勤记录", true},
        {[&] { runMenu("N225"); }, "日常考勤查询", false},
        {[&] { runMenu("N228"); }, "日常考勤报表", false},
    };
    bool editOpened = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        bool shown = false;
        editOpened = false;
        whenShown(l, [&] {
            shown = true;
            EXPECT_EQ(l->windowTitle(), S::fromUtf8(c.caption));
            EXPECT_EQ(l->isManageMode(), c.manage);
            EXPECT_EQ(listed(l), QStringList{S("1001")}) << "the scope";
            // A double-click edits the row only where the list is managed
            // (elsewhere no edit window waits to be shown).
            if (c.manage)
                whenShown(l->editForm(), [&] {
                    editOpened = true;
                    l->editForm()->cancelEdit();
                });
            Q_EMIT l->grid()->rowDoubleClicked(1);
            EXPECT_FALSE(l->editForm()->isVisible());
            EXPECT_EQ(editOpened, c.manage);
            EXPECT_EQ(l->recordSet().state(), RecordSet::State::Browse);
        });
        c.open();
        EXPECT_TRUE(shown);
    }
    EXPECT_EQ(askedTitle, S("日常考勤_高级查询"));
    EXPECT_EQ(asked.text, (QStringList{S("员工编号"), S("员工姓名"), S("所属部门"), S("考勤项目"), S("所属月份"), S("职称"),
                                       S("职务"), S("工种"), S("等级"), S("身份证号"), S("备注")}));
    EXPECT_EQ(asked.number, QStringList{S("项目数值")});
    EXPECT_EQ(asked.date, (QStringList{S("考勤日期"), S("起始日期"), S("结束日期")}));

    // The two strips and the print menu.
    const auto captions = [&](const char *bar) {
        QStringList out;
        for (QToolButton *b : l->findChild<QWidget *>(S::fromLatin1(bar))->findChildren<QToolButton *>())
            out << b->text();
        return out;
    };
    EXPECT_EQ(captions("Image1"), (QStringList{S("添加考勤"), S("单个修改"), S("批量修改"), S("单个删除"), S("批量删除"),
                                               S("考勤查询"), S("全部记录"), S("报表打印"), S("导出数据"), S("导入数据"),
                                               S("隐藏部门"), S("关闭窗口")}));
    EXPECT_EQ(captions("Panel1"),
              (QStringList{S("考勤查询"), S("全部记录"), S("报表打印"), S("导出数据"), S("关闭窗口")}));
    QStringList menu;
    for (QAction *a : l->findChild<QMenu *>(S("PopupMenu2"))->actions())
        menu << a->text();
    EXPECT_EQ(menu, (QStringList{S("打印日常考勤记录报表"), S("设计日常考勤记录报表")}));
    // The reduced strip prints the records at once, behind the print right.
    dm.op.rightPrint = true;
    QString printed;
    RecordServices::current().printReport = [&](RecordSet &, const S &name, const DataGrid *, const S &) { printed = name; };
    l->findChild<QToolButton *>(S("printButton2"))->click();
    EXPECT_EQ(printed, S("kaoqin"));
    dm.op.rightPrint = false;
    script.clear();
    printed.clear();
    l->findChild<QToolButton *>(S("printButton2"))->click();
    EXPECT_EQ(script.texts(), QStringList{S("没有操作权限！")});
    EXPECT_TRUE(printed.isEmpty());
}

TEST_P(DailyRecordWindows, DeletingAsksAboutTheCurrentRecord)
{
    insertRecord("1001", "总公司\\生产部", "2024-05-02");
    RecordListForm *l = list();
    script.answer(Prompt::Answer::Yes);
    l->findChild<QToolButton *>(S("deleteButton"))->click();
    EXPECT_EQ(script.last().text, S("是否确定删除当前考勤记录？"));
    EXPECT_EQ(script.last().caption, S("删除确认"));
    EXPECT_TRUE(rows({S("员工编号")}).isEmpty());
}

} // namespace
