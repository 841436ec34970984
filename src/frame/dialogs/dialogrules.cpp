#include "dialogrules.h"

#include <optional>

namespace DepartmentFields {

Verdict check(const QString &name, const QString &headcount)
{
    if (name.isEmpty())
        return Verdict::NoName;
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
        return QStringLiteral("部门名称必须填写！");
    case Verdict::NoHeadcount:
        return QStringLiteral("编制人数必须填写！没有填０");
    }
    return {};
}

QString table()
{
    return QStringLiteral("部门设置");
}

QString fieldName(Field field)
{
    switch (field) {
    case Field::Name:
        return QStringLiteral("部门名称");
    case Field::Number:
        return QStringLiteral("部门编号");
    case Field::Headcount:
        return QStringLiteral("编制人数");
    case Field::Function:
        return QStringLiteral("部门职能");
    }
    return {};
}

QString column(Field field)
{
    switch (field) {
    case Field::Name:
        return QStringLiteral("分类名称");
    case Field::Number:
        return QStringLiteral("部门编号");
    case Field::Headcount:
        return QStringLiteral("分类号");
    case Field::Function:
        return QStringLiteral("大类");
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

bool inRange(const QString &text, int low, int high)
{
    const auto n = wholeNumber(text);
    return n && *n >= low && *n <= high;
}

} // namespace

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
    const int fullYear = completeYear(*typedYear, static_cast<int>(y.size()), today);
    if (fullYear < 1 || fullYear > 9999)
        return {Step::BadDate, {}};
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
        return QStringLiteral("请选择年！");
    case Step::NoMonth:
        return QStringLiteral("请选择月！");
    case Step::NoDay:
        return QStringLiteral("请选择日！");
    case Step::BadMonth:
        return QStringLiteral("月份错误！");
    case Step::BadDay:
        return QStringLiteral("日错误！");
    case Step::BadDate:
        return QStringLiteral("非法日期，请重新输入！");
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
    Verdict v;
    const QString w = width.trimmed();
    const QString c = counter.trimmed();
    // An empty prefix or suffix is stored as an empty text, as a new database holds it.
    v.prefix = prefix.isNull() ? QStringLiteral("") : prefix.trimmed();
    v.suffix = suffix.isNull() ? QStringLiteral("") : suffix.trimmed();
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
        return QStringLiteral("输入编号宽度！");
    case Step::NoCounter:
        return QStringLiteral("输入编号数值！");
    case Step::WidthTooSmall:
        return QStringLiteral("编号宽度太小！");
    case Step::WidthNotNumber:
        return QStringLiteral("编号宽度必须是整数！");
    case Step::CounterNotNumber:
        return QStringLiteral("编号数值必须是整数！");
    }
    return {};
}

QString exampleText()
{
    return QStringLiteral("如果编号宽度为６位，前置字符为“A”，后置字符为“Z”\n则员工编号为【A0001Z】");
}

} // namespace NumberFormat
