#include "taxthreshold.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using S = QString;

const QString kThreshold = S("起征额");

// The settings row, open for editing.
void openSettings(RecordSet &rows)
{
    rows.setTable(S("系统信息"));
    rows.open(S("select * from [系统信息]"));
}

// Keys the threshold edit takes: digits, '.', Backspace, Tab and Enter, and
// the keys that type nothing (moving, Esc for the dialog).
bool takesKey(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty())
        return true;
    return text.size() == 1 && ((text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) || text.at(0) == QLatin1Char('.'));
}

} // namespace

QString taxThresholdText(Db &db)
{
    RecordSet rows(db);
    openSettings(rows);
    const QVariant value = rows.isEmpty() ? QVariant() : rows.value(kThreshold);
    bool ok = false;
    const double number = value.isNull() ? 0 : value.toDouble(&ok);
    return ok ? S::number(number, 'g', 15) : S("0");
}

void saveTaxThreshold(Db &db, const QString &text)
{
    RecordSet rows(db);
    openSettings(rows);
    if (rows.isEmpty())
        rows.append();
    rows.setValue(kThreshold, text);
    rows.post();
}

TaxThresholdDialog::TaxThresholdDialog(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_edit(new QLineEdit(this))
{
    setObjectName(S("TfrmSetSdsQ"));
    setWindowTitle(S("所得税起征额设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(S("输入所得税起征额："), this);
    label->setObjectName(S("Label1"));
    row->addWidget(label);
    m_edit->setObjectName(S("Edit1"));
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);
    column->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *saveButton = dialogButton(this, "BitBtn1", S("保存"));
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &TaxThresholdDialog::save);
    buttons->addWidget(saveButton);
    QPushButton *cancelButton = dialogButton(this, "BitBtn2", S("取消"));
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancelButton);
    column->addLayout(buttons);
    setFixedSize(320, 110);
}

void TaxThresholdDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QString text = S("0");
    try {
        text = taxThresholdText(m_ctx.dm.db());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    m_edit->setText(text);
    m_edit->setFocus();
}

void TaxThresholdDialog::save()
{
    const QString text = m_edit->text().trimmed();
    if (text.isEmpty()) {
        prompt().message(S("请输入起征额！"), S("提示"), Prompt::Icon::Exclamation);
        m_edit->setFocus();
        return;
    }
    try {
        saveTaxThreshold(m_ctx.dm.db(), text);
    } catch (const DbError &e) {
        // The settings row stays as it was.
        KorvanApplication::showFailure(e);
        m_edit->setFocus();
        return;
    }
    prompt().message(S("保存成功！"), S("提示"), Prompt::Icon::Information);
    accept();
}

bool TaxThresholdDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress && !takesKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
