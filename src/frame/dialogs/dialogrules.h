#pragma once

#include "platform/ui/prompt.h"

#include <QDate>
#include <QString>

// The checks of the shared dialogs as plain functions: texts in, a verdict
// out. Each dialog shows the verdict's message and focuses the box it names.

// The fields of the department dialog TfrmAddBookType.
namespace DepartmentFields {

enum class Verdict { Ok, NoName, SeparatorInName, NoHeadcount };

// The name first, then the headcount. A name is refused when empty (a name
// of blanks passes: the caller trims) and when it holds a "\" (see
// departmentNameRefusal): the name would read as a further step of a
// department path and make this department one with another.
Verdict check(const QString &name, const QString &headcount);
// "部门名称必须填写！", the refusal of a name holding a "\", "编制人数必须填写！
// 没有填０"; empty for Ok. Caption "提示", exclamation icon. NoName and
// SeparatorInName belong to the name's box, NoHeadcount to the headcount's.
QString message(Verdict verdict);

// The fields of the dialog as [部门设置] stores them: each has the name its
// messages give it and its column, whose length its box takes; a text that
// cannot be stored is refused naming the field ("【部门名称】的内容超过 50
// 个字符，不能保存！").
enum class Field { Name, Number, Headcount, Function };
inline constexpr Field kFields[] = {Field::Name, Field::Number, Field::Headcount, Field::Function};
QString table();               // "部门设置"
QString fieldName(Field field); // "部门名称", "部门编号", "编制人数", "部门职能"
QString column(Field field);    // "分类名称", "部门编号", "分类号", "大类" (a memo)

} // namespace DepartmentFields

// The date entry dialog TfrmInputDate.
namespace DateEntry {

// The steps of 确定 in their order; the first that fails decides.
enum class Step { Ok, NoYear, NoMonth, NoDay, BadMonth, BadDay, BadDate };

struct Verdict {
    Step step = Step::Ok;
    QDate date; // valid when step is Ok
};

// Checks the texts of the year, month and day boxes (trimmed here). Months
// and days may carry one or two digits or leading zeros; a year of one or two
// digits is completed by the two-digit-year rule around `today`; the calendar
// date must exist in the Gregorian calendar, for years 1 to 9999.
Verdict check(const QString &year, const QString &month, const QString &day, const QDate &today);

// The full year of a typed year of `digits` digits: one or two digits take
// the century that puts the year within 50 years before and 49 after
// `today`; more digits are taken as they are.
int completeYear(int typed, int digits, const QDate &today);

// "请选择年！" ... "非法日期，请重新输入！"; empty for Ok.
QString message(Step step);
// Steps 1-5 (missing or out-of-range boxes) carry the information icon, the
// impossible date the exclamation icon.
Prompt::Icon icon(Step step);

} // namespace DateEntry

// The employee number format of TfrmSetNumLength.
namespace NumberFormat {

enum class Step { Ok, NoWidth, NoCounter, WidthTooSmall, WidthNotNumber, CounterNotNumber };

struct Verdict {
    Step step = Step::Ok;
    // The values to store when step is Ok: the trimmed texts, width and counter as numbers.
    int width = 0;
    QString prefix;
    QString suffix;
    int counter = 0;
};

// Width and counter must be filled; the width must leave at least one place
// for the counter: width >= length(prefix) + length(suffix) + 1. A width or
// counter that is no whole number (too large for one) is refused too.
Verdict check(const QString &width, const QString &prefix, const QString &suffix, const QString &counter);

// "输入编号宽度！", "输入编号数值！", "编号宽度太小！", ...; empty for Ok.
// Caption "提示", exclamation icon.
QString message(Step step);

// The text of 举例, two lines.
QString exampleText();

} // namespace NumberFormat
