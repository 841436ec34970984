#pragma once

// Recomputations of derived columns of [人事档案] for many employees at once:
// age and seniorities from their dates (set-based, the whole table), sex,
// birth date, age and native place from the ID number, the upgrade of
// 15-character ID numbers to 18 characters and the pinyin initials of the
// names (over the employees of a department scope).
//
// Every function is one transaction: a database refusal throws DbError and
// leaves every row as it was.

#include "frame/records/passedby.h"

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
// condition) as of `today`, in one statement: each row from its own date as
// the statement finds it. A row without its source date gets a Null.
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

// The four walks over the employees of a department scope, as their menu
// items, questions and failures name them.
enum class Walk { IdNumbers, IdNumbersWithPlace, UpgradeIdNumbers, Pinyin };
// "根据身份证号批量计算性别、年龄、和出生日期", "根据身份证号批量计算性别、
// 年龄、出生日期和籍贯", "批量转换15位身份证号到18位", "批量获取姓名拼音简码".
QString command(Walk walk);
inline const QString kUpgradeIdNumbers = QStringLiteral("批量转换15位身份证号到18位");
inline const QString kRefreshPinyin = QStringLiteral("批量获取姓名拼音简码");

// What a walk did. A walk reads the scope's rows, then writes each employee
// only as it read him: the value its write is derived from (身份证号, or
// 姓名 for the pinyin) is still the one read and his department is still
// within the scope, both checked by the write itself. Those another
// workstation changed, moved out of the scope or deleted meanwhile are left
// as they are now, and passed by.
struct WalkOutcome {
    int written = 0;
    // Read and not written, sorted by their archive rows as they are now:
    // inScope changed meanwhile, outsideScope and noDepartment moved out of
    // the scope, gone deleted; named by number and the name as read.
    PassedBy passedBy;
};

// What a walk says when done about the employees it passed by, a line for
// each kind, the first few named by number and name with their count:
// "【批量转换15位身份证号到18位】执行完毕。\n以下 1 名员工的身份证号在执行
// 期间已被修改，没有转换：1003 王五。需要时请再次执行本命令。"; empty when
// it passed by nobody (the walk then says nothing).
QString passedByMessage(Walk walk, const PassedBy &passedBy);

// Writes 性别, 出生日期, 年龄 (and with `withPlace` 籍贯) derived from
// 身份证号 for the employees of `scope` (whereDep), in the order of [编号].
// An empty number, one of other than 15 or 18 characters (after trimming)
// and one without a calendar birth date leave their row.
WalkOutcome deriveFromIdNumbers(Db &db, const QString &scope, bool withPlace, const QDate &today,
                                const Progress &progress = {});

// Replaces each 15-digit 身份证号 of the scope by its 18-character form; other
// lengths and 15 characters that are not all digits stay. The engine's
// refusal of an employee's row names him:
// "批量转换15位身份证号到18位在员工编号 1003 处失败，没有修改任何员工的资料。";
// a failure that is not his row's (the connection lost, the server gone, the
// local file held) names no one:
// "批量转换15位身份证号到18位失败，没有修改任何员工的资料。"
WalkOutcome upgradeIdNumbers(Db &db, const QString &scope, const Progress &progress = {});

// Sets 拼音 to the pinyin initials of the trimmed 姓名 for every employee
// of the scope with a name, also where it does not change. A refusal names
// the employee, any other failure of the engine no one, as above.
WalkOutcome refreshPinyin(Db &db, const QString &scope, const Progress &progress = {});

} // namespace BatchCalc
