#pragma once

#include "frame/pickercall.h"

class Db;
class QLabel;
class QLineEdit;
class QTreeWidget;
class WindowRegistry;

// The set password dialog TfrmInputPass (caption "输入帐套密码", no close
// icon): "工资帐套：" with the set's name (Label2, set by the caller),
// "帐套密码：" with the masked edit Edit1, 确定 (BitBtn1, default) and 取消
// (BitBtn2). Every showing empties and focuses the edit. 确定 with a blank
// password says "请输入帐套密码！"; else isOk and the caller reads password().
class TfrmInputPass : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmInputPass(QWidget *parent = nullptr);

    void setSetName(const QString &set);
    QString password() const;

    QLineEdit *Edit1() const { return m_password; }

public Q_SLOTS:
    void confirm();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_set;
    QLineEdit *m_password;
};

// Asks the password of `set` until it is right (true) or the dialog is
// cancelled (false); a wrong one says "密码输入错误！". A set without a
// password opens at once. Throws DbError.
bool unlockSalarySet(Db &db, TfrmInputPass &dialog, const QString &set);

// The password dialog registered as TfrmInputPass.
TfrmInputPass *passwordDialog(WindowRegistry &windows);

// The set chooser TfrmGongziOpen (caption "选择工资帐套", no close icon):
// ListView1 with every set of [工资帐套], refilled at every showing; 选中帐套(&A)
// (BitBtn1, also a double-click on the list) and 关闭窗口(&Q) (BitBtn2). With
// askPass a protected set is chosen only with its password. On isOk the
// caller reads chosenSet().
class TfrmGongziOpen : public PickerCall {
    Q_OBJECT
public:
    TfrmGongziOpen(Db &db, WindowRegistry &windows, QWidget *parent = nullptr);

    // Set by the caller before showing: whether a protected set asks its password.
    bool askPass = false;

    // The set of the selected row; empty without one.
    QString chosenSet() const;

    QTreeWidget *ListView1() const { return m_list; }

public Q_SLOTS:
    void openSet();
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Db &m_db;
    WindowRegistry &m_windows;
    QTreeWidget *m_list;
};
