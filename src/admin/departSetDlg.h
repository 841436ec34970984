#pragma once

#include "frame/shell/modules.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmAddBookType;
class WindowRegistry;
struct ShellContext;

// The department editor (caption "部门设置", opened maximised): the tree of
// [部门设置] on the left, every node carrying its [ID]; for the chosen
// department a card with its name (Label1), number (Label6), establishment
// headcount (Label4) and function (Memo1), its posts (ListView2, 编制情况) and
// its direct sub-departments (ListView1, 下级部门). The toolbar adds a sibling
// or a child, modifies, deletes a subtree, moves a department among its
// siblings and opens the establishment dialog. The tree is read before the
// window shows. A database error in a handler is shown and the window stays
// as it was; with no node chosen in a non-empty tree the buttons do nothing.
class TfrmDepartSet : public QDialog, public LoadedWindow {
    Q_OBJECT
public:
    explicit TfrmDepartSet(ShellContext &ctx, QWidget *parent = nullptr);

    // Empties the card and lists and reads the tree; throws DbError.
    void loadWindowData() override;

public Q_SLOTS:
    // Rebuilds the tree from [部门设置] in one query, expanded.
    void showtw();
    // Fills the card and both lists for the chosen node; nothing without one.
    void showCard();
    // 部门编制(&B): the establishment dialog for the chosen department.
    void openEstablishment();
    // 增加同级(&A): a sibling of the chosen department (none for the root);
    // in an empty tree the first, top-level department.
    void addSibling();
    // 增加下级(&N): a child of the chosen department, the last of its children.
    void addChild();
    // 修改部门(&E).
    void editDepartment();
    // 删除部门(&D): the chosen department with everything below it, after a
    // question; never the root.
    void deleteDepartment();
    // 上移 / 下移: swaps the chosen department with its previous / next sibling.
    void moveUp();
    void moveDown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildToolbar();
    QWidget *buildCard();
    // The chosen node; nullptr when none is selected.
    QTreeWidgetItem *selectedNode() const;
    // The department dialog prepared with `caption`; nullptr (said) when the
    // program has none.
    TfrmAddBookType *departmentDialog(const QString &caption);
    void addDepartment(bool asChild);
    void moveAmongSiblings(int step);
    // Makes `node` the chosen one without reading its card.
    void choose(QTreeWidgetItem *node);
    void clearCard();

    ShellContext &m_ctx;
    QTreeWidget *m_tree;
    QLabel *m_name;
    QLabel *m_number;
    QLabel *m_headcount;
    QPlainTextEdit *m_function;
    QListWidget *m_posts;
    QListWidget *m_children;
    // [ID] of the department the card shows; 0 for none.
    int m_cardId = 0;
};

// Registers TfrmDepartSet.
void registerDepartmentEditor(WindowRegistry &windows);
