#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class Db;

// What a resignation writes beside the archive row it moves.
struct ResignInput {
    QString kind;           // [离职类型]
    QString date;           // [离职时间], 'yyyy-mm-dd'
    QString remark;         // [备注]
    bool endContracts = true;  // 同时解除合同信息
    bool endInsurance = true;  // 同时解除保险信息
};

// What a re-hire writes beside the leaver row it moves back.
struct RehireInput {
    QString kind;   // [复职类型]
    QString date;   // [复职时间], 'yyyy-mm-dd'
    QString remark; // [备注] of the re-hire row
    bool restoreContracts = true;  // 同时恢复合同信息
    bool restoreInsurance = true;  // 同时恢复保险信息
    QString newNumber;             // the number the restored archive row takes; empty: its own
};

// The re-hire row as it is to be posted to [员工复职]: every column of the
// leaver row but [id] and [备注] (the old number, 离职类型 and 离职时间
// included), then 复职类型, 复职时间 and 备注.
struct RehireRow {
    QStringList fields;
    QVariantList values;

    QVariant value(const QString &field) const;
};

// Moving employees between the personnel archive and the leavers: the
// resignation moves archive rows into [员工离职], the re-hire moves one back.
// Everything is bound and runs inside the caller's transaction; a failing
// statement throws DbError.
namespace StaffMoves {

// The columns a row keeps when it moves between `from` and `to`: the columns
// both tables have, in the order of `from`, without the row keys [id] and
// [sid]. The photo ([Image]) is one of them.
QStringList sharedColumns(Db &db, const QString &from, const QString &to);

// Whether an archive row has the number.
bool inArchive(Db &db, const QString &number);

// Resigns every employee of `employees` (archive numbers; one given twice
// moves once): the archive row is copied into [员工离职] with the kind, date
// and remark, and deleted from [人事档案]; when ticked, the employee's
// contracts (matched by number and archive name) become '解除' and the
// insurance rows '退保中'. The employees move a slice of up to a thousand at
// a time, one statement per table for the slice, the leaver rows written in
// the number order. An employee without an archive row stops the whole
// resignation before anything is written, with a message naming the numbers;
// so does one that another workstation resigned meanwhile (his archive row
// gone at the delete), and one whose department now lies outside the
// operator's `scope`. Returns the number of employees moved.
// `step` is told the index of the first employee of each slice before it is moved.
int resign(Db &db, const QString &scope, const QStringList &employees, const ResignInput &input,
           const std::function<void(int index)> &step = {});

// The resignation's statements for the archive employees `keys` (numbers,
// their archive rows still there): their contracts whose name is the
// archive's become '解除', their insurance rows '退保中'. Returns the rows changed.
int endContracts(Db &db, const QVariantList &keys);
int endInsurance(Db &db, const QVariantList &keys);

// The resignation's statements for one employee (number and name): the
// contracts become '解除', the insurance rows '退保中'. Returns the rows changed.
int endContracts(Db &db, const QString &number, const QString &name);
int endInsurance(Db &db, const QString &number, const QString &name);

// The contract restore rule for the employee's contracts (number and name):
// '解除' becomes '生效' when [是否转正] is '是', else '试用'; other states stay.
// Returns the rows changed.
int restoreContracts(Db &db, const QString &number, const QString &name);

// The insurance restore rule for the employee's rows (number and name): any
// state but '投保中' (empty included) becomes '投保中'. Returns the rows changed.
int restoreInsurance(Db &db, const QString &number, const QString &name);

// Re-hires the leaver row [员工离职].[id] = leaverId: it is copied back into
// [人事档案] without [id], [备注], [离职类型] and [离职时间], under
// input.newNumber when one is given, and that leaver row alone is deleted.
// Under his old number his rows are carried to the department and post he is
// re-hired with (Transfers::upDep), so rows written while he was away follow
// the archive again. The ticked restores run
// under the old number and the leaver's name. A
// missing leaver row (also one another workstation re-hired meanwhile:
// "该离职记录已不存在！") or a number already in the archive (also one saved
// meanwhile: "此编号已经被其他人所使用！") stops it with nothing written. Returns the re-hire row to post, under the old number.
// A leaver row whose department lies outside the operator's `scope` is
// refused (RowRefused) with nothing written.
RehireRow rehire(Db &db, const QString &scope, qint64 leaverId, const RehireInput &input);

// Posts the re-hire row to [员工复职].
void insertRehireRow(Db &db, const RehireRow &row);

} // namespace StaffMoves
