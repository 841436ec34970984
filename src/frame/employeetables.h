#pragma once

#include <QString>
#include <QStringList>

// The tables whose rows are about one employee of the archive and carry his
// identity as the archive holds it now: the identity and transfer cascades
// keep them in step, and whatever writes a row into one of them (an import
// among others) files it under the employee's department as the archive
// holds it.

// JobLinkedTables: the 15 tables whose rows carry the JobColumns ([职务],
// [职称], [工种], [等级], [身份证号]), in the order the cascade updates them.
inline const QStringList JobLinkedTables = {
    QStringLiteral("合同管理"), QStringLiteral("合同续签"),     QStringLiteral("员工转正"),     QStringLiteral("保险管理"),
    QStringLiteral("培训管理"), QStringLiteral("培训计划人员"), QStringLiteral("奖惩管理"),     QStringLiteral("考核管理"),
    QStringLiteral("证照管理"), QStringLiteral("考勤管理"),     QStringLiteral("考勤信息"),     QStringLiteral("工资管理"),
    QStringLiteral("计件工资档案"), QStringLiteral("计时工资档案"), QStringLiteral("提成工资档案"),
};

// EmployeeLinkedTables: the 24 tables whose rows carry the
// EmployeeLinkColumns ([员工编号], [员工姓名], [所属部门]), in the order the
// cascade updates them. [员工调动] keeps no department of the employee: the
// cascade gives it the number and the name only.
inline const QStringList EmployeeLinkedTables = {
    QStringLiteral("学习经历"),     QStringLiteral("社会关系"),     QStringLiteral("工作经历"),     QStringLiteral("奖励处分"),
    QStringLiteral("职称评定"),     QStringLiteral("员工调动"),     QStringLiteral("合同管理"),     QStringLiteral("合同续签"),
    QStringLiteral("员工转正"),     QStringLiteral("保险管理"),     QStringLiteral("培训管理"),     QStringLiteral("培训计划人员"),
    QStringLiteral("奖惩管理"),     QStringLiteral("考核管理"),     QStringLiteral("证照管理"),     QStringLiteral("考勤管理"),
    QStringLiteral("考勤信息"),     QStringLiteral("物品领用"),     QStringLiteral("物品领用归还"), QStringLiteral("工资管理"),
    QStringLiteral("工资帐套员工"), QStringLiteral("计件工资档案"), QStringLiteral("计时工资档案"), QStringLiteral("提成工资档案"),
};

// TransferDepartmentTables: the 23 tables a transfer gives the employee's new
// department, in the order of EmployeeLinkedTables; the transfer rows
// themselves keep the department of each transfer.
inline const QStringList TransferDepartmentTables = [] {
    QStringList tables = EmployeeLinkedTables;
    tables.removeOne(QStringLiteral("员工调动"));
    return tables;
}();
