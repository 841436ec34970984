#include "zexit.h"

#include "frame/dm.h"
#include "frame/login.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

bool unlockPasswordMatches(Db &db, const QString &oprName, const QString &typedPassword)
{
    const Rows rows = db.query(QStringLiteral("select [密码] from [管理员] where [用户名]=? order by [sid]"), {oprName},
                               QStringLiteral("read the operator's password"));
    return !rows.isEmpty() && passwordMatches(rows.value(0, QStringLiteral("密码")), typedPassword);
}

TfrmZexit::TfrmZexit(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_login(new QPushButton(QStringLiteral("登录系统"), this))
{
    setObjectName(QStringLiteral("frmZexit"));
    setWindowTitle(QStringLiteral("暂时离开"));
    // A title bar without buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(300, 150);

    m_user->setObjectName(QStringLiteral("Edit1"));
    m_user->setReadOnly(true);
    m_password->setObjectName(QStringLiteral("Edit2"));
    m_password->setEchoMode(QLineEdit::Password);
    m_login->setObjectName(QStringLiteral("BitBtn1"));
    m_login->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_login->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户名："), m_user);
    form->addRow(QStringLiteral("密  码："), m_password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_login);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);

    connect(m_login, &QPushButton::clicked, this, &TfrmZexit::BitBtn1Click);
}

void TfrmZexit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formShow();
}

void TfrmZexit::formShow()
{
    m_user->setText(m_ctx.dm.op.oprName);
    m_password->clear();
    m_password->setFocus();
}

void TfrmZexit::BitBtn1Click()
{
    bool matches = false;
    try {
        matches = unlockPasswordMatches(m_ctx.dm.db(), m_ctx.dm.op.oprName, m_password->text());
    } catch (const DbError &e) {
        // The screen stays locked; the operator may try again.
        KorvanApplication::showFailure(e);
        return;
    }
    if (matches) {
        done(QDialog::Accepted);
        return;
    }
    prompt().message(QStringLiteral("密码输入错误！"), QStringLiteral("提示"), Prompt::Icon::Exclamation);
    m_password->selectAll();
    m_password->setFocus();
}

void TfrmZexit::reject()
{
}

void TfrmZexit::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void leaveForAWhile(ShellContext &ctx)
{
    if (prompt().ask(QStringLiteral("是否确定暂时离开？离开后系统将会锁定，需要输入登录密码才能进入系统！您可以放心离开！"),
                     QStringLiteral("提示"), Prompt::Buttons::YesNo, Prompt::Icon::Question)
        != Prompt::Answer::Yes)
        return;
    if (auto *lock = ctx.windows.as<TfrmZexit>(QStringLiteral("TfrmZexit")))
        lock->exec();
}
