/*
 * Keeps one table of the grammar's functions, read by both the lookup by name and the list of
 * names, so a new row reaches both.
 */
#include "exprfunctions.h"

#include "expr.h"

namespace expr {
namespace detail {

const std::vector<FunctionSpec> &functionSpecs()
{
    using T = Type;
    // Built on the first call and never changed after, so pointers into it stay valid.
    static const std::vector<FunctionSpec> specs = {
        {"left", {T::Value, T::Value}, "left(字段,长度)"},
        {"right", {T::Value, T::Value}, "right(字段,长度)"},
        {"len", {T::Value}, "len(字段)"},
        {"year", {T::Value}, "year(日期)"},
        {"month", {T::Value}, "month(日期)"},
        {"day", {T::Value}, "day(日期)"},
        {"round", {T::Value, T::Value}, "round(数值,小数位数)"},
        {"abs", {T::Value}, "abs(数值)"},
        {"iif", {T::Condition, T::Value, T::Value}, "iif(条件,值1,值2)"},
        {"getdate", {}, "getdate()"},
    };
    return specs;
}

const FunctionSpec *findFunction(const QString &name)
{
    for (const FunctionSpec &f : functionSpecs()) {
        // "ROUND" finds "round"; the result points into the shared table and is not the caller's
        // to delete.
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

} // namespace detail

QStringList allFunctions()
{
    QStringList names;
    // Latin-1 suits the ASCII names only; the usage texts hold Chinese and would come out garbled.
    for (const detail::FunctionSpec &f : detail::functionSpecs())
        names.append(QString::fromLatin1(f.name));
    return names;
}

} // namespace expr
