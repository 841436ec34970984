#pragma once

#include <QDialog>
#include <QString>

class Db;
class QLineEdit;
class QPushButton;
struct ShellContext;

// Whether `typedPassword` is the password of operator `oprName` of [管理员]
// (the first of that name by row key); false when there is no such operator.
// Throws DbError.
bool unlockPasswordMatches(Db &db, const QString &oprName, const QString &typedPassword);

// The lock screen (caption "暂时离开"), shown modally after the operator
// confirmed the leave question. It has no title-bar buttons and ignores the
// close command (Alt+F4) and Esc: only the password of the operator who is
// logged in, typed into Edit2 and confirmed with 登录系统 (BitBtn1, also
// Enter), closes it.
class TfrmZexit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZexit(ShellContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click();
    // Esc: the screen stays.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // The close command of the system menu (Alt+F4 included): ignored.
    void closeEvent(QCloseEvent *event) override;

private:
    void formShow();

    ShellContext &m_ctx;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_login;
};

// The question before the screen locks; Yes shows TfrmZexit modally.
// "是否确定暂时离开？离开后系统将会锁定，需要输入登录密码才能进入系统！您可以放心离开！"
void leaveForAWhile(ShellContext &ctx);
