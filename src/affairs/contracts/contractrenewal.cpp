/*
 * Checks a contract renewal and writes it: the replaced period goes into a new [合同续签] row and the
 * new one into [合同管理], both in one transaction. renewalRefusal and renewalCaption look only at
 * column values of the contract, renewalProblem only at the typed input. renew runs renewalProblem
 * again itself, because its later conversions rely on text that has passed. The 是否转正 value
 * decides, through periodOf, which three period columns are both archived and overwritten.
 */
#include "contractrenewal.h"

#include "frame/scope.h"

#include "contractterms.h"

#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/datetext.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Contracts {

namespace {

const QString kPurpose = u"renew a contract"_s;

// The columns copied from the contract into the renewal row unchanged.
const QStringList kCopied = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s,
                             u"职称"_s,     u"职务"_s,     u"工种"_s,
                             u"等级"_s,     u"身份证号"_s, u"合同编号"_s,
                             u"合同名称"_s, u"合同类型"_s};

// A contract's current period: its start, end and term columns.
struct Period {
    QString start;
    QString end;
    QString term;
};

// renew uses the same three names to read the old period and to write the new one, so the archived
// columns are the ones replaced. The names go straight into SQL text and must stay fixed literals.
Period periodOf(bool regular)
{
    if (regular)
        return {u"生效时间"_s, u"到期时间"_s, u"合同期限"_s};
    return {u"试用生效时间"_s, u"试用到期时间"_s, u"试用期限"_s};
}

bool isRegular(const QString &confirmed)
{
    return confirmed.trimmed() == u"是"_s;
}

// Dereferences the parse result untested, so it is only for text renewalProblem has accepted.
// '2024-3-5' comes back as '2024-03-05'.
QString normalisedDate(const QString &text)
{
    return DateText::date(*DateText::parseDate(text.trimmed()));
}

} // namespace

std::optional<QString> renewalRefusal(const QString &state)
{
    if (state.trimmed() == u"解除"_s)
        return u"当前合同处于解除状态！不能续签！"_s;
    return std::nullopt;
}

QString renewalCaption(const QString &confirmed)
{
    return isRegular(confirmed) ? u"生效合同续签"_s : u"试用合同续签"_s;
}

std::optional<QString> renewalProblem(const RenewalInput &in)
{
    const QString term = in.term.trimmed();
    const std::optional<int> months = termMonths(term);
    // termMonths gives nullopt for an empty text as well as for a non-number, so emptiness is
    // tested first. "" and "0" ask for a term; "abc" and "-3" get the message about numbers.
    if (term.isEmpty() || (months && *months == 0))
        return u"请输入续签期限！"_s;
    if (!months || *months < 0)
        return u"【续签期限】必须输入数字！"_s;
    const std::pair<const QString *, const char *> dates[] = {
        {&in.renewed, "续签时间"}, {&in.start, "续签生效时间"}, {&in.end, "续签到期时间"}};
    // The first bad date in array order is the one reported. The dialog looks for the bracketed
    // field name in the message to choose the box to focus, so these names must match its own.
    for (const auto &[text, field] : dates) {
        if (!DateText::parseDate(text->trimmed()))
            return u"【%1】不是正确的日期！"_s.arg(QString::fromUtf8(field));
    }
    if (auto problem = DateText::periodProblem(u"续签生效时间"_s, in.start, u"续签到期时间"_s, in.end))
        return problem;
    return columnTextProblem(u"合同续签"_s, u"备注"_s, u"续签备注"_s, in.remark);
}

void renew(Db &db, const QString &scope, qint64 key, const RenewalInput &in)
{
    // Thrown before the transaction opens. Passing this check is what makes the dereferences of
    // the term and the three dates below valid.
    if (const auto problem = renewalProblem(in))
        throw DbError(kPurpose, *problem);
    const int months = *termMonths(in.term);
    const QString renewed = normalisedDate(in.renewed);
    const QString start = normalisedDate(in.start);
    const QString end = normalisedDate(in.end);

    Transaction tx(db);
    // Held as it is read: another workstation's renewal of the contract
    // waits, then records the period this one gives it as its last.
    const Rows contract = db.queryLocked(u"select * from [合同管理] where [编号]=?"_s, {key},
                                         u"read the contract to renew"_s);
    if (contract.isEmpty())
        throw DbError(kPurpose, u"要续签的合同已经不存在（可能已被删除），请刷新合同列表后再试！"_s);
    if (const QVariant employee = contract.value(0, u"员工编号"_s); !employee.isNull())
        requireEmployeesInScope(db, scope, {employee.toString()}, u"不能续签"_s);
    // Taken from the locked row and not from the dialog, so the period columns fit the contract as
    // it stands at the moment of writing.
    const bool regular = isRegular(contract.value(0, u"是否转正"_s).toString());
    const Period old = periodOf(regular);

    // The renewal row first: it records the period the contract had, read
    // above, and the contract is moved only once the row was taken.
    QStringList columns = kCopied;
    // Values are bound by position: the copied columns come first, then ten more, in exactly the
    // order the names are appended to columns. A new column needs its value at the same place.
    QVariantList values;
    for (const QString &c : kCopied)
        values.append(contract.value(0, c));
    columns << u"续签类型"_s << u"续签时间"_s << u"本次生效时间"_s
            << u"本次到期时间"_s << u"本次合同期限"_s << u"上次签约时间"_s
            << u"上次生效时间"_s << u"上次到期时间"_s << u"上次合同期限"_s
            << u"备注"_s;
    values << (regular ? u"生效续签"_s : u"试用续签"_s) << renewed << start << end << months
           << contract.value(0, u"签约时间"_s) << contract.value(0, old.start)
           << contract.value(0, old.end) << contract.value(0, old.term) << in.remark;
    db.exec(u"insert into [合同续签] (%1) values (%2)"_s.arg(sqlColumnList(columns), sqlPlaceholders(columns.size())),
            values, u"write the renewal row"_s);

    db.exec(u"update [合同管理] set [签约时间]=?,[%1]=?,[%2]=?,[%3]=? where [编号]=?"_s
                .arg(old.start, old.end, old.term),
            {renewed, start, end, months, key}, u"move the contract to its new period"_s);
    tx.commit();
}

} // namespace Contracts
