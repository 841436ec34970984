#include "trainingplans.h"

#include "frame/archiveemployees.h"
#include "frame/records/recordactions.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

namespace {

using S = QString;
using TrainingPlans::PlanSave;

const S kName = S("培训计划");
const S kKey = S("sid");
// The number columns a plan must hold numbers in, in the order they are checked.
const QStringList kNumbers = {S("授课时数"), S("计划费用"), S("参加人数")};

PlanSave refused(const S &message, const S &field)
{
    return PlanSave{PlanSave::Outcome::Refused, message, field};
}

// Whether a plan other than the pending row carries `name` (both trimmed).
bool nameTaken(const RecordSet &plans, const S &name)
{
    Db &db = plans.db();
    const S purpose = S("look for a plan of the same name");
    if (plans.state() == RecordSet::State::Insert)
        return db.scalar(S("select count(*) from [培训计划] where trim([培训计划])=?"), {name.trimmed()}, purpose).toInt() > 0;
    return db.scalar(S("select count(*) from [培训计划] where trim([培训计划])=? and [sid]<>?"),
                     {name.trimmed(), plans.value(kKey)}, purpose)
               .toInt()
        > 0;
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

QString planListSql()
{
    return S("select * from [培训计划]");
}

void openPlans(RecordSet &plans)
{
    plans.open(planListSql());
}

void openParticipants(RecordSet &participants, const QString &plan)
{
    participants.open(S("select * from [培训计划人员] where [所属计划]=? order by [员工编号]"), {plan});
}

void appendPlan(RecordSet &plans)
{
    plans.append();
    plans.setValue(S("起始时间"), DateText::date(Clock::today()));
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
    const S name = plans.value(kName).toString();
    if (name.trimmed().isEmpty())
        return refused(S("计划名称必须填写！"), kName);
    // The name is looked for in the database: every text must be storable first.
    try {
        plans.checkPendingTexts();
    } catch (const TextRefused &e) {
        return refused(e.message(), e.field());
    }
    if (nameTaken(plans, name))
        return refused(S("培训计划名称已经存在！"), kName);
    for (const S &field : kNumbers) {
        if (notANumber(plans.value(field)))
            return refused(S("【%1】必须输入数字！").arg(field), field);
    }
    if (const auto problem = DateText::periodProblem(S("起始时间"), plans.value(S("起始时间")), S("结束时间"),
                                                     plans.value(S("结束时间"))))
        return refused(*problem, S("结束时间"));
    const bool renaming = plans.state() == RecordSet::State::Edit && plans.oldValue(kName).toString() != name;
    const QVariant oldName = plans.oldValue(kName);
    RecordActions::allOrNothing(plans, [&] {
        plans.post();
        // The participants are kept under the plan's name: they follow it.
        if (renaming)
            plans.db().exec(S("update [培训计划人员] set [所属计划]=? where [所属计划]=?"), {name, oldName},
                            S("move the participants to the plan's new name"));
    });
    return PlanSave{PlanSave::Outcome::Saved};
}

void deletePlan(RecordSet &plans)
{
    if (plans.isEditing())
        plans.cancel();
    if (!plans.isOpen() || plans.recNo() == 0)
        return;
    const QVariant name = plans.value(kName);
    RecordActions::allOrNothing(plans, [&] {
        plans.db().exec(S("delete from [培训计划人员] where [所属计划]=?"), {name}, S("delete the plan's participants"));
        plans.deleteCurrent();
    });
}

int pickedCount(Db &db, const QString &operatorName)
{
    return db.scalar(S("select count(*) from [选择员工] where [操作员]=?"), {operatorName},
                     S("count the picked employees"))
        .toInt();
}

int addParticipants(Db &db, const QString &plan, const QString &operatorName)
{
    // The first pick of each employee, as the archive holds him now, unless
    // the plan holds him already.
    const S sql = S("insert into [培训计划人员] ([所属计划],[员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]) "
                    "select ?,a.[编号],a.[姓名],a.[所属部门],a.[职务],a.[职称],a.[工种],a.[等级],a.[身份证号] "
                    "from [选择员工] s join [人事档案] a on a.[编号]=s.[员工编号] where s.[sid] in "
                    "(select min([sid]) from [选择员工] where [操作员]=? group by [员工编号]) "
                    "and not exists (select 1 from [培训计划人员] p where p.[所属计划]=? and p.[员工编号]=a.[编号] "
                    "and coalesce(p.[员工姓名],'')=coalesce(a.[姓名],'')) "
                    "order by s.[sid]");
    Transaction tx(db);
    // A picked employee no longer in the archive refuses the whole add.
    ArchiveEmployees::read(db, ArchiveEmployees::picked(db, operatorName), {}, S("不能加入培训计划"));
    const int added = db.exec(sql, {plan, operatorName, plan}, S("add the picked employees to the plan"));
    tx.commit();
    return added;
}

void deleteParticipant(RecordSet &participants)
{
    RecordActions::deleteCurrent(participants);
}

int deleteAllParticipants(Db &db, const QString &plan)
{
    return db.exec(S("delete from [培训计划人员] where [所属计划]=?"), {plan}, S("delete the plan's participants"));
}

} // namespace TrainingPlans
