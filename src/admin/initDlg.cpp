/*
 * Lets the operator empty the business data, but only after two consents: the ticked box, which
 * enables the button, and a Yes to the question that follows. The work itself is done by
 * DataInit::run() on the shared database. The dialog closes as accepted after a success and stays
 * open after a failure, and each showing takes the first consent back.
 */
#include "initDlg.h"

#include "datainit.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmInit::TfrmInit(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_consent(new QCheckBox(u"我同意初始化数据！"_s, this))
    , m_run(new QPushButton(u"确定初始化"_s, this))
    , m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"frmInit"_s);
    setWindowTitle(u"数据初始化"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(562, 131);

    auto *icon = new QLabel(this);
    icon->setFixedSize(64, 64);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64));
    auto *warning = new QLabel(
        u"您现在正在操作的是【数据初始化】，初始化后将会清空除系统设置之外所有的数据！"_s, this);
    warning->setWordWrap(true);

    m_consent->setObjectName(u"CheckBox1"_s);
    m_run->setObjectName(u"BitBtn1"_s);
    // Neither button may become the default through focus, so Enter in the dialog does not start
    // the initialisation by accident.
    m_run->setAutoDefault(false);
    // Matches the unticked box; from here on enableRun() follows each change of it.
    m_run->setEnabled(false);
    m_cancel->setObjectName(u"BitBtn2"_s);
    m_cancel->setAutoDefault(false);
    setActionIcon(m_cancel, ActionKind::Cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_consent);
    buttons->addStretch();
    buttons->addWidget(m_run);
    buttons->addWidget(m_cancel);
    auto *text = new QVBoxLayout;
    text->addWidget(warning, 1);
    text->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(text, 1);

    connect(m_consent, &QCheckBox::toggled, this, &TfrmInit::enableRun);
    connect(m_run, &QPushButton::clicked, this, &TfrmInit::runInit);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmInit::cancel);
}

void TfrmInit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_consent->setChecked(false);
    // toggled() is sent only when the box really changes, so the button is also disabled directly.
    m_run->setEnabled(false);
}

void TfrmInit::enableRun()
{
    m_run->setEnabled(m_consent->isChecked());
}

void TfrmInit::runInit()
{
    // Any answer but Yes returns to the dialog with the box still ticked.
    if (prompt().ask(u"是否继续进行【数据初始化】？"_s, u"确认"_s, Prompt::Buttons::YesNo,
                     Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        DataInit::run(m_ctx.dm.db());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"数据初始化失败，数据库保持原样。"_s);
        // Skips the success message and keeps the dialog open, so the operator can try again or
        // cancel.
        return;
    }
    prompt().message(u"数据初始化成功！"_s, u"提示"_s, Prompt::Icon::Information);
    // The result tells a caller of exec() that the data was emptied; cancel() gives Rejected.
    done(QDialog::Accepted);
}

void TfrmInit::cancel()
{
    done(QDialog::Rejected);
}

void registerDataInit(WindowRegistry &windows)
{
    // The window is made by this function when asked for by name, with the shell's context and no
    // parent.
    windows.add(u"TfrmInit"_s, [](ShellContext &ctx) { return new TfrmInit(ctx); });
}
