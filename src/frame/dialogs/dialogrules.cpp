/*
 * Judges the texts of three dialogs and supplies the words for each verdict, without touching a
 * widget or the database. Each check() tests in a fixed order and returns at the first failure, so
 * the operator sees one message at a time and a test can rely on those before it. DepartmentFields
 * also maps each field to its label and column, DateEntry completes short years before it builds
 * the date, and NumberFormat hands back the converted values along with the step.
 */
#include "dialogrules.h"

#include "frame/deppath.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace DepartmentFields {

Verdict check(const QString &name, const QString &headcount)
{
    if (name.isEmpty())
        return Verdict::NoName;
    if (!departmentNameRefusal(name).isEmpty())
        return Verdict::SeparatorInName;
    // Only emptiness is tested here; TfrmAddBookType keeps other characters than digits out with
    // acceptDigitsOnly().
    if (headcount.isEmpty())
        return Verdict::NoHeadcount;
    return Verdict::Ok;
}

QString message(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok:
        return {};
    case Verdict::NoName:
        return u"部门名称必须填写！"_s;
    case Verdict::SeparatorInName:
        // The rule's one text, the same for every name holding a "\".
        return departmentNameRefusal(u"\\"_s);
    case Verdict::NoHeadcount:
        return u"编制人数必须填写！没有填０"_s;
    }
    return {};
}

QString table()
{
    return u"部门设置"_s;
}

QString fieldName(Field field)
{
    switch (field) {
    case Field::Name:
        return u"部门名称"_s;
    case Field::Number:
        return u"部门编号"_s;
    case Field::Headcount:
        return u"编制人数"_s;
    case Field::Function:
        return u"部门职能"_s;
    }
    return {};
}

// Label and column often differ: the headcount is stored in 分类号 and the function in 大类. Passing
// fieldName() where a column is expected would therefore name the wrong one.
QString column(Field field)
{
    switch (field) {
    case Field::Name:
        return u"分类名称"_s;
    case Field::Number:
        return u"部门编号"_s;
    case Field::Headcount:
        return u"分类号"_s;
    case Field::Function:
        return u"大类"_s;
    }
    return {};
}

} // namespace DepartmentFields

namespace DateEntry {

namespace {

// The whole number of a box, or nullopt when it holds something else (or a
// number too large to be one).
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Text that is no whole number counts as out of range, so "abc" as a month ends as BadMonth.
bool inRange(const QString &text, int low, int high)
{
    const auto n = wholeNumber(text);
    return n && *n >= low && *n <= high;
}

} // namespace

// With today in 2024 the window starts at 1974 and the base century is 1900: 74 gives 1974 and
// stays, while 73 gives 1973, falls before the window and becomes 2073. The window spans 100
// years, so each number from 0 to 99 fits exactly one year.
int completeYear(int typed, int digits, const QDate &today)
{
    if (digits > 2)
        return typed;
    const int windowStart = today.year() - 50;
    int year = windowStart / 100 * 100 + typed;
    if (year < windowStart)
        year += 100;
    return year;
}

Verdict check(const QString &year, const QString &month, const QString &day, const QDate &today)
{
    const QString y = year.trimmed();
    const QString m = month.trimmed();
    const QString d = day.trimmed();
    if (y.isEmpty())
        return {Step::NoYear, {}};
    if (m.isEmpty())
        return {Step::NoMonth, {}};
    if (d.isEmpty())
        return {Step::NoDay, {}};
    if (!inRange(m, 1, 12))
        return {Step::BadMonth, {}};
    if (!inRange(d, 1, 31))
        return {Step::BadDay, {}};

    const auto typedYear = wholeNumber(y);
    if (!typedYear || *typedYear < 0)
        return {Step::BadDate, {}};
    // The length of the trimmed text decides about completion, not the number: "05" is completed,
    // "0005" is the year 5.
    const int fullYear = completeYear(*typedYear, static_cast<int>(y.size()), today);
    if (fullYear < 1 || fullYear > 9999)
        return {Step::BadDate, {}};
    // Both texts passed inRange(), so toInt() cannot fail here. That range allows 31 in every
    // month; 31 April is caught by isValid() below.
    const QDate date(fullYear, m.toInt(), d.toInt());
    if (!date.isValid())
        return {Step::BadDate, {}};
    return {Step::Ok, date};
}

QString message(Step step)
{
    switch (step) {
    case Step::Ok:
        return {};
    case Step::NoYear:
        return u"请选择年！"_s;
    case Step::NoMonth:
        return u"请选择月！"_s;
    case Step::NoDay:
        return u"请选择日！"_s;
    case Step::BadMonth:
        return u"月份错误！"_s;
    case Step::BadDay:
        return u"日错误！"_s;
    case Step::BadDate:
        return u"非法日期，请重新输入！"_s;
    }
    return {};
}

Prompt::Icon icon(Step step)
{
    return step == Step::BadDate ? Prompt::Icon::Exclamation : Prompt::Icon::Information;
}

} // namespace DateEntry

namespace NumberFormat {

Verdict check(const QString &width, const QString &prefix, const QString &suffix, const QString &counter)
{
    // The step starts as Ok and the values are filled in as the tests proceed, so after a refusal
    // some still hold their defaults.
    Verdict v;
    const QString w = width.trimmed();
    const QString c = counter.trimmed();
    // An empty prefix or suffix is stored as an empty text, as a new database holds it.
    v.prefix = prefix.isNull() ? u""_s : prefix.trimmed();
    v.suffix = suffix.isNull() ? u""_s : suffix.trimmed();
    if (w.isEmpty()) {
        v.step = Step::NoWidth;
        return v;
    }
    if (c.isEmpty()) {
        v.step = Step::NoCounter;
        return v;
    }
    bool ok = false;
    v.width = w.toInt(&ok);
    if (!ok) {
        v.step = Step::WidthNotNumber;
        return v;
    }
    // Prefix "A" and suffix "Z" need a width of at least 3, so 2 is refused. The sum is never
    // below 1, which makes zero and negative widths end here too.
    if (v.width < v.prefix.size() + v.suffix.size() + 1) {
        v.step = Step::WidthTooSmall;
        return v;
    }
    v.counter = c.toInt(&ok);
    if (!ok) {
        v.step = Step::CounterNotNumber;
        return v;
    }
    return v;
}

QString message(Step step)
{
    switch (step) {
    case Step::Ok:
        return {};
    case Step::NoWidth:
        return u"输入编号宽度！"_s;
    case Step::NoCounter:
        return u"输入编号数值！"_s;
    case Step::WidthTooSmall:
        return u"编号宽度太小！"_s;
    case Step::WidthNotNumber:
        return u"编号宽度必须是整数！"_s;
    case Step::CounterNotNumber:
        return u"编号数值必须是整数！"_s;
    }
    return {};
}

// Six places less one each for "A" and "Z" leave four for the counter, hence 0001.
QString exampleText()
{
    return u"如果编号宽度为６位，前置字符为“A”，后置字符为“Z”\n则员工编号为【A0001Z】"_s;
}

} // namespace NumberFormat
