/*
 * Checks a from-to range of months and provides the bar of four combo boxes it is entered in. The
 * functions in MonthRange work on plain strings, and the bar feeds them the text of its boxes.
 * checkedRange() either returns both ends as "yyyy-MM" or shows a message, puts the focus on the
 * failing box and returns nothing.
 */
#include "monthrange.h"

#include "platform/text/clock.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace MonthRange {

bool isYear(const QString &year)
{
    // Accepts exactly four ASCII digits after trimming. The years offered by the bar are no limit,
    // as its boxes are editable: a typed 1999 passes.
    const QString y = year.trimmed();
    if (y.size() != 4)
        return false;
    for (const QChar c : y)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool isMonth(const QString &month)
{
    // One or two digits are accepted, so "3" and "03" are both March, while "00" and "13" fail the
    // range test below.
    const QString m = month.trimmed();
    if (m.isEmpty() || m.size() > 2)
        return false;
    for (const QChar c : m)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int n = m.toInt();
    return n >= 1 && n <= 12;
}

std::optional<QString> normalise(const QString &year, const QString &month)
{
    if (!isYear(year) || !isMonth(month))
        return std::nullopt;
    // Padding to two digits gives one spelling per month, "3" and "03" both ending in "-03", so
    // that text order is also time order.
    return year.trimmed() + QLatin1Char('-') + u"%1"_s.arg(month.trimmed().toInt(), 2, 10, QLatin1Char('0'));
}

Verdict check(const QString &yearFrom, const QString &monthFrom, const QString &yearTo, const QString &monthTo)
{
    const QString year = u"请选择年！"_s;
    const QString month = u"请选择月！"_s;
    // Tested from left to right and ended at the first failure, so the user gets one message and
    // one box to correct. The dereferences at the end rely on all four tests having passed.
    if (!isYear(yearFrom))
        return {Box::YearFrom, year, {}, {}};
    if (!isMonth(monthFrom))
        return {Box::MonthFrom, month, {}, {}};
    if (!isYear(yearTo))
        return {Box::YearTo, year, {}, {}};
    if (!isMonth(monthTo))
        return {Box::MonthTo, month, {}, {}};
    return {std::nullopt, {}, *normalise(yearFrom, monthFrom), *normalise(yearTo, monthTo)};
}

} // namespace MonthRange

MonthRangeBar::MonthRangeBar(QWidget *parent, const QString &caption, bool monthLabels)
    : QWidget(parent)
{
    QStringList years;
    for (int y = 2006; y <= 2030; ++y)
        years << QString::number(y);
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << u"%1"_s.arg(m, 2, 10, QLatin1Char('0'));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        row->addWidget(l);
    };
    const char *names[] = {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"};
    // Even indexes are years, odd ones months; presetToday() and checkedRange() depend on this
    // layout. Typed text is allowed but NoInsert keeps it out of the lists, so validity is left to
    // MonthRange::check().
    for (int i = 0; i < 4; ++i) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(i % 2 == 0 ? years : months);
        m_boxes[i] = box;
    }
    label("Label5", caption);
    row->addWidget(m_boxes[0]);
    label("Label6", u"年"_s);
    row->addWidget(m_boxes[1]);
    if (monthLabels)
        label("Label9", u"月"_s);
    label("Label7", u"至"_s);
    row->addWidget(m_boxes[2]);
    label("Label8", u"年"_s);
    row->addWidget(m_boxes[3]);
    if (monthLabels)
        label("Label10", u"月"_s);
    row->addStretch();
}

QComboBox *MonthRangeBar::box(MonthRange::Box which) const
{
    // The values of Box must follow the array: start year, start month, end year, end month.
    return m_boxes[static_cast<int>(which)];
}

void MonthRangeBar::presetToday()
{
    const QDate today = Clock::today();
    // In an editable box setCurrentText() sets the text even if the list lacks it, so a year past
    // 2030 is still shown.
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setCurrentText(today.toString(i % 2 == 0 ? u"yyyy"_s : u"MM"_s));
}

std::optional<std::pair<QString, QString>> MonthRangeBar::checkedRange()
{
    const MonthRange::Verdict v = MonthRange::check(m_boxes[0]->currentText(), m_boxes[1]->currentText(),
                                                    m_boxes[2]->currentText(), m_boxes[3]->currentText());
    if (v.failing) {
        prompt().message(v.message, u"提示"_s, Prompt::Icon::Information);
        box(*v.failing)->setFocus();
        return std::nullopt;
    }
    return std::pair{v.fromMonth, v.toMonth};
}
