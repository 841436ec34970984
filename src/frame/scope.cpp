#include "scope.h"

#include "deppath.h"
#include "operatorstate.h"

#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/storabletext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

QString scopeCondition(const QString &scope, const QString &column)
{
    if (scope.isEmpty() || scope == u"无"_s)
        return u"(1=0)"_s;
    const QString below = scope + QLatin1Char('\\');
    // left() counts characters on both engines, not UTF-16 units.
    // One substitution: a "%3" inside a department name stays as it is.
    return u"(%1=%2 or left(%1,%3)=%4)"_s
        .arg(column, sqlQuote(scope), QString::number(codePointCount(below)), sqlQuote(below));
}

QString whereDep(const QString &scope)
{
    return u"where "_s + scopeCondition(scope);
}

void holdEmployeesInScope(Db &db, const QString &scope)
{
    db.lockRows(u"select [编号] from [人事档案] where "_s + scopeCondition(scope), {},
                u"hold the employees of the scope"_s, Db::RowLock::Share);
}

QString notOutsideArchiveScope(const SqlDialect &dialect, const QString &scope, const QString &numberExpr)
{
    return u"not exists (select 1 from [人事档案] so where so.[编号]=%1 and not %2%3)"_s.arg(
        numberExpr, scopeCondition(scope, u"coalesce(so.[所属部门],'')"_s), dialect.lookupPerRow());
}

bool scopeCovers(const QString &scope, const QString &path)
{
    return !scope.isEmpty() && scope != u"无"_s && isWithinScope(path, scope);
}

QString outsideScopeEntry(const QString &number, const QString &name, const QString &department)
{
    return u"%1 %2（%3）"_s.arg(number, name, department);
}

QString outsideScopeMessage(const QStringList &outside, const QString &refusal)
{
    return u"以下员工不在您的管理范围内，%1：%2"_s.arg(refusal, outside.join(u"、"_s));
}

namespace {

QString scopeMark(const QString &scope, const QString &number)
{
    return u"scope\x1f"_s + scope + QChar(0x1f) + number;
}

} // namespace

void markEmployeesInScope(Db &db, const QString &scope, const QStringList &numbers)
{
    if (!db.inTransaction())
        return;
    for (const QString &n : numbers)
        db.transactionMarks().insert(scopeMark(scope, n));
}

void requireEmployeesInScope(Db &db, const QString &scope, const QStringList &numbers, const QString &refusal)
{
    // Each employee once; one checked already in this transaction stays held.
    QStringList unchecked;
    QSet<QString> seen;
    for (const QString &n : numbers) {
        if (!seen.contains(n) && !db.transactionMarks().contains(scopeMark(scope, n)))
            unchecked << n;
        seen.insert(n);
    }
    QStringList outside;
    if (!unchecked.isEmpty()) {
        // The numbers as one bound JSON array: one statement however many,
        // within every engine's limit of bound values and its parser's. Only
        // the employees outside the scope come back.
        const QByteArray numbersJson =
            QJsonDocument(QJsonArray::fromStringList(unchecked)).toJson(QJsonDocument::Compact);
        // Each number looked up by the archive's index, never a walk over
        // its wide rows. On the server every one of them is held for this
        // writer alone until the commit, each as the last writer before the
        // hold committed him: many of the writes go on to change the
        // employee's own row (his pay, his department, his summary), and two
        // writers sharing a hold they both mean to raise would deadlock.
        const SqlDialect &dialect = db.dialect();
        const Rows rows = db.query(
            u"with h as materialized (select a.[编号],a.[姓名],a.[所属部门] from %1 cross join [人事档案] a "
             "where a.[编号]=j.value%2) select [编号],[姓名],[所属部门] from h a where not %3 order by [编号]"_s
                .arg(dialect.jsonTexts(u"j"_s), dialect.forUpdateOf(u"a"_s),
                     scopeCondition(scope, u"coalesce(a.[所属部门],'')"_s)),
            {QString::fromUtf8(numbersJson)}, u"check the employees' departments"_s);
        for (const QVariantList &r : rows.data)
            outside << outsideScopeEntry(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
    }
    if (!outside.isEmpty())
        throw RowRefused(outsideScopeMessage(outside, refusal));
    markEmployeesInScope(db, scope, unchecked);
}

void guardEmployeeRows(RecordSet &rows, const QString &numberColumn, const OperatorState &op)
{
    rows.setWriteCheck(numberColumn, [&op](Db &db, const QStringList &numbers) {
        requireEmployeesInScope(db, op.depRight, numbers);
    });
}
