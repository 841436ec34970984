#pragma once

#include <QDialog>
#include <QString>

class Db;
class QComboBox;
class QLineEdit;
class QPushButton;
struct ShellContext;

// What the password change decided, one message each.
enum class PasswordChange {
    Changed,  // "密码修改成功！"
    NoUser,   // "请选择用户名！"
    WrongOld, // "旧密码输入错误！"
    NewEmpty, // "新密码不能为空！"
    Mismatch, // "确认密码不符！"
};

// Changes the password of operator `user` of [管理员], in this order:
// 1. the user name, trimmed, empty: NoUser;
// 2. no such operator, or its 密码 is not the cipher text of `oldPassword`
//    as typed: WrongOld;
// 3. the new password, trimmed, empty: NewEmpty;
// 4. the trimmed new password differs from the trimmed confirmation: Mismatch;
// 5. the confirmation cannot become an operator's password
//    (operatorPasswordProblem): TextRefused naming 确认密码, nothing written;
// 6. 密码 becomes encryptStr of the confirmation as typed, blanks kept: Changed.
// The name is bound; the first operator of that name by row key is the one
// changed. A database error propagates as DbError and changes nothing.
PasswordChange changePassword(Db &db, const QString &user, const QString &oldPassword, const QString &newPassword,
                              const QString &confirmation);

// The password change dialog (caption "密码修改"): any operator of the list
// may be chosen; knowing that operator's old password allows the change.
// 确定修改 (BitBtn1) checks and stores; the dialog stays open until 取消返回
// (BitBtn2, also Esc). The new and the confirming box take
// operatorPasswordLength() characters, and a password that cannot be stored
// is refused at its box before anything is read.
class TfrmEditpass : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditpass(ShellContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    void savePassword();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();
    void clearPasswords();

    ShellContext &m_ctx;
    QComboBox *m_user;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_confirm;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
