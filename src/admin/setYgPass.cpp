/*
 * Lets a user set an employee's password by employee number. Saving runs in a fixed order: check
 * that both boxes are filled, check that the texts fit their columns, look the employee up, ask
 * for confirmation with name and department, then store. Any step that fails returns with the
 * dialog still open and the typed texts in place. Success clears both boxes, ready for the next
 * employee. The database is reached through the shell context, which is held by reference and has
 * to outlive the dialog.
 */
#include "setYgPass.h"

#include "worklog.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/columnboxes.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

// The employee is looked up by his number, and his password is stored as
// typed (trimmed) in [人事档案].[密码].
QList<ColumnBox> columnBoxes(QLineEdit *number, QLineEdit *password)
{
    // The constructor limits the boxes with this list and savePassword() checks them with it, so
    // both work from the same columns.
    const QString table = u"人事档案"_s;
    return {{number, u"员工编号"_s, table, u"编号"_s},
            {password, u"员工密码"_s, table, u"密码"_s}};
}

void refuse(const QString &text)
{
    prompt().message(text, kCaption, Prompt::Icon::Exclamation);
}

void showError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}

} // namespace

TfrmSetYgPass::TfrmSetYgPass(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_number(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_ok(new QPushButton(u"确定修改"_s, this))
    , m_cancel(new QPushButton(u"取消返回"_s, this))
{
    setObjectName(u"frmSetYgPass"_s);
    setWindowTitle(u"设置员工密码"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(333, 149);

    m_number->setObjectName(u"Edit4"_s);
    m_password->setObjectName(u"Edit1"_s);
    m_ok->setObjectName(u"BitBtn1"_s);
    setActionIcon(m_ok, ActionKind::Ok);
    // QDialog lets Enter press an auto-default button. With this off for both buttons, Enter in a
    // box neither saves nor closes.
    m_ok->setAutoDefault(false);
    m_cancel->setObjectName(u"BitBtn2"_s);
    setActionIcon(m_cancel, ActionKind::Cancel);
    m_cancel->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"员工编号："_s, this), 0, 0);
    grid->addWidget(m_number, 0, 1);
    grid->addWidget(new QLabel(u"员工密码："_s, this), 1, 0);
    grid->addWidget(m_password, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    limitToColumns(columnBoxes(m_number, m_password));

    connect(m_ok, &QPushButton::clicked, this, &TfrmSetYgPass::savePassword);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmSetYgPass::cancel);
}

void TfrmSetYgPass::showEvent(QShowEvent *event)
{
    // Clearing at each showing keeps a reused dialog from presenting the number and password typed
    // last time.
    QDialog::showEvent(event);
    FormShow();
}

void TfrmSetYgPass::FormShow()
{
    clearBoxes();
}

void TfrmSetYgPass::clearBoxes()
{
    m_number->clear();
    m_password->clear();
    m_number->setFocus();
}

void TfrmSetYgPass::savePassword()
{
    // Both texts are read once and passed on untrimmed, so the check, the lookup, the question and
    // the store work on the same input.
    const QString number = m_number->text();
    const QString password = m_password->text();
    switch (WorkLog::checkPasswordInput(number, password)) {
    case WorkLog::PasswordInput::NoNumber:
        refuse(u"请输入员工编号！"_s);
        m_number->setFocus();
        return;
    case WorkLog::PasswordInput::NoPassword:
        refuse(u"请输入员工密码！"_s);
        m_password->setFocus();
        return;
    case WorkLog::PasswordInput::Ok:
        break;
    }
    // Returns without a message of its own, as the refusal has already been given at the box. It
    // comes before any SQL runs.
    if (!columnBoxesStorable(columnBoxes(m_number, m_password)))
        return;

    // Shared by the lookup and the store, which can both find no such employee. Selecting the text
    // lets the next typing replace the number.
    const auto unknownNumber = [this] {
        refuse(u"没有找到该员工编号！请检查后重新输入！"_s);
        m_number->selectAll();
        m_number->setFocus();
    };
    // Stays empty when no employee has the number; a database error is reported separately, so the
    // two cases get different messages.
    std::optional<WorkLog::Employee> employee;
    try {
        employee = WorkLog::findEmployee(m_ctx.dm.db(), number);
    } catch (const DbError &e) {
        showError(e, u"设置员工密码失败，没有保存任何内容。"_s);
        return;
    }
    if (!employee) {
        unknownNumber();
        return;
    }

    // All three values go in with one arg() call, so a "%2" inside a number or name is shown as it
    // is and not replaced.
    const QString question = u"员工编号为：%1，姓名：%2，所属部门：%3，是否确定设置其密码？"_s
                                 .arg(number, employee->name, employee->department);
    // Any answer but Yes leaves the stored password unchanged and both boxes filled.
    if (prompt().ask(question, u"确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Question)
        != Prompt::Answer::Yes)
        return;
    try {
        if (!WorkLog::storePassword(m_ctx.dm.db(), number, password)) {
            // Deleted elsewhere while the question was open.
            unknownNumber();
            return;
        }
    } catch (const DbError &e) {
        showError(e, u"设置员工密码失败，没有保存任何内容。"_s);
        return;
    }
    prompt().message(u"密码设置成功！"_s, kCaption, Prompt::Icon::Information);
    // The dialog stays open after a success, with the focus back in the number box.
    clearBoxes();
}

void TfrmSetYgPass::cancel()
{
    done(QDialog::Rejected);
}
