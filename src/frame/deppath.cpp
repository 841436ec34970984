/*
 * Compares, cuts and completes department paths as plain strings, without asking the database
 * whether they exist. Names match exactly, including case.
 */
#include "deppath.h"

using namespace Qt::StringLiterals;

namespace {
const QChar kSep = QLatin1Char('\\');

[[noreturn]] void outside(const QString &what)
{
    throw DepOutsideScope(u"department outside the operator's scope: %1"_s.arg(what).toStdString());
}
} // namespace

QString departmentNameRefusal(const QString &name)
{
    if (name.contains(kSep))
        return u"部门名称中不能含有符号“\\”，它用来分隔上下级部门！"_s;
    return {};
}

bool isWithinScope(const QString &path, const QString &scope)
{
    if (path == scope)
        return true;
    // The size test comes first, so at() never reads past the end of the path.
    return path.size() > scope.size() && path.startsWith(scope) && path.at(scope.size()) == kSep;
}

QString depSubPathByName(const QStringList &chain, const QString &firstDep)
{
    if (chain.isEmpty())
        return {};
    QString sub = chain.last();
    // Starts at the parent, so a node never counts as its own ancestor. For 总公司, 生产部, 一组 and
    // `firstDep` 总公司 the result is 生产部\一组.
    for (qsizetype i = chain.size() - 2; i >= 0; --i) {
        if (chain.at(i) == firstDep)
            return sub;
        sub = chain.at(i) + kSep + sub;
    }
    outside(sub);
}

QString depSubPathBelow(const QString &path, const QString &scope)
{
    if (path == scope || !isWithinScope(path, scope))
        outside(path);
    // The extra 1 steps over the separator.
    return path.mid(scope.size() + 1);
}

QString departmentUnderRoot(const QString &root, const QString &value)
{
    if (root.isEmpty())
        return value;
    if (value.isEmpty())
        return root;
    if (isWithinScope(value, root))
        return value;
    return root + QLatin1Char('\\') + value;
}
