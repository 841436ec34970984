#include "trainingplans.h"

#include "frame/archiveemployees.h"
#include "frame/records/distincttext.h"
#include "frame/records/recordactions.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

using namespace Qt::StringLiterals;

namespace {

using TrainingPlans::PlanSave;

const QString kName = u"培训计划"_s;
const QString kKey = u"sid"_s;
// The number columns a plan must hold numbers in, in the order they are checked.
const QStringList kNumbers = {u"授课时数"_s, u"计划费用"_s, u"参加人数"_s};

PlanSave refused(const QString &message, const QString &field)
{
    return PlanSave{PlanSave::Outcome::Refused, message, field};
}

// No two plans carry one name (both trimmed).
const DistinctText kDistinctName{.column = kName, .message = u"培训计划名称已经存在！"_s};

// Inside a transaction: the name the plan of key `key` holds now, its row
// held for this writer until the commit; invalid when the plan is gone.
QVariant storedPlanName(Db &db, const QVariant &key)
{
    const Rows row = db.queryLocked(u"select [培训计划] from [培训计划] where [sid]=?"_s, {key},
                                    u"read and hold the training plan"_s);
    return row.isEmpty() ? QVariant() : row.data.first().first();
}

// Whether a cell typed into a number column is no number (empty is allowed).
bool notANumber(const QVariant &value)
{
    if (value.isNull() || value.typeId() != QMetaType::QString || value.toString().trimmed().isEmpty())
        return false;
    return !cellNumber(value).has_value();
}

} // namespace

namespace TrainingPlans {

void requirePlan(Db &db, const QString &plan, const QString &consequence)
{
    const Rows held = db.queryLocked(u"select [sid] from [培训计划] where [培训计划]=?"_s, {plan},
                                     u"hold the training plan"_s, Db::RowLock::Share);
    if (held.isEmpty())
        throw RowRefused(u"培训计划【%1】已不存在（已被改名或删除），%2。"_s.arg(plan, consequence));
}

QString planListSql()
{
    return u"select * from [培训计划]"_s;
}

void openPlans(RecordSet &plans)
{
    plans.open(planListSql());
}

void openParticipants(RecordSet &participants, const QString &plan)
{
    participants.open(u"select * from [培训计划人员] where [所属计划]=? order by [员工编号]"_s, {plan});
}

void appendPlan(RecordSet &plans)
{
    plans.append();
    plans.setValue(u"起始时间"_s, DateText::date(Clock::today()));
}

QString currentPlanName(const RecordSet &plans)
{
    if (!plans.isOpen() || plans.recNo() == 0)
        return {};
    switch (plans.state()) {
    case RecordSet::State::Insert:
        return {};
    case RecordSet::State::Edit:
        return plans.oldValue(kName).toString();
    default:
        return plans.value(kName).toString();
    }
}

PlanSave savePlan(RecordSet &plans)
{
    if (!plans.isEditing())
        return {};
    const QString name = plans.value(kName).toString();
    if (name.trimmed().isEmpty())
        return refused(u"计划名称必须填写！"_s, kName);
    // The name is looked for in the database: every text must be storable first.
    try {
        plans.checkPendingTexts();
    } catch (const TextRefused &e) {
        return refused(e.message(), e.field());
    }
    for (const QString &field : kNumbers) {
        if (notANumber(plans.value(field)))
            return refused(u"【%1】必须输入数字！"_s.arg(field), field);
    }
    if (const auto problem = DateText::periodProblem(u"起始时间"_s, plans.value(u"起始时间"_s), u"结束时间"_s,
                                                     plans.value(u"结束时间"_s)))
        return refused(*problem, u"结束时间"_s);
    const bool stored = plans.state() == RecordSet::State::Edit;
    const QVariant key = plans.oldValue(kKey);
    bool taken = false;
    RecordActions::allOrNothing(plans, [&] {
        // The name is looked for in the save's transaction, held against
        // another workstation's save of a plan name until the commit: two
        // workstations never both save one name.
        if (distinctTextTaken(plans, kDistinctName)) {
            taken = true;
            return;
        }
        Db &db = plans.db();
        // The participants are kept under the plan's name: they follow it
        // from the name the plan holds now (another workstation may have
        // renamed it since the list was read) to the name it holds after
        // the save. The plan's row is held from the first read on.
        const QVariant before = stored ? storedPlanName(db, key) : QVariant();
        plans.post();
        if (!stored)
            return;
        const QVariant after = storedPlanName(db, key);
        if (before.isValid() && after.isValid() && before.toString() != after.toString())
            db.exec(u"update [培训计划人员] set [所属计划]=? where [所属计划]=?"_s, {after, before},
                    u"move the participants to the plan's new name"_s);
    });
    if (taken)
        return refused(kDistinctName.message, kName);
    return PlanSave{PlanSave::Outcome::Saved};
}

void deletePlan(RecordSet &plans)
{
    if (plans.isEditing())
        plans.cancel();
    if (!plans.isOpen() || plans.recNo() == 0)
        return;
    RecordActions::allOrNothing(plans, [&] {
        // The participants of the name the plan holds now, held until the
        // commit: a rename saved by another workstation since the list was
        // read took them along.
        const QVariant name = storedPlanName(plans.db(), plans.value(kKey));
        plans.db().exec(u"delete from [培训计划人员] where [所属计划]=?"_s, {name.isValid() ? name : plans.value(kName)},
                        u"delete the plan's participants"_s);
        plans.deleteCurrent();
    });
}

int pickedCount(Db &db, const QString &operatorName)
{
    return db.scalar(u"select count(*) from [选择员工] where [操作员]=?"_s, {operatorName},
                     u"count the picked employees"_s)
        .toInt();
}

int addParticipants(Db &db, const QString &scope, const QString &plan, const QString &operatorName)
{
    // The first pick of each employee, as the archive holds him now, unless
    // the plan holds him already.
    const QString sql = u"insert into [培训计划人员] ([所属计划],[员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]) "
                    "select ?,a.[编号],a.[姓名],a.[所属部门],a.[职务],a.[职称],a.[工种],a.[等级],a.[身份证号] "
                    "from [选择员工] s join [人事档案] a on a.[编号]=s.[员工编号] where s.[sid] in "
                    "(select min([sid]) from [选择员工] where [操作员]=? group by [员工编号]) "
                    "and not exists (select 1 from [培训计划人员] p where p.[所属计划]=? and p.[员工编号]=a.[编号] "
                    "and coalesce(p.[员工姓名],'')=coalesce(a.[姓名],'')) "
                    "order by s.[sid]"_s;
    Transaction tx(db);
    requirePlan(db, plan, u"没有加入任何人员"_s);
    // A picked employee no longer in the archive refuses the whole add.
    ArchiveEmployees::read(db, scope, ArchiveEmployees::picked(db, operatorName), {}, u"不能加入培训计划"_s);
    const int added = db.exec(sql, {plan, operatorName, plan}, u"add the picked employees to the plan"_s);
    tx.commit();
    return added;
}

void deleteParticipant(RecordSet &participants)
{
    RecordActions::deleteCurrent(participants);
}

int deleteAllParticipants(Db &db, const QString &plan)
{
    return db.exec(u"delete from [培训计划人员] where [所属计划]=?"_s, {plan}, u"delete the plan's participants"_s);
}

} // namespace TrainingPlans
