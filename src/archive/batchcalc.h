#pragma once

// Recomputations of derived columns of [人事档案] for many employees at once:
// age and seniorities from their dates (set-based, the whole table), sex,
// birth date, age and native place from the ID number, the upgrade of
// 15-character ID numbers to 18 characters and the pinyin initials of the
// names (row by row over a department scope).
//
// Every function is one transaction: a database refusal throws DbError and
// leaves every row as it was.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class Db;

namespace BatchCalc {

// Reports the rows walked so far and how many there are, for a wait window:
// (0, total) before the first row, then (n, total) after the n-th.
using Progress = std::function<void(int done, int total)>;

// 年龄 from 出生日期, 总工龄 from 参加工作时间, 本单位工龄 from 调入时间.
enum class Quantity { Age, TotalSeniority, CompanySeniority };
// Whole years by the calendar year only, less one when the month is still to
// come, or less one also when the day in the month is still to come.
enum class Precision { Year, Month, Day };

// Recomputes the quantity of every row of [人事档案] (no department
// condition) as of `today`. A row without its source date gets a Null.
void recompute(Db &db, Quantity quantity, Precision precision, const QDate &today);
// The history entry of a recomputation, e.g. "【计算年龄_精确到日】".
QString historyText(Quantity quantity, Precision precision);
// The message after a recomputation, e.g. "年龄计算完毕！".
QString doneMessage(Quantity quantity);

// What one ID number gives its employee.
struct IdDerivation {
    QString sex;       // "男" (odd sex character), "女" (even), empty when it is no digit
    QString birthDate; // 'yyyy-mm-dd'
    int age = 0;       // today's year minus the birth year
    QString place;     // [身份证].[DQ] of the area; empty when missing or not asked for
};

// Splits a 15- or 18-character ID number. Nothing (the row stays as it is)
// for other lengths and when the birth date is no calendar date (month 00 or
// 13, day 00 or 32, 02-30). With `withPlace` the area is looked up in [身份证].
std::optional<IdDerivation> deriveFromIdNumber(Db &db, const QString &id, bool withPlace, const QDate &today);

// Writes 性别, 出生日期, 年龄 (and with `withPlace` 籍贯) derived from
// 身份证号 for the rows of "select ... from [人事档案] " + scopeWhere, in the
// order of [编号]. An empty number, one of other than 15 or 18 characters
// (after trimming) and one without a calendar birth date leave their row.
// Returns the number of rows written.
int deriveFromIdNumbers(Db &db, const QString &scopeWhere, bool withPlace, const QDate &today,
                        const Progress &progress = {});

// The two walks row by row, as their menu items, questions and failures
// name them.
inline const QString kUpgradeIdNumbers = QStringLiteral("批量转换15位身份证号到18位");
inline const QString kRefreshPinyin = QStringLiteral("批量获取姓名拼音简码");

// Replaces each 15-digit 身份证号 of the scope by its 18-character form; other
// lengths and 15 characters that are not all digits stay. Returns the rows
// changed. A failure of the engine names the employee it met:
// "批量转换15位身份证号到18位在员工编号 1003 处失败，没有修改任何员工的资料。"
int upgradeIdNumbers(Db &db, const QString &scopeWhere, const Progress &progress = {});

// Sets 拼音 to the pinyin initials of the trimmed 姓名 for every row of the
// scope with a name, also where it does not change. Returns the rows
// written. A failure of the engine names the employee, as above.
int refreshPinyin(Db &db, const QString &scopeWhere, const Progress &progress = {});

} // namespace BatchCalc
