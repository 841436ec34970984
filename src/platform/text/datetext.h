#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// The one place where dates become text and text becomes dates. Dates are
// 'yyyy-MM-dd', months 'yyyy-MM', stamps 'yyyy-MM-dd HH:mm:ss', whatever the
// locale of the machine.
namespace DateText {

QString date(const QDate &d);
QString month(const QDate &d);
QString stamp(const QDateTime &t);
// 'yyyy-MM-dd HH:mm', as the status line shows a login time.
QString minute(const QDateTime &t);

// A calendar date from 'yyyy-M-d' text (single-digit month and day accepted);
// a time part after the date is ignored. Invalid calendar dates give nullopt.
std::optional<QDate> parseDate(const QString &text);

// A calendar date in the forms people type into a sheet: 'yyyy-M-d',
// 'yyyy/M/d', 'yyyy.M.d' and 'yyyy年M月d日', with white space around it
// and an optional time part as parseDate takes it.
std::optional<QDate> parseTypedDate(const QString &text);

// The day of a spreadsheet's serial day number (its fraction, the time of
// day, left out): from 1900-01-01 as day 1 (with the spreadsheets' day
// 1900-02-29 counted), or from 1904-01-01 as day 0 with `date1904`.
// nullopt outside 1900 (or 1904) .. 9999.
std::optional<QDate> serialDate(double serial, bool date1904);

// A month from 'yyyy-M' or 'yyyy-MM' text, normalised to 'yyyy-MM'.
std::optional<QString> normaliseMonth(const QString &text);

// Database values of date and time kinds as text; other values unchanged.
// Null stays null.
QVariant fromVariant(QVariant value);

// "【到期时间】不能早于【生效时间】！" when both values read as dates and the
// end lies before the start; an empty or unreadable value leaves no period
// to check.
std::optional<QString> periodProblem(const QString &startName, const QVariant &start, const QString &endName,
                                     const QVariant &end);

} // namespace DateText
