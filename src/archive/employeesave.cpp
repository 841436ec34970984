#include "employeesave.h"

#include "idnumber.h"

#include "frame/deptree.h"
#include "frame/dm.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/prompt.h"

namespace {

const QString kNumberTaken = QStringLiteral("员工编号输入重复！请重新输入！");

QString textOf(const RecordSet &archive, const QString &field)
{
    const QVariant v = archive.value(field);
    return v.isNull() ? QString() : v.toString();
}

void refuse(const QString &text)
{
    prompt().message(text, QStringLiteral("提示"), Prompt::Icon::Exclamation);
}

bool stored(Db &db, const QString &column, const QString &value)
{
    return db.scalar(QStringLiteral("select count(*) from [人事档案] where [%1]=?").arg(column), {value},
                     QStringLiteral("look for a stored ") + column)
               .toInt()
        > 0;
}

// Whether `number` is the number of another stored employee than the one
// stored as `ownNumber` (nullopt for a new row).
bool numberTaken(Db &db, const QString &number, const std::optional<QString> &ownNumber)
{
    if (!ownNumber)
        return stored(db, QStringLiteral("编号"), number);
    return db.scalar(QStringLiteral("select count(*) from [人事档案] where [编号]=? and [编号]<>?"), {number, *ownNumber},
                     QStringLiteral("look for a stored number"))
               .toInt()
        > 0;
}

bool continueDespite(const QString &what)
{
    return prompt().ask(QStringLiteral("友情提示：系统中已经存在相同的%1！是否继续录入？").arg(what), QStringLiteral("提示"),
                        Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        == Prompt::Answer::Yes;
}

} // namespace

void setNewEmployeeDefaults(RecordSet &archive)
{
    archive.setValue(QStringLiteral("外籍人士"), QStringLiteral("否"));
    archive.setValue(QStringLiteral("录入日期"), DateText::date(Clock::today()));
    archive.setValue(QStringLiteral("在职类别"), QStringLiteral("在职"));
    archive.setValue(QStringLiteral("年龄"), 0);
    archive.setValue(QStringLiteral("总工龄"), 0);
    archive.setValue(QStringLiteral("本单位工龄"), 0);
    archive.setValue(QStringLiteral("基本工资"), 0);
    archive.setValue(QStringLiteral("密码"), kDefaultEmployeePassword);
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
    if (dateField == QStringLiteral("出生日期"))
        return QStringLiteral("年龄");
    if (dateField == QStringLiteral("参加工作时间"))
        return QStringLiteral("总工龄");
    if (dateField == QStringLiteral("调入时间"))
        return QStringLiteral("本单位工龄");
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
    archive.setValue(QStringLiteral("性别"), parts.sex);
    archive.setValue(QStringLiteral("出生日期"), DateText::date(parts.birthDate));
    archive.setValue(QStringLiteral("年龄"), IdNumber::ageFrom(parts.birthDate));
    archive.setValue(QStringLiteral("籍贯"), place);
    if (number.size() == 15
        && prompt().ask(QStringLiteral("您输入的身份证号码为１５位，是否现在转换为１８位？"), QStringLiteral("确认"),
                        Prompt::Buttons::YesNo, Prompt::Icon::Information)
            == Prompt::Answer::Yes) {
        archive.setValue(QStringLiteral("身份证号"), IdNumber::to18(number));
    }
    return IdEnterOutcome::Derived;
}

EmployeePost postEmployee(Db &db, RecordSet &archive, const std::optional<QString> &storedNumber,
                          const std::function<void()> &alongside, QString *message,
                          const std::function<void()> &afterPost)
{
    const QString number = textOf(archive, QStringLiteral("编号"));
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
        bool taken = false;
        try {
            taken = numberTaken(db, number, storedNumber);
        } catch (const DbError &) {
            taken = false;
        }
        if (message)
            *message = e.message();
        return taken ? EmployeePost::NumberTaken : EmployeePost::Failed;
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

    if (textOf(archive, QStringLiteral("编号")).trimmed().isEmpty()) {
        refuse(QStringLiteral("请输入员工编号！"));
        return SaveOutcome::MissingNumber;
    }
    if (textOf(archive, QStringLiteral("姓名")).trimmed().isEmpty()) {
        refuse(QStringLiteral("请输入员工姓名！"));
        return SaveOutcome::MissingName;
    }
    if (textOf(archive, QStringLiteral("所属部门")).trimmed().isEmpty()) {
        refuse(QStringLiteral("请选择所属部门！"));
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
    const QString number = textOf(archive, QStringLiteral("编号"));
    const std::optional<QString> storedNumber =
        adding ? std::nullopt : std::optional<QString>(archive.oldValue(QStringLiteral("编号")).toString());
    // 【自动编号】's number still in the box: the number is taken at the
    // post, inside its transaction.
    const bool automatic = adding && !numbering.gapFilled && !numbering.automatic.isEmpty()
        && number.trimmed() == numbering.automatic;
    try {
        // A typed number moves the counter at once, and it stays moved, whatever follows.
        if (adding && !numbering.gapFilled && !automatic)
            Numbering::incNum(db);

        if (!adding && storedNumber->trimmed() != number.trimmed() && stored(db, QStringLiteral("编号"), number)) {
            refuse(kNumberTaken);
            return SaveOutcome::NumberTaken;
        }
        if (adding) {
            if (stored(db, QStringLiteral("姓名"), textOf(archive, QStringLiteral("姓名")))
                && !continueDespite(QStringLiteral("姓名")))
                return SaveOutcome::Declined;
            const QString idNumber = textOf(archive, QStringLiteral("身份证号"));
            if (!idNumber.trimmed().isEmpty() && stored(db, QStringLiteral("身份证号"), idNumber)
                && !continueDespite(QStringLiteral("身份证号")))
                return SaveOutcome::Declined;
        }
    } catch (const DbError &e) {
        refuse(e.message());
        return SaveOutcome::Failed;
    }

    QString failure;
    // A department typed (or changed) must be one of [部门设置], checked and
    // held inside the save.
    const QString department = textOf(archive, QStringLiteral("所属部门"));
    const bool departmentChanged = adding || department != archive.oldValue(QStringLiteral("所属部门")).toString();
    bool unknownDepartment = false;
    const EmployeePost posted = postEmployee(
        db, archive, storedNumber,
        [&] {
            if (departmentChanged && !holdDepartment(db, department)) {
                unknownDepartment = true;
                throw RowRefused(unknownDepartmentMessage(QStringLiteral("所属部门"), department));
            }
            if (automatic)
                archive.setValue(QStringLiteral("编号"), Numbering::takeNum(db));
        },
        &failure,
        [&] {
            // The linked rows take the identity as stored: the post writes
            // only the columns this form changed, another workstation's
            // change of the others stays and is carried too.
            if (!adding)
                upElse(db, *storedNumber, number, storedIdentity(db, number));
            dm.addHistory(adding ? QStringLiteral("【添加新员工】") : QStringLiteral("【修改员工资料】"), QStringLiteral("成功"));
        });
    if (unknownDepartment) {
        refuse(failure);
        return SaveOutcome::MissingDepartment;
    }
    if (posted == EmployeePost::NumberTaken) {
        refuse(kNumberTaken);
        return SaveOutcome::NumberTaken;
    }
    if (posted == EmployeePost::Failed) {
        refuse(failure);
        return SaveOutcome::Failed;
    }

    if (continuing) {
        appendNewEmployee(archive);
    } else {
        prompt().message(QStringLiteral("员工资料保存成功！"), QStringLiteral("提示"), Prompt::Icon::Information);
    }
    return SaveOutcome::Saved;
}
