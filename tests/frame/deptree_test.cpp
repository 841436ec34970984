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

using namespace Qt::StringLiterals;

namespace {

// Copies the widget's items back into TreeNodes by recursion, so that treeText can print them. A
// null parent stands for the top level, whose items the tree itself holds. Ids are not copied; a
// test that needs them reads kTreeIdRole from the items.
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
    // treeText writes one line per node with one tab per level, so a child stands below its parent
    // with one tab more. Pictures and ids do not show in it, which is why they have checks of
    // their own.
    return treeText(nodesOf(nullptr, &tree)).replace(u"\r\n"_s, u"\n"_s);
}

// Node texts and pictures, "text:picture" depth first.
QStringList pictures(const QTreeWidget &tree)
{
    QStringList out;
    // The iterator takes only a pointer to a non-const tree; the cast is there for reading and
    // nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it)
        out.append((*it)->text(0) + QLatin1Char(':') + QString::number((*it)->data(0, kTreePictureRole).toInt()));
    return out;
}

// Items without children are skipped, as there is nothing to expand in them. A tree without any
// parent items therefore passes for either value of want.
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
    // Whole paths are compared, not texts, because 生产部 occurs twice: as 总公司\生产部 and as
    // 总公司\销售部\生产部. A path that is not in the tree gives nullptr.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) {
        if (getNodePath(*it) == path)
            return *it;
    }
    return nullptr;
}

// Siblings follow [顺序号], not the order of insertion: 销售部 (1) stands before 生产部 (2), although
// prepare() inserts it later. 二车间 and 三车间 share the number 2.
const QString kWholeCompany = u"总公司\n\t销售部二\n\t销售部\n\t\t生产部\n\t\t\t三组\n\t生产部\n\t\t一车间\n\t\t\t甲班\n\t\t二车间\n\t\t三车间\n"_s;

// 总公司 with 生产部 and 销售部 (which has a department named 生产部 too) and
// 销售部二, whose Null [顺序号] puts it first; a row without [父号] shows nowhere.
class DepTrees : public DataModuleTest {
protected:
    void prepare() override
    {
        // Each insertDepartment returns the new ID, which serves as the [父号] of the departments
        // below it, so parents have to be inserted before their children. With the root this makes
        // ten departments that show in the tree.
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, u"生产部"_s, 2);
        const int workshop = insertDepartment(db(), production, u"一车间"_s, 1);
        insertDepartment(db(), workshop, u"甲班"_s, 1);
        insertDepartment(db(), production, u"二车间"_s, 2);
        insertDepartment(db(), production, u"三车间"_s, 2);
        const int sales = insertDepartment(db(), root, u"销售部"_s, 1);
        const int salesProduction = insertDepartment(db(), sales, u"生产部"_s, 1);
        insertDepartment(db(), salesProduction, u"三组"_s, 1);
        insertDepartment(db(), root, u"销售部二"_s, QVariant());
        db().exec(u"insert into [部门设置] ([父号],[分类名称],[顺序号]) values (null,'无上级',0)"_s);
        setOperator(u"总公司"_s, u"总公司"_s);
    }

    // Sets the scope that the next loadDepTree works with. depRight is the full path and firstDep
    // the first level shown, such as 总公司\生产部 and 生产部. When firstDep equals rootDep, the operator
    // sees the whole company.
    void setOperator(const QString &depRight, const QString &firstDep)
    {
        dm.rootDep = u"总公司"_s;
        dm.op.depRight = depRight;
        dm.op.firstDep = firstDep;
    }

    // The cache files and pictures of a test live in this folder. GoogleTest builds a new fixture
    // for every test, so each one starts with an empty tree.
    TempProgramFolder folder;
    QTreeWidget tree;
};

TEST_P(DepTrees, WholeCompanyWhenTheFirstLevelIsTheRoot)
{
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), kWholeCompany);
    EXPECT_TRUE(allExpanded(tree, true));
    EXPECT_TRUE(isWholeCompanyTree(&tree));
    // The root carries picture 0 and the departments below it picture 1.
    EXPECT_EQ(pictures(tree).mid(0, 3),
              (QStringList{u"总公司:0"_s, u"销售部二:1"_s, u"销售部:1"_s}));
    EXPECT_FALSE(QFile::exists(depTreeCacheFile())); // the cache is off
}

TEST_P(DepTrees, NodesFromTheDatabaseCarryTheirIdsCachedNodesNone)
{
    // Returns the number of nodes checked, or -1 as soon as a node has no id or its id belongs to
    // a department of another name. Comparing with 10 thus also catches a tree that lost nodes.
    const auto idsMatch = [this](const QTreeWidget &t) {
        int checked = 0;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&t)); *it; ++it) {
            const QVariant id = (*it)->data(0, kTreeIdRole);
            if (!id.isValid())
                return -1;
            const QVariant name = db().scalar(u"select [分类名称] from [部门设置] where [ID]=?"_s, {id});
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
    // Both ways of building the tree, wholeTree and buildDepTree with the root as first level,
    // must give the same text.
    EXPECT_EQ(treeText(whole), treeText(buildDepTree(db(), u"总公司"_s, u"总公司"_s).nodes));

    // With the cache on and no file yet, the first load still reads the database and writes the
    // file for the second.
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
    // 无上级 is a row of [部门设置] and still no department here, because no path leads to it from 总公司.
    // 总公司\销售部\一车间 fails since 一车间 belongs to the other branch, and a trailing backslash leaves an
    // empty last name.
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
        // hasPath and holdDepartment must agree on every path, so both run over the same cases.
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
        db().exec(u"insert into [人事档案] ([编号],[所属部门]) values (?,?)"_s,
                  {QString::fromUtf8(e.number), QString::fromUtf8(e.department)});
    // whereDep returns the complete where clause, so it can be put between the table name and the
    // order by.
    const auto listed = [this](const QString &scope) {
        QStringList numbers;
        for (const QVariantList &r : db().query(u"select [编号] from [人事档案] "_s + whereDep(scope)
                                                + u" order by [编号]"_s)
                                         .data)
            numbers << r.at(0).toString();
        return numbers;
    };
    // Employee 4 is left out: 总公司\A%3B二 begins with the same text but is a department of its own,
    // while 总公司\A%3B\一组 goes on after a backslash and lies inside the scope.
    EXPECT_EQ(listed(u"总公司\\A%3B"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(listed(u"总公司\\A%4B"_s), QStringList{u"3"_s});
    EXPECT_EQ(listed(u"总公司\\%4"_s), QStringList{});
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
        // Here depRight is just the root plus the name. 一车间 really lies below 生产部, yet its child
        // 甲班 is found, so the first level is looked up by name and not by path.
        setOperator(u"总公司\\"_s + QString::fromUtf8(c.firstDep), QString::fromUtf8(c.firstDep));
        loadDepTree(dm, &tree);
        EXPECT_EQ(outline(tree), QString::fromUtf8(c.outline));
        EXPECT_TRUE(allExpanded(tree, true));
        EXPECT_FALSE(isWholeCompanyTree(&tree));
        const QStringList pics = pictures(tree);
        // In a narrow tree the scope node has picture 0 like the root, and picture 1 starts below
        // it. For 无 there is nothing below, so the loop has nothing to check.
        EXPECT_EQ(pics.mid(0, 2), (QStringList{u"总公司:0"_s, QString::fromUtf8(c.firstDep) + u":0"_s}));
        for (const QString &p : pics.mid(2))
            EXPECT_TRUE(p.endsWith(u":1"_s)) << p.toStdString();
    }
}

TEST_P(DepTrees, PathsOfNodes)
{
    setOperator(u"总公司\\生产部"_s, u"生产部"_s);
    loadDepTree(dm, &tree);
    EXPECT_EQ(getDepPath(dm.op, find(tree, u"总公司\\生产部\\一车间\\甲班"_s)),
              u"总公司\\生产部\\一车间\\甲班"_s);
    // The sub path is what remains after the scope: 总公司\生产部 is taken off 总公司\生产部\一车间\甲班, leaving
    // 一车间\甲班.
    EXPECT_EQ(getDepSubPath(dm.op, find(tree, u"总公司\\生产部\\一车间\\甲班"_s)),
              u"一车间\\甲班"_s);
    EXPECT_EQ(getDepSubPath(dm.op, nullptr), QString());
    // The root lies above the scope 总公司\生产部, so it has no department path for this operator.
    EXPECT_THROW(getDepPath(dm.op, find(tree, u"总公司"_s)), DepOutsideScope);

    setOperator(u"总公司"_s, u"总公司"_s);
    loadDepTree(dm, &tree);
    EXPECT_EQ(getDepPath(dm.op, find(tree, u"总公司\\销售部\\生产部"_s)),
              u"总公司\\销售部\\生产部"_s);

    EXPECT_EQ(getNodePath(nullptr), QString());
    EXPECT_EQ(getNodePath(tree.topLevelItem(0)), u"总公司"_s);
}

TEST_P(DepTrees, CacheIsWrittenOnceAndReadBackInsteadOfTheDatabase)
{
    dm.saveCache = 1; // the folder down/ does not exist yet
    loadDepTree(dm, &tree);
    QFile f(depTreeCacheFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, since the file is GBK text with "\r\n" line ends and not the form
    // that outline() returns.
    EXPECT_EQ(f.readAll(), Gbk::encode(QString(kWholeCompany).replace(u"\n"_s, u"\r\n"_s)));
    f.close();

    // The new department is added after the cache was written. That it stays out of the tree shows
    // that the second load did not ask the database.
    insertDepartment(db(), rootDepartmentId(db()), u"新部门"_s, 9);
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), kWholeCompany);
    EXPECT_TRUE(allExpanded(tree, true));

    // A narrower operator gets the shared whole-company tree; only the nodes
    // inside the scope resolve, not the other department named 生产部.
    setOperator(u"总公司\\生产部"_s, u"生产部"_s);
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), kWholeCompany);
    EXPECT_EQ(getDepPath(dm.op, find(tree, u"总公司\\生产部\\一车间"_s)), u"总公司\\生产部\\一车间"_s);
    // The scope node 总公司\生产部 throws as well: in the shared tree only nodes below it resolve.
    for (const char *outside : {"总公司\\销售部", "总公司\\销售部\\生产部\\三组", "总公司\\生产部", "总公司"})
        EXPECT_THROW(getDepPath(dm.op, find(tree, QString::fromUtf8(outside))), DepOutsideScope) << outside;
}

TEST_P(DepTrees, ANarrowTreeIsNeverCached)
{
    // The cache is switched on, so a missing file can only come from the narrow scope. All
    // operators share the one file; a narrow tree in it would then be shown to an operator of the
    // whole company.
    dm.saveCache = 1;
    setOperator(u"总公司\\生产部"_s, u"生产部"_s);
    loadDepTree(dm, &tree);
    EXPECT_FALSE(QFile::exists(depTreeCacheFile()));

    setOperator(u"总公司"_s, u"总公司"_s);
    loadDepTree(dm, &tree);
    EXPECT_TRUE(QFile::exists(depTreeCacheFile()));
}

TEST_P(DepTrees, AnUnreadableCacheIsReportedAndRebuilt)
{
    // QFile does not create missing folders, so down/ has to exist before the file can be opened
    // for writing.
    folder.makeFolder(u"down"_s);
    QFile f(depTreeCacheFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // B has two tabs straight after a line with none, so it has no parent and the text describes
    // no tree.
    f.write("A\r\n\t\tB\r\n");
    f.close();

    // Has to exist before loadDepTree runs, since it records the message that the load shows.
    ScriptedPrompt script;
    dm.saveCache = 1;
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), kWholeCompany);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Gbk::encode(QString(kWholeCompany).replace(u"\n"_s, u"\r\n"_s)));
}

TEST_P(DepTrees, AddDepChildrenUnderANodeOrAtTheTop)
{
    // Only what lies below the given department is added, not the department itself. Without a
    // parent item its three children become top-level items.
    addDepChildren(dm, rootDepartmentId(db()), nullptr, &tree);
    EXPECT_EQ(outline(tree).section(QLatin1Char('\n'), 0, 0), u"销售部二"_s);
    EXPECT_EQ(tree.topLevelItemCount(), 3);

    // addDepChildren adds to what the tree already holds, so the earlier nodes are cleared first.
    // The tree owns the new top item from addTopLevelItem on.
    tree.clear();
    auto *top = new QTreeWidgetItem(QStringList{u"我的树"_s});
    tree.addTopLevelItem(top);
    // This is the ID of 一车间, whose only child is 甲班.
    const int production = db().scalar(u"select [ID] from [部门设置] where [分类名称]='一车间'"_s).toInt();
    addDepChildren(dm, production, top, &tree);
    EXPECT_EQ(outline(tree), u"我的树\n\t甲班\n"_s);
}

TEST_P(DepTrees, AttributeTreeFromTheDictionariesThenFromTheCache)
{
    // Clears the dictionaries first so that the expected text depends only on the rows inserted
    // below. The table name is put in with arg() because a ? can stand for a value only.
    for (const char *table : {"职务", "职称", "工种", "等级", "政治面貌"})
        db().exec(u"delete from [%1]"_s.arg(QString::fromUtf8(table)));
    for (const char *v : {"经理", "主管"})
        db().exec(u"insert into [职务] ([职务]) values (?)"_s, {QString::fromUtf8(v)});
    db().exec(u"insert into [职称] ([职称]) values ('工程师')"_s);
    db().exec(u"insert into [等级] ([等级]) values ('一级')"_s);
    for (const char *v : {"群众", "中共党员"})
        db().exec(u"insert into [政治面貌] ([政治面貌]) values (?)"_s, {QString::fromUtf8(v)});
    // A dictionary without rows keeps its heading, as 工种 does. 男 and 女 show although the test
    // inserts no row for them.
    const QString want = u"职务\n\t经理\n\t主管\n职称\n\t工程师\n工种\n等级\n\t一级\n性别\n\t男\n\t女\n政治面貌\n\t群众\n\t中共党员\n"_s;

    dm.saveCache = 1;
    loadAttrTree(dm, &tree);
    EXPECT_EQ(outline(tree), want);
    // Unlike the department tree, this one loads collapsed, both from the database and from the
    // cache. The pictures are the other way round too: headings have 1 and their entries 0.
    EXPECT_TRUE(allExpanded(tree, false));
    EXPECT_EQ(pictures(tree).mid(0, 3),
              (QStringList{u"职务:1"_s, u"经理:0"_s, u"主管:0"_s}));
    ASSERT_TRUE(QFile::exists(attrTreeCacheFile()));

    // 总监 is added after the file was written and must stay out of the tree, which shows that the
    // second load reads the cache.
    db().exec(u"insert into [职务] ([职务]) values ('总监')"_s);
    loadAttrTree(dm, &tree);
    EXPECT_EQ(outline(tree), want);
    EXPECT_TRUE(allExpanded(tree, false));
}

// Tests written with TEST_P run only once their suite is instantiated, so every such fixture needs
// a line like this one.
KORVAN_ENGINES(DepTrees);

// 总公司\𠀀部 (𠀀 is U+20000: one character, two UTF-16 units) with 一组
// below it and the sibling 总公司\𠀀部二, one employee in each and one at the top.
class WideCharacterDepartments : public DataModuleTest {
protected:
    void prepare() override
    {
        const int root = rootDepartmentId(db());
        const int wide = insertDepartment(db(), root, kWide + u"部"_s, 1);
        insertDepartment(db(), wide, u"一组"_s, 1);
        insertDepartment(db(), root, kWide + u"部二"_s, 2);
        // The loop numbers the employees in this order: E1 in the department, E2 in 一组 below it,
        // E3 in the sibling and E4 at the top.
        const QStringList paths = {kWidePath, kWidePath + u"\\一组"_s, kWidePath + u"二"_s,
                                   u"总公司"_s};
        for (int i = 0; i < paths.size(); ++i)
            db().exec(u"insert into [人事档案] ([编号],[所属部门]) values (?,?)"_s,
                      {u"E%1"_s.arg(i + 1), paths.at(i)});
        dm.rootDep = u"总公司"_s;
        dm.op.depRight = u"总公司"_s;
        dm.op.firstDep = u"总公司"_s;
    }

    // The employees of the department scope of a tree node.
    QStringList employeesOf(const QString &nodePath)
    {
        // Goes the whole way from a node to its path and on to the SQL condition, so a mistake in
        // either step shows up as a wrong list of employees.
        const QString path = getDepPath(dm.op, find(tree, nodePath));
        const Rows rows = db().query(u"select [编号] from [人事档案] "_s + whereDep(path) + u" order by [编号]"_s);
        QStringList out;
        for (const QVariantList &r : rows.data)
            out.append(r.at(0).toString());
        return out;
    }

    const QString kWide = u"\U00020000"_s;
    // kWide has to be declared first, as members are initialized in the order of their
    // declaration. The path has 6 characters but 7 UTF-16 units, so a length counted one way and
    // applied the other way would be off by one.
    const QString kWidePath = u"总公司\\"_s + kWide + u"部"_s;
    TempProgramFolder folder;
    QTreeWidget tree;
};

TEST_P(WideCharacterDepartments, TreeNodesCoverTheirSubDepartmentsAndNotTheSibling)
{
    loadDepTree(dm, &tree);
    EXPECT_EQ(outline(tree), u"总公司\n\t"_s + kWide + u"部\n\t\t一组\n\t"_s + kWide + u"部二\n"_s);
    // E3 is missing although its path begins with the same text, and so is E4, who sits above the
    // department.
    EXPECT_EQ(employeesOf(kWidePath), (QStringList{u"E1"_s, u"E2"_s}));
    EXPECT_EQ(employeesOf(kWidePath + u"\\一组"_s), QStringList{u"E2"_s});
    EXPECT_EQ(employeesOf(kWidePath + u"二"_s), QStringList{u"E3"_s});

    // An operator whose scope is the department itself.
    dm.op.depRight = kWidePath;
    dm.op.firstDep = kWide + u"部"_s;
    loadDepTree(dm, &tree);
    // The sibling is gone from the narrow tree, and 一组 still resolves below the scope node.
    EXPECT_EQ(outline(tree), u"总公司\n\t"_s + kWide + u"部\n\t\t一组\n"_s);
    EXPECT_EQ(employeesOf(kWidePath + u"\\一组"_s), QStringList{u"E2"_s});
    const Rows inScope = db().query(u"select [编号] from [人事档案] "_s + whereDep(dm.op.depRight)
                                    + u" order by [编号]"_s);
    ASSERT_EQ(inScope.size(), 2);
    EXPECT_EQ(inScope.value(1, u"编号"_s).toString(), u"E2"_s);
}

KORVAN_ENGINES(WideCharacterDepartments);

TEST(TreeBackground, PaintsTopJpgBehindTheNodes)
{
    TempProgramFolder folder;
    QTreeWidget tree;
    // Large enough for the pixel at (150, 120), which is read at the end, to lie inside the
    // viewport.
    tree.resize(200, 150);
    tree.setHeaderHidden(true);
    // The pixel (3, 3) falls within a 40 by 40 picture in the top left corner. The tree has no
    // nodes, so nothing is drawn over it.
    const auto cornerPixel = [&] { return tree.viewport()->grab().toImage().pixelColor(3, 3); };

    ScriptedPrompt script;
    drawTreeBg(&tree); // no picture: plain background, no message
    EXPECT_EQ(cornerPixel(), tree.viewport()->palette().color(QPalette::Base));
    EXPECT_TRUE(script.shown().isEmpty());

    folder.makeFolder(u"report"_s);
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    ASSERT_TRUE(red.save(folder.path(u"report/top.jpg"_s), "JPG", 100));
    drawTreeBg(&tree);
    drawTreeBg(&tree); // a second call replaces the picture, it does not stack
    const QColor c = cornerPixel();
    // JPEG is lossy even at quality 100, so the colour is checked against bounds and not for
    // equality with (220, 0, 0).
    EXPECT_GT(c.red(), 180);
    EXPECT_LT(c.green(), 60);
    // A point outside the 40 by 40 pixels keeps the plain background: the picture is neither tiled
    // nor stretched over it.
    EXPECT_EQ(tree.viewport()->grab().toImage().pixelColor(150, 120), tree.viewport()->palette().color(QPalette::Base));
}

} // namespace
