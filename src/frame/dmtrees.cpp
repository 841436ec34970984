/*
 * Fills QTreeWidgets with the department and attribute trees, and turns a node back into the path
 * the rest of the program works with. Both loaders try a cache file first and fall back to the
 * database, and cached and built nodes alike become items through the same recursive builder.
 * Loading the department tree also leaves a property on the widget telling whether it covers the
 * whole company. The path functions read that property later to choose how a node is placed in the
 * operator's scope, so a tree must be loaded before its department paths are asked for.
 */
#include "dmtrees.h"

#include "deppath.h"
#include "dm.h"
#include "treecache.h"

#include "platform/media/jpeg.h"
#include "platform/text/apppaths.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Dynamic property on the widget itself. A tree that was never given it yields an invalid
// QVariant, which reads as false, so such a tree counts as a narrow one.
const char kWholeCompanyProperty[] = "korvanWholeCompanyTree";
const char kBackgroundName[] = "treeBackground";

// A null parent occurs only at the top call, since the recursion passes the item just placed; the
// nodes keep their order at each level.
void addNodes(const TreeNodes &nodes, QTreeWidgetItem *parent, QTreeWidget *tree)
{
    for (const TreeNode &node : nodes) {
        QTreeWidgetItem *item = newTreeItem(node, tree);
        if (parent)
            parent->addChild(item);
        else
            tree->addTopLevelItem(item);
        addNodes(node.children, item, tree);
    }
}

// Climbs from the node to its root and prepends each text, so the result runs root first: 生产部
// under 总公司 gives [总公司, 生产部]. A null node gives an empty list.
QStringList chainOf(const QTreeWidgetItem *node)
{
    QStringList chain;
    for (const QTreeWidgetItem *n = node; n; n = n->parent())
        chain.prepend(n->text(0));
    return chain;
}

// The cache file's nodes, or nullopt when there is none or it cannot be read
// (reported; the caller builds the tree from the database and may rewrite it).
std::optional<TreeNodes> readCache(const QString &file)
{
    // A missing file is an ordinary case and stays silent; only a file that exists but fails to
    // load brings up the message.
    if (!QFileInfo::exists(file))
        return std::nullopt;
    try {
        return readTreeFile(file);
    } catch (const TreeCacheError &e) {
        prompt().message(u"缓存文件无法读取，已从数据库重新载入：\n"_s + QString::fromStdString(e.what()),
                         u"提示"_s, Prompt::Icon::Exclamation);
        return std::nullopt;
    }
}

void writeCache(const QString &file, const TreeNodes &nodes)
{
    try {
        QDir().mkpath(QFileInfo(file).absolutePath());
        writeTreeFile(file, nodes);
    } catch (const TreeCacheError &e) {
        prompt().message(u"缓存文件无法写入：\n"_s + QString::fromStdString(e.what()),
                         u"提示"_s, Prompt::Icon::Exclamation);
    }
}

// Paints a picture at the top-left corner of a tree's viewport before the
// tree paints its nodes over it.
class TreeBackground : public QObject {
public:
    // The viewport is the parent, so Qt deletes the filter with it, and the object name lets
    // drawTreeBg find it again among the viewport's children.
    TreeBackground(QPixmap picture, QWidget *viewport)
        : QObject(viewport)
        , m_picture(std::move(picture))
    {
        setObjectName(QString::fromLatin1(kBackgroundName));
        viewport->installEventFilter(this);
    }
    void setPicture(QPixmap picture) { m_picture = std::move(picture); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget *>(watched));
            painter.drawPixmap(0, 0, m_picture);
        }
        // False lets the paint event travel on to the tree. The painter above has already gone out
        // of scope, which matters because a widget takes only one active painter at a time.
        return false;
    }

private:
    QPixmap m_picture;
};

} // namespace

QTreeWidgetItem *newTreeItem(const TreeNode &node, QTreeWidget *tree)
{
    auto *item = new QTreeWidgetItem(QStringList{node.text});
    item->setData(0, kTreePictureRole, node.picture);
    // ID 0 stands for "no ID": the role stays unset instead of holding 0.
    if (node.id != 0)
        item->setData(0, kTreeIdRole, node.id);
    if (node.picture == 1)
        item->setIcon(0, tree->style()->standardIcon(QStyle::SP_DirIcon));
    return item;
}

void fillTreeNodes(QTreeWidget *tree, const TreeNodes &nodes)
{
    // Deletes the old items, so pointers to them held elsewhere are dangling afterwards.
    tree->clear();
    addNodes(nodes, nullptr, tree);
}

bool isWholeCompanyTree(const QTreeWidget *tree)
{
    return tree && tree->property(kWholeCompanyProperty).toBool();
}

void loadDepTree(TDataModule1 &dm, QTreeWidget *tree)
{
    tree->clear();
    const QString file = depTreeCacheFile();
    if (const auto cached = readCache(file)) {
        // Only whole-company trees are ever cached.
        fillTreeNodes(tree, *cached);
        // Set in both branches, because the widget may be loaded again and a value left from the
        // previous load would send getDepSubPath down the wrong way.
        tree->setProperty(kWholeCompanyProperty, true);
    } else {
        const DepTree built = buildDepTree(dm.db(), dm.rootDep, dm.op.firstDep);
        fillTreeNodes(tree, built.nodes);
        tree->setProperty(kWholeCompanyProperty, built.wholeCompany);
        if (dm.saveCache == 1 && built.wholeCompany)
            writeCache(file, built.nodes);
    }
    tree->expandAll();
}

// Nothing is cleared first, so a second call for the same parent adds the subtree again. The tree
// is needed even when a parent is given, since newTreeItem takes the folder icon from its style.
void addDepChildren(TDataModule1 &dm, int parentId, QTreeWidgetItem *parent, QTreeWidget *tree)
{
    addNodes(DepartmentTable(dm.db()).subtree(parentId), parent, tree);
}

void loadAttrTree(TDataModule1 &dm, QTreeWidget *tree)
{
    tree->clear();
    const QString file = attrTreeCacheFile();
    if (const auto cached = readCache(file)) {
        fillTreeNodes(tree, *cached);
        return;
    }
    const TreeNodes built = buildAttrTree(dm.db());
    fillTreeNodes(tree, built);
    if (dm.saveCache == 1)
        writeCache(file, built);
}

void drawTreeBg(QTreeWidget *tree)
{
    QPixmap picture = QPixmap::fromImage(Jpeg::readImage(AppPaths::file(u"report/top.jpg"_s)));
    if (picture.isNull())
        return;
    QWidget *viewport = tree->viewport();
    // Reusing the filter swaps the picture instead of stacking a second one on each call.
    // TreeBackground has no Q_OBJECT macro, so the search is for a plain QObject by name and
    // dynamic_cast settles the type.
    auto *existing = dynamic_cast<TreeBackground *>(
        viewport->findChild<QObject *>(QString::fromLatin1(kBackgroundName), Qt::FindDirectChildrenOnly));
    if (existing)
        existing->setPicture(std::move(picture));
    else
        new TreeBackground(std::move(picture), viewport);
    viewport->update();
}

QString getDepSubPath(const OperatorState &op, const QTreeWidgetItem *node)
{
    if (!node)
        return {};
    const QStringList chain = chainOf(node);
    if (isWholeCompanyTree(node->treeWidget()))
        return depSubPathBelow(chain.join(QLatin1Char('\\')), op.depRight);
    return depSubPathByName(chain, op.firstDep);
}

QString getDepPath(const OperatorState &op, const QTreeWidgetItem *node)
{
    return op.depRight + QLatin1Char('\\') + getDepSubPath(op, node);
}

QString getNodePath(const QTreeWidgetItem *node)
{
    return chainOf(node).join(QLatin1Char('\\'));
}
