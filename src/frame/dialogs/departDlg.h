#pragma once

#include "frame/pickercall.h"

#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModule1;
struct OperatorState;

// What 选中当前部门 makes of the selected node of a department tree filled by
// loadDepTree: nothing without a node; the operator's whole
// scope for the root node and for the operator's first-level node; the
// node's DepPath for a department below it; "outside" for a node outside the
// scope (shown only in a cached whole-company tree). In a whole-company tree
// a node counts as the first-level node only when its path is the scope
// itself, so a department that merely bears the same name elsewhere is not
// taken for it.
struct DepartmentPick {
    enum class Kind { NoNode, Chosen, Outside };
    Kind kind = Kind::NoNode;
    QString selDep; // when Chosen
};
DepartmentPick pickDepartment(const OperatorState &op, const QString &rootDep, const QTreeWidgetItem *node);

// The department picker (caption "选择部门"): the department tree of the
// operator's scope in TreeView1, rebuilt at every showing, and the result
// selDep. It clears isOk when shown and has a close icon. Callers make
// Button1 (选中当前部门) visible, show the picker, and use selDep when isOk
// is true and a node is selected; choose() does all of that.
class TfrmDepart : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmDepart(TDataModule1 &dm, QWidget *parent = nullptr);

    // The DepPath accepted last; kept between calls.
    QString selDep;

    // The selected node of TreeView1 and its text (the user form stores it
    // as the operator's first-level department); null / empty when none.
    QTreeWidgetItem *selectedNode() const;
    QString selectedNodeText() const;

    // Whether 选中当前部门 is offered; hidden until a caller shows it.
    void setButton1Visible(bool visible);
    bool isButton1Visible() const;

    // PickerCall in one step: Button1 shown, the picker run modally, and the
    // accepted DepPath returned; nullopt when cancelled.
    std::optional<QString> choose();

public Q_SLOTS:
    // 选中当前部门(&S), also run by a double-click while Button1 is visible.
    void confirmChoice();
    // 退出当前操作(&Q).
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void formShow();
    void showtw();

    TDataModule1 &m_dm;
    QTreeWidget *m_tree;
    QPushButton *m_select;
    QPushButton *m_quit;
    QLabel *m_note;
};
