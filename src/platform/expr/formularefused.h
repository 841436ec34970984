#pragma once

#include "platform/db/dberror.h"

#include <QVariantList>

#include <optional>

class Db;

// A stored formula the grammar refuses, met by a month-wide run before it
// writes anything. message() is the whole text shown to the operator:
// "公式错误：导致不能继续进行！原因为：\r\n<item>：<reason>".
namespace expr {

class FormulaRefused : public DbError {
public:
    FormulaRefused(const QString &itemName, const QString &reason)
        : DbError(QStringLiteral("read the formulas"),
                  QStringLiteral("公式错误：导致不能继续进行！原因为：\r\n") + itemName + QStringLiteral("：") + reason)
        , m_itemName(itemName)
    {
    }

    const QString &itemName() const { return m_itemName; }

private:
    QString m_itemName;
};

// The reason a run gives when an item's result is no value its column can
// store: "员工【0001】的计算结果超出允许的范围（整数部分最多15位）"; without
// an employee (none found), the same sentence about the result alone.
inline QString outOfRangeReason(const QString &employee, int integerDigits)
{
    const QString who = employee.isEmpty() ? QString() : QStringLiteral("员工【") + employee + QStringLiteral("】的");
    return who + QStringLiteral("计算结果超出允许的范围（整数部分最多") + QString::number(integerDigits) + QStringLiteral("位）");
}

// Why a run's value is out of range, told about the first employee (by
// number) whose value it is: `selectEmployees` selects the employee numbers
// of the rows whose value is out of range for a column of `scale` decimals
// (SqlDialect::outOfRange); nullopt when it finds none.
std::optional<QString> firstOutOfRange(Db &db, const QString &selectEmployees, const QVariantList &binds, int scale);

} // namespace expr
