#pragma once

#include "employeelinks.h"
#include "numbering.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class RecordSet;
class TDataModule1;

// The employee row of the archive record set as the record form works on
// it (defaults, numbering, checks, the save and its cascade), without a window. Messages
// and questions go through prompt().

// The default password of a new employee's [密码].
inline const QString kDefaultEmployeePassword = QStringLiteral("24617");

// NewEmployeeDefaults, in this order: 外籍人士 "否", 录入日期 today (Clock),
// 在职类别 "在职", 年龄 0, 总工龄 0, 本单位工龄 0, 基本工资 0, 密码 "24617".
void setNewEmployeeDefaults(RecordSet &archive);

// 添加员工: appends a row to the archive record set and sets the defaults.
void appendNewEmployee(RecordSet &archive);

// 修改资料: puts the current row into editing; false (and nothing done) on
// an empty record set.
bool editCurrentEmployee(RecordSet &archive);

// The whole years from the year of a date value to the year of Clock's
// today; nullopt when the value is no date.
std::optional<int> yearsSince(const QVariant &date);

// The number field a date field gives its years to: 出生日期 -> 年龄,
// 参加工作时间 -> 总工龄, 调入时间 -> 本单位工龄; empty for other fields.
QString yearsFieldOf(const QString &dateField);

// The year computation of the record form: while the row is being added or
// edited, the number field of `dateField` becomes the years since its date;
// a date that cannot be read leaves it unchanged. True when it was written.
bool updateYears(RecordSet &archive, const QString &dateField);

// Enter in the 身份证号 edit: nothing for an empty text; a
// number of another length or with no calendar birth date is refused with
// its message; otherwise 性别, 出生日期, 年龄 and 籍贯 (also when empty) are
// written into the row, and a 15-character number is converted to 18 when
// the question "您输入的身份证号码为１５位，是否现在转换为１８位？" is answered Yes.
enum class IdEnterOutcome { Nothing, Refused, Derived };
IdEnterOutcome idNumberEnter(Db &db, RecordSet &archive, const QString &number);

// How the archive post of a pending row ended.
enum class EmployeePost {
    Posted,      // stored, together with what `alongside` wrote
    NumberTaken, // refused by the engine: the number is another stored employee's
    Refused,     // refused by the program's own check (a department outside the scope), told in `message`
    Failed,      // failed for another reason, told in `message`
};

// The archive post of saveEmployee: in one transaction (a part of the
// caller's when one is open), `alongside` (may be empty) and then the post of
// the pending row. Without a caller's transaction a failure writes nothing
// of either (within one, the caller undoes its transaction) and leaves the
// row being added or edited. NumberTaken only when the engine refused the
// number as another row's (DuplicateKey); any other failure is Failed and
// `message` receives it in the operator's words: a failure of the engine as
// "添加新员工（员工编号：1001）失败，没有保存任何内容。" (for an edited row,
// `storedNumber` being the number it was stored with: "修改员工资料…"), what
// to do about a busy file or a lost connection, and the engine's first line
// as "数据库信息：…"; a refusal of the program's own in its words. The
// counter, the duplicate questions and the history line are the caller's.
// `afterPost` (may be empty) runs after the post, in the same transaction:
// what it reads of the archive row is the row as stored.
EmployeePost postEmployee(Db &db, RecordSet &archive, const std::optional<QString> &storedNumber,
                          const std::function<void()> &alongside, QString *message = nullptr,
                          const std::function<void()> &afterPost = {});

// The two save commands of the record form.
enum class SaveCommand {
    Save,            // 保存当前员工资料【Ｆ４】: the row is stored, the form stays
    SaveAndContinue, // 保存并继续录入下一个员工【Ｆ３】: then a fresh row
};

enum class SaveOutcome {
    Nothing,           // F4 on a browsing row
    Saved,             // stored; F4 said "员工资料保存成功！", F3 appended a fresh row
    FreshRow,          // F3 on a browsing row: a fresh row without saving
    MissingNumber,     // "请输入员工编号！"
    MissingName,       // "请输入员工姓名！"
    MissingDepartment, // "请选择所属部门！"
    NumberTaken,       // "员工编号输入重复！请重新输入！"
    Declined,          // No to a duplicate question
    Failed,            // the failure in the operator's words, or the refusal of a value, was shown
};

// The name of the employee the archive holds under the typed `number`
// (trimmed) when he is not the one the form shows (`ownNumber`, his number
// as stored; nullopt while a new employee is added); nullopt when the
// number is free or the form's own. The look-up of the save's "员工编号输入
// 重复" check and of the history pages' writes. Throws DbError.
std::optional<QString> anotherEmployeeNumbered(Db &db, const QString &number, const std::optional<QString> &ownNumber);

// What a history page's 新增, 修改 or 删除 shows while the typed number is
// another employee's: "员工编号【A003】已经是员工【王】的编号，不能在这里添加、
// 修改或删除其记录！请重新输入员工编号。"
QString anotherEmployeeNumberMessage(const QString &number, const QString &name);

// The save over the current row of the archive record set:
// 1. only a row being added or edited is saved (F3 on a browsing row goes to
//    the fresh row at once);
// 2. 编号, 姓名 and 所属部门 must not be blank, tested in this order; then
//    every typed value must fit its column (RecordSet::checkPendingRow: a
//    number, a date, a text not longer than its column and without control
//    characters), else its message naming the field is shown (Failed);
// 3. a new row advances the counter (incNum) unless `numbering.gapFilled`,
//    at once and for good, before the questions;
// 4. an edited row whose number changed to one already stored is refused;
// 5. a new row asks when its name or (non-blank) ID number is already stored;
// 6. in one transaction: the identity cascade upElse(stored number, number)
//    for an edited row, the history line "【添加新员工】" / "【修改员工资料】"
//    with "成功", and the post of the row. A failure undoes all three and
//    shows "员工编号输入重复！请重新输入！" when the engine refused the
//    number as another row's, else the failure as postEmployee tells it;
//    the row stays being added or edited;
// 7. F4 shows "员工资料保存成功！"; F3 appends a fresh row with the defaults.
// All look-ups search the whole archive, whatever the operator's scope.
SaveOutcome saveEmployee(TDataModule1 &dm, RecordSet &archive, const NumberingState &numbering, SaveCommand command);
