#include "listtrees.h"

#include "filterpanel.h"
#include "listpicture.h"
#include "listtoolbars.h"
#include "monthlysheetpart.h"
#include "recordactions.h"
#include "recordlistform.h"

#include "frame/deppath.h"
#include "frame/deptree.h"
#include "frame/dm.h"
#include "frame/dmtrees.h"
#include "frame/scope.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/schema.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A category tree node's data: the column a value filters, and whether a
// click lists every row.
constexpr int kCategoryColumnRole = Qt::UserRole + 10;
constexpr int kCategoryListsAllRole = Qt::UserRole + 11;

} // namespace

ListTrees::ListTrees(RecordListForm &list)
    : m_list(list)
    , m_module(list.module())
{
    m_catTree = new QTreeWidget;
    m_catTree->setObjectName(u"TreeView2"_s);
    m_catTree->setHeaderHidden(true);
    m_depTree = new QTreeWidget;
    m_depTree->setObjectName(u"TreeView1"_s);
    m_depTree->setHeaderHidden(true);
    // A long type or department name reads whole: the tree scrolls sideways
    // rather than cutting it to the panel's width.
    for (QTreeWidget *tree : {m_catTree, m_depTree}) {
        tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        tree->header()->setStretchLastSection(false);
    }
    if (m_module.tree) {
        // The module's tree under its filter combo.
        auto *host = new QWidget(&m_list);
        auto *stack = new QVBoxLayout(host);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        if (!m_module.tree->filterItems.isEmpty()) {
            stack->addWidget(buildFilterPanel(&m_list, m_module.tree->filterLabel, m_filterCombo));
            m_filterCombo->addItems(m_module.tree->filterItems);
            connect(m_filterCombo, &QComboBox::activated, this,
                    [this](int index) { chooseFilter(m_filterCombo->itemText(index)); });
        }
        stack->addWidget(m_catTree, 1);
        m_host = host;
    } else if (m_module.noEmployee) {
        // Rows tied to no employee: the category tree alone.
        m_catTree->setParent(&m_list);
        m_host = m_catTree;
    } else if (hasCategoryTree()) {
        // The category tree and the department tree as two pages.
        auto *pages = new QTabWidget(&m_list);
        pages->setObjectName(u"PageControl1"_s);
        if (m_module.departmentTabFirst)
            pages->addTab(m_depTree, m_module.departmentTab);
        pages->addTab(m_catTree, m_module.categoryTab);
        if (!m_module.departmentTabFirst)
            pages->addTab(m_depTree, m_module.departmentTab);
        m_host = pages;
    } else {
        m_depTree->setParent(&m_list);
        m_host = m_depTree;
    }
    m_host->setFixedWidth(200);
    // Rows tied to no employee without categories: no tree at all.
    if (m_module.noEmployee && !hasCategoryTree())
        m_host->hide();
    connect(m_depTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { filterDep(item); });
    connect(m_catTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { filterCat(item); });
}

ListTrees::~ListTrees()
{
    // The tree that belongs to no widget: the category tree when the
    // department tree stands alone, the department tree of rows tied to no employee.
    if (m_module.noEmployee)
        delete m_depTree;
    else if (!hasCategoryTree())
        delete m_catTree;
}

bool ListTrees::hasCategoryTree() const
{
    return !m_module.categories.isEmpty() || m_module.attributeCategories || m_module.tree.has_value();
}

void ListTrees::load()
{
    TDataModule1 &dm = m_list.context().dm;
    if (m_module.tree) {
        // The filter back to its 全部 and the module's tree built again; the
        // rows stay the opener's.
        if (m_filterCombo)
            m_filterCombo->setCurrentIndex(m_filterCombo->findText(m_module.tree->filterAll));
        m_catTree->clear();
        m_module.tree->build(dm.db(), *m_catTree);
        m_catTree->expandAll();
        drawTreeBg(m_catTree);
        return;
    }
    if (m_module.noEmployee) {
        buildCategoryTree();
        drawTreeBg(m_catTree);
        return;
    }
    if (m_module.unscoped) {
        loadWholeCompanyTrees();
        return;
    }
    loadDepTree(dm, m_depTree);
    buildCategoryTree();
}

void ListTrees::buildCategoryTree()
{
    TDataModule1 &dm = m_list.context().dm;
    m_catTree->clear();
    if (m_module.attributeCategories) {
        loadAttrTree(dm, m_catTree);
        return;
    }
    for (const CategoryNode &node : std::as_const(m_module.categories)) {
        auto *top = new QTreeWidgetItem(m_catTree, {node.caption.isEmpty() ? node.column : node.caption});
        top->setData(0, kTreePictureRole, node.picture);
        top->setData(0, kCategoryListsAllRole, node.listsAll);
        if (!node.children.isEmpty()) {
            for (const CategoryChild &child : node.children)
                new QTreeWidgetItem(top, {child.text});
            continue;
        }
        QStringList values = node.fixedValues;
        if (node.fromDictionary && values.isEmpty()) {
            const QString dictionary = node.dictionary.isEmpty() ? node.column : node.dictionary;
            const Rows rows = dm.db().query(u"select * from [%1] order by [sid]"_s.arg(dictionary));
            for (qsizetype r = 0; r < rows.size(); ++r)
                values.append(rows.value(r, dictionary).toString());
        }
        for (const QString &v : std::as_const(values)) {
            // A value filters its node's column, under the node or beside it.
            auto *value = node.valuesBeside ? new QTreeWidgetItem(m_catTree, {v}) : new QTreeWidgetItem(top, {v});
            value->setData(0, kCategoryColumnRole, node.column);
            value->setToolTip(0, v);
        }
    }
    m_catTree->expandAll();
}

void ListTrees::loadWholeCompanyTrees()
{
    TDataModule1 &dm = m_list.context().dm;
    Db &db = dm.db();
    // The company's node (picture 2) heads both trees.
    TreeNodes departments{TreeNode{dm.companyName, 2, {}, 0}};
    for (TreeNode &root : DepartmentTable(db).wholeTree())
        departments.push_back(std::move(root));
    fillTreeNodes(m_depTree, departments);
    m_depTree->expandAll();
    TreeNodes attributes{TreeNode{dm.companyName, 2, {}, 0}};
    for (TreeNode &top : buildAttrTree(db))
        attributes.push_back(std::move(top));
    fillTreeNodes(m_catTree, attributes);
}

void ListTrees::filterUnscopedDep(QTreeWidgetItem *node)
{
    if (!node)
        return;
    KorvanApplication::runShowingFailure([&] {
        if (node == m_depTree->topLevelItem(0))
            m_list.reopen(RecordActions::allRows(m_module));
        else
            m_list.reopen(RecordActions::departmentRows(m_module, getNodePath(node)));
    }, m_list.readFailure());
}

void ListTrees::filterUnscopedCat(QTreeWidgetItem *node)
{
    // An attribute's own node (a top node without a parent) changes nothing.
    if (!node || (node != m_catTree->topLevelItem(0) && !node->parent()))
        return;
    KorvanApplication::runShowingFailure([&] {
        if (!node->parent())
            m_list.reopen(RecordActions::allRows(m_module));
        else
            m_list.reopen(RecordActions::categoryRows(m_module, node->parent()->text(0), node->text(0)));
    }, m_list.readFailure());
}

QString ListTrees::withinMonth(const QString &order) const
{
    return m_list.sheet() ? m_list.sheet()->monthFilter(order) : order;
}

void ListTrees::filterDep(QTreeWidgetItem *node)
{
    if (m_module.unscoped)
        return filterUnscopedDep(node);
    TDataModule1 &dm = m_list.context().dm;
    // A sheet's root nodes list everything again, the month given up.
    if (m_module.sheet && node && (node->text(0) == dm.rootDep || node->text(0) == dm.op.firstDep)) {
        m_list.showAllRows();
        return;
    }
    KorvanApplication::runShowingFailure([&] {
        try {
            m_list.reopen({filterDepSql(dm, m_module.table, withinMonth(m_module.keyOrder), node)});
        } catch (const DepOutsideScope &) {
            prompt().message(u"无权操作！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        }
    }, m_list.readFailure());
}

void ListTrees::filterCat(QTreeWidgetItem *node)
{
    if (m_module.tree) {
        // The module's statement for the node and the filter's text.
        if (!node || !m_module.tree->click)
            return;
        KorvanApplication::runShowingFailure([&] {
            if (const auto rows = m_module.tree->click(*node, filterText()))
                m_list.reopen(*rows);
        }, m_list.readFailure());
        return;
    }
    if (m_module.noEmployee) {
        // A value lists its rows, a node listing all every row; another top
        // node changes nothing.
        if (node && node->data(0, kCategoryListsAllRole).toBool())
            m_list.showAllRows();
        else if (const QString column = node ? node->data(0, kCategoryColumnRole).toString() : QString(); !column.isEmpty())
            KorvanApplication::runShowingFailure([&] { m_list.reopen(RecordActions::categoryRows(m_module, column, node->text(0))); }, m_list.readFailure());
        return;
    }
    if (m_module.unscoped)
        return filterUnscopedCat(node);
    TDataModule1 &dm = m_list.context().dm;
    // A node that names no category (a top node) changes nothing.
    KorvanApplication::runShowingFailure([&] {
        // A sheet's top nodes filter nothing.
        if (m_module.sheet && node && !node->parent())
            return;
        const QString order = withinMonth(m_module.categoryOrder.value_or(m_module.listOrder));
        if (const auto condition = childCondition(node)) {
            m_list.reopen({u"select * from [%1] "_s.arg(m_module.table) + whereDep(dm.op.depRight)
                           + u" and "_s + *condition + order});
            return;
        }
        // An attribute the table keeps no column of filters nothing.
        if (m_module.attributeCategories && node && node->parent()) {
            const TableDef *table = shippedSchema().table(m_module.table);
            if (table && !table->column(node->parent()->text(0)))
                return;
        }
        if (const auto sql = filterCatSql(dm, m_module.table, order, node))
            m_list.reopen({*sql});
    }, m_list.readFailure());
}

std::optional<QString> ListTrees::childCondition(const QTreeWidgetItem *node) const
{
    const QTreeWidgetItem *parent = node ? node->parent() : nullptr;
    if (!parent || parent->treeWidget() != m_catTree)
        return std::nullopt;
    for (const CategoryNode &top : m_module.categories) {
        if (top.column != parent->text(0))
            continue;
        for (const CategoryChild &child : top.children) {
            if (child.text == node->text(0))
                return child.condition();
        }
    }
    return std::nullopt;
}

QString ListTrees::filterText() const
{
    return m_filterCombo ? m_filterCombo->currentText() : QString();
}

void ListTrees::chooseFilter(const QString &filter)
{
    if (!m_module.tree || !m_filterCombo)
        return;
    m_filterCombo->setCurrentIndex(m_filterCombo->findText(filter));
    if (filter == m_module.tree->filterAll || !m_module.tree->filterRows) {
        m_list.showAllRows();
        return;
    }
    KorvanApplication::runShowingFailure([&] { m_list.reopen(m_module.tree->filterRows(filter)); }, m_list.readFailure());
}

void ListTrees::toggleShown()
{
    const bool show = m_host->isHidden();
    m_host->setVisible(show);
    if (ListPicture *picture = m_list.picture(); picture && !m_module.pictureBesideDetails) {
        picture->panel()->setVisible(show);
        picture->refresh();
    }
    m_list.toolbars().setTreesShown(show);
}
