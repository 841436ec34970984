#pragma once

#include "frame/deptree.h"

#include <QDate>
#include <QString>

#include <optional>

class Db;

// The work-log monitor and the employees' own passwords, without a window.
// Employees write their daily work logs into web_Rizhi from outside the
// program; the monitor marks [人事档案].[日志] with 1 for the employees who
// wrote one on a chosen day and 0 for the rest, and lists the marks.
namespace WorkLog {

// The monitor's tree: a node with the company name (picture 2), then every
// root department ([父号] 0) with its whole subtree, in sibling order.
TreeNodes monitorTree(Db &db, const QString &companyName);

// Every employee with the mark of the last run, by 编号.
QString everyoneSql();
// The employees of department path `depPath` and of the departments below it
// (the path itself or the path followed by "\"), by 编号.
QString departmentSql(const QString &depPath);

// 开始统计: [日志] set to 0 for every employee, then to 1 for those with a
// web_Rizhi row on `day`, both in one transaction. A failure (web_Rizhi
// missing, a refusal of the database) leaves every mark as it was and throws
// the DbError carrying the database's message.
void markDay(Db &db, const QDate &day);

// What the password dialog refuses before it looks anything up.
enum class PasswordInput { Ok, NoNumber, NoPassword };
// Both texts are checked trimmed: the number first, then the password.
PasswordInput checkPasswordInput(const QString &number, const QString &password);

struct Employee {
    QString number;
    QString name;
    QString department;
};
// The employee whose [编号] is `number` trimmed; nullopt when there is none.
std::optional<Employee> findEmployee(Db &db, const QString &number);

// Stores `password` trimmed, in plain text, as [密码] of the employee whose
// [编号] is `number` trimmed. False when that employee is gone. A text its
// column cannot hold (TextRefused) or a refusal of the database throws and
// writes nothing.
bool storePassword(Db &db, const QString &number, const QString &password);

} // namespace WorkLog
