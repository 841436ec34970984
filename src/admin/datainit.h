#pragma once

#include <QString>
#include <QStringList>

class Db;

// 数据初始化: empties the business data so that a company can start afresh,
// keeping its settings (operators, departments, positions, company
// information, dictionaries, module settings, saved query conditions).
namespace DataInit {

// The 46 tables emptied, in the order they are emptied.
inline const QStringList kTables = {
    QStringLiteral("本单位工龄"),   QStringLiteral("工作经历"),     QStringLiteral("好友"),
    QStringLiteral("合同管理"),     QStringLiteral("合同续签"),     QStringLiteral("会议"),
    QStringLiteral("记事"),         QStringLiteral("奖惩管理"),     QStringLiteral("奖励处分"),
    QStringLiteral("考核管理"),     QStringLiteral("年龄"),         QStringLiteral("培训管理"),
    QStringLiteral("培训计划"),     QStringLiteral("培训计划人员"), QStringLiteral("人事档案"),
    QStringLiteral("社会关系"),     QStringLiteral("学习经历"),     QStringLiteral("员工调动"),
    QStringLiteral("员工离职"),     QStringLiteral("员工复职"),     QStringLiteral("员工转正"),
    QStringLiteral("证照管理"),     QStringLiteral("保险管理"),     QStringLiteral("考勤管理"),
    QStringLiteral("考勤信息"),     QStringLiteral("工资管理"),     QStringLiteral("工资帐套员工"),
    QStringLiteral("物品管理"),     QStringLiteral("物品领用"),     QStringLiteral("物品领用归还"),
    QStringLiteral("计件工资档案"), QStringLiteral("计时工资档案"), QStringLiteral("提成工资档案"),
    QStringLiteral("选择员工"),     QStringLiteral("历史记录"),     QStringLiteral("人才类型"),
    QStringLiteral("人才等级"),     QStringLiteral("招聘方式"),     QStringLiteral("面试步骤"),
    QStringLiteral("招聘计划"),     QStringLiteral("招聘计划详细"), QStringLiteral("人才储备"),
    QStringLiteral("招聘初选"),     QStringLiteral("招聘筛选"),     QStringLiteral("招聘录用"),
    QStringLiteral("职称评定"),
};

// The statement that empties one of kTables: "delete from <table>".
QString deleteStatement(const QString &table);

// The statement that restarts the automatic employee numbering.
inline const QString kResetCounter = QStringLiteral("update [系统信息] set [编号值]=1");

// Empties kTables one after the other and sets [系统信息].[编号值] to 1, all
// in one transaction: when a statement fails (a table missing, a refusal of
// the database) nothing is emptied, the counter keeps its value and the
// DbError carrying the database's message is thrown.
void run(Db &db);

} // namespace DataInit
