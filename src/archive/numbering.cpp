/*
 * Forms employee numbers from a counter and the prefix, suffix and width kept in the settings
 * table, and finds out which numbers are taken. zeroFill and counterOf are inverses, so stored
 * numbers can be turned back into counters. takeNum uses up a number by advancing the counter,
 * whereas getNum and getBuNum only propose one and reserve nothing. The in-use test and the gap
 * search share one list of tables, so both see the same holders.
 */
#include "numbering.h"

#include "archive/employeelinks.h"
#include "platform/db/db.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace Numbering {

namespace {

QString textAt(const Rows &rows, const QString &column)
{
    if (rows.isEmpty() || !rows.hasColumn(column))
        return {};
    const QVariant v = rows.value(0, column);
    return v.isNull() ? QString() : v.toString();
}

qint64 numberAt(const Rows &rows, const QString &column)
{
    if (rows.isEmpty() || !rows.hasColumn(column))
        return 0;
    return rows.value(0, column).toLongLong();
}

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The tables that hold employees' numbers, each with its number column.
QList<std::pair<QString, QString>> numberColumns()
{
    // These two tables keep the number under [编号], the linked ones under [员工编号]. A table added to
    // EmployeeLinkedTables joins both the in-use test and the gap search.
    QList<std::pair<QString, QString>> out{{u"人事档案"_s, u"编号"_s},
                                           {u"员工离职"_s, u"编号"_s}};
    for (const QString &table : EmployeeLinkedTables)
        out.append({table, u"员工编号"_s});
    return out;
}

} // namespace

std::pair<QString, QVariantList> numberInUseSql(const QString &number)
{
    // Bound, the statement is the same for every number: prepared once.
    QStringList holders;
    QVariantList binds;
    for (const auto &[table, column] : numberColumns()) {
        holders << u"exists (select 1 from [%1] where [%2]=?)"_s.arg(table, column);
        // One value per placeholder, in the same order. The result is an expression without
        // "select", so it can also stand inside a larger statement.
        binds << number;
    }
    return {u"case when "_s + holders.join(u" or "_s) + u" then 1 else 0 end"_s, binds};
}

bool numberInUse(Db &db, const QString &number)
{
    const auto [inUse, binds] = numberInUseSql(number);
    return db.scalar(u"select "_s + inUse, binds, u"check whether the number is in use"_s).toInt() == 1;
}

Settings readSettings(Db &db)
{
    const Rows rows = db.query(u"select * from [系统信息] order by [sid]"_s, {},
                               u"read the numbering settings"_s);
    // The first row by [sid] counts. Without a row the width and counter are 0 and the texts
    // empty.
    Settings s;
    s.width = static_cast<int>(numberAt(rows, u"编号宽度"_s));
    s.counter = numberAt(rows, u"编号值"_s);
    s.prefix = textAt(rows, u"前置字符"_s);
    s.suffix = textAt(rows, u"后置字符"_s);
    return s;
}

QString zeroFill(qint64 counter, int width, const QString &prefix, const QString &suffix)
{
    QString digits = QString::number(counter);
    // The width covers prefix and suffix too: counter 42, width 6 and prefix "A" give "A00042". A
    // number already longer than the width is not cut.
    while (digits.size() + prefix.size() + suffix.size() < width)
        digits.prepend(QLatin1Char('0'));
    return prefix + digits + suffix;
}

std::optional<qint64> counterOf(const QString &number, const Settings &s)
{
    // At least one character must remain between the two. This also stops them overlapping: with
    // prefix "AB" and suffix "BA", "ABA" is refused.
    if (number.size() <= s.prefix.size() + s.suffix.size() || !number.startsWith(s.prefix) || !number.endsWith(s.suffix))
        return std::nullopt;
    const QString middle = number.mid(s.prefix.size(), number.size() - s.prefix.size() - s.suffix.size());
    // Eighteen digits always fit a qint64; nineteen may not.
    if (!allDigits(middle) || middle.size() > 18)
        return std::nullopt;
    const qint64 counter = middle.toLongLong();
    // Only the exact spelling zeroFill produces is accepted: at width 5 with no prefix or suffix,
    // "00042" gives 42 but "0042" gives nothing.
    if (zeroFill(counter, s) != number)
        return std::nullopt;
    return counter;
}

int getNumLength(Db &db)
{
    return db.scalar(u"select [编号宽度] from [系统信息] order by [sid]"_s, {},
                     u"read the number width"_s)
        .toInt();
}

QString getNum(Db &db)
{
    const Settings s = readSettings(db);
    return zeroFill(s.counter, s);
}

QString getBuNum(Db &db)
{
    const Settings s = readSettings(db);
    QStringList numbers;
    for (const auto &[table, column] : numberColumns())
        numbers << u"select [%1] from [%2]"_s.arg(column, table);
    // The union drops repeated numbers, and the gap search relies on that: counters 5, 5 would
    // look like a gap and propose 6 even if 6 were taken.
    const Rows rows = db.query(numbers.join(u" union "_s), {}, u"read the numbers in use"_s);
    std::vector<qint64> counters;
    counters.reserve(static_cast<size_t>(rows.size()));
    for (const QVariantList &row : rows.data) {
        if (const auto c = counterOf(row.first().toString(), s); c && *c >= 1)
            counters.push_back(*c);
    }
    // When no stored number fits the current pattern the result is empty, not number 1.
    if (counters.empty())
        return {};
    std::sort(counters.begin(), counters.end());
    if (counters.front() != 1)
        return zeroFill(1, s);
    // Counters 1, 2, 4 give 3; without a gap, as in 1, 2, 3, the number after the last is
    // returned.
    for (size_t i = 0; i + 1 < counters.size(); ++i) {
        if (counters[i + 1] != counters[i] + 1)
            return zeroFill(counters[i] + 1, s);
    }
    return zeroFill(counters.back() + 1, s);
}

void incNum(Db &db)
{
    db.exec(u"update [系统信息] set [编号值]=[编号值]+1"_s, {}, u"advance the number counter"_s);
}

QString takeNum(Db &db)
{
    Transaction tx(db);
    for (;;) {
        // The update comes first: it holds the counter's row until the save
        // commits, so the number read after it is this save's alone.
        incNum(db);
        const Settings s = readSettings(db);
        // The counter has already moved on, so this save's number is one below it. If 7 is in use
        // and the counter stands at 7, the first turn refuses 7, the second takes 8 if it is free,
        // and the counter is left at 9.
        const QString number = zeroFill(s.counter - 1, s);
        if (!numberInUse(db, number)) {
            tx.commit();
            return number;
        }
    }
}

void initNum(Db &db)
{
    // Numbers already in use are not handed out again by takeNum after this, as it steps past
    // them.
    db.exec(u"update [系统信息] set [编号值]=1"_s, {}, u"reset the number counter"_s);
}

} // namespace Numbering
