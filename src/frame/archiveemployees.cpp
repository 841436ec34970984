/*
 * Reads employees from the archive for a write that copies them, and keeps the pick list that
 * names them. read() goes through a fixed order: it removes repeated numbers, reads and holds the
 * rows slice by slice, refuses missing employees, then those outside the scope, and only then
 * marks the rest as in scope. The result answers value() from memory without asking the database
 * again.
 */
#include "archiveemployees.h"

#include "scope.h"

#include "platform/db/dberror.h"
#include "platform/db/sqlliteral.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Bound values per statement: a long pick stays within every engine's limit.
constexpr qsizetype kSlice = 1000;

} // namespace

// Keeps the numbers beside the message, so a handler can get them from numbers() without taking
// the text apart.
EmployeesGone::EmployeesGone(const QString &refusal, const QStringList &numbers)
    : RowRefused(u"以下员工已不在人事档案中，%1：%2"_s.arg(refusal, numbers.join(u"、"_s)))
    , m_numbers(numbers)
{
}

// A number that is not in the pick, or is given twice, simply deletes nothing.
void ArchiveEmployees::unpick(Db &db, const QString &operatorName, const QStringList &numbers)
{
    Transaction transaction(db);
    for (const QString &n : numbers)
        db.exec(u"delete from [选择员工] where [操作员]=? and [员工编号]=?"_s, {operatorName, n},
                u"take an employee out of the pick"_s);
    transaction.commit();
}

QString ArchiveEmployees::archiveColumn(const QString &pickedColumn)
{
    if (pickedColumn == u"员工编号"_s)
        return u"编号"_s;
    if (pickedColumn == u"员工姓名"_s)
        return u"姓名"_s;
    return pickedColumn;
}

QStringList ArchiveEmployees::picked(Db &db, const QString &operatorName)
{
    const Rows rows = db.query(u"select [员工编号] from [选择员工] where [操作员]=? order by [sid]"_s,
                               {operatorName}, u"read the picked employees"_s);
    QStringList numbers;
    for (const QVariantList &r : rows.data)
        numbers << r.at(0).toString();
    return numbers;
}

ArchiveEmployees ArchiveEmployees::read(Db &db, const QString &scope, const QStringList &numbers,
                                        const QStringList &columns, const QString &refusal, Db::RowLock lock)
{
    ArchiveEmployees out;
    // The pick list's names are kept, not the archive's, so value() is asked for 员工姓名 even though
    // the query read 姓名.
    out.m_columns = columns;
    QStringList &distinct = out.m_numbers;
    QSet<QString> seen;
    for (const QString &n : numbers) {
        if (!seen.contains(n)) {
            seen.insert(n);
            distinct << n;
        }
    }
    // The department the archive holds now decides the scope, whatever the
    // pick list's copy says.
    QString selectList = u"[编号],[姓名],[所属部门]"_s;
    for (const QString &c : columns)
        selectList += u",["_s + archiveColumn(c) + QLatin1Char(']');
    QStringList outside;
    // 2500 distinct numbers take three statements, of 1000, 1000 and 500; an empty list takes
    // none.
    for (qsizetype from = 0; from < distinct.size(); from += kSlice) {
        // The numbers quoted into the text: one statement, nothing prepared.
        QStringList part;
        for (const QString &n : distinct.mid(from, kSlice))
            part << sqlQuote(n);
        // Held and read at once, in the number order: each row as the last
        // writer before the hold committed it.
        const Rows rows = db.queryLocked(u"select %1 from [人事档案] where [编号] in (%2) order by [编号]"_s
                                             .arg(selectList, part.join(QLatin1Char(','))),
                                         {}, u"read the employees to copy"_s, lock);
        for (const QVariantList &r : rows.data) {
            // The first three fields serve the checks only. mid(3) drops them, so a position in
            // m_columns is also the position in the stored row.
            out.m_rows.insert(r.at(0).toString(), r.mid(3));
            if (!scopeCovers(scope, r.at(2).toString()))
                outside << outsideScopeEntry(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
        }
    }
    QStringList missing;
    for (const QString &n : distinct) {
        if (!out.m_rows.contains(n))
            missing << n;
    }
    // Missing employees are reported before those out of scope, so a request with both kinds names
    // only the missing ones.
    if (!missing.isEmpty()) {
        throw EmployeesGone(refusal, missing);
    }
    if (!outside.isEmpty())
        throw RowRefused(outsideScopeMessage(outside, refusal));
    markEmployeesInScope(db, scope, distinct);
    return out;
}

QVariant ArchiveEmployees::value(const QString &number, const QString &column) const
{
    const qsizetype c = m_columns.indexOf(column);
    const auto row = m_rows.constFind(number);
    // indexOf gives -1 for a column that was not read, which must not reach at().
    if (c < 0 || row == m_rows.cend())
        return {};
    return row->at(c);
}
