#pragma once

#include <QString>
#include <QStringList>

#include "frame/employeetables.h"

class Db;

// The employee-linked tables (frame/employeetables.h) and the identity
// cascade.

// EmployeeDeleteTables: the 17 tables an employee's rows are deleted from
// with the employee, in this order. [职称评定] and the salary
// tables keep theirs.
inline const QStringList EmployeeDeleteTables = {
    QStringLiteral("学习经历"), QStringLiteral("社会关系"), QStringLiteral("工作经历"),     QStringLiteral("奖励处分"),
    QStringLiteral("员工调动"), QStringLiteral("合同管理"), QStringLiteral("合同续签"),     QStringLiteral("员工转正"),
    QStringLiteral("保险管理"), QStringLiteral("培训管理"), QStringLiteral("培训计划人员"), QStringLiteral("奖惩管理"),
    QStringLiteral("考核管理"), QStringLiteral("证照管理"), QStringLiteral("考勤管理"),     QStringLiteral("考勤信息"),
    QStringLiteral("物品领用"),
};

// The values the cascade writes, as the record form's edits hold them.
struct EmployeeIdentity {
    QString name;       // 姓名 -> [员工姓名]
    QString department; // 所属部门 -> [所属部门]
    QString duty;       // 职务
    QString title;      // 职称
    QString workType;   // 工种
    QString grade;      // 等级
    QString idNumber;   // 身份证号
};

// The identity the archive row of `number` holds (all empty when there is
// none). Throws DbError.
EmployeeIdentity storedIdentity(Db &db, const QString &number);

// Inside a transaction: holds the employee's archive row until it ends. Every
// write that changes an employee's archive row and the rows linked to it
// holds the archive row first (the identity cascade, the transfer cascade),
// so two of them wait for each other instead of meeting in opposite orders.
void holdEmployee(Db &db, const QString &number);

// upElse(old, new): the archive row held, then the 39 statements of the identity cascade, one after the
// other with bound values: the JobColumns of the 15 JobLinkedTables rows of
// `oldNumber`, then number, name and department of the 24
// EmployeeLinkedTables rows ([员工调动]: number and name). The caller runs it
// inside the save's transaction; a failing statement throws DbError.
void upElse(Db &db, const QString &oldNumber, const QString &newNumber, const EmployeeIdentity &identity);
