/*
 * Carries an employee's identity from the archive row into the linked tables: storedIdentity reads
 * the values, and upElse writes them under the row lock that holdEmployee takes, in the caller's
 * transaction.
 */
#include "employeelinks.h"

#include "platform/db/db.h"

using namespace Qt::StringLiterals;

void holdEmployee(Db &db, const QString &number)
{
    db.lockRows(u"select [编号] from [人事档案] where [编号]=?"_s, {number},
                u"hold the employee's archive row"_s);
}

EmployeeIdentity storedIdentity(Db &db, const QString &number)
{
    const Rows rows = db.query(u"select [姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号] "
                                              "from [人事档案] where [编号]=?"_s,
                               {number}, u"read the employee's identity"_s);
    if (rows.isEmpty())
        return {};
    const QVariantList &r = rows.data.first();
    const auto text = [&](int i) { return r.at(i).isNull() ? QString() : r.at(i).toString(); };
    // Filled by position, so the select list and the fields of EmployeeIdentity must keep the same
    // order.
    return {text(0), text(1), text(2), text(3), text(4), text(5), text(6)};
}

void upElse(Db &db, const QString &oldNumber, const QString &newNumber, const EmployeeIdentity &identity)
{
    holdEmployee(db, oldNumber);
    // Job columns go first, while rows still carry oldNumber: once the next loop turns 1001 into
    // 1002, a search for 1001 would miss them.
    for (const QString &table : JobLinkedTables) {
        db.exec(u"update [%1] set [职务]=?,[职称]=?,[工种]=?,[等级]=?,[身份证号]=? where [员工编号]=?"_s.arg(table),
                {identity.duty, identity.title, identity.workType, identity.grade, identity.idNumber, oldNumber},
                u"carry the job columns into "_s + table);
    }
    for (const QString &table : EmployeeLinkedTables) {
        // Transfer rows keep their own department; the general update below would overwrite it.
        if (table == u"员工调动"_s) {
            db.exec(u"update [员工调动] set [员工姓名]=?,[员工编号]=? where [员工编号]=?"_s,
                    {identity.name, newNumber, oldNumber}, u"carry the identity into 员工调动"_s);
            continue;
        }
        db.exec(u"update [%1] set [员工姓名]=?,[所属部门]=?,[员工编号]=? where [员工编号]=?"_s.arg(table),
                {identity.name, identity.department, newNumber, oldNumber},
                u"carry the identity into "_s + table);
    }
}
