#pragma once

#include "archivequery.h"

#include <QString>

#include <optional>

// The birthday lookup without a window: which texts of the year, month and
// day boxes may run, and the statement that lists the employees of a scope
// born in a year, in a month of any year, or on a day of a month. The three
// numbers are bound, never pasted into the text.
namespace BirthdayQuery {

enum class Kind { Year, Month, Day };
enum class Box { Year, Month, Day };

// The dialog's result text ("年", "月", "日") as a kind; nullopt for "取消"
// or anything else.
std::optional<Kind> kindOf(const QString &birthQueryKind);
// "年", "月" or "日".
QString kindText(Kind kind);

// Why a query cannot run, and where the operator is sent back to.
struct Refusal {
    QString message;         // shown with the caption "提示" and the information icon
    Box box;                 // the box that takes the focus
    bool selectText = false; // whether its text is selected
};

// The texts are trimmed first. By year: "请选择年！" for an empty year or one
// that is no whole number. By month: "请选择月！" for an empty month,
// "月份错误！" for one that is no whole number from 1 to 12. By day: the
// month as by month, then "请选择日！" for an empty day and "日错误！" for one
// that is no whole number from 1 to 31; the year is not looked at, and the
// day is not checked against the month (02-30 passes and finds nobody).
std::optional<Refusal> check(Kind kind, const QString &year, const QString &month, const QString &day);

// A trimmed text as a whole number ("03" and "3" are 3), nullopt for an
// empty text, other characters or a number too large for an int.
std::optional<int> wholeNumber(const QString &text);

// The employees of `scope` (whereDep) matching the kind, in [编号] order:
//   年: year([出生日期])=?
//   月: month([出生日期])=?
//   日: month([出生日期])=? and day([出生日期])=?
// Employees without a birth date are never found. nullopt when check()
// refuses the texts.
std::optional<ArchiveQuery::Statement> statement(const QString &scope, Kind kind, const QString &year,
                                                 const QString &month, const QString &day);

} // namespace BirthdayQuery
