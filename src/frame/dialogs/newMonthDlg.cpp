/*
 * Asks for a year and month and keeps the accepted one as a single normalised month key. Each
 * showing starts from the current month; confirm passes both texts to MonthEntry::check, which
 * either names the box to correct or returns the key. Only an accepted entry changes m_selMonth,
 * so it goes together with isOk.
 */
#include "newMonthDlg.h"

#include "keyfilters.h"

#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datepartbox.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace MonthEntry {

// Judges the year first, so with both boxes wrong the year is reported. For " 2024 " and "3" it
// hands "2024-3" to normaliseMonth; a month refused there gives NoMonth, just like an empty one.
Verdict check(const QString &year, const QString &month)
{
    const QString y = year.trimmed();
    const QString m = month.trimmed();
    // isDigitsOnly also passes an empty text, so the length has to be tested as well; "24" and
    // "20a4" both give NoYear.
    if (y.isEmpty() || y.size() != 4 || !isDigitsOnly(y))
        return {Step::NoYear, {}};
    const std::optional<QString> key = m.isEmpty() ? std::nullopt : DateText::normaliseMonth(y + QLatin1Char('-') + m);
    if (!key)
        return {Step::NoMonth, {}};
    return {Step::Ok, *key};
}

QString message(Step step)
{
    switch (step) {
    case Step::NoYear:
        return u"请选择年！"_s;
    case Step::NoMonth:
        return u"请选择月！"_s;
    case Step::Ok:
        break;
    }
    return {};
}

} // namespace MonthEntry

TfrmNewMonth::TfrmNewMonth(QWidget *parent)
    : PickerCall(parent)
    , m_year(datePartBox(this, "ComboBox1"))
    , m_month(datePartBox(this, "ComboBox2"))
    , m_ok(dialogButton(this, "BitBtn1", u"确定"_s))
    , m_cancel(dialogButton(this, "BitBtn2", u"取消"_s))
{
    clearOnShow(true);
    setObjectName(u"frmNewMonth"_s);
    setWindowTitle(u"新建月份"_s);
    setWithoutCloseButton(this);

    // Filling the lists selects their first items, but showEvent replaces both texts before the
    // user sees them.
    for (int year = 2006; year <= 2030; ++year)
        m_year->addItem(QString::number(year));
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(QString::asprintf("%02d", month));
    m_ok->setDefault(true);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(m_year, 3);
    boxes->addWidget(new QLabel(u"年"_s, this));
    boxes->addWidget(m_month, 2);
    boxes->addWidget(new QLabel(u"月"_s, this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    resize(260, 110);
    fixDialogSize(this);

    connect(m_year, &QComboBox::activated, m_month, [this] { m_month->setFocus(); });
    connect(m_ok, &QPushButton::clicked, this, &TfrmNewMonth::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmNewMonth::cancel);
}

// Overwrites whatever an earlier showing left in the boxes; in March 2025 they read "2025" and
// "03".
void TfrmNewMonth::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    const QDate today = Clock::today();
    m_year->setEditText(QString::asprintf("%04d", today.year()));
    m_month->setEditText(QString::asprintf("%02d", today.month()));
    m_year->setFocus();
}

void TfrmNewMonth::confirm()
{
    using MonthEntry::Step;
    const MonthEntry::Verdict verdict = MonthEntry::check(m_year->currentText(), m_month->currentText());
    if (verdict.step != Step::Ok) {
        prompt().message(MonthEntry::message(verdict.step), u"提示"_s, Prompt::Icon::Information);
        // check refuses with NoYear or NoMonth only, so any other refusal here belongs to the
        // month box.
        QComboBox *box = verdict.step == Step::NoYear ? m_year : m_month;
        box->setFocus();
        box->lineEdit()->selectAll();
        return;
    }
    m_selMonth = verdict.month;
    acceptWithResult();
}

void TfrmNewMonth::cancel()
{
    isOk = false;
    // Uses done because reject leads back to this method.
    done(QDialog::Rejected);
}

// Esc arrives here from QDialog and must clear isOk just as the button does.
void TfrmNewMonth::reject()
{
    cancel();
}
