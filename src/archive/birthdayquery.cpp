/*
 * Checks the texts of the birthday dialog and builds the select that lists the matching employees
 * of a department scope. statement() runs check() first and gives nothing when it refuses, so a
 * caller that wants the message must call check() itself. Both read numbers through wholeNumber(),
 * so a text that passes the check also converts when it is bound.
 */
#include "birthdayquery.h"

#include "frame/scope.h"

using namespace Qt::StringLiterals;

namespace BirthdayQuery {

namespace {

// Enough digits for any year or day, few enough to fit an int.
constexpr qsizetype kMaxDigits = 9;

// The last field tells the two refusals apart: an empty box has no text to select, a wrong month
// has.
std::optional<Refusal> checkMonth(const QString &month)
{
    const QString m = month.trimmed();
    if (m.isEmpty())
        return Refusal{u"请选择月！"_s, Box::Month, false};
    const std::optional<int> n = wholeNumber(m);
    if (!n || *n < 1 || *n > 12)
        return Refusal{u"月份错误！"_s, Box::Month, true};
    return std::nullopt;
}

std::optional<Refusal> checkDay(const QString &day)
{
    const QString d = day.trimmed();
    if (d.isEmpty())
        return Refusal{u"请选择日！"_s, Box::Day, false};
    const std::optional<int> n = wholeNumber(d);
    if (!n || *n < 1 || *n > 31)
        return Refusal{u"日错误！"_s, Box::Day, true};
    return std::nullopt;
}

} // namespace

std::optional<Kind> kindOf(const QString &birthQueryKind)
{
    if (birthQueryKind == u"年"_s)
        return Kind::Year;
    if (birthQueryKind == u"月"_s)
        return Kind::Month;
    if (birthQueryKind == u"日"_s)
        return Kind::Day;
    return std::nullopt;
}

QString kindText(Kind kind)
{
    switch (kind) {
    case Kind::Year:
        return u"年"_s;
    case Kind::Month:
        return u"月"_s;
    case Kind::Day:
        break;
    }
    return u"日"_s;
}

std::optional<int> wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > kMaxDigits)
        return std::nullopt;
    int n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // The digits are taken from left to right: "03" gives 0, then 0*10+3 = 3. With at most
        // nine of them the result stays below 1000000000, which an int holds.
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

std::optional<Refusal> check(Kind kind, const QString &year, const QString &month, const QString &day)
{
    switch (kind) {
    case Kind::Year:
        // A year has no range: "0" passes too.
        if (!wholeNumber(year))
            return Refusal{u"请选择年！"_s, Box::Year, false};
        return std::nullopt;
    case Kind::Month:
        return checkMonth(month);
    case Kind::Day:
        break;
    }
    // The month is asked for before the day, and both must be there before
    // either is checked for its range.
    if (month.trimmed().isEmpty())
        return Refusal{u"请选择月！"_s, Box::Month, false};
    if (day.trimmed().isEmpty())
        return Refusal{u"请选择日！"_s, Box::Day, false};
    // Neither text is empty here, so these two can only report a wrong month or day, the month
    // first: 13 and 40 give 月份错误！.
    if (auto refusal = checkMonth(month))
        return refusal;
    return checkDay(day);
}

std::optional<ArchiveQuery::Statement> statement(const QString &scope, Kind kind, const QString &year,
                                                 const QString &month, const QString &day)
{
    if (check(kind, year, month, day))
        return std::nullopt;
    ArchiveQuery::Statement s;
    // The conditions below are appended with "and", so whereDep() must supply a where clause for
    // each scope.
    s.sql = u"select * from [人事档案] "_s + whereDep(scope);
    switch (kind) {
    case Kind::Year:
        s.sql += u" and year([出生日期])=?"_s;
        // The results of wholeNumber() are dereferenced untested, here and below, because check()
        // has passed the same texts.
        s.binds = {*wholeNumber(year)};
        break;
    case Kind::Month:
        s.sql += u" and month([出生日期])=?"_s;
        s.binds = {*wholeNumber(month)};
        break;
    case Kind::Day:
        s.sql += u" and month([出生日期])=? and day([出生日期])=?"_s;
        s.binds = {*wholeNumber(month), *wholeNumber(day)};
        break;
    }
    s.sql += u" order by [编号]"_s;
    return s;
}

} // namespace BirthdayQuery
