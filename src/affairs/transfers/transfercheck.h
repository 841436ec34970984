#pragma once

#include "transfercascade.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

class Db;

// The transfer window's inputs as the save reads them: the three tick boxes
// with their texts, and the kind of transfer.
struct TransferInput {
    bool departmentTicked = false;
    QString department; // 新部门
    bool postTicked = false;
    QString post;       // 新职务
    bool payTicked = false;
    QString basePay;    // 新基本工资, as typed
    QString kind;       // 调动类型
};

// Why a save may not go on: the message and the field whose box takes the
// focus (empty when no box does).
struct TransferRefusal {
    QString message;
    QString focusField;
};

// An employee a transfer row is written for: the archive row's copies of
// number, name, department, position and base pay.
struct PickedEmployee {
    QString number;
    QString name;
    QString department;
    QString post;
    QVariant basePay;
};

// Column values of a transfer row.
struct TransferRowValues {
    QStringList fields;
    QVariantList values;
    QVariant value(const QString &field) const
    {
        const qsizetype i = fields.indexOf(field);
        return i < 0 ? QVariant() : values.at(i);
    }
};

namespace Transfers {

// The checks of a save, in order, before anything is asked or written:
//   nothing ticked                    "请至少选择一项变动！"
//   新部门 ticked and empty            "新部门必须填写！"         focus 新部门
//   新职务 ticked and empty            "新职务必须填写！"         focus 新职务
//   新工资 ticked and empty            "新工资必须填写！"         focus 新基本工资
//   新工资 ticked and no number        "【新工资】必须输入数字！"  focus 新基本工资
//   调动类型 empty                     "调动类型必须填写！"       focus 调动类型
// Texts of blanks count as empty; boxes are named as the window labels
// them. nullopt: the save may go on.
std::optional<TransferRefusal> checkTransfer(const TransferInput &input);

// The parts of the cascade the ticked boxes ask for, with their texts.
TransferChange changeOf(const TransferInput &input);

// The department a transfer row is filed under: the new one when 新部门 is
// ticked, else the one the employee had (the row's 原部门).
QString rowDepartment(const TransferInput &input, const QString &originalDepartment);

// The employee's own columns of a transfer row: 员工编号, 员工姓名, 原部门
// (the employee's department), 原职务 (position), 原基本工资 (base pay) and
// 所属部门 (rowDepartment).
TransferRowValues employeeColumns(const PickedEmployee &employee, const TransferInput &input);

// The archive row of `number` as a transfer picks it; nullopt when there is
// none.
std::optional<PickedEmployee> readEmployee(Db &db, const QString &number);

// A batch add of transfers, in one transaction: a [员工调动] row for every
// employee of `employees` in that order (one given twice gets two rows),
// with his own columns (employeeColumns of the archive row, read and held
// inside the transaction) and the `shared` columns the operator typed; then
// the cascade of the ticked change for all of them (upDep). The rows are
// written a slice at a time by multi-row INSERTs. An employee no longer in
// the archive refuses the batch before anything is written:
// "以下员工已不在人事档案中，不能保存：<numbers>". Returns the rows written.
int addTransfers(Db &db, const QString &scope, const QStringList &employees, const TransferInput &input, const TransferRowValues &shared);

} // namespace Transfers
