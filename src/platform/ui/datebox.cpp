/*
 * Turns typed digits into whole dates and lets a left click run the caller's callback. Text is the
 * only state behind the date: it is parsed anew at each request, so nothing can drift from what is
 * shown. Key handling works around the base class, selecting before it and reformatting after it.
 */
#include "datebox.h"

#include "platform/text/datetext.h"
#include "platform/ui/prompt.h"

#include <QDate>

#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

// True for empty text too, so both callers check the length first.
bool allDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

DateBox::DateBox(std::function<void(QLineEdit *box)> onClick, QWidget *parent)
    : QLineEdit(parent)
{
    setOnClick(std::move(onClick));
}

void DateBox::setOnClick(std::function<void(QLineEdit *box)> onClick)
{
    m_onClick = std::move(onClick);
    // Only a box that a click changes says so.
    setToolTip(m_onClick ? u"单击更换日期输入方法"_s : QString());
}

std::optional<QDate> DateBox::date() const
{
    return DateText::parseDate(text().trimmed());
}

void DateBox::setDate(const QDate &date)
{
    setText(date.isValid() ? DateText::date(date) : QString());
}

std::optional<QDate> DateBox::requireDate(const QString &label)
{
    if (const std::optional<QDate> d = date())
        return d;
    prompt().message(u"【"_s + label + u"】不是正确的日期！"_s, u"提示"_s, Prompt::Icon::Exclamation);
    setFocus();
    selectAll();
    return std::nullopt;
}

// The second box is asked only once the first has given a date, so one call shows at most one
// message.
std::optional<std::pair<QDate, QDate>> requireDateRange(DateBox *from, const QString &fromLabel, DateBox *to,
                                                        const QString &toLabel)
{
    const std::optional<QDate> first = from->requireDate(fromLabel);
    if (!first)
        return std::nullopt;
    const std::optional<QDate> last = to->requireDate(toLabel);
    if (!last)
        return std::nullopt;
    return std::pair{*first, *last};
}

void DateBox::mousePressEvent(QMouseEvent *event)
{
    // The base class places the cursor first, so the callback can change the text afterwards.
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && m_onClick)
        m_onClick(this);
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && allDigits(typed);
    // A whole date has no room for another digit: the digit begins the next
    // date, which replaces the whole of the old one.
    if (digit && !isReadOnly() && !hasSelectedText() && text().size() == 10 && DateText::parseDate(text()))
        selectAll();
    QLineEdit::keyPressEvent(event);
    // Only a typed digit reformats; deleting back to eight digits leaves the text alone.
    if (!digit || isReadOnly())
        return;
    const QString t = text();
    if (t.size() != 8 || !allDigits(t))
        return;
    // "20240229" becomes 2024-02-29, while "20230229" names no day and stays as typed.
    const QDate date = QDate::fromString(t, u"yyyyMMdd"_s);
    if (!date.isValid())
        return;
    // Put in as typed, so the bound field takes the date as well.
    selectAll();
    insert(DateText::date(date));
}
