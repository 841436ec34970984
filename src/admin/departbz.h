#pragma once

#include "establishment.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class WindowRegistry;
struct ShellContext;

// The establishment dialog (caption "部门编制"): the posts of one department
// and the planned headcount of each. The positions of [职务] on the left
// (ListView1), the department's posts on the right (ListView2); a chosen
// position goes over with the count of Edit2 by the arrow (SpeedButton1) or a
// double click. Nothing is written until 保存, which replaces the
// department's rows as a whole. 选择部门 (SpeedButton5) switches to another
// department, dropping unsaved changes of the list.
class TfrmDepartBz : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDepartBz(ShellContext &ctx, QWidget *parent = nullptr);

    // The department whose posts the dialog shows: its [部门设置].ID and its
    // DepPath (Edit1). Called before showing; the posts load when shown.
    void prepare(int departmentId, const QString &path);
    int departmentId() const { return m_departmentId; }

Q_SIGNALS:
    // After a successful 保存.
    void saved();

public Q_SLOTS:
    // 保存(&S) (default button).
    void save();
    // 删除(&D): removes the selected post from the list.
    void deletePost();
    // 关闭 (also Esc): closes once the operator confirms.
    void closeWindow();
    // Adds the chosen position (also a double click on ListView1).
    void addChosenPost();
    // 选择部门.
    void chooseDepartment();

protected:
    void showEvent(QShowEvent *event) override;
    // Esc and 关闭 ask first; No keeps the dialog open.
    void reject() override;

private:
    void formShow();
    // Fills ListView2 from m_posts and selects row `current` when it exists.
    void showPosts(int current = -1);
    void editCount(QTreeWidgetItem *item);
    QString chosenPosition() const;

    ShellContext &m_ctx;
    int m_departmentId = 0;
    Establishment m_posts;
    // The posts as read from the database, what m_posts was made from.
    Establishment m_shown;

    QLineEdit *m_path;
    QToolButton *m_pickDepartment;
    QListWidget *m_positions;
    QLineEdit *m_count;
    QToolButton *m_add;
    QTreeWidget *m_list;
    QPushButton *m_save;
    QPushButton *m_delete;
    QPushButton *m_close;
};

// Registers TfrmDepartBz.
void registerEstablishmentDialog(WindowRegistry &windows);
