#pragma once

// An employee's rows in the employee-linked tables, written straight into
// the database for the cascades' tests.
#include "archive/employeelinks.h"
#include "platform/db/db.h"

// One row of `number` in each of `tables`: [员工姓名] "旧名<number>" and
// [所属部门] `department`; the rows of the JobLinkedTables also hold the job
// columns 旧职务, 旧职称, 旧工种, 旧等级 and 旧号.
inline void insertLinkedRows(Db &db, const QString &number, const QString &department,
                             const QStringList &tables = EmployeeLinkedTables)
{
    for (const QString &t : tables) {
        if (JobLinkedTables.contains(t))
            db.exec(QStringLiteral("insert into [%1] ([员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]) "
                                   "values (?,?,?,'旧职务','旧职称','旧工种','旧等级','旧号')")
                        .arg(t),
                    {number, QStringLiteral("旧名") + number, department});
        else
            db.exec(QStringLiteral("insert into [%1] ([员工编号],[员工姓名],[所属部门]) values (?,?,?)").arg(t),
                    {number, QStringLiteral("旧名") + number, department});
    }
}
