#include "employeelinks.h"

#include "platform/db/db.h"

void holdEmployee(Db &db, const QString &number)
{
    db.lockRows(QStringLiteral("select [编号] from [人事档案] where [编号]=?"), {number},
                QStringLiteral("hold the employee's archive row"));
}

EmployeeIdentity storedIdentity(Db &db, const QString &number)
{
    const Rows rows = db.query(QStringLiteral("select [姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号] "
                                              "from [人事档案] where [编号]=?"),
                               {number}, QStringLiteral("read the employee's identity"));
    if (rows.isEmpty())
        return {};
    const QVariantList &r = rows.data.first();
    const auto text = [&](int i) { return r.at(i).isNull() ? QString() : r.at(i).toString(); };
    return {text(0), text(1), text(2), text(3), text(4), text(5), text(6)};
}

void upElse(Db &db, const QString &oldNumber, const QString &newNumber, const EmployeeIdentity &identity)
{
    holdEmployee(db, oldNumber);
    for (const QString &table : JobLinkedTables) {
        db.exec(QStringLiteral("update [%1] set [职务]=?,[职称]=?,[工种]=?,[等级]=?,[身份证号]=? where [员工编号]=?").arg(table),
                {identity.duty, identity.title, identity.workType, identity.grade, identity.idNumber, oldNumber},
                QStringLiteral("carry the job columns into ") + table);
    }
    for (const QString &table : EmployeeLinkedTables) {
        if (table == QStringLiteral("员工调动")) {
            db.exec(QStringLiteral("update [员工调动] set [员工姓名]=?,[员工编号]=? where [员工编号]=?"),
                    {identity.name, newNumber, oldNumber}, QStringLiteral("carry the identity into 员工调动"));
            continue;
        }
        db.exec(QStringLiteral("update [%1] set [员工姓名]=?,[所属部门]=?,[员工编号]=? where [员工编号]=?").arg(table),
                {identity.name, identity.department, newNumber, oldNumber},
                QStringLiteral("carry the identity into ") + table);
    }
}
