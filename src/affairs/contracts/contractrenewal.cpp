#include "contractrenewal.h"

#include "contractterms.h"

#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/datetext.h"

#include <QStringList>

namespace Contracts {

namespace {

const QString kPurpose = QStringLiteral("renew a contract");

// The columns copied from the contract into the renewal row unchanged.
const QStringList kCopied = {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("所属部门"),
                             QStringLiteral("职称"),     QStringLiteral("职务"),     QStringLiteral("工种"),
                             QStringLiteral("等级"),     QStringLiteral("身份证号"), QStringLiteral("合同编号"),
                             QStringLiteral("合同名称"), QStringLiteral("合同类型")};

// A contract's current period: its start, end and term columns.
struct Period {
    QString start;
    QString end;
    QString term;
};

Period periodOf(bool regular)
{
    if (regular)
        return {QStringLiteral("生效时间"), QStringLiteral("到期时间"), QStringLiteral("合同期限")};
    return {QStringLiteral("试用生效时间"), QStringLiteral("试用到期时间"), QStringLiteral("试用期限")};
}

bool isRegular(const QString &confirmed)
{
    return confirmed.trimmed() == QStringLiteral("是");
}

QString normalisedDate(const QString &text)
{
    return DateText::date(*DateText::parseDate(text.trimmed()));
}

} // namespace

std::optional<QString> renewalRefusal(const QString &state)
{
    if (state.trimmed() == QStringLiteral("解除"))
        return QStringLiteral("当前合同处于解除状态！不能续签！");
    return std::nullopt;
}

QString renewalCaption(const QString &confirmed)
{
    return isRegular(confirmed) ? QStringLiteral("生效合同续签") : QStringLiteral("试用合同续签");
}

std::optional<QString> renewalProblem(const RenewalInput &in)
{
    const QString term = in.term.trimmed();
    const std::optional<int> months = termMonths(term);
    if (term.isEmpty() || (months && *months == 0))
        return QStringLiteral("请输入续签期限！");
    if (!months || *months < 0)
        return QStringLiteral("【续签期限】必须输入数字！");
    const std::pair<const QString *, const char *> dates[] = {
        {&in.renewed, "续签时间"}, {&in.start, "续签生效时间"}, {&in.end, "续签到期时间"}};
    for (const auto &[text, field] : dates) {
        if (!DateText::parseDate(text->trimmed()))
            return QStringLiteral("【%1】不是正确的日期！").arg(QString::fromUtf8(field));
    }
    if (auto problem = DateText::periodProblem(QStringLiteral("续签生效时间"), in.start, QStringLiteral("续签到期时间"), in.end))
        return problem;
    return columnTextProblem(QStringLiteral("合同续签"), QStringLiteral("备注"), QStringLiteral("续签备注"), in.remark);
}

void renew(Db &db, qint64 key, const RenewalInput &in)
{
    if (const auto problem = renewalProblem(in))
        throw DbError(kPurpose, *problem);
    const int months = *termMonths(in.term);
    const QString renewed = normalisedDate(in.renewed);
    const QString start = normalisedDate(in.start);
    const QString end = normalisedDate(in.end);

    Transaction tx(db);
    const Rows contract = db.query(QStringLiteral("select * from [合同管理] where [编号]=?"), {key},
                                   QStringLiteral("read the contract to renew"));
    if (contract.isEmpty())
        throw DbError(kPurpose, QStringLiteral("要续签的合同已经不存在（可能已被删除），请刷新合同列表后再试！"));
    const bool regular = isRegular(contract.value(0, QStringLiteral("是否转正")).toString());
    const Period old = periodOf(regular);

    // The renewal row first: it records the period the contract had, read
    // above, and the contract is moved only once the row was taken.
    QStringList columns = kCopied;
    QVariantList values;
    for (const QString &c : kCopied)
        values.append(contract.value(0, c));
    columns << QStringLiteral("续签类型") << QStringLiteral("续签时间") << QStringLiteral("本次生效时间")
            << QStringLiteral("本次到期时间") << QStringLiteral("本次合同期限") << QStringLiteral("上次签约时间")
            << QStringLiteral("上次生效时间") << QStringLiteral("上次到期时间") << QStringLiteral("上次合同期限")
            << QStringLiteral("备注");
    values << (regular ? QStringLiteral("生效续签") : QStringLiteral("试用续签")) << renewed << start << end << months
           << contract.value(0, QStringLiteral("签约时间")) << contract.value(0, old.start)
           << contract.value(0, old.end) << contract.value(0, old.term) << in.remark;
    db.exec(QStringLiteral("insert into [合同续签] (%1) values (%2)").arg(sqlColumnList(columns), sqlPlaceholders(columns.size())),
            values, QStringLiteral("write the renewal row"));

    db.exec(QStringLiteral("update [合同管理] set [签约时间]=?,[%1]=?,[%2]=?,[%3]=? where [编号]=?")
                .arg(old.start, old.end, old.term),
            {renewed, start, end, months, key}, QStringLiteral("move the contract to its new period"));
    tx.commit();
}

} // namespace Contracts
