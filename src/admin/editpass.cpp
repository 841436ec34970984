#include "editpass.h"

#include "frame/cipher.h"
#include "frame/dm.h"
#include "frame/login.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/columnboxes.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

QLineEdit *passwordBox(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

PasswordChange changePassword(Db &db, const QString &user, const QString &oldPassword, const QString &newPassword,
                              const QString &confirmation)
{
    if (user.trimmed().isEmpty())
        return PasswordChange::NoUser;
    const Rows rows = db.query(QStringLiteral("select [sid],[密码] from [管理员] where [用户名]=? order by [sid]"), {user},
                               QStringLiteral("read the operator's password"));
    if (rows.isEmpty() || !passwordMatches(rows.value(0, QStringLiteral("密码")), oldPassword))
        return PasswordChange::WrongOld;
    if (newPassword.trimmed().isEmpty())
        return PasswordChange::NewEmpty;
    if (newPassword.trimmed() != confirmation.trimmed())
        return PasswordChange::Mismatch;
    const QString field = QStringLiteral("确认密码");
    if (const std::optional<QString> problem = operatorPasswordProblem(field, confirmation))
        throw TextRefused(field, *problem);
    db.exec(QStringLiteral("update [管理员] set [密码]=? where [sid]=?"),
            {encryptStr(confirmation), rows.value(0, QStringLiteral("sid"))}, QStringLiteral("store the new password"));
    return PasswordChange::Changed;
}

TfrmEditpass::TfrmEditpass(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_user(new QComboBox(this))
    , m_old(passwordBox("Edit1", this))
    , m_new(passwordBox("Edit2", this))
    , m_confirm(passwordBox("Edit3", this))
    , m_ok(new QPushButton(QStringLiteral("确定修改"), this))
    , m_cancel(new QPushButton(QStringLiteral("取消返回"), this))
{
    setObjectName(QStringLiteral("frmEditpass"));
    setWindowTitle(QStringLiteral("密码修改"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(320, 210);

    m_user->setObjectName(QStringLiteral("ComboBox1"));
    m_user->setEditable(false);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_cancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用 户 名："), m_user);
    form->addRow(QStringLiteral("旧 密 码："), m_old);
    form->addRow(QStringLiteral("新 密 码："), m_new);
    form->addRow(QStringLiteral("确认密码："), m_confirm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);

    for (QLineEdit *box : {m_new, m_confirm})
        limitLength(box, operatorPasswordLength());

    connect(m_ok, &QPushButton::clicked, this, &TfrmEditpass::savePassword);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmEditpass::cancel);
}

void TfrmEditpass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formShow();
}

void TfrmEditpass::formShow()
{
    m_user->clear();
    try {
        m_user->addItems(loginUserNames(m_ctx.dm.db()));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    m_user->setCurrentIndex(-1);
    clearPasswords();
    m_user->setFocus();
}

void TfrmEditpass::clearPasswords()
{
    m_old->clear();
    m_new->clear();
    m_confirm->clear();
}

void TfrmEditpass::savePassword()
{
    if (!refuseAtBox(m_new, operatorPasswordProblem(QStringLiteral("新密码"), m_new->text()))
        || !refuseAtBox(m_confirm, operatorPasswordProblem(QStringLiteral("确认密码"), m_confirm->text())))
        return;
    PasswordChange verdict;
    try {
        verdict = changePassword(m_ctx.dm.db(), m_user->currentText(), m_old->text(), m_new->text(), m_confirm->text());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    const auto refuse = [](const QString &text) { prompt().message(text, kCaption, Prompt::Icon::Exclamation); };
    switch (verdict) {
    case PasswordChange::NoUser:
        refuse(QStringLiteral("请选择用户名！"));
        m_user->setFocus();
        return;
    case PasswordChange::WrongOld:
        refuse(QStringLiteral("旧密码输入错误！"));
        m_old->selectAll();
        m_old->setFocus();
        return;
    case PasswordChange::NewEmpty:
        refuse(QStringLiteral("新密码不能为空！"));
        m_new->setFocus();
        return;
    case PasswordChange::Mismatch:
        refuse(QStringLiteral("确认密码不符！"));
        m_confirm->setFocus();
        return;
    case PasswordChange::Changed:
        prompt().message(QStringLiteral("密码修改成功！"), kCaption, Prompt::Icon::Information);
        clearPasswords();
        m_user->setCurrentIndex(-1);
        return;
    }
}

void TfrmEditpass::cancel()
{
    done(QDialog::Rejected);
}
