/*
 * Asks for one date through three editable boxes and hands the answer to a caller, a line edit or
 * a record set field. The pickDate functions drive it: setInputDate loads the boxes, exec runs the
 * dialog, and selDate is read back only when isOk is true. In between, confirm lets
 * DateEntry::check judge the three texts and keeps the dialog open on a refusal. Since isOk
 * survives from one showing to the next, both ways out have to settle it.
 */
#include "inputDateDlg.h"

#include "dialogrules.h"
#include "keyfilters.h"

#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/datepartbox.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// QComboBox passes a validator on to its line edit, so the digit filter relies on datePartBox
// returning an editable box.
QComboBox *dateBox(const char *name, QWidget *parent)
{
    QComboBox *box = datePartBox(parent, name);
    acceptDigitsOnly(box);
    return box;
}

QString twoDigits(int n)
{
    return QString::asprintf("%02d", n);
}

// The date a control's value stands for, or an invalid date for none.
QDate dateOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        // Text that parseDate refuses ends as an invalid QDate, which setInputDate handles like an
        // empty value.
        return DateText::parseDate(value.toString()).value_or(QDate());
    }
}

} // namespace

TfrmInputDate::TfrmInputDate(QWidget *parent)
    : PickerCall(parent)
    , m_year(dateBox("ComboBox1", this))
    , m_month(dateBox("ComboBox2", this))
    , m_day(dateBox("ComboBox3", this))
    , m_ok(new QPushButton(u"确定"_s, this))
    , m_cancel(new QPushButton(u"取消"_s, this))
{
    clearOnShow(false);
    setObjectName(u"frmInputDate"_s);
    setWindowTitle(u"输入日期"_s);
    setWithoutCloseButton(this);

    // The list only offers common years, newest first; a year outside it, such as 2024, can still
    // be typed or set by setInputDate.
    for (int year = 2020; year >= 1930; --year)
        m_year->addItem(QString::number(year));
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(twoDigits(month));
    for (int day = 1; day <= 31; ++day)
        m_day->addItem(twoDigits(day));
    // Adding the first item to an empty combo box selects it, so without this the boxes would
    // start at 2020, 01 and 01.
    for (QComboBox *box : {m_year, m_month, m_day})
        box->setCurrentIndex(-1);

    m_ok->setObjectName(u"BitBtn1"_s);
    m_ok->setDefault(true);
    m_cancel->setObjectName(u"BitBtn2"_s);
    m_cancel->setAutoDefault(false);

    auto *boxes = new QGridLayout;
    const struct {
        QComboBox *box;
        const char *label;
    } parts[] = {{m_year, "年"}, {m_month, "月"}, {m_day, "日"}};
    // Advances twice per part: the boxes land in grid columns 0, 2 and 4, which the stretches
    // below name, and the labels in 1, 3 and 5.
    int column = 0;
    for (const auto &part : parts) {
        boxes->addWidget(part.box, 0, column++);
        boxes->addWidget(new QLabel(QString::fromUtf8(part.label), this), 0, column++);
    }
    boxes->setColumnStretch(0, 3);
    boxes->setColumnStretch(2, 2);
    boxes->setColumnStretch(4, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(new QLabel(u"年、月、日可以从列表中选择"_s, this));
    layout->addWidget(new QLabel(u"也可以手动直接输入"_s, this));
    layout->addLayout(buttons);
    fixDialogSize(this);
    setTabOrder(m_year, m_month);
    setTabOrder(m_month, m_day);
    setTabOrder(m_day, m_ok);
    setTabOrder(m_ok, m_cancel);

    // activated is sent for a user's choice, not for a text set by code, so setInputDate does not
    // move the focus.
    connect(m_year, &QComboBox::activated, m_month, [this] { m_month->setFocus(); });
    connect(m_month, &QComboBox::activated, m_day, [this] { m_day->setFocus(); });
    connect(m_ok, &QPushButton::clicked, this, &TfrmInputDate::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmInputDate::cancel);
}

// Writes the edit texts rather than choosing list items, so a date needs no matching entry: 5
// March 2024 shows as "2024", "03" and "05".
void TfrmInputDate::setInputDate(const QVariant &value)
{
    const QDate date = dateOf(value);
    if (date.isValid()) {
        m_year->setEditText(QString::asprintf("%04d", date.year()));
        m_month->setEditText(twoDigits(date.month()));
        m_day->setEditText(twoDigits(date.day()));
    } else {
        m_year->setEditText(QString());
        m_month->setEditText(QString());
        m_day->setEditText(u"1"_s);
    }
}

// Leaves the box texts alone, so setInputDate has to run before each showing or the previous entry
// is still there.
void TfrmInputDate::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    m_year->setFocus();
}

void TfrmInputDate::confirm()
{
    using DateEntry::Step;
    const DateEntry::Verdict verdict =
        DateEntry::check(m_year->currentText(), m_month->currentText(), m_day->currentText(), Clock::today());
    if (verdict.step == Step::Ok) {
        // Stored before accepting, so the date is in place once the dialog reports success.
        selDate = verdict.date;
        acceptWithResult();
        return;
    }
    prompt().message(DateEntry::message(verdict.step), u"提示"_s, DateEntry::icon(verdict.step));
    // Steps without a case of their own put the focus on the year. BadMonth and BadDay also select
    // the text, so that the next typed digit replaces it.
    QComboBox *focus = m_year;
    switch (verdict.step) {
    case Step::NoMonth:
        focus = m_month;
        break;
    case Step::NoDay:
        focus = m_day;
        break;
    case Step::BadMonth:
        focus = m_month;
        m_month->lineEdit()->selectAll();
        break;
    case Step::BadDay:
        focus = m_day;
        m_day->lineEdit()->selectAll();
        break;
    default:
        break;
    }
    focus->setFocus();
}

void TfrmInputDate::cancel()
{
    // Without this, cancelling after an earlier accepted run would leave isOk true and pickDate
    // would return the old selDate.
    isOk = false;
    // Calls done directly, because reject is overridden to come back here and would recurse.
    done(QDialog::Rejected);
}

// QDialog calls this for Esc; going through cancel makes that clear isOk too.
void TfrmInputDate::reject()
{
    cancel();
}

std::optional<QDate> pickDate(TfrmInputDate &dialog, const QVariant &current)
{
    dialog.setInputDate(current);
    dialog.exec();
    if (!dialog.isOk)
        return std::nullopt;
    return dialog.selDate;
}

bool pickDate(TfrmInputDate &dialog, QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    const auto date = pickDate(dialog, text.isEmpty() ? QVariant() : QVariant(text));
    if (!date)
        return false;
    // Inserting over the selection counts as a user's edit and sends textEdited, which setText
    // would not.
    edit->selectAll();
    edit->insert(DateText::date(*date));
    return true;
}

bool pickDate(TfrmInputDate &dialog, RecordSet &rs, const QString &field)
{
    const auto date = pickDate(dialog, rs.value(field));
    if (!date)
        return false;
    rs.setValue(field, DateText::date(*date));
    return true;
}

QAction *addPickDateButton(TfrmInputDate &dialog, QLineEdit *edit)
{
    QAction *action = edit->addAction(edit->style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                      QLineEdit::TrailingPosition);
    action->setToolTip(u"单击更换日期输入方法"_s);
    // With the edit as context object, the connection ends when the edit is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(action, &QAction::triggered, edit, [&dialog, edit] { pickDate(dialog, edit); });
    return action;
}
