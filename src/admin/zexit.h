#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

class Db;
class QLineEdit;
class QPushButton;
struct ShellContext;

// What the password typed into the lock screen does.
enum class Unlock {
    Opens,         // the operator's own password
    WrongPassword, // any other text
    OperatorGone,  // the operator's row was deleted since the login
};

// Checks `typedPassword` against the [管理员] row of key `operatorKey` (the
// row read at login, whatever it is named now). Throws DbError.
Unlock tryUnlock(Db &db, const QVariant &operatorKey, const QString &typedPassword);

// The lock screen (caption "暂时离开"), shown modally after the operator
// confirmed the leave question. It has no title-bar buttons and ignores the
// close command (Alt+F4) and Esc: only the password of the operator who is
// logged in, typed into Edit2 and confirmed with 登录系统 (BitBtn1, also
// Enter), closes it. When his row was deleted meanwhile no password can
// open it: the operator is told so, the screen closes and operatorGone is
// emitted, on which the program ends; what was saved stays in the database.
class TfrmZexit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZexit(ShellContext &ctx, QWidget *parent = nullptr);

Q_SIGNALS:
    void operatorGone();

public Q_SLOTS:
    void unlockScreen();
    // Esc: the screen stays.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // The close command of the system menu (Alt+F4 included): ignored.
    void closeEvent(QCloseEvent *event) override;

private:
    void formShow();
    // The way out once the operator is gone: the screen closes, operatorGone.
    void closeProgram();

    ShellContext &m_ctx;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_login;
};

// The question before the screen locks; Yes shows TfrmZexit modally.
// "是否确定暂时离开？离开后系统将会锁定，需要输入登录密码才能进入系统！您可以放心离开！"
void leaveForAWhile(ShellContext &ctx);
