#pragma once

#include "platform/db/recordset.h"

#include <QDialog>
#include <QList>

class DataGrid;
class FieldBindings;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class WindowRegistry;
struct ShellContext;

// The users-and-rights form (caption "管理员设置"): the operators of [管理员]
// with their user names and passwords, one check box per right and their
// department scope. Browsing shows the current operator read-only; 添加 and
// 修改 start editing, 保存 and 取消 end it. Changes take effect at the
// operator's next login. The user name box takes the length of its column, the
// password box operatorPasswordLength() characters; 保存 refuses a text that
// cannot be stored at its box.
class TfrmManager : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManager(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmManager() override;

    RecordSet &recordSet() { return m_rs; }
    // Whether the form is in its editing state (edits writable, GroupBox1 enabled).
    bool isEditingState() const { return m_editing; }

public Q_SLOTS:
    // 添加.
    void addOperator();
    // 修改.
    void editOperator();
    // 删除.
    void deleteOperator();
    // 保存.
    void saveChanges();
    // 取消.
    void cancelChanges();
    // 关闭.
    void closeWindow();
    // 全选 / 全否.
    void grantAll();
    void revokeAll();
    // 选择部门 (also a double click on the scope edit).
    void chooseScope();
    // 最高权限.
    void useWholeCompany();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildToolbar();
    QWidget *buildUserPanel();
    QGroupBox *buildRightsGroup();
    void formShow();
    void setEditingState(bool editing);
    // Ticks each right box from the current row (a Null right is unticked).
    void loadRightBoxes();
    void cancelPending();

    ShellContext &m_ctx;
    RecordSet m_rs;
    FieldBindings *m_bindings;
    bool m_editing = false;
    bool m_saving = false;

    QLineEdit *m_name = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_scope = nullptr;
    DataGrid *m_users = nullptr;
    QGroupBox *m_rights = nullptr;
    QList<std::pair<QCheckBox *, QString>> m_rightBoxes; // box, column
};

// Registers TfrmManager.
void registerOperatorManager(WindowRegistry &windows);
