// Department and attribute trees over QTreeWidget, their paths and the down/
// cache, on both engines.
#include "frame_fixture.h"

#include "frame/deppath.h"
#include "frame/dmtrees.h"
#include "frame/scope.h"
#include "frame/treecache.h"
#include "platform/text/gbk.h"
#include "platform/ui/scriptedprompt.h"
#include "support/dbtest.h"

#include <QFile>
#include <QImage>
#include <QTreeWidget>

namespace {

TreeNodes nodesOf(const QTreeWidgetItem *parent, const QTreeWidget *tree)
{
    TreeNodes out;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem *item = parent ? parent->child(i) : tree->topLevelItem(i);
        out.push_back(TreeNode{item->text(0), item->data(0, kTreePictureRole).toInt(), nodesOf(item, tree)});
    }
    return out;
}

// The tree as the cache would write it, with "\n" line ends for readability.
QString outline(const QTreeWidget &tree)
{
    return treeText(nodesOf(nullptr, &tree)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Node texts and pictures, "text:picture" depth first.
QStringList pictures(const QTreeWidget &tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it)
        out.append((*it)->text(0) + QLatin1Char(':') + QString::number((*it)->data(0, kTreePictureRole).toInt()));
    return out;
}

bool allExpanded(const QTreeWidget &tree, bool want)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) {
        if ((*it)->childCount() > 0 && (*it)->isExpanded() != want)
            return false;
    }
    return true;
}

// The first node with this path of texts from the top.
QTreeWidgetItem *find(const QTreeWidget &tree, const QString &path)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) {
        if (getNodePath(*it) == path)
            return *it;
    }
    return nullptr;
}

const QString kWholeCompany = QStringLiteral(
    "总公司\n\t销售部二\n\t销售部\n\t\t生产部\n\t\t\t三组\n\t生产部\n\t\t一车间\n\t\t\t甲班\n\t\t二车间\n\t\t三车间\n");

// 总公司 with 生产部 and 销售部 (which has a department named 生产部 too) and
// 销售部二, whose Null [顺序号] puts it first; a row without [父号] shows nowhere.
class DepTrees : public DataModuleTest {
protected:
    void prepare() override
    {
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, QStringLiteral("生产部"), 2);
        const int workshop = insertDepartment(db(), production, QStringLiteral("一车间"), 1);
        insertDepartment(db(), workshop, QStringLiteral("甲班"), 1);
        insertDepartment(db(), production, QStringLiteral("二车间"), 2);
        insertDepartment(db(), production, QStringLiteral("三车间"), 2);
        const int sales = insertDepartment(db(), root, QStringLiteral("销售部"), 1);
        const int salesProduction = insertDepartment(db(), sales, QStringLiteral("生产部"), 1);
        insertDepartment(db(), salesProduction, QStringLiteral("三组"), 1);
        insertDepartment(db(), root, QStringLiteral("销售部二"), QVariant());
        db().exec(QStringLiteral("insert into [部门设置] ([父号],[分类名称],[顺序号]) values (null,'无上级',0)"));
        setOperator(QStringLiteral("总公司"), QStringLiteral("总公司"));
    }

    void setOperator(const QString &depRight, const QString &firstDep)
    {
        dm.rootDep = QStringLiteral("总公司");
        dm.op.depRight = depRight;
        dm.op.firstDep = firstDep;
    }

    TempProgramFolder folder;
    QTreeWidget tree;
};

TEST_P(DepTrees, WholeCompanyWhenTheFirstLevelIsTheRoot)
{
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), kWholeCompany);
    EXPECT_TRUE(allExpanded(tree, true));
    EXPECT_TRUE(isWholeCompanyTree(&tree));
    EXPECT_EQ(pictures(tree).mid(0, 3),
              (QStringList{QStringLiteral("总公司:0"), QStringLiteral("销售部二:1"), QStringLiteral("销售部:1")}));
    EXPECT_FALSE(QFile::exists(depTreeCacheFile())); // the cache is off
}

TEST_P(DepTrees, NodesFromTheDatabaseCarryTheirIdsCachedNodesNone)
{
    const auto idsMatch = [this](const QTreeWidget &t) {
        int checked = 0;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&t)); *it; ++it) {
            const QVariant id = (*it)->data(0, kTreeIdRole);
            if (!id.isValid())
                return -1;
            const QVariant name = db().scalar(QStringLiteral("select [分类名称] from [部门设置] where [ID]=?"), {id});
            if (name.toString() != (*it)->text(0))
                return -1;
            ++checked;
        }
        return checked;
    };
    const TreeNodes whole = DepartmentTable(db()).wholeTree();
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole.front().id, rootDepartmentId(db()));
    EXPECT_EQ(whole.front().picture, 0);
    EXPECT_EQ(treeText(whole), treeText(buildDepTree(db(), QStringLiteral("总公司"), QStringLiteral("总公司")).nodes));

    dm.saveCache = 1;
    loadDepTree(dm, &tree);
    EXPECT_EQ(idsMatch(tree), 10);
    loadDepTree(dm, &tree); // now from the cache, which keeps names only
    EXPECT_EQ(outline(tree), kWholeCompany);
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        EXPECT_FALSE((*it)->data(0, kTreeIdRole).isValid()) << (*it)->text(0).toStdString();
}

// A typed department counts only as a path from the root down: a name alone,
// a path past a leaf or through the wrong parent is none.
TEST_P(DepTrees, APathIsADepartmentOnlyFromTheRootDown)
{
    const struct {
        const char *path;
        bool department;
    } cases[] = {
        {"总公司", true},
        {"总公司\\生产部\\一车间\\甲班", true},
        {"总公司\\销售部\\生产部\\三组", true},
        {"总公司\\销售部二", true},
        {"销售部", false},
        {"总公司\\销售部\\一车间", false},
        {"总公司\\生产部\\三组", false},
        {"总公司\\生产部\\", false},
        {"无上级", false},
        {"", false},
    };
    const DepartmentTable table(db());
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(table.hasPath(path), c.department) << c.path;
        Transaction tx(db());
        EXPECT_EQ(holdDepartment(db(), path), c.department) << c.path;
    }
}

// A department name is user text: its "%3" or "%4" stays as typed in the
// scope condition, so a scoped operator lists exactly his employees and no
// statement breaks.
TEST_P(DepTrees, AScopeNamedWithPercentSignsListsItsOwnEmployees)
{
    const struct {
        const char *number;
        const char *department;
    } staff[] = {{"1", "总公司\\A%3B"}, {"2", "总公司\\A%3B\\一组"}, {"3", "总公司\\A%4B"}, {"4", "总公司\\A%3B二"}};
    for (const auto &e : staff)
        db().exec(QStringLiteral("insert into [人事档案] ([编号],[所属部门]) values (?,?)"),
                  {QString::fromUtf8(e.number), QString::fromUtf8(e.department)});
    const auto listed = [this](const QString &scope) {
        QStringList numbers;
        for (const QVariantList &r : db().query(QStringLiteral("select [编号] from [人事档案] ") + whereDep(scope)
                                                + QStringLiteral(" order by [编号]"))
                                         .data)
            numbers << r.at(0).toString();
        return numbers;
    };
    EXPECT_EQ(listed(QStringLiteral("总公司\\A%3B")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(listed(QStringLiteral("总公司\\A%4B")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(listed(QStringLiteral("总公司\\%4")), QStringList{});
}

TEST_P(DepTrees, NarrowScopesShowTheRootOverOneScopeNode)
{
    struct Case {
        const char *firstDep;
        const char *outline;
    };
    const Case cases[] = {
        {"无", "总公司\n\t无\n"},
        {"一车间", "总公司\n\t一车间\n\t\t甲班\n"},
        // Both departments named 生产部, under the one scope node.
        {"生产部", "总公司\n\t生产部\n\t\t一车间\n\t\t\t甲班\n\t\t二车间\n\t\t三车间\n\t\t三组\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firstDep);
        setOperator(QStringLiteral("总公司\\") + QString::fromUtf8(c.firstDep), QString::fromUtf8(c.firstDep));
        loadDepTree(dm, &tree);
        EXPECT_EQ(outline(tree), QString::fromUtf8(c.outline));
        EXPECT_TRUE(allExpanded(tree, true));
        EXPECT_FALSE(isWholeCompanyTree(&tree));
        const QStringList pics = pictures(tree);
        EXPECT_EQ(pics.mid(0, 2), (QStringList{QStringLiteral("总公司:0"), QString::fromUtf8(c.firstDep) + QStringLiteral(":0")}));
        for (const QString &p : pics.mid(2))
            EXPECT_TRUE(p.endsWith(QStringLiteral(":1"))) << p.toStdString();
    }
}

TEST_P(DepTrees, PathsOfNodes)
{
    setOperator(QStringLiteral("总公司\\生产部"), QStringLiteral("生产部"));
    loadDepTree(dm, &tree);
    EXPECT_EQ(getDepPath(dm.op, find(tree, QStringLiteral("总公司\\生产部\\一车间\\甲班"))),
              QStringLiteral("总公司\\生产部\\一车间\\甲班"));
    EXPECT_EQ(getDepSubPath(dm.op, find(tree, QStringLiteral("总公司\\生产部\\一车间\\甲班"))),
              QStringLiteral("一车间\\甲班"));
    EXPECT_EQ(getDepSubPath(dm.op, nullptr), QString());
    EXPECT_THROW(getDepPath(dm.op, find(tree, QStringLiteral("总公司"))), DepOutsideScope);

    setOperator(QStringLiteral("总公司"), QStringLiteral("总公司"));
    loadDepTree(dm, &tree);
    EXPECT_EQ(getDepPath(dm.op, find(tree, QStringLiteral("总公司\\销售部\\生产部"))),
              QStringLiteral("总公司\\销售部\\生产部"));

    EXPECT_EQ(getNodePath(nullptr), QString());
    EXPECT_EQ(getNodePath(tree.topLevelItem(0)), QStringLiteral("总公司"));
}

TEST_P(DepTrees, CacheIsWrittenOnceAndReadBackInsteadOfTheDatabase)
{
    dm.saveCache = 1; // the folder down/ does not exist yet
    loadDepTree(dm, &tree);
    QFile f(depTreeCacheFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Gbk::encode(QString(kWholeCompany).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
    f.close();

    insertDepartment(db(), rootDepartmentId(db()), QStringLiteral("新部门"), 9);
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), kWholeCompany);
    EXPECT_TRUE(allExpanded(tree, true));

    // A narrower operator gets the shared whole-company tree; only the nodes
    // inside the scope resolve, not the other department named 生产部.
    setOperator(QStringLiteral("总公司\\生产部"), QStringLiteral("生产部"));
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), kWholeCompany);
    EXPECT_EQ(getDepPath(dm.op, find(tree, QStringLiteral("总公司\\生产部\\一车间"))), QStringLiteral("总公司\\生产部\\一车间"));
    for (const char *outside : {"总公司\\销售部", "总公司\\销售部\\生产部\\三组", "总公司\\生产部", "总公司"})
        EXPECT_THROW(getDepPath(dm.op, find(tree, QString::fromUtf8(outside))), DepOutsideScope) << outside;
}

TEST_P(DepTrees, ANarrowTreeIsNeverCached)
{
    dm.saveCache = 1;
    setOperator(QStringLiteral("总公司\\生产部"), QStringLiteral("生产部"));
    loadDepTree(dm, &tree);
    EXPECT_FALSE(QFile::exists(depTreeCacheFile()));

    setOperator(QStringLiteral("总公司"), QStringLiteral("总公司"));
    loadDepTree(dm, &tree);
    EXPECT_TRUE(QFile::exists(depTreeCacheFile()));
}

TEST_P(DepTrees, AnUnreadableCacheIsReportedAndRebuilt)
{
    folder.makeFolder(QStringLiteral("down"));
    QFile f(depTreeCacheFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A\r\n\t\tB\r\n");
    f.close();

    ScriptedPrompt script;
    dm.saveCache = 1;
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), kWholeCompany);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Gbk::encode(QString(kWholeCompany).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
}

TEST_P(DepTrees, AddDepChildrenUnderANodeOrAtTheTop)
{
    addDepChildren(dm, rootDepartmentId(db()), nullptr, &tree);
    EXPECT_EQ(outline(tree).section(QLatin1Char('\n'), 0, 0), QStringLiteral("销售部二"));
    EXPECT_EQ(tree.topLevelItemCount(), 3);

    tree.clear();
    auto *top = new QTreeWidgetItem(QStringList{QStringLiteral("我的树")});
    tree.addTopLevelItem(top);
    const int production = db().scalar(QStringLiteral("select [ID] from [部门设置] where [分类名称]='一车间'")).toInt();
    addDepChildren(dm, production, top, &tree);
    EXPECT_EQ(outline(tree), QStringLiteral("我的树\n\t甲班\n"));
}

TEST_P(DepTrees, AttributeTreeFromTheDictionariesThenFromTheCache)
{
    for (const char *table : {"职务", "职称", "工种", "等级", "政治面貌"})
        db().exec(QStringLiteral("delete from [%1]").arg(QString::fromUtf8(table)));
    for (const char *v : {"经理", "主管"})
        db().exec(QStringLiteral("insert into [职务] ([职务]) values (?)"), {QString::fromUtf8(v)});
    db().exec(QStringLiteral("insert into [职称] ([职称]) values ('工程师')"));
    db().exec(QStringLiteral("insert into [等级] ([等级]) values ('一级')"));
    for (const char *v : {"群众", "中共党员"})
        db().exec(QStringLiteral("insert into [政治面貌] ([政治面貌]) values (?)"), {QString::fromUtf8(v)});
    const QString want = QStringLiteral(
        "职务\n\t经理\n\t主管\n职称\n\t工程师\n工种\n等级\n\t一级\n性别\n\t男\n\t女\n政治面貌\n\t群众\n\t中共党员\n");

    dm.saveCache = 1;
    loadAttrTree(dm, &tree);
    EXPECT_EQ(outline(tree), want);
    EXPECT_TRUE(allExpanded(tree, false));
    EXPECT_EQ(pictures(tree).mid(0, 3),
              (QStringList{QStringLiteral("职务:1"), QStringLiteral("经理:0"), QStringLiteral("主管:0")}));
    ASSERT_TRUE(QFile::exists(attrTreeCacheFile()));

    db().exec(QStringLiteral("insert into [职务] ([职务]) values ('总监')"));
    loadAttrTree(dm, &tree);
    EXPECT_EQ(outline(tree), want);
    EXPECT_TRUE(allExpanded(tree, false));
}

KORVAN_ENGINES(DepTrees);

// 总公司\𠀀部 (𠀀 is U+20000: one character, two UTF-16 units) with 一组
// below it and the sibling 总公司\𠀀部二, one employee in each and one at the top.
class WideCharacterDepartments : public DataModuleTest {
protected:
    void prepare() override
    {
        const int root = rootDepartmentId(db());
        const int wide = insertDepartment(db(), root, kWide + QStringLiteral("部"), 1);
        insertDepartment(db(), wide, QStringLiteral("一组"), 1);
        insertDepartment(db(), root, kWide + QStringLiteral("部二"), 2);
        const QStringList paths = {kWidePath, kWidePath + QStringLiteral("\\一组"), kWidePath + QStringLiteral("二"),
                                   QStringLiteral("总公司")};
        for (int i = 0; i < paths.size(); ++i)
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[所属部门]) values (?,?)"),
                      {QStringLiteral("E%1").arg(i + 1), paths.at(i)});
        dm.rootDep = QStringLiteral("总公司");
        dm.op.depRight = QStringLiteral("总公司");
        dm.op.firstDep = QStringLiteral("总公司");
    }

    // The employees of the department scope of a tree node.
    QStringList employeesOf(const QString &nodePath)
    {
        const QString path = getDepPath(dm.op, find(tree, nodePath));
        const Rows rows = db().query(QStringLiteral("select [编号] from [人事档案] ") + whereDep(path) + QStringLiteral(" order by [编号]"));
        QStringList out;
        for (const QVariantList &r : rows.data)
            out.append(r.at(0).toString());
        return out;
    }

    const QString kWide = QStringLiteral("\U00020000");
    const QString kWidePath = QStringLiteral("总公司\\") + kWide + QStringLiteral("部");
    TempProgramFolder folder;
    QTreeWidget tree;
};

TEST_P(WideCharacterDepartments, TreeNodesCoverTheirSubDepartmentsAndNotTheSibling)
{
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), QStringLiteral("总公司\n\t") + kWide + QStringLiteral("部\n\t\t一组\n\t") + kWide + QStringLiteral("部二\n"));
    EXPECT_EQ(employeesOf(kWidePath), (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
    EXPECT_EQ(employeesOf(kWidePath + QStringLiteral("\\一组")), QStringList{QStringLiteral("E2")});
    EXPECT_EQ(employeesOf(kWidePath + QStringLiteral("二")), QStringList{QStringLiteral("E3")});

    // An operator whose scope is the department itself.
    dm.op.depRight = kWidePath;
    dm.op.firstDep = kWide + QStringLiteral("部");
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), QStringLiteral("总公司\n\t") + kWide + QStringLiteral("部\n\t\t一组\n"));
    EXPECT_EQ(employeesOf(kWidePath + QStringLiteral("\\一组")), QStringList{QStringLiteral("E2")});
    const Rows inScope = db().query(QStringLiteral("select [编号] from [人事档案] ") + whereDep(dm.op.depRight)
                                    + QStringLiteral(" order by [编号]"));
    ASSERT_EQ(inScope.size(), 2);
    EXPECT_EQ(inScope.value(1, QStringLiteral("编号")).toString(), QStringLiteral("E2"));
}

KORVAN_ENGINES(WideCharacterDepartments);

TEST(TreeBackground, PaintsTopJpgBehindTheNodes)
{
    TempProgramFolder folder;
    QTreeWidget tree;
    tree.resize(200, 150);
    tree.setHeaderHidden(true);
    const auto cornerPixel = [&] { return tree.viewport()->grab().toImage().pixelColor(3, 3); };

    ScriptedPrompt script;
    drawTreeBg(&tree); // no picture: plain background, no message
    EXPECT_EQ(cornerPixel(), tree.viewport()->palette().color(QPalette::Base));
    EXPECT_TRUE(script.shown().isEmpty());

    folder.makeFolder(QStringLiteral("report"));
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    ASSERT_TRUE(red.save(folder.path(QStringLiteral("report/top.jpg")), "JPG", 100));
    drawTreeBg(&tree);
    drawTreeBg(&tree); // a second call replaces the picture, it does not stack
    const QColor c = cornerPixel();
    EXPECT_GT(c.red(), 180);
    EXPECT_LT(c.green(), 60);
    EXPECT_EQ(tree.viewport()->grab().toImage().pixelColor(150, 120), tree.viewport()->palette().color(QPalette::Base));
}

} // namespace
