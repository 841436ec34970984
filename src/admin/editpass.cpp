/*
 * Replaces an operator's password for whoever knows the old one. changePassword holds the rules
 * and the SQL and answers with a verdict; the dialog collects the entries, calls it and turns each
 * verdict into a message. Every show reloads the operator names and empties the boxes, so nothing
 * typed survives from one showing to the next. savePassword checks both new texts at their boxes
 * before changePassword reads the database.
 */
#include "editpass.h"

#include "frame/cipher.h"
#include "frame/dm.h"
#include "frame/login.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/actionicons.h"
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

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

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
    const Rows rows = db.query(u"select [sid],[密码] from [管理员] where [用户名]=? order by [sid]"_s, {user},
                               u"read the operator's password"_s);
    // An unknown name and a wrong password share one verdict. The isEmpty test comes first so that
    // row 0 is read only when it exists.
    if (rows.isEmpty() || !passwordMatches(rows.value(0, u"密码"_s), oldPassword))
        return PasswordChange::WrongOld;
    if (newPassword.trimmed().isEmpty())
        return PasswordChange::NewEmpty;
    // Blanks at either end do not count here: "abc" and "abc " match, and since the confirmation
    // is what gets stored, the password becomes "abc " with its blank.
    if (newPassword.trimmed() != confirmation.trimmed())
        return PasswordChange::Mismatch;
    const QString field = u"确认密码"_s;
    // The check is on the confirmation because that exact text is encrypted and written below.
    if (const std::optional<QString> problem = operatorPasswordProblem(field, confirmation))
        throw TextRefused(field, *problem);
    // The row key from the read above picks the row, so a second operator of the same name keeps
    // his password.
    db.exec(u"update [管理员] set [密码]=? where [sid]=?"_s,
            {encryptStr(confirmation), rows.value(0, u"sid"_s)}, u"store the new password"_s);
    return PasswordChange::Changed;
}

TfrmEditpass::TfrmEditpass(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_user(new QComboBox(this))
    , m_old(passwordBox("Edit1", this))
    , m_new(passwordBox("Edit2", this))
    , m_confirm(passwordBox("Edit3", this))
    , m_ok(new QPushButton(u"确定修改"_s, this))
    , m_cancel(new QPushButton(u"取消返回"_s, this))
{
    setObjectName(u"frmEditpass"_s);
    setWindowTitle(u"密码修改"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(320, 210);

    m_user->setObjectName(u"ComboBox1"_s);
    m_user->setEditable(false);
    m_ok->setObjectName(u"BitBtn1"_s);
    setActionIcon(m_ok, ActionKind::Ok);
    m_ok->setDefault(true);
    m_cancel->setObjectName(u"BitBtn2"_s);
    setActionIcon(m_cancel, ActionKind::Cancel);
    // Enter keeps pressing the confirming button even while this one has the focus.
    m_cancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(u"用 户 名："_s, m_user);
    form->addRow(u"旧 密 码："_s, m_old);
    form->addRow(u"新 密 码："_s, m_new);
    form->addRow(u"确认密码："_s, m_confirm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);

    // The old box gets no limit here, as its text is only compared and never stored.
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
    // Emptied before the read, so a failed read leaves an empty list and a repeated show does not
    // list the names twice.
    m_user->clear();
    try {
        m_user->addItems(loginUserNames(m_ctx.dm.db()));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【操作员】失败，列表是空的。"_s);
    }
    // Filling an empty combo box selects its first entry; -1 undoes that, so an operator has to be
    // chosen and an untouched box gives the NoUser verdict.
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
    // The || stops at the first box refused, so one press reports one problem.
    if (!refuseAtBox(m_new, operatorPasswordProblem(u"新密码"_s, m_new->text()))
        || !refuseAtBox(m_confirm, operatorPasswordProblem(u"确认密码"_s, m_confirm->text())))
        return;
    PasswordChange verdict;
    try {
        verdict = changePassword(m_ctx.dm.db(), m_user->currentText(), m_old->text(), m_new->text(), m_confirm->text());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"修改密码失败，没有保存任何内容。"_s);
        return;
    }
    const auto refuse = [](const QString &text) { prompt().message(text, kCaption, Prompt::Icon::Exclamation); };
    switch (verdict) {
    case PasswordChange::NoUser:
        refuse(u"请选择用户名！"_s);
        m_user->setFocus();
        return;
    case PasswordChange::WrongOld:
        refuse(u"旧密码输入错误！"_s);
        m_old->selectAll();
        m_old->setFocus();
        return;
    case PasswordChange::NewEmpty:
        refuse(u"新密码不能为空！"_s);
        m_new->setFocus();
        return;
    case PasswordChange::Mismatch:
        refuse(u"确认密码不符！"_s);
        m_confirm->setFocus();
        return;
    case PasswordChange::Changed:
        prompt().message(u"密码修改成功！"_s, kCaption, Prompt::Icon::Information);
        // Clearing the choice as well makes the next change start from picking an operator.
        clearPasswords();
        m_user->setCurrentIndex(-1);
        return;
    }
}

void TfrmEditpass::cancel()
{
    done(QDialog::Rejected);
}
