// The employee picker TfrmSelYg offscreen on both engines: opening, search,
// the department tree, adding and removing, accepting, and the advanced query.
#include "query_fixture.h"
#include "window_helpers.h"

#include "frame/dmtrees.h"
#include "frame/query/selYgDlg.h"
#include "frame/query/findDlg.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/gridtexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Drives the employee picker over a small archive in which five of six employees lie inside the
// signed-in operator's scope. The fixture stores the departments and employees, signs in as zhang
// and builds the windows; each test then shows the picker, clicks its buttons by object name and
// reads the outcome from labels, grids and record sets. The found list (ADOQuery4) is narrowed by
// the search box, the tree and the advanced query, while the pick list (ADOQuery1) is kept per
// operator in [选择员工] and so outlives the window. Prompts are caught by the script, which keeps
// them until it is cleared.
class PickerWindow : public QueryTest {
protected:
    void prepare() override
    {
        const int root = rootDepartmentId(db());
        const int sales = insertDepartment(db(), root, u"销售部"_s, 1);
        insertDepartment(db(), sales, u"华东"_s, 1);
        // The name begins with the characters of 销售部, so a scope test that compared path
        // beginnings without the separator would let this department in and the expected counts of
        // 5 would become 6.
        insertDepartment(db(), root, u"销售部二"_s, 2);
        const QString s = u"总公司\\销售部"_s;
        // 0002 alone is out of scope. 10001 contains 0001, and 0101 carries 0001 in the name
        // instead of the number, which lets the search test tell a match by number from a match by
        // name.
        for (const Employee &e : {
                 Employee{u"0001"_s, u"李明"_s, u"男"_s, 35, s},
                 Employee{u"0003"_s, u"李红"_s, u"女"_s, 41, s + u"\\华东"_s},
                 Employee{u"0005"_s, u"张伟"_s, u"男"_s, 25, s},
                 Employee{u"10001"_s, u"赵六"_s, u"男"_s, 33, s},
                 Employee{u"0101"_s, u"陈0001"_s, u"女"_s, 29, s},
                 Employee{u"0002"_s, u"O'Neil"_s, u"男"_s, 38, u"总公司\\销售部二"_s},
             })
            insertEmployee(db(), e);
        login(s, u"销售部"_s, u"zhang"_s);
        makeWindows();
    }
    // Each window is built from the one before it, so the old ones go in reverse: picker and find
    // are destroyed first, and the assignment to zhtj then destroys a window nothing else is built
    // on. Calling it again in a test gives fresh windows over the same stored data.
    void makeWindows()
    {
        picker.reset();
        find.reset();
        zhtj = std::make_unique<TfrmZhtj>(dm);
        find = std::make_unique<Tfrmfind>(dm, *zhtj);
        picker = std::make_unique<TfrmSelYg>(dm, *find);
    }
    // The windows go before the base class takes its turn, so none of them is left when the
    // database fixture is torn down.
    void TearDown() override
    {
        picker.reset();
        find.reset();
        zhtj.reset();
        DbTest::TearDown();
    }

    QString found() { return child<QLabel>(picker.get(), "Label5")->text(); }
    QString picked() { return child<QLabel>(picker.get(), "Label4")->text(); }
    QLineEdit *search() { return child<QLineEdit>(picker.get(), "Edit1"); }
    QTreeWidget *tree() { return child<QTreeWidget>(picker.get(), "TreeView1"); }
    // The exact match keeps 销售部 from finding 销售部二. The search covers every depth and gives null
    // when the tree has no such node.
    QTreeWidgetItem *node(const QString &text)
    {
        const QList<QTreeWidgetItem *> items = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    // Setting the current item raises no itemClicked in Qt, so the signal is sent by hand. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    void clickNode(const QString &text)
    {
        QTreeWidgetItem *n = node(text);
        ASSERT_NE(n, nullptr) << text.toStdString();
        tree()->setCurrentItem(n);
        Q_EMIT tree()->itemClicked(n, 0);
    }
    // Rows count from 0 here, whereas setRecNo counts from 1: record 2 of the opening list is row
    // 1, employee 0003.
    QStringList foundNumbers()
    {
        QStringList out;
        RecordSet &rs = picker->ADOQuery4();
        for (int row = 0; row < rs.recordCount(); ++row)
            out.append(rs.valueAt(row, u"编号"_s).toString());
        return out;
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<TfrmZhtj> zhtj;
    std::unique_ptr<Tfrmfind> find;
    std::unique_ptr<TfrmSelYg> picker;
};

TEST_P(PickerWindow, OpeningListsTheScopeAndThePickList)
{
    showActive(picker.get());
    EXPECT_EQ(picker->windowTitle(), u"选择员工"_s);
    EXPECT_EQ(picker->size(), QSize(TfrmSelYg::kWidth, TfrmSelYg::kHeight));
    EXPECT_EQ(found(), u"5"_s);
    EXPECT_EQ(picked(), u"0"_s);
    // The order is by number and not by insertion: 10001 was stored before 0101 but is listed
    // after it.
    EXPECT_EQ(foundNumbers(), (QStringList{u"0001"_s, u"0003"_s, u"0005"_s,
                                           u"0101"_s, u"10001"_s}));
    EXPECT_NE(node(u"华东"_s), nullptr);
    EXPECT_FALSE(picker->isOk);
}

// The count goes 1, 1, 5, 4, 0: add the current row, add it again, add all found rows, remove one,
// remove all.
TEST_P(PickerWindow, PickingTheSameEmployeeTwiceGivesOneRow)
{
    showActive(picker.get());
    click(picker.get(), "SpeedButton1");
    click(picker.get(), "SpeedButton1");
    EXPECT_EQ(picked(), u"1"_s);
    EXPECT_EQ(picker->ADOQuery1().value(u"员工编号"_s).toString(), u"0001"_s);
    // 0001 is already picked, so adding all five found rows gives 5 and not 6.
    click(picker.get(), "SpeedButton2");
    EXPECT_EQ(picked(), u"5"_s);
    click(picker.get(), "SpeedButton3");
    EXPECT_EQ(picked(), u"4"_s);
    click(picker.get(), "SpeedButton5");
    EXPECT_EQ(picked(), u"0"_s);
    // Double-clicks: on the found grid adds, on the pick grid removes.
    picker->ADOQuery4().setRecNo(2);
    // The current record was set to 2 beforehand, so the row in the signal and the record set
    // agree on 0003.
    Q_EMIT child<DataGrid>(picker.get(), "DBGridEh2")->rowDoubleClicked(2);
    EXPECT_EQ(picked(), u"1"_s);
    EXPECT_EQ(picker->ADOQuery1().value(u"员工编号"_s).toString(), u"0003"_s);
    Q_EMIT child<DataGrid>(picker.get(), "DBGridEh1")->rowDoubleClicked(1);
    EXPECT_EQ(picked(), u"0"_s);
    EXPECT_TRUE(script.shown().isEmpty());
}

// The text is looked for inside the numbers first, and names count only when no number matches. So
// 0001 gives 0001 and 10001 but not 0101, whose name holds it, while 张 is in no number and falls
// through to 张伟.
TEST_P(PickerWindow, SearchByNumberFirstThenByName)
{
    showActive(picker.get());
    // Must show: "0001" finds by number.
    search()->setText(u"0001"_s);
    EXPECT_EQ(foundNumbers(), (QStringList{u"0001"_s, u"10001"_s}));
    EXPECT_EQ(found(), u"2"_s);
    search()->setText(u"张"_s);
    EXPECT_EQ(foundNumbers(), QStringList{u"0005"_s});
    // This employee exists in the archive, but in 销售部二, so the empty result comes from the scope
    // and not from a missing row.
    search()->setText(u"O'Neil"_s);
    EXPECT_TRUE(foundNumbers().isEmpty()) << "outside the scope";
    EXPECT_EQ(found(), u"0"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << "a quote does not break the search";
    click(picker.get(), "SpeedButton1");
    EXPECT_EQ(script.last().text, u"请先查找员工！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    click(picker.get(), "SpeedButton2");
    // Adding one and adding all each refuse an empty found list with a prompt of their own, hence
    // two in total.
    EXPECT_EQ(script.shown().size(), 2);
    EXPECT_EQ(picked(), u"0"_s);

    // The box keeps its text at the next showing while the list shows the scope.
    picker->hide();
    showActive(picker.get());
    EXPECT_EQ(search()->text(), u"O'Neil"_s);
    EXPECT_EQ(found(), u"5"_s);
}

TEST_P(PickerWindow, AnEmptyPickListIsRefused)
{
    showActive(picker.get());
    click(picker.get(), "SpeedButton7");
    EXPECT_EQ(script.last().text, u"请选择一个员工！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->isOk);
    EXPECT_TRUE(search()->hasFocus());
    script.clear();
    // Return in the search box takes the same path as SpeedButton7. The script was cleared just
    // before, so this message can't be the one left by the button.
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_EQ(script.last().text, u"请选择一个员工！"_s);
}

TEST_P(PickerWindow, EscapeDoesNotCloseIt)
{
    showActive(picker.get());
    // Five picks are made first so that an Escape which emptied the list would show in the count.
    click(picker.get(), "SpeedButton2");
    QTest::keyClick(search(), Qt::Key_Escape);
    // Escape goes to the window as well as to the search box, since either of them could handle
    // the key.
    QTest::keyClick(picker.get(), Qt::Key_Escape);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picked(), u"5"_s);
    click(picker.get(), "SpeedButton8");
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(picker->isOk);
}

TEST_P(PickerWindow, EnterAcceptsOnTheFirstRowAndTheListSurvives)
{
    showActive(picker.get());
    click(picker.get(), "SpeedButton2");
    // The cursor is moved off the first row so that record 1 after accepting can only come from
    // the accept itself.
    picker->ADOQuery1().setRecNo(3);
    search()->setFocus();
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_TRUE(picker->isOk);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->ADOQuery1().recNo(), 1);
    EXPECT_EQ(picker->ADOQuery1().value(u"员工编号"_s).toString(), u"0001"_s);

    // Closed with 关闭窗口 and opened again in a new window: the same rows.
    makeWindows();
    showActive(picker.get());
    EXPECT_EQ(picked(), u"5"_s);
    click(picker.get(), "SpeedButton8");
    EXPECT_FALSE(picker->isOk);
    EXPECT_FALSE(picker->isVisible());

    // Per operator.
    login(u"总公司\\销售部"_s, u"销售部"_s, u"wang"_s);
    // The windows are not rebuilt here: the same picker reads the list of whoever is signed in at
    // each showing, and wang has picked nobody.
    showActive(picker.get());
    EXPECT_EQ(picked(), u"0"_s);
}

// The pick list outlasts the picker. Opened again after another workstation
// moved 0003 and renamed 0005, the picker's list shows each employee as the
// archive holds him now, and so does the result the caller reads; 0001, who
// left the archive, keeps his last copy (a save refuses him by number).
TEST_P(PickerWindow, OpenedAgainThePickListShowsEachEmployeeAsTheArchiveHoldsHimNow)
{
    showActive(picker.get());
    // The pick list keeps this order of picking, which differs from the order by number. The
    // search for 0001 also lists 10001, and the button takes the current record, which is the
    // first.
    for (const QString &number : {u"0003"_s, u"0005"_s, u"0001"_s}) {
        search()->setText(number);
        click(picker.get(), "SpeedButton1");
    }
    click(picker.get(), "SpeedButton7");
    ASSERT_TRUE(picker->isOk);
    auto *grid = child<DataGrid>(picker.get(), "DBGridEh1");
    // Each row is the eight grid cells joined by a bar. The fifth is 职称 and the eighth 身份证号, both
    // empty until the other workstation fills them in.
    const QStringList asPicked = {u"0003|李红|总公司\\销售部\\华东|职员||||"_s, u"0005|张伟|总公司\\销售部|职员||||"_s,
                                u"0001|李明|总公司\\销售部|职员||||"_s};
    EXPECT_EQ(gridRows(grid), asPicked);

    // A second connection plays the other workstation, so the picker learns of the changes only by
    // reading the database again.
    std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(u"update [人事档案] set [所属部门]='总公司\\销售部',[职务]='主管',[职称]='工程师',[基本工资]=4200 "
                 "where [编号]='0003'"_s);
    other->exec(u"update [人事档案] set [姓名]='张伟伟',[身份证号]='110101199909090011' where [编号]='0005'"_s);
    other->exec(u"delete from [人事档案] where [编号]='0001'"_s);

    showActive(picker.get());
    const QStringList now = {u"0003|李红|总公司\\销售部|主管|工程师|||"_s,
                             u"0005|张伟伟|总公司\\销售部|职员||||110101199909090011"_s,
                             u"0001|李明|总公司\\销售部|职员||||"_s};
    EXPECT_EQ(gridRows(grid), now);
    EXPECT_EQ(picked(), u"3"_s);
    click(picker.get(), "SpeedButton7");
    ASSERT_TRUE(picker->isOk);
    RecordSet &result = picker->ADOQuery1();
    EXPECT_EQ(result.value(u"所属部门"_s).toString(), u"总公司\\销售部"_s);
    // The pay is not among the grid's cells, so it is read from the record set the caller gets.
    EXPECT_DOUBLE_EQ(result.value(u"基本工资"_s).toDouble(), 4200);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
}

// A pick that another workstation moved out of the operator's scope is
// dropped from his pick list as the picker opens again, with a sentence
// naming him; the windows fed from the list never see him.
TEST_P(PickerWindow, APickMovedOutOfTheScopeIsDroppedWithASentence)
{
    showActive(picker.get());
    for (const QString &number : {u"0003"_s, u"0005"_s}) {
        search()->setText(number);
        click(picker.get(), "SpeedButton1");
    }
    click(picker.get(), "SpeedButton7");
    ASSERT_TRUE(picker->isOk);
    picker->hide();

    std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(u"update [人事档案] set [所属部门]='总公司\\销售部二' where [编号]='0003'"_s);
    script.clear();
    showActive(picker.get());
    auto *grid = child<DataGrid>(picker.get(), "DBGridEh1");
    EXPECT_EQ(gridRows(grid), QStringList{u"0005|张伟|总公司\\销售部|职员||||"_s});
    EXPECT_EQ(picked(), u"1"_s);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"以下员工已不在您的管理范围内，已从选择列表中移除：0003 李红（总公司\\销售部二）"_s);
    // The dropped pick is also deleted from the stored list, not merely hidden in the grid.
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工] where [操作员]='zhang'"_s).toInt(), 1);

    // Moved out while the picker is open: 选中跳转 says so and stays open.
    other->exec(u"update [人事档案] set [所属部门]='总公司\\销售部二' where [编号]='0005'"_s);
    script.clear();
    // Accepting checks the scope again. The only pick is dropped, which leaves the list empty, yet
    // the sentence naming him is the one prompt: the message about choosing an employee does not
    // follow it.
    click(picker.get(), "SpeedButton7");
    EXPECT_FALSE(picker->isOk);
    EXPECT_EQ(script.texts(), QStringList{u"以下员工已不在您的管理范围内，已从选择列表中移除：0005 张伟（总公司\\销售部二）"_s});
    EXPECT_TRUE(gridRows(grid).isEmpty());
}

TEST_P(PickerWindow, TheDepartmentTreeFiltersWithThePathBoundary)
{
    showActive(picker.get());
    clickNode(u"华东"_s);
    EXPECT_EQ(foundNumbers(), QStringList{u"0003"_s});
    EXPECT_EQ(found(), u"1"_s);
    // A department includes those below it, so 华东's 0003 is counted, while 0002 in 销售部二 is not.
    clickNode(u"销售部"_s);
    EXPECT_EQ(found(), u"5"_s);
    // The root lies above the operator's scope, and its click is accepted but still lists only the
    // five within it.
    clickNode(u"总公司"_s);
    EXPECT_EQ(found(), u"5"_s);
    EXPECT_TRUE(script.shown().isEmpty());

    // No node selected.
    tree()->setCurrentItem(nullptr);
    clickListRow(tree(), nullptr);
    EXPECT_EQ(script.last().text, u"无权操作！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(found(), u"5"_s);
}

TEST_P(PickerWindow, ANodeOutsideTheScopeOfACachedTreeIsRefused)
{
    // The whole company's tree in the cache, written by a whole-company login.
    dm.saveCache = 1;
    // The order matters: the cache is on before admin loads the tree, so the whole company is what
    // gets stored, and zhang signs in again before the picker is shown.
    login(u"总公司"_s, u"总公司"_s, u"admin"_s);
    // This tree is never looked at; it is there only to make loadDepTree run for admin.
    QTreeWidget whole;
    loadDepTree(dm, &whole);
    login(u"总公司\\销售部"_s, u"销售部"_s, u"zhang"_s);

    showActive(picker.get());
    clickNode(u"华东"_s);
    EXPECT_EQ(foundNumbers(), QStringList{u"0003"_s});
    // The cached tree offers this node although it is outside zhang's scope, so the refusal has to
    // come from the click and not from the tree's contents.
    clickNode(u"销售部二"_s);
    EXPECT_EQ(script.last().text, u"无权操作！"_s);
    EXPECT_EQ(foundNumbers(), QStringList{u"0003"_s}) << "the list stays as it was";
}

TEST_P(PickerWindow, AdvancedQueryThroughTheArchiveBuilder)
{
    showActive(picker.get());
    // The click on SpeedButton4 returns only when the query window has closed, so the operator's
    // steps are queued first and run from that window's event loop.
    QTimer::singleShot(0, find.get(), [&] {
        ASSERT_TRUE(find->isVisible());
        EXPECT_EQ(find->windowTitle(), u"人事档案_高级查询"_s);
        child<QPlainTextEdit>(find.get(), "Memo1")->setPlainText(u"性别='女'"_s);
        click(find.get(), "BitBtn1");
    });
    click(picker.get(), "SpeedButton4");
    EXPECT_TRUE(find->isOk);
    // The women in the archive are 0003 and 0101, both in scope.
    EXPECT_EQ(foundNumbers(), (QStringList{u"0003"_s, u"0101"_s}));
    EXPECT_EQ(found(), u"2"_s);

    // Cancelled: the found list stays.
    QTimer::singleShot(0, find.get(), [&] { click(find.get(), "BitBtn2"); });
    // The count of 2 from the first query must survive; a fall back to the scope would give 5.
    click(picker.get(), "SpeedButton4");
    EXPECT_EQ(found(), u"2"_s);
}

KORVAN_ENGINES(PickerWindow);

} // namespace
