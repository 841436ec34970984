#include "transfercascade.h"
#include "platform/text/textutil.h"

#include "archive/employeelinks.h"
#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"

#include <cmath>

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

// The base pay of the change read as a number, before anything is written.
std::optional<double> payOf(const TransferChange &change)
{
    if (!change.basePay)
        return std::nullopt;
    const std::optional<double> pay = basePayNumber(*change.basePay);
    if (!pay)
        throw DbError(QStringLiteral("write the new base pay"), QStringLiteral("【新基本工资】必须输入数字！"));
    return pay;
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
        archive << QStringLiteral("[所属部门]=?");
        values << *change.department;
    }
    if (change.post) {
        archive << QStringLiteral("[职务]=?");
        values << *change.post;
    }
    if (pay) {
        archive << QStringLiteral("[基本工资]=?");
        values << *pay;
    }
    if (archive.isEmpty())
        return;
    db.exec(QStringLiteral("update [人事档案] set %1 where [编号]%2").arg(archive.join(QLatin1Char(',')), match), values + keys,
            QStringLiteral("give the employee the transfer's changes"));
    for (const QString &table : TransferDepartmentTables) {
        const bool post = change.post && JobLinkedTables.contains(table);
        if (!change.department && !post)
            continue;
        QStringList set;
        QVariantList v;
        if (change.department) {
            set << QStringLiteral("[所属部门]=?");
            v << *change.department;
        }
        if (post) {
            set << QStringLiteral("[职务]=?");
            v << *change.post;
        }
        db.exec(QStringLiteral("update [%1] set %2 where [员工编号]%3").arg(table, set.join(QLatin1Char(',')), match), v + keys,
                QStringLiteral("carry the transfer into ") + table);
    }
}

} // namespace

void upDep(Db &db, const QString &employee, const TransferChange &change)
{
    // The pay is read first, so a pay that is no number writes nothing.
    const std::optional<double> pay = payOf(change);
    holdEmployee(db, employee);
    writeCascade(db, QStringLiteral("=?"), {employee}, change, pay);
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
        const QString in = QStringLiteral(" in (%1)").arg(sqlPlaceholders(part.size()));
        db.lockRows(QStringLiteral("select [编号] from [人事档案] where [编号]%1 order by [编号]").arg(in), keys,
                    QStringLiteral("hold the employees' archive rows"));
        writeCascade(db, in, keys, change, pay);
    }
}

} // namespace Transfers
