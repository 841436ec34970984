// The department picker TfrmDepart, driven through its tree and buttons on
// both engines, and its rule pickDepartment.
#include "dialogtest.h"
#include "frame/frame_fixture.h"

#include "frame/dialogs/departDlg.h"
#include "frame/dmtrees.h"
#include "frame/treecache.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Tests the department picker against a small department tree in a real database, once for each
// engine. prepare() inserts the departments, sets the operator's scope and builds the picker; a
// test then narrows the scope if it needs to, shows the picker, selects a node by path and presses
// a button. The tree is rebuilt at each showing, so changes to the operator or the departments
// count only from the next showActive(). Results are read from isOk, selDep and the recorded
// prompts.
class DepartPicker : public DataModuleTest {
protected:
    void prepare() override
    {
        // Seven departments below the root make eight nodes. 生产部 occurs twice, directly under the
        // root and again under 销售部, so that tests can tell matching by path from matching by name.
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, u"生产部"_s, 1);
        const int workshop = insertDepartment(db(), production, u"一车间"_s, 1);
        insertDepartment(db(), workshop, u"甲班"_s, 1);
        insertDepartment(db(), production, u"二车间"_s, 2);
        const int sales = insertDepartment(db(), root, u"销售部"_s, 2);
        const int salesProduction = insertDepartment(db(), sales, u"生产部"_s, 1);
        insertDepartment(db(), salesProduction, u"三组"_s, 1);
        dm.rootDep = u"总公司"_s;
        setOperator(u"总公司"_s, u"总公司"_s);
        picker = std::make_unique<TfrmDepart>(dm);
    }
    void TearDown() override
    {
        // The picker was built on dm, so it is destroyed before the base teardown runs. The base
        // call must stay, as this override would otherwise replace it.
        picker.reset();
        DbTest::TearDown();
    }

    // depRight takes the full path of the scope and firstDep the name of its first-level
    // department, as in 总公司\生产部 and 生产部. For the whole company both are the root's name.
    void setOperator(const QString &depRight, const QString &firstDep)
    {
        dm.op.depRight = depRight;
        dm.op.firstDep = firstDep;
    }
    QTreeWidget *tree() const { return child<QTreeWidget>(picker.get(), "TreeView1"); }
    QPushButton *button1() const { return child<QPushButton>(picker.get(), "Button1"); }
    QPushButton *button6() const { return child<QPushButton>(picker.get(), "Button6"); }

    // The first node with this path from the top.
    QTreeWidgetItem *node(const QString &path) const
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            if (getNodePath(*it) == path)
                return *it;
        }
        // Marks the test as failed without leaving it, so the caller goes on with the null
        // pointer.
        ADD_FAILURE() << "no node " << path.toStdString();
        return nullptr;
    }
    // The iterator goes depth first, a parent before its children and a subtree before the next
    // sibling. Expected lists must be written in that order.
    QStringList paths() const
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            out.append(getNodePath(*it));
        return out;
    }
    void select(const QString &path) { tree()->setCurrentItem(node(path)); }
    // Selects a node and presses 选中当前部门.
    void accept(const QString &path)
    {
        select(path);
        button1()->click();
    }
    // Leaves the operator set to the whole company and saveCache switched on, so a test that wants
    // a narrower operator must set it after this call.
    void writeWholeCompanyCache()
    {
        setOperator(u"总公司"_s, u"总公司"_s);
        dm.saveCache = 1;
        QTreeWidget whole;
        loadDepTree(dm, &whole);
        ASSERT_TRUE(QFile::exists(depTreeCacheFile()));
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<TfrmDepart> picker;
};

TEST_P(DepartPicker, CaptionControlsAndCloseIcon)
{
    EXPECT_EQ(picker->windowTitle(), u"选择部门"_s);
    EXPECT_FALSE(picker->windowFlags().testFlag(Qt::CustomizeWindowHint)); // the usual title bar, close icon included
    EXPECT_EQ(button1()->text(), u"选中当前部门(&S)"_s);
    EXPECT_EQ(button6()->text(), u"退出当前操作(&Q)"_s);
    // The choosing button starts out hidden; setButton1Visible(true) or choose() brings it up.
    EXPECT_FALSE(picker->isButton1Visible());
    auto *note = child<QLabel>(picker.get(), "Label1");
    EXPECT_EQ(note->text(), u"添加修改删除部门到\n【系统设置】-\n【部门设置】"_s);
    EXPECT_FALSE(note->isEnabled());
}

TEST_P(DepartPicker, ShowingClearsIsOkAndRebuildsTheExpandedTree)
{
    // Both members get leftover values first, to show that the showing resets isOk but leaves
    // selDep alone.
    picker->isOk = true;
    picker->selDep = u"总公司\\旧部门"_s;
    showActive(picker.get());
    EXPECT_FALSE(picker->isOk);
    EXPECT_EQ(picker->selDep, u"总公司\\旧部门"_s); // never cleared but by a success
    EXPECT_EQ(paths(), (QStringList{u"总公司"_s, u"总公司\\生产部"_s,
                                    u"总公司\\生产部\\一车间"_s, u"总公司\\生产部\\一车间\\甲班"_s,
                                    u"总公司\\生产部\\二车间"_s, u"总公司\\销售部"_s,
                                    u"总公司\\销售部\\生产部"_s, u"总公司\\销售部\\生产部\\三组"_s}));
    // Leaves are exempt, because there is nothing in them to expand; a node with children has to
    // be open.
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded()) << getNodePath(*it).toStdString();
    // Nothing is preselected after a rebuild, so the user has to pick a node before the button has
    // any effect.
    EXPECT_EQ(picker->selectedNode(), nullptr);

    // A department added meanwhile shows at the next showing.
    picker->hide();
    // Added while the picker is hidden. As the root's last child without children of its own, it
    // must come at the very end of the depth-first list.
    insertDepartment(db(), rootDepartmentId(db()), u"财务部"_s, 3);
    showActive(picker.get());
    EXPECT_EQ(paths().last(), u"总公司\\财务部"_s);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartPicker, RootOrFirstLevelNodeMeansTheWholeScope)
{
    // The four lower nodes are 一车间, 甲班 and 二车间 from the first-level 生产部, and 三组 from the 生产部 under
    // 销售部.
    setOperator(u"总公司\\生产部"_s, u"生产部"_s);
    picker->setButton1Visible(true);
    for (const QString &path : {u"总公司"_s, u"总公司\\生产部"_s}) {
        SCOPED_TRACE(path.toStdString());
        showActive(picker.get());
        EXPECT_EQ(paths().size(), 6); // 总公司, 生产部 and the four below both departments of that name
        accept(path);
        EXPECT_TRUE(picker->isOk);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(picker->result(), QDialog::Accepted);
        // Choosing the root gives the operator's scope and not 总公司, so a narrow operator cannot
        // widen the result by picking the top node.
        EXPECT_EQ(picker->selDep, u"总公司\\生产部"_s);
    }

    // The same picker serves the new scope: the next showing reads the operator again.
    setOperator(u"总公司"_s, u"总公司"_s);
    showActive(picker.get());
    accept(u"总公司"_s);
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, u"总公司"_s);
    EXPECT_EQ(picker->selectedNodeText(), u"总公司"_s);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartPicker, NodesBelowTheFirstLevelGiveTheirPath)
{
    setOperator(u"总公司\\生产部"_s, u"生产部"_s);
    picker->setButton1Visible(true);
    showActive(picker.get());
    accept(u"总公司\\生产部\\一车间\\甲班"_s);
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, u"总公司\\生产部\\一车间\\甲班"_s);
    EXPECT_EQ(picker->selectedNodeText(), u"甲班"_s);

    showActive(picker.get());
    accept(u"总公司\\生产部\\二车间"_s);
    EXPECT_EQ(picker->selDep, u"总公司\\生产部\\二车间"_s);

    // The whole company: the path from the root.
    setOperator(u"总公司"_s, u"总公司"_s);
    showActive(picker.get());
    // Four levels deep, to show that the whole path is given and not just the last names.
    accept(u"总公司\\销售部\\生产部\\三组"_s);
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, u"总公司\\销售部\\生产部\\三组"_s);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartPicker, NoSelectionKeepsThePickerOpen)
{
    picker->setButton1Visible(true);
    picker->selDep = u"总公司\\生产部"_s;
    showActive(picker.get());
    // Qt may make the first item current when a view takes the focus, without selecting it. The
    // press must still find no selected node.
    tree()->setFocus();
    button1()->click();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->isOk);
    EXPECT_EQ(picker->selDep, u"总公司\\生产部"_s);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartPicker, ANodeOutsideTheScopeIsRefused)
{
    // Has to come before the operator is narrowed, because the helper sets the whole-company scope
    // itself.
    writeWholeCompanyCache();
    // A narrower operator is shown the cached whole-company tree.
    setOperator(u"总公司\\生产部"_s, u"生产部"_s);
    picker->setButton1Visible(true);
    showActive(picker.get());
    // The root and all seven departments, where the same operator gets six nodes without the
    // cache. The tree therefore offers nodes outside the scope, and the check at the button has to
    // refuse them.
    EXPECT_EQ(paths().size(), 8);

    // The second path ends in 生产部, the name of the operator's own department, yet is refused: the
    // scope is compared by path.
    for (const QString &outside : {u"总公司\\销售部"_s, u"总公司\\销售部\\生产部"_s,
                                   u"总公司\\销售部\\生产部\\三组"_s}) {
        SCOPED_TRACE(outside.toStdString());
        // Cleared on each pass, so the count of one belongs to this path alone.
        script.clear();
        accept(outside);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, u"无权操作！"_s);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_FALSE(picker->isOk);
    }

    script.clear();
    // No new showing is needed, since the refusals left the picker open.
    accept(u"总公司\\生产部\\一车间"_s);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, u"总公司\\生产部\\一车间"_s);

    for (const QString &whole : {u"总公司"_s, u"总公司\\生产部"_s}) {
        showActive(picker.get());
        accept(whole);
        EXPECT_TRUE(picker->isOk);
        EXPECT_EQ(picker->selDep, u"总公司\\生产部"_s);
    }
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartPicker, DoubleClickRunsButton1OnlyWhenItIsVisible)
{
    showActive(picker.get());
    // Looked up after the showing, which rebuilds the tree. The picker stays open between the two
    // double clicks, so the item can be used for both.
    QTreeWidgetItem *item = node(u"总公司\\生产部\\一车间"_s);
    const auto doubleClick = [&] {
        tree()->setCurrentItem(item);
        // visualItemRect() gives viewport coordinates, so the click has to be sent to the viewport
        // and not to the tree widget.
        const QPoint at = tree()->visualItemRect(item).center();
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    // The node is selected, but with the button hidden the double click must change nothing.
    doubleClick();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->isOk);

    picker->setButton1Visible(true);
    doubleClick();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, u"总公司\\生产部\\一车间"_s);
}

TEST_P(DepartPicker, QuitEscapeAndCloseLeaveIsOkFalse)
{
    picker->setButton1Visible(true);
    const std::function<void()> ways[] = {
        [&] { button6()->click(); },
        [&] { QTest::keyClick(tree(), Qt::Key_Escape); },
        [&] { picker->close(); },
    };
    for (const auto &quit : ways) {
        showActive(picker.get());
        // A node the operator could choose is selected, so the rejection comes from the way of
        // leaving and not from a missing choice.
        select(u"总公司\\生产部"_s);
        picker->isOk = true;
        quit();
        EXPECT_FALSE(picker->isVisible());
        EXPECT_FALSE(picker->isOk);
        EXPECT_EQ(picker->result(), QDialog::Rejected);
    }
}

TEST_P(DepartPicker, ChooseRunsTheWholeProtocol)
{
    setOperator(u"总公司\\生产部"_s, u"生产部"_s);
    // The callback is registered first because choose() returns only after the picker has closed.
    whenShown(picker.get(), [&] { accept(u"总公司\\生产部\\一车间"_s); });
    EXPECT_EQ(picker->choose(), std::optional<QString>(u"总公司\\生产部\\一车间"_s));
    EXPECT_TRUE(picker->isButton1Visible());

    whenShown(picker.get(), [&] {
        select(u"总公司\\生产部\\二车间"_s);
        button6()->click();
    });
    // An abandoned choice gives nullopt while selDep still holds the earlier path. Callers must go
    // by the returned value and not by selDep.
    EXPECT_EQ(picker->choose(), std::nullopt);
    EXPECT_EQ(picker->selDep, u"总公司\\生产部\\一车间"_s);
}

TEST_P(DepartPicker, OperatorWithoutADepartment)
{
    setOperator(u"无"_s, u"无"_s);
    picker->setButton1Visible(true);
    showActive(picker.get());
    // The scope node hangs below the root in the tree, but choosing it gives the operator's
    // depRight, plain 无, and not the tree path 总公司\无.
    EXPECT_EQ(paths(), (QStringList{u"总公司"_s, u"总公司\\无"_s}));
    accept(u"总公司\\无"_s);
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, u"无"_s);
}

TEST_P(DepartPicker, PickDepartmentWithoutTheWindow)
{
    setOperator(u"总公司\\生产部"_s, u"生产部"_s);
    QTreeWidget narrow;
    loadDepTree(dm, &narrow);
    // Like node(), but for a given tree and without reporting a failure. A path not found gives
    // null, which pickDepartment() answers with NoNode, so the checks of kind below would catch
    // it.
    const auto at = [](QTreeWidget &t, const QString &path) -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(&t); *it; ++it) {
            if (getNodePath(*it) == path)
                return *it;
        }
        return nullptr;
    };
    // A null node is valid input and stands for no selection.
    EXPECT_EQ(pickDepartment(dm.op, dm.rootDep, nullptr).kind, DepartmentPick::Kind::NoNode);
    const DepartmentPick whole = pickDepartment(dm.op, dm.rootDep, at(narrow, u"总公司\\生产部"_s));
    EXPECT_EQ(whole.kind, DepartmentPick::Kind::Chosen);
    EXPECT_EQ(whole.selDep, u"总公司\\生产部"_s);
    // The narrow tree holds the subtrees of both departments named 生产部 under the one scope node.
    const DepartmentPick below = pickDepartment(dm.op, dm.rootDep, at(narrow, u"总公司\\生产部\\三组"_s));
    EXPECT_EQ(below.kind, DepartmentPick::Kind::Chosen);
    EXPECT_EQ(below.selDep, u"总公司\\生产部\\三组"_s);
}

// TEST_P bodies run only when their suite is instantiated, so without this line none of the tests
// above would run.
KORVAN_ENGINES(DepartPicker);

} // namespace
