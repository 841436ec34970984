#include "employeesave.h"

#include "frame/scope.h"

#include "idnumber.h"

#include "frame/deptree.h"
#include "frame/dm.h"
#include "frame/rowidentity.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

using namespace Qt::StringLiterals;

namespace {

const QString kNumberTaken = u"员工编号输入重复！请重新输入！"_s;

QString textOf(const RecordSet &archive, const QString &field)
{
    const QVariant v = archive.value(field);
    return v.isNull() ? QString() : v.toString();
}

void refuse(const QString &text)
{
    prompt().message(text, u"提示"_s, Prompt::Icon::Exclamation);
}

bool stored(Db &db, const QString &column, const QString &value)
{
    return db.scalar(u"select count(*) from [人事档案] where [%1]=?"_s.arg(column), {value},
                     u"look for a stored "_s + column)
               .toInt()
        > 0;
}

// A save of the employee `number` that failed, in the operator's words:
// "添加新员工（员工编号：1001）失败，没有保存任何内容。" for a new row (no
// stored number), "修改员工资料（…）失败，…" for an edited one.
QString employeeSaveFailure(const std::optional<QString> &storedNumber, const QString &number)
{
    return failedAction(storedNumber ? u"修改员工资料"_s : u"添加新员工"_s, u"员工编号："_s + number.trimmed());
}

bool continueDespite(const QString &what)
{
    return prompt().ask(u"友情提示：系统中已经存在相同的%1！是否继续录入？"_s.arg(what), u"提示"_s,
                        Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        == Prompt::Answer::Yes;
}

} // namespace

std::optional<QString> anotherEmployeeNumbered(Db &db, const QString &number, const std::optional<QString> &ownNumber)
{
    const QString key = number.trimmed();
    if (key.isEmpty() || (ownNumber && ownNumber->trimmed() == key))
        return std::nullopt;
    const Rows rows = db.query(u"select [姓名] from [人事档案] where [编号]=?"_s, {key},
                               u"look the number up in the archive"_s);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.value(0, u"姓名"_s).toString();
}

QString anotherEmployeeNumberMessage(const QString &number, const QString &name)
{
    return u"员工编号【%1】已经是员工【%2】的编号，不能在这里添加、修改或删除其记录！请重新输入员工编号。"_s.arg(
        number.trimmed(), name);
}

void setNewEmployeeDefaults(RecordSet &archive)
{
    archive.setValue(u"外籍人士"_s, u"否"_s);
    archive.setValue(u"录入日期"_s, DateText::date(Clock::today()));
    archive.setValue(u"在职类别"_s, u"在职"_s);
    archive.setValue(u"年龄"_s, 0);
    archive.setValue(u"总工龄"_s, 0);
    archive.setValue(u"本单位工龄"_s, 0);
    archive.setValue(u"基本工资"_s, 0);
    archive.setValue(u"密码"_s, kDefaultEmployeePassword);
}

void appendNewEmployee(RecordSet &archive)
{
    archive.append();
    setNewEmployeeDefaults(archive);
}

bool editCurrentEmployee(RecordSet &archive)
{
    if (archive.isEmpty())
        return false;
    archive.edit();
    return true;
}

std::optional<int> yearsSince(const QVariant &date)
{
    if (date.isNull())
        return std::nullopt;
    const auto d = DateText::parseDate(DateText::fromVariant(date).toString());
    if (!d)
        return std::nullopt;
    return Clock::today().year() - d->year();
}

QString yearsFieldOf(const QString &dateField)
{
    if (dateField == u"出生日期"_s)
        return u"年龄"_s;
    if (dateField == u"参加工作时间"_s)
        return u"总工龄"_s;
    if (dateField == u"调入时间"_s)
        return u"本单位工龄"_s;
    return {};
}

bool updateYears(RecordSet &archive, const QString &dateField)
{
    const QString target = yearsFieldOf(dateField);
    if (target.isEmpty() || !archive.isEditing())
        return false;
    const auto years = yearsSince(archive.value(dateField));
    if (!years)
        return false;
    archive.setValue(target, *years);
    return true;
}

IdEnterOutcome idNumberEnter(Db &db, RecordSet &archive, const QString &number)
{
    const IdNumber::Parts parts = IdNumber::parse(number);
    if (parts.verdict == IdNumber::Parts::Verdict::Empty)
        return IdEnterOutcome::Nothing;
    if (parts.verdict != IdNumber::Parts::Verdict::Ok) {
        refuse(IdNumber::message(parts.verdict));
        return IdEnterOutcome::Refused;
    }
    const QString place = IdNumber::nativePlace(db, parts.area);
    archive.setValue(u"性别"_s, parts.sex);
    archive.setValue(u"出生日期"_s, DateText::date(parts.birthDate));
    archive.setValue(u"年龄"_s, IdNumber::ageFrom(parts.birthDate));
    archive.setValue(u"籍贯"_s, place);
    if (number.size() == 15
        && prompt().ask(u"您输入的身份证号码为１５位，是否现在转换为１８位？"_s, u"确认"_s,
                        Prompt::Buttons::YesNo, Prompt::Icon::Information)
            == Prompt::Answer::Yes) {
        archive.setValue(u"身份证号"_s, IdNumber::to18(number));
    }
    return IdEnterOutcome::Derived;
}

EmployeePost postEmployee(Db &db, RecordSet &archive, const std::optional<QString> &storedNumber,
                          const std::function<void()> &alongside, QString *message,
                          const std::function<void()> &afterPost)
{
    const QString number = textOf(archive, u"编号"_s);
    // A failure after the post (the cascade, the commit) leaves the row
    // pending again as typed: the transaction kept nothing of it.
    const RecordSetSnapshot before(archive);
    try {
        // Within a caller's transaction on the local file a refused statement
        // undoes only itself, so the post needs no savepoint there (the
        // caller undoes what `alongside` wrote); the server aborts the whole
        // transaction on a refusal, so there it runs in a savepoint.
        std::optional<Transaction> tx;
        if (!db.inTransaction() || db.engine() == Engine::Postgres)
            tx.emplace(db);
        if (alongside)
            alongside();
        archive.post();
        if (afterPost)
            afterPost();
        if (tx)
            tx->commit();
    } catch (const DbError &e) {
        if (!archive.isEditing())
            before.restore();
        // The archive keeps every number once, and no other column of it is
        // unique: the engine's refusal of a second row of a number says the
        // number is taken. Any other failure (a busy file, a lost connection,
        // a refused value) is told as what it is.
        if (dynamic_cast<const DuplicateKey *>(&e))
            return EmployeePost::NumberTaken;
        if (message)
            *message = toldMessage(e, employeeSaveFailure(storedNumber, number));
        const bool ownRefusal = dynamic_cast<const RowRefused *>(&e) || dynamic_cast<const ValueRefused *>(&e)
                                || dynamic_cast<const TextRefused *>(&e);
        return ownRefusal ? EmployeePost::Refused : EmployeePost::Failed;
    }
    return EmployeePost::Posted;
}

SaveOutcome saveEmployee(TDataModule1 &dm, RecordSet &archive, const NumberingState &numbering, SaveCommand command)
{
    const bool continuing = command == SaveCommand::SaveAndContinue;
    if (!archive.isEditing()) {
        if (!continuing || !archive.isOpen())
            return SaveOutcome::Nothing;
        appendNewEmployee(archive);
        return SaveOutcome::FreshRow;
    }

    if (textOf(archive, u"编号"_s).trimmed().isEmpty()) {
        refuse(u"请输入员工编号！"_s);
        return SaveOutcome::MissingNumber;
    }
    if (textOf(archive, u"姓名"_s).trimmed().isEmpty()) {
        refuse(u"请输入员工姓名！"_s);
        return SaveOutcome::MissingName;
    }
    if (textOf(archive, u"所属部门"_s).trimmed().isEmpty()) {
        refuse(u"请选择所属部门！"_s);
        return SaveOutcome::MissingDepartment;
    }

    // A value its column cannot hold is refused before anything is written.
    try {
        archive.checkPendingRow();
    } catch (const DbError &e) {
        refuse(e.message());
        return SaveOutcome::Failed;
    }

    Db &db = dm.db();
    const bool adding = archive.state() == RecordSet::State::Insert;
    const QString number = textOf(archive, u"编号"_s);
    const std::optional<QString> storedNumber =
        adding ? std::nullopt : std::optional<QString>(archive.oldValue(u"编号"_s).toString());
    // 【自动编号】's number still in the box: the number is taken at the
    // post, inside its transaction.
    const bool automatic = adding && !numbering.gapFilled && !numbering.automatic.isEmpty()
        && number.trimmed() == numbering.automatic;
    try {
        // A typed number moves the counter at once, and it stays moved, whatever follows.
        if (adding && !numbering.gapFilled && !automatic)
            Numbering::incNum(db);

        if (!adding && anotherEmployeeNumbered(db, number, storedNumber)) {
            refuse(kNumberTaken);
            return SaveOutcome::NumberTaken;
        }
        if (adding) {
            if (stored(db, u"姓名"_s, textOf(archive, u"姓名"_s))
                && !continueDespite(u"姓名"_s))
                return SaveOutcome::Declined;
            const QString idNumber = textOf(archive, u"身份证号"_s);
            if (!idNumber.trimmed().isEmpty() && stored(db, u"身份证号"_s, idNumber)
                && !continueDespite(u"身份证号"_s))
                return SaveOutcome::Declined;
        }
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, employeeSaveFailure(storedNumber, number));
        return SaveOutcome::Failed;
    }

    QString failure;
    // A department typed (or changed) must be one of [部门设置], checked and
    // held inside the save.
    const QString department = textOf(archive, u"所属部门"_s);
    const bool departmentChanged = adding || department != archive.oldValue(u"所属部门"_s).toString();
    bool unknownDepartment = false;
    const EmployeePost posted = postEmployee(
        db, archive, storedNumber,
        [&] {
            // The employee as the archive holds him now, and the department
            // he is saved under, lie within the operator's scope.
            if (!adding)
                requireEmployeesInScope(db, dm.op.depRight, {*storedNumber});
            if (departmentChanged) {
                const DepartmentCheck check = holdDepartmentInScope(db, dm.op.depRight, department);
                unknownDepartment = check == DepartmentCheck::Unknown;
                if (check != DepartmentCheck::Held)
                    throw RowRefused(departmentRefusal(check, u"所属部门"_s, department));
            }
            if (automatic)
                archive.setValue(u"编号"_s, Numbering::takeNum(db));
        },
        &failure,
        [&] {
            // The linked rows take the identity as stored: the post writes
            // only the columns this form changed, another workstation's
            // change of the others stays and is carried too.
            if (!adding)
                upElse(db, *storedNumber, number, storedIdentity(db, number));
            dm.addHistory(adding ? u"【添加新员工】"_s : u"【修改员工资料】"_s, u"成功"_s);
        });
    if (unknownDepartment) {
        refuse(failure);
        return SaveOutcome::MissingDepartment;
    }
    if (posted == EmployeePost::NumberTaken) {
        refuse(kNumberTaken);
        return SaveOutcome::NumberTaken;
    }
    if (posted == EmployeePost::Refused) {
        refuse(failure);
        return SaveOutcome::Failed;
    }
    if (posted == EmployeePost::Failed) {
        // A failure of the database, in the error box as every action's.
        KorvanApplication::showError(failure);
        return SaveOutcome::Failed;
    }

    if (continuing) {
        appendNewEmployee(archive);
    } else {
        prompt().message(u"员工资料保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
    }
    return SaveOutcome::Saved;
}
