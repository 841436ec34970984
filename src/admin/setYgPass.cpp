#include "setYgPass.h"

#include "worklog.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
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

namespace {

const QString kCaption = QStringLiteral("提示");

// The employee is looked up by his number, and his password is stored as
// typed (trimmed) in [人事档案].[密码].
QList<ColumnBox> columnBoxes(QLineEdit *number, QLineEdit *password)
{
    const QString table = QStringLiteral("人事档案");
    return {{number, QStringLiteral("员工编号"), table, QStringLiteral("编号")},
            {password, QStringLiteral("员工密码"), table, QStringLiteral("密码")}};
}

void refuse(const QString &text)
{
    prompt().message(text, kCaption, Prompt::Icon::Exclamation);
}

void showError(const DbError &e)
{
    KorvanApplication::showFailure(e);
}

} // namespace

TfrmSetYgPass::TfrmSetYgPass(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_number(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定修改"), this))
    , m_cancel(new QPushButton(QStringLiteral("取消返回"), this))
{
    setObjectName(QStringLiteral("frmSetYgPass"));
    setWindowTitle(QStringLiteral("设置员工密码"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(333, 149);

    m_number->setObjectName(QStringLiteral("Edit4"));
    m_password->setObjectName(QStringLiteral("Edit1"));
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_ok->setAutoDefault(false);
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_cancel->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("员工编号："), this), 0, 0);
    grid->addWidget(m_number, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("员工密码："), this), 1, 0);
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
    const QString number = m_number->text();
    const QString password = m_password->text();
    switch (WorkLog::checkPasswordInput(number, password)) {
    case WorkLog::PasswordInput::NoNumber:
        refuse(QStringLiteral("请输入员工编号！"));
        m_number->setFocus();
        return;
    case WorkLog::PasswordInput::NoPassword:
        refuse(QStringLiteral("请输入员工密码！"));
        m_password->setFocus();
        return;
    case WorkLog::PasswordInput::Ok:
        break;
    }
    if (!columnBoxesStorable(columnBoxes(m_number, m_password)))
        return;

    const auto unknownNumber = [this] {
        refuse(QStringLiteral("没有找到该员工编号！请检查后重新输入！"));
        m_number->selectAll();
        m_number->setFocus();
    };
    std::optional<WorkLog::Employee> employee;
    try {
        employee = WorkLog::findEmployee(m_ctx.dm.db(), number);
    } catch (const DbError &e) {
        showError(e);
        return;
    }
    if (!employee) {
        unknownNumber();
        return;
    }

    const QString question = QStringLiteral("员工编号为：%1，姓名：%2，所属部门：%3，是否确定设置其密码？")
                                 .arg(number, employee->name, employee->department);
    if (prompt().ask(question, QStringLiteral("确认"), Prompt::Buttons::YesNo, Prompt::Icon::Question)
        != Prompt::Answer::Yes)
        return;
    try {
        if (!WorkLog::storePassword(m_ctx.dm.db(), number, password)) {
            // Deleted elsewhere while the question was open.
            unknownNumber();
            return;
        }
    } catch (const DbError &e) {
        showError(e);
        return;
    }
    prompt().message(QStringLiteral("密码设置成功！"), kCaption, Prompt::Icon::Information);
    clearBoxes();
}

void TfrmSetYgPass::cancel()
{
    done(QDialog::Rejected);
}
