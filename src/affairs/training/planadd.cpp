#include "planadd.h"

#include "frame/archiveemployees.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

namespace PlanAdd {

namespace {

const QStringList kPlanColumns = {QStringLiteral("主办部门"), QStringLiteral("培训课程"), QStringLiteral("培训类型"),
                                  QStringLiteral("培训形式"), QStringLiteral("培训机构"), QStringLiteral("培训地址"),
                                  QStringLiteral("授课教师")};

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
    const Rows found = db.query(QStringLiteral("select [培训课程],[授课时数],[计划费用],[起始时间],[结束时间] from [培训计划] "
                                               "where [培训计划]=?"),
                                {plan}, QStringLiteral("read the training plan"));
    if (found.isEmpty())
        return std::nullopt;
    const QVariantList &row = found.data.first();
    PlanBoxes b = resetBoxes(today);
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
    const QList<std::pair<QString, QString>> boxes = {{QStringLiteral("授课时数"), entry.hours},
                                                      {QStringLiteral("培训费用"), entry.cost}};
    for (const auto &[field, text] : boxes) {
        if (!text.trimmed().isEmpty() && !cellNumber(text))
            return Refusal{QStringLiteral("【%1】必须输入数字！").arg(field), field};
    }
    const QString end = QStringLiteral("结束时间");
    if (auto problem = DateText::periodProblem(QStringLiteral("起始时间"), entry.start, end, entry.end))
        return Refusal{std::move(*problem), end};
    return std::nullopt;
}

int participantCount(Db &db, const QString &plan)
{
    return db.scalar(QStringLiteral("select count(*) from [培训计划人员] where [所属计划]=?"), {plan.trimmed()},
                     QStringLiteral("count the plan's participants"))
        .toInt();
}

int addParticipants(Db &db, const Entry &entry)
{
    const QString table = QStringLiteral("培训管理");
    requireStorableText(table, QStringLiteral("培训计划"), QStringLiteral("培训计划"), entry.plan);
    requireStorableText(table, QStringLiteral("培训结果"), QStringLiteral("培训结果"), entry.result);
    requireStorableText(table, QStringLiteral("备注"), QStringLiteral("培训备注"), entry.remark);
    // The plan's own columns, of the first plan of that name.
    QStringList planColumns;
    for (const QString &c : kPlanColumns)
        planColumns << QLatin1Char('[') + c + QLatin1Char(']');
    const Rows plan = db.query(QStringLiteral("select %1 from [培训计划] where [培训计划]=?").arg(planColumns.join(QLatin1Char(','))),
                               {entry.plan}, QStringLiteral("read the training plan"));
    QVariantList binds = {entry.plan};
    for (int i = 0; i < kPlanColumns.size(); ++i)
        binds << (plan.isEmpty() ? QVariant() : plan.data.first().at(i));
    binds << numberOf(entry.hours) << entry.start << entry.end << numberOf(entry.cost) << entry.result << entry.remark
          << entry.participants;
    Transaction tx(db);
    // Each participant as the archive holds him now, held until the commit;
    // one who left the archive refuses the whole add.
    const Rows numbers = db.query(QStringLiteral("select [员工编号] from [培训计划人员] where [所属计划]=?"),
                                  {entry.participants}, QStringLiteral("read the plan's participants"));
    QStringList participants;
    for (const QVariantList &r : numbers.data)
        participants << r.at(0).toString();
    ArchiveEmployees::read(db, participants, {}, QStringLiteral("不能登记培训"));
    const int written = db.exec(
        QStringLiteral("insert into [培训管理] ([员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[培训计划],"
                       "[主办部门],[培训课程],[培训类型],[培训形式],[培训机构],[培训地址],[授课教师],[授课时数],[起始时间],[结束时间],"
                       "[培训费用],[培训结果],[备注]) "
                       "select a.[编号],a.[姓名],a.[所属部门],a.[职务],a.[职称],a.[工种],a.[等级],a.[身份证号],"
                       "?,?,?,?,?,?,?,?,?,?,?,?,?,? "
                       "from [培训计划人员] p join [人事档案] a on a.[编号]=p.[员工编号] where p.[所属计划]=? order by p.[编号]"),
        binds, QStringLiteral("add the plan's participants"));
    tx.commit();
    return written;
}

} // namespace PlanAdd
