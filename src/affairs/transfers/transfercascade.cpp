#include "transfercascade.h"
#include "platform/text/textutil.h"

#include "archive/employeelinks.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace Transfers {

namespace {

// Employees per statement of a batch: well within every engine's limit of bound values.
constexpr qsizetype kCascadeSlice = 1000;

} // namespace

std::optional<double> basePayNumber(const QString &typed)
{
    return plainNumber(typed);
}

namespace {

// The base pay of the change read as a number, before anything is written,
// and rounded as [人事档案].[基本工资] stores it on the server (half away from
// zero to the column's scale): the local file stores that same value.
std::optional<double> payOf(const TransferChange &change)
{
    if (!change.basePay)
        return std::nullopt;
    const std::optional<double> pay = basePayNumber(*change.basePay);
    if (!pay)
        throw DbError(u"write the new base pay"_s, u"【新工资】必须输入数字！"_s);
    return roundedToScale(*pay, decimalScale(u"人事档案"_s, u"基本工资"_s));
}

// The cascade's statements for the employees `keys`, `match` following the
// key column ("=?" or " in (?,...)"): the archive rows' ticked columns in one
// statement, then each table of TransferDepartmentTables in its order with
// the new department and, where it keeps the position (JobLinkedTables),
// the new position, both in one statement.
void writeCascade(Db &db, const QString &match, const QVariantList &keys, const TransferChange &change,
                  const std::optional<double> &pay)
{
    QStringList archive;
    QVariantList values;
    if (change.department) {
        archive << u"[所属部门]=?"_s;
        values << *change.department;
    }
    if (change.post) {
        archive << u"[职务]=?"_s;
        values << *change.post;
    }
    if (pay) {
        archive << u"[基本工资]=?"_s;
        values << *pay;
    }
    if (archive.isEmpty())
        return;
    db.exec(u"update [人事档案] set %1 where [编号]%2"_s.arg(archive.join(QLatin1Char(',')), match), values + keys,
            u"give the employee the transfer's changes"_s);
    for (const QString &table : TransferDepartmentTables) {
        const bool post = change.post && JobLinkedTables.contains(table);
        if (!change.department && !post)
            continue;
        QStringList set;
        QVariantList v;
        if (change.department) {
            set << u"[所属部门]=?"_s;
            v << *change.department;
        }
        if (post) {
            set << u"[职务]=?"_s;
            v << *change.post;
        }
        db.exec(u"update [%1] set %2 where [员工编号]%3"_s.arg(table, set.join(QLatin1Char(',')), match), v + keys,
                u"carry the transfer into "_s + table);
    }
}

} // namespace

void upDep(Db &db, const QString &employee, const TransferChange &change)
{
    // The pay is read first, so a pay that is no number writes nothing.
    const std::optional<double> pay = payOf(change);
    holdEmployee(db, employee);
    writeCascade(db, u"=?"_s, {employee}, change, pay);
}

void upDep(Db &db, const QStringList &employees, const TransferChange &change)
{
    const std::optional<double> pay = payOf(change);
    QStringList numbers = employees;
    numbers.removeDuplicates();
    numbers.sort();
    for (qsizetype from = 0; from < numbers.size(); from += kCascadeSlice) {
        const QStringList part = numbers.mid(from, kCascadeSlice);
        QVariantList keys;
        for (const QString &n : part)
            keys << n;
        const QString in = u" in (%1)"_s.arg(sqlPlaceholders(part.size()));
        db.lockRows(u"select [编号] from [人事档案] where [编号]%1 order by [编号]"_s.arg(in), keys,
                    u"hold the employees' archive rows"_s);
        writeCascade(db, in, keys, change, pay);
    }
}

} // namespace Transfers
