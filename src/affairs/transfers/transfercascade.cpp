#include "transfercascade.h"
#include "platform/text/textutil.h"

#include "archive/employeelinks.h"
#include "platform/db/db.h"

#include <cmath>

namespace Transfers {

std::optional<double> basePayNumber(const QString &typed)
{
    return plainNumber(typed);
}

void upDep(Db &db, const QString &employee, const TransferChange &change)
{
    // The pay is read first, so a pay that is no number writes nothing.
    std::optional<double> pay;
    if (change.basePay) {
        pay = basePayNumber(*change.basePay);
        if (!pay)
            throw DbError(QStringLiteral("write the new base pay"), QStringLiteral("【新基本工资】必须输入数字！"));
    }
    holdEmployee(db, employee);
    if (change.department) {
        const QVariant department = *change.department;
        db.exec(QStringLiteral("update [人事档案] set [所属部门]=? where [编号]=?"), {department, employee},
                QStringLiteral("move the employee to the new department"));
        for (const QString &table : TransferDepartmentTables) {
            db.exec(QStringLiteral("update [%1] set [所属部门]=? where [员工编号]=?").arg(table), {department, employee},
                    QStringLiteral("carry the new department into ") + table);
        }
    }
    if (change.post) {
        const QVariant post = *change.post;
        db.exec(QStringLiteral("update [人事档案] set [职务]=? where [编号]=?"), {post, employee},
                QStringLiteral("give the employee the new position"));
        for (const QString &table : JobLinkedTables) {
            db.exec(QStringLiteral("update [%1] set [职务]=? where [员工编号]=?").arg(table), {post, employee},
                    QStringLiteral("carry the new position into ") + table);
        }
    }
    if (pay) {
        db.exec(QStringLiteral("update [人事档案] set [基本工资]=? where [编号]=?"), {*pay, employee},
                QStringLiteral("give the employee the new base pay"));
    }
}

} // namespace Transfers
