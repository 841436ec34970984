#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
struct ShellContext;

// The employee password dialog (caption "设置员工密码"): the employee number
// in Edit4 and the new password in Edit1 (shown as typed). 确定修改 (BitBtn1)
// checks both, finds the employee, asks, and stores the password trimmed in
// [人事档案].[密码]; 取消返回 (BitBtn2, also Esc) closes. Both boxes take the
// length of their column, and a text that cannot be stored is refused at its
// box before the employee is looked up.
class TfrmSetYgPass : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetYgPass(ShellContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    // Both boxes cleared, the number box focused.
    void FormShow();
    // 确定修改.
    void savePassword();
    // 取消返回.
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clearBoxes();

    ShellContext &m_ctx;
    QLineEdit *m_number;
    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
