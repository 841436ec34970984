#pragma once

#include "recordmodule.h"

#include <QObject>

#include <optional>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class RecordListForm;

// The trees of a list window that filter its rows: the department tree
// ("TreeView1") and the category tree ("TreeView2") as two pages
// ("PageControl1"), the department tree alone, the category tree alone (rows
// tied to no employee), or the module's own tree under its filter combo
// (RecordModule::tree). An unscoped module's trees cover the whole company.
class ListTrees : public QObject {
    Q_OBJECT
public:
    explicit ListTrees(RecordListForm &list);
    ~ListTrees() override;

    // The trees' place on the window; 隐藏部门 hides it.
    QWidget *host() const { return m_host; }
    // 隐藏部门 / 显示部门: the trees, with the picture under them.
    void toggleShown();
    QTreeWidget *departmentTree() const { return m_depTree; }
    // The category tree, or the module's own tree.
    QTreeWidget *categoryTree() const { return m_catTree; }
    // The module tree's filter combo (null without one), its text, and a
    // choice in it (ModuleTree).
    QComboBox *filterCombo() const { return m_filterCombo; }
    QString filterText() const;
    void chooseFilter(const QString &filter);

    // Reads the trees as a showing does; throws DbError.
    void load();

    // A click on a node of the department tree or the category tree.
    void filterDep(QTreeWidgetItem *node);
    void filterCat(QTreeWidgetItem *node);

private:
    bool hasCategoryTree() const;
    void buildCategoryTree();
    // The own condition of a category child node; nullopt for the others.
    std::optional<QString> childCondition(const QTreeWidgetItem *node) const;
    // An unscoped module's trees, both read from the database; throws DbError.
    void loadWholeCompanyTrees();
    void filterUnscopedDep(QTreeWidgetItem *node);
    void filterUnscopedCat(QTreeWidgetItem *node);
    // `order` after the sheet's month and group conditions, if any.
    QString withinMonth(const QString &order) const;

    RecordListForm &m_list;
    const RecordModule &m_module;
    QTreeWidget *m_depTree = nullptr;
    QTreeWidget *m_catTree = nullptr;
    QWidget *m_host = nullptr;
    QComboBox *m_filterCombo = nullptr;
};
