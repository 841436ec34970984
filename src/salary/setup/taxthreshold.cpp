/*
 * Reads and writes the income-tax threshold kept in the settings table, and offers a small dialog
 * for it. The dialog calls taxThresholdText at every showing and saveTaxThreshold on saving; each
 * opens its own short-lived record set, so no row stays open while the user types. Input is
 * checked twice: the event filter drops unwanted keys, and storing the text judges it as a whole.
 */
#include "taxthreshold.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/text/formatfloat.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kThreshold = u"起征额"_s;

// The settings row, open for editing.
void openSettings(RecordSet &rows)
{
    rows.setTable(u"系统信息"_s);
    rows.open(u"select * from [系统信息]"_s);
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
    // Keys such as the arrows or Shift produce no text and must pass, or moving in the edit would
    // stop working.
    const QString text = key->text();
    if (text.isEmpty())
        return true;
    // Judges one character at a time: '5' and '.' pass, 'a', '-' and ',' do not. A second point
    // passes as well, so "1.2.3" can be typed and is refused only on saving.
    return text.size() == 1 && ((text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) || text.at(0) == QLatin1Char('.'));
}

} // namespace

QString taxThresholdText(Db &db)
{
    RecordSet rows(db);
    openSettings(rows);
    // A table without rows is treated like a Null threshold.
    const QVariant value = rows.isEmpty() ? QVariant() : rows.value(kThreshold);
    bool ok = false;
    const double number = value.isNull() ? 0 : value.toDouble(&ok);
    return ok ? formatFloat(QString(), number) : u"0"_s;
}

void saveTaxThreshold(Db &db, const QString &text)
{
    RecordSet rows(db);
    openSettings(rows);
    // Without a settings row one is added first, so that setValue has a row to write to; otherwise
    // the current row is changed.
    if (rows.isEmpty())
        rows.append();
    // A text that is no number leaves here by an exception, before post, so nothing is written.
    rows.setValue(kThreshold, text);
    rows.post();
}

TaxThresholdDialog::TaxThresholdDialog(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_edit(new QLineEdit(this))
{
    setObjectName(u"TfrmSetSdsQ"_s);
    setWindowTitle(u"所得税起征额设置"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(u"输入所得税起征额："_s, this);
    label->setObjectName(u"Label1"_s);
    row->addWidget(label);
    m_edit->setObjectName(u"Edit1"_s);
    // Routes the key presses of the edit through eventFilter below.
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);
    column->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *saveButton = dialogButton(this, "BitBtn1", u"保存"_s);
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &TaxThresholdDialog::save);
    buttons->addWidget(saveButton);
    QPushButton *cancelButton = dialogButton(this, "BitBtn2", u"取消"_s);
    // Keeps 取消 from becoming the default button when it gets the focus, so 保存 stays the one for
    // Enter.
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancelButton);
    column->addLayout(buttons);
    setFixedSize(320, 110);
}

void TaxThresholdDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Stays in the edit when the read fails, so the dialog never shows a value left from an
    // earlier showing.
    QString text = u"0"_s;
    try {
        text = taxThresholdText(m_ctx.dm.db());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【个人所得税起征额】失败。"_s);
    }
    m_edit->setText(text);
    m_edit->setFocus();
}

void TaxThresholdDialog::save()
{
    // The trimmed text is both tested and stored, so spaces around the number do not reach the
    // database.
    const QString text = m_edit->text().trimmed();
    if (text.isEmpty()) {
        prompt().message(u"请输入起征额！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        m_edit->setFocus();
        return;
    }
    try {
        saveTaxThreshold(m_ctx.dm.db(), text);
    } catch (const DbError &e) {
        // The settings row stays as it was.
        KorvanApplication::showFailure(e, u"保存【个人所得税起征额】失败，没有保存任何内容。"_s);
        m_edit->setFocus();
        return;
    }
    prompt().message(u"保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
    accept();
}

bool TaxThresholdDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key before the edit sees it. The cast is valid only because the
    // event type is tested first. Text that arrives without key presses, as from the context menu,
    // is not filtered here and is judged on saving.
    if (watched == m_edit && event->type() == QEvent::KeyPress && !takesKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
