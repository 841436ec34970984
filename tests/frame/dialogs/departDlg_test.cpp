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

namespace {

class DepartPicker : public DataModuleTest {
protected:
    void prepare() override
    {
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, QStringLiteral("生产部"), 1);
        const int workshop = insertDepartment(db(), production, QStringLiteral("一车间"), 1);
        insertDepartment(db(), workshop, QStringLiteral("甲班"), 1);
        insertDepartment(db(), production, QStringLiteral("二车间"), 2);
        const int sales = insertDepartment(db(), root, QStringLiteral("销售部"), 2);
        const int salesProduction = insertDepartment(db(), sales, QStringLiteral("生产部"), 1);
        insertDepartment(db(), salesProduction, QStringLiteral("三组"), 1);
        dm.rootDep = QStringLiteral("总公司");
        setOperator(QStringLiteral("总公司"), QStringLiteral("总公司"));
        picker = std::make_unique<TfrmDepart>(dm);
    }
    void TearDown() override
    {
        picker.reset();
        DbTest::TearDown();
    }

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
        ADD_FAILURE() << "no node " << path.toStdString();
        return nullptr;
    }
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
    void writeWholeCompanyCache()
    {
        setOperator(QStringLiteral("总公司"), QStringLiteral("总公司"));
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
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("选择部门"));
    EXPECT_FALSE(picker->windowFlags().testFlag(Qt::CustomizeWindowHint)); // the usual title bar, close icon included
    EXPECT_EQ(button1()->text(), QStringLiteral("选中当前部门(&S)"));
    EXPECT_EQ(button6()->text(), QStringLiteral("退出当前操作(&Q)"));
    EXPECT_FALSE(picker->isButton1Visible());
    auto *note = child<QLabel>(picker.get(), "Label1");
    EXPECT_EQ(note->text(), QStringLiteral("添加修改删除部门到\n【系统设置】-\n【部门设置】"));
    EXPECT_FALSE(note->isEnabled());
}

TEST_P(DepartPicker, ShowingClearsIsOkAndRebuildsTheExpandedTree)
{
    picker->isOk = true;
    picker->selDep = QStringLiteral("总公司\\旧部门");
    showActive(picker.get());
    EXPECT_FALSE(picker->isOk);
    EXPECT_EQ(picker->selDep, QStringLiteral("总公司\\旧部门")); // never cleared but by a success
    EXPECT_EQ(paths(), (QStringList{QStringLiteral("总公司"), QStringLiteral("总公司\\生产部"),
                                    QStringLiteral("总公司\\生产部\\一车间"), QStringLiteral("总公司\\生产部\\一车间\\甲班"),
                                    QStringLiteral("总公司\\生产部\\二车间"), QStringLiteral("总公司\\销售部"),
                                    QStringLiteral("总公司\\销售部\\生产部"), QStringLiteral("总公司\\销售部\\生产部\\三组")}));
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded()) << getNodePath(*it).toStdString();
    EXPECT_EQ(picker->selectedNode(), nullptr);

    // A department added meanwhile shows at the next showing.
    picker->hide();
    insertDepartment(db(), rootDepartmentId(db()), QStringLiteral("财务部"), 3);
    showActive(picker.get());
    EXPECT_EQ(paths().last(), QStringLiteral("总公司\\财务部"));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartPicker, RootOrFirstLevelNodeMeansTheWholeScope)
{
    setOperator(QStringLiteral("总公司\\生产部"), QStringLiteral("生产部"));
    picker->setButton1Visible(true);
    for (const QString &path : {QStringLiteral("总公司"), QStringLiteral("总公司\\生产部")}) {
        SCOPED_TRACE(path.toStdString());
        showActive(picker.get());
        EXPECT_EQ(paths().size(), 6); // 总公司, 生产部 and the four below both departments of that name
        accept(path);
        EXPECT_TRUE(picker->isOk);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(picker->result(), QDialog::Accepted);
        EXPECT_EQ(picker->selDep, QStringLiteral("总公司\\生产部"));
    }

    setOperator(QStringLiteral("总公司"), QStringLiteral("总公司"));
    showActive(picker.get());
    accept(QStringLiteral("总公司"));
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, QStringLiteral("总公司"));
    EXPECT_EQ(picker->selectedNodeText(), QStringLiteral("总公司"));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartPicker, NodesBelowTheFirstLevelGiveTheirPath)
{
    setOperator(QStringLiteral("总公司\\生产部"), QStringLiteral("生产部"));
    picker->setButton1Visible(true);
    showActive(picker.get());
    accept(QStringLiteral("总公司\\生产部\\一车间\\甲班"));
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, QStringLiteral("总公司\\生产部\\一车间\\甲班"));
    EXPECT_EQ(picker->selectedNodeText(), QStringLiteral("甲班"));

    showActive(picker.get());
    accept(QStringLiteral("总公司\\生产部\\二车间"));
    EXPECT_EQ(picker->selDep, QStringLiteral("总公司\\生产部\\二车间"));

    // The whole company: the path from the root.
    setOperator(QStringLiteral("总公司"), QStringLiteral("总公司"));
    showActive(picker.get());
    accept(QStringLiteral("总公司\\销售部\\生产部\\三组"));
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, QStringLiteral("总公司\\销售部\\生产部\\三组"));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartPicker, NoSelectionKeepsThePickerOpen)
{
    picker->setButton1Visible(true);
    picker->selDep = QStringLiteral("总公司\\生产部");
    showActive(picker.get());
    tree()->setFocus();
    button1()->click();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->isOk);
    EXPECT_EQ(picker->selDep, QStringLiteral("总公司\\生产部"));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartPicker, ANodeOutsideTheScopeIsRefused)
{
    writeWholeCompanyCache();
    // A narrower operator is shown the cached whole-company tree.
    setOperator(QStringLiteral("总公司\\生产部"), QStringLiteral("生产部"));
    picker->setButton1Visible(true);
    showActive(picker.get());
    EXPECT_EQ(paths().size(), 8);

    for (const QString &outside : {QStringLiteral("总公司\\销售部"), QStringLiteral("总公司\\销售部\\生产部"),
                                   QStringLiteral("总公司\\销售部\\生产部\\三组")}) {
        SCOPED_TRACE(outside.toStdString());
        script.clear();
        accept(outside);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, QStringLiteral("无权操作！"));
        EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_FALSE(picker->isOk);
    }

    script.clear();
    accept(QStringLiteral("总公司\\生产部\\一车间"));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, QStringLiteral("总公司\\生产部\\一车间"));

    for (const QString &whole : {QStringLiteral("总公司"), QStringLiteral("总公司\\生产部")}) {
        showActive(picker.get());
        accept(whole);
        EXPECT_TRUE(picker->isOk);
        EXPECT_EQ(picker->selDep, QStringLiteral("总公司\\生产部"));
    }
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartPicker, DoubleClickRunsButton1OnlyWhenItIsVisible)
{
    showActive(picker.get());
    QTreeWidgetItem *item = node(QStringLiteral("总公司\\生产部\\一车间"));
    const auto doubleClick = [&] {
        tree()->setCurrentItem(item);
        const QPoint at = tree()->visualItemRect(item).center();
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    doubleClick();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->isOk);

    picker->setButton1Visible(true);
    doubleClick();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, QStringLiteral("总公司\\生产部\\一车间"));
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
        select(QStringLiteral("总公司\\生产部"));
        picker->isOk = true;
        quit();
        EXPECT_FALSE(picker->isVisible());
        EXPECT_FALSE(picker->isOk);
        EXPECT_EQ(picker->result(), QDialog::Rejected);
    }
}

TEST_P(DepartPicker, ChooseRunsTheWholeProtocol)
{
    setOperator(QStringLiteral("总公司\\生产部"), QStringLiteral("生产部"));
    whenShown(picker.get(), [&] { accept(QStringLiteral("总公司\\生产部\\一车间")); });
    EXPECT_EQ(picker->choose(), std::optional<QString>(QStringLiteral("总公司\\生产部\\一车间")));
    EXPECT_TRUE(picker->isButton1Visible());

    whenShown(picker.get(), [&] {
        select(QStringLiteral("总公司\\生产部\\二车间"));
        button6()->click();
    });
    EXPECT_EQ(picker->choose(), std::nullopt);
    EXPECT_EQ(picker->selDep, QStringLiteral("总公司\\生产部\\一车间"));
}

TEST_P(DepartPicker, OperatorWithoutADepartment)
{
    setOperator(QStringLiteral("无"), QStringLiteral("无"));
    picker->setButton1Visible(true);
    showActive(picker.get());
    EXPECT_EQ(paths(), (QStringList{QStringLiteral("总公司"), QStringLiteral("总公司\\无")}));
    accept(QStringLiteral("总公司\\无"));
    EXPECT_TRUE(picker->isOk);
    EXPECT_EQ(picker->selDep, QStringLiteral("无"));
}

TEST_P(DepartPicker, PickDepartmentWithoutTheWindow)
{
    setOperator(QStringLiteral("总公司\\生产部"), QStringLiteral("生产部"));
    QTreeWidget narrow;
    loadDepTree(dm, &narrow);
    const auto at = [](QTreeWidget &t, const QString &path) -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(&t); *it; ++it) {
            if (getNodePath(*it) == path)
                return *it;
        }
        return nullptr;
    };
    EXPECT_EQ(pickDepartment(dm.op, dm.rootDep, nullptr).kind, DepartmentPick::Kind::NoNode);
    const DepartmentPick whole = pickDepartment(dm.op, dm.rootDep, at(narrow, QStringLiteral("总公司\\生产部")));
    EXPECT_EQ(whole.kind, DepartmentPick::Kind::Chosen);
    EXPECT_EQ(whole.selDep, QStringLiteral("总公司\\生产部"));
    // The narrow tree holds the subtrees of both departments named 生产部 under the one scope node.
    const DepartmentPick below = pickDepartment(dm.op, dm.rootDep, at(narrow, QStringLiteral("总公司\\生产部\\三组")));
    EXPECT_EQ(below.kind, DepartmentPick::Kind::Chosen);
    EXPECT_EQ(below.selDep, QStringLiteral("总公司\\生产部\\三组"));
}

KORVAN_ENGINES(DepartPicker);

} // namespace
