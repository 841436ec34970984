/*
 * Reads a training plan for the add window, checks what was entered there, and writes the training
 * records in one transaction. The window calls resetBoxes and boxesOf to fill its boxes, then
 * entryRefusal, then addParticipants; the last relies on the check, because numberOf takes the
 * parsed number without testing it. The plan box's text names the plan whose columns are copied,
 * and entry.participants the plan whose people are added, so the two may be different plans.
 */
#include "planadd.h"

#include "frame/archiveemployees.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

using namespace Qt::StringLiterals;

namespace PlanAdd {

namespace {

// The order matters: the values are bound by position and must match 主办部门 to 授课教师 in the insert's
// column list. The names go into the SQL text, so they must stay constants.
const QStringList kPlanColumns = {u"主办部门"_s, u"培训课程"_s, u"培训类型"_s,
                                  u"培训形式"_s, u"培训机构"_s, u"培训地址"_s,
                                  u"授课教师"_s};

// Blank gives 0; other text must already have passed entryRefusal, since dereferencing an empty
// optional is undefined.
QVariant numberOf(const QString &text)
{
    return text.trimmed().isEmpty() ? 0.0 : *cellNumber(text);
}

} // namespace

PlanBoxes resetBoxes(const QDate &today)
{
    PlanBoxes b;
    b.start = b.end = DateText::date(today);
    return b;
}

std::optional<PlanBoxes> boxesOf(Db &db, const QString &plan, const QDate &today)
{
    const Rows found = db.query(u"select [培训课程],[授课时数],[计划费用],[起始时间],[结束时间] from [培训计划] "
                                               "where [培训计划]=?"_s,
                                {plan}, u"read the training plan"_s);
    if (found.isEmpty())
        return std::nullopt;
    const QVariantList &row = found.data.first();
    PlanBoxes b = resetBoxes(today);
    // Null keeps the reset value, whereas an empty string that is not Null replaces it: Null hours
    // show "0", empty hours show nothing.
    const auto take = [&](int column, QString &box) {
        if (!row.at(column).isNull())
            box = row.at(column).toString();
    };
    take(0, b.course);
    take(1, b.hours);
    take(2, b.cost);
    take(3, b.start);
    take(4, b.end);
    return b;
}

std::optional<Refusal> entryRefusal(const Entry &entry)
{
    const QList<std::pair<QString, QString>> boxes = {{u"授课时数"_s, entry.hours},
                                                      {u"培训费用"_s, entry.cost}};
    // The first problem found is the one reported: hours, then cost, then the period.
    for (const auto &[field, text] : boxes) {
        if (!text.trimmed().isEmpty() && !cellNumber(text))
            return Refusal{u"【%1】必须输入数字！"_s.arg(field), field};
    }
    const QString end = u"结束时间"_s;
    if (auto problem = DateText::periodProblem(u"起始时间"_s, entry.start, end, entry.end))
        return Refusal{std::move(*problem), end};
    return std::nullopt;
}

int participantCount(Db &db, const QString &plan)
{
    return db.scalar(u"select count(*) from [培训计划人员] where [所属计划]=?"_s, {plan.trimmed()},
                     u"count the plan's participants"_s)
        .toInt();
}

int addParticipants(Db &db, const QString &scope, const Entry &entry)
{
    const QString table = u"培训管理"_s;
    requireStorableText(table, u"培训计划"_s, u"培训计划"_s, entry.plan);
    requireStorableText(table, u"培训结果"_s, u"培训结果"_s, entry.result);
    requireStorableText(table, u"备注"_s, u"培训备注"_s, entry.remark);
    // The plan's own columns, of the first plan of that name.
    QStringList planColumns;
    for (const QString &c : kPlanColumns)
        planColumns << QLatin1Char('[') + c + QLatin1Char(']');
    Transaction tx(db);
    // The plan's columns as stored at the write, the plan held until the
    // commit: a change of the plan waits for the records made from it.
    const Rows plan =
        db.queryLocked(u"select %1 from [培训计划] where [培训计划]=? order by [sid]"_s.arg(planColumns.join(QLatin1Char(','))),
                       {entry.plan}, u"read the training plan"_s, Db::RowLock::Share);
    // The binds follow the question marks: the plan's name, its 7 columns and 6 values of the
    // entry make 14 for the select list, and the participants' plan for the where clause is the
    // 15th.
    QVariantList binds = {entry.plan};
    // Without a plan of that name 7 Nulls are bound, and the rows are still written.
    for (int i = 0; i < kPlanColumns.size(); ++i)
        binds << (plan.isEmpty() ? QVariant() : plan.data.first().at(i));
    binds << numberOf(entry.hours) << entry.start << entry.end << numberOf(entry.cost) << entry.result << entry.remark
          << entry.participants;
    // Each participant as the archive holds him now, held until the commit;
    // one who left the archive refuses the whole add.
    const Rows numbers = db.query(u"select [员工编号] from [培训计划人员] where [所属计划]=?"_s,
                                  {entry.participants}, u"read the plan's participants"_s);
    QStringList participants;
    for (const QVariantList &r : numbers.data)
        participants << r.at(0).toString();
    // The result is not used; the call is there for its refusal and its lock. The insert's inner
    // join alone would silently drop a participant who has no archive row.
    ArchiveEmployees::read(db, scope, participants, {}, u"不能登记培训"_s);
    const int written = db.exec(
        u"insert into [培训管理] ([员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[培训计划],"
                       "[主办部门],[培训课程],[培训类型],[培训形式],[培训机构],[培训地址],[授课教师],[授课时数],[起始时间],[结束时间],"
                       "[培训费用],[培训结果],[备注]) "
                       "select a.[编号],a.[姓名],a.[所属部门],a.[职务],a.[职称],a.[工种],a.[等级],a.[身份证号],"
                       "?,?,?,?,?,?,?,?,?,?,?,?,?,? "
                       "from [培训计划人员] p join [人事档案] a on a.[编号]=p.[员工编号] where p.[所属计划]=? order by p.[编号]"_s,
        binds, u"add the plan's participants"_s);
    tx.commit();
    return written;
}

} // namespace PlanAdd
