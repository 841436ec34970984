/*
 * Locks the program behind a modal dialog until the logged-in operator types his password again.
 * leaveForAWhile() asks first and then runs the dialog; showing it fills in the operator's name
 * and empties the password box, and the login button leads to unlockScreen(). That slot gets a
 * verdict from tryUnlock() and either closes the dialog, keeps it up for another try, or ends it
 * through closeProgram() when the operator's row no longer exists. Esc and the close command are
 * swallowed, so the dialog's own code leaves only by way of done().
 */
#include "zexit.h"

#include "frame/dm.h"
#include "frame/login.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The password is read from the database at each attempt, not kept from the login, so one changed
// in the meantime counts at once. A missing row is told apart from a wrong password before any
// comparison is made.
Unlock tryUnlock(Db &db, const QVariant &operatorKey, const QString &typedPassword)
{
    const Rows rows = db.query(u"select [密码] from [管理员] where [sid]=?"_s, {operatorKey},
                               u"read the operator's password"_s);
    if (rows.isEmpty())
        return Unlock::OperatorGone;
    return passwordMatches(rows.value(0, u"密码"_s), typedPassword) ? Unlock::Opens : Unlock::WrongPassword;
}

TfrmZexit::TfrmZexit(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_login(new QPushButton(u"登录系统"_s, this))
{
    setObjectName(u"frmZexit"_s);
    setWindowTitle(u"暂时离开"_s);
    // A title bar without buttons.
    setWithoutCloseButton(this);
    setFixedSize(300, 150);

    m_user->setObjectName(u"Edit1"_s);
    m_user->setReadOnly(true);
    m_password->setObjectName(u"Edit2"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_login->setObjectName(u"BitBtn1"_s);
    setActionIcon(m_login, ActionKind::Ok);
    m_login->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(u"用户名："_s, m_user);
    form->addRow(u"密  码："_s, m_password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_login);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);

    connect(m_login, &QPushButton::clicked, this, &TfrmZexit::unlockScreen);
}

void TfrmZexit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formShow();
}

// Runs on each show, so text left from an earlier attempt never greets the next one.
void TfrmZexit::formShow()
{
    m_user->setText(m_ctx.dm.op.oprName);
    m_password->clear();
    m_password->setFocus();
}

void TfrmZexit::unlockScreen()
{
    // Starts from the verdict that keeps the screen locked; only a finished check can replace it.
    Unlock verdict = Unlock::WrongPassword;
    try {
        verdict = tryUnlock(m_ctx.dm.db(), m_ctx.dm.op.operatorKey, m_password->text());
    } catch (const DbError &e) {
        // The screen stays locked; the operator may try again.
        KorvanApplication::showFailure(e, u"解除锁定失败，屏幕仍然锁定。"_s);
        return;
    }
    switch (verdict) {
    case Unlock::Opens:
        done(QDialog::Accepted);
        return;
    case Unlock::OperatorGone:
        prompt().message(u"操作员【%1】已被删除，无法再用密码解除锁定！\n"
                                        "已经保存的资料都在数据库中，不会丢失。点击【确定】退出系统，请用其他操作员重新登录。"_s
                             .arg(m_ctx.dm.op.oprName),
                         u"提示"_s, Prompt::Icon::Exclamation);
        closeProgram();
        return;
    case Unlock::WrongPassword:
        break;
    }
    prompt().message(u"密码输入错误！"_s, u"提示"_s, Prompt::Icon::Exclamation);
    // The wrong text is selected, so the next key typed replaces it.
    m_password->selectAll();
    m_password->setFocus();
}

// done() ends the modal loop, but exec() returns only after this slot is left, so directly
// connected receivers of operatorGone run before that.
void TfrmZexit::closeProgram()
{
    done(QDialog::Rejected);
    Q_EMIT operatorGone();
}

// The inherited version would hide the dialog and end exec(). Code that has to close the lock must
// call done(), which does not pass through here.
void TfrmZexit::reject()
{
}

// An ignored event also makes a close() call from other code leave the dialog on screen.
void TfrmZexit::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void leaveForAWhile(ShellContext &ctx)
{
    if (prompt().ask(u"是否确定暂时离开？离开后系统将会锁定，需要输入登录密码才能进入系统！您可以放心离开！"_s,
                     u"提示"_s, Prompt::Buttons::YesNo, Prompt::Icon::Question)
        != Prompt::Answer::Yes)
        return;
    if (auto *lock = ctx.windows.as<TfrmZexit>(u"TfrmZexit"_s))
        lock->exec();
}
