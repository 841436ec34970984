#include "contractactions.h"

#include "frame/scope.h"

#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

#include <QHash>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace Contracts {

namespace {

const QString kTerminated = u"解除"_s;
const QString kInForce = u"生效"_s;
const QString kProbation = u"试用"_s;

// The contracts to confirm: key, employee number and confirmed pay.
const QString kPick = u"select [编号],[员工编号],[转正后基本工资] from [合同管理] "_s;

// The confirmation rows, copied from the contracts by their keys, the
// confirmation date for %1: "=?" follows for one, " in (...)" for many.
const QString kInsertConfirmations = u"insert into [员工转正] ([员工编号],[员工姓名],[所属部门],[职称],[职务],[工种],[等级],[身份证号],"
    "[试用期基本工资],[转正后基本工资],[是否转正],[转正时间]) "
    "select [员工编号],[员工姓名],[所属部门],[职称],[职务],[工种],[等级],[身份证号],"
    "[试用期基本工资],[转正后基本工资],'是',%1 from [合同管理] where [编号]"_s;
const QString kInsertConfirmation = kInsertConfirmations.arg(u"?"_s) + u"=?"_s;
const QString kUpdatePay = u"update [人事档案] set [基本工资]=? where [编号]=?"_s;
const QString kUpdateContract = u"update [合同管理] set [是否转正]='是',[合同状态]='生效' where [编号]=?"_s;

QString question(const QString &pattern, const QString &number, const QString &name, const QString &department)
{
    // One pass over the pattern: a '%1' typed into a name stays as typed.
    return pattern.arg(number, name, department);
}

// The confirmed pay as the archive takes it: a number, 0 when the value is
// empty or no number.
double payOf(const QVariant &value)
{
    const std::optional<double> pay = cellNumber(value);
    return pay && std::isfinite(*pay) ? *pay : 0;
}

// Contracts or employees written by one statement of a bulk confirmation.
constexpr qsizetype kSlice = 1000;

// A contract's key as it stands in a statement's text.
QString sqlKey(const QVariant &key)
{
    bool whole = false;
    const qlonglong n = key.toLongLong(&whole);
    return whole ? QString::number(n) : sqlQuote(key.toString());
}

// The contract `key` read and held in the caller's transaction, so that a
// change another workstation made before is read here and one it makes now
// waits for this action: [编号], [员工编号], [转正后基本工资], [合同状态] and
// [是否转正]. A contract no longer there is said naming the action ("转正"),
// a stored state the action cannot change is refused with `refusal`'s words
// (RowRefused), and so is an employee outside `scope`.
QVariantList heldContract(Db &db, const QString &scope, qint64 key, const QString &action,
                          std::optional<QString> (*refusal)(const QString &))
{
    const Rows rows = db.queryLocked(
        u"select [编号],[员工编号],[转正后基本工资],[合同状态],[是否转正] from [合同管理] where [编号]=?"_s, {key},
        u"read the contract"_s);
    if (rows.isEmpty())
        throw DbError(u"read the contract"_s, u"要%1的合同（编号为%2）已经不存在，可能已被删除，请刷新合同列表！"_s.arg(
                                                  action, QString::number(key)));
    const QVariantList &row = rows.data.first();
    if (const std::optional<QString> refused = refusal(row.at(3).toString()))
        throw RowRefused(*refused);
    if (!row.at(1).isNull())
        requireEmployeesInScope(db, scope, {row.at(1).toString()}, u"不能"_s + action);
    return row;
}

// A state action on the contract `key` as stored (heldContract), writing
// only the columns `values` gives for its stored 是否转正.
void moveState(Db &db, const QString &scope, qint64 key, const QString &action,
               std::optional<QString> (*refusal)(const QString &),
               const std::function<QList<std::pair<QString, QVariant>>(const QString &confirmed)> &values)
{
    Transaction tx(db);
    const QVariantList row = heldContract(db, scope, key, action, refusal);
    QStringList assignments;
    QVariantList binds;
    for (const auto &[column, value] : values(row.at(4).toString())) {
        assignments << u"[%1]=?"_s.arg(column);
        binds << value;
    }
    binds << key;
    db.exec(u"update [合同管理] set %1 where [编号]=?"_s.arg(assignments.join(QLatin1Char(','))), binds,
            u"change the state of the contract"_s);
    tx.commit();
}

// The three writes of one confirmation; the caller holds the transaction.
void confirmRow(Db &db, const QVariant &key, const QVariant &employee, const QVariant &pay, const QString &today)
{
    db.exec(kInsertConfirmation, {today, key}, u"write the confirmation row"_s);
    db.exec(kUpdatePay, {payOf(pay), employee}, u"write the confirmed base pay"_s);
    db.exec(kUpdateContract, {key}, u"mark the contract confirmed"_s);
}

} // namespace

std::optional<QString> terminateRefusal(const QString &state)
{
    if (state == kTerminated)
        return u"当前合同已经被解除！"_s;
    return std::nullopt;
}

std::optional<QString> restoreRefusal(const QString &state)
{
    if (state != kTerminated)
        return u"当前合同处于正常状态，无需恢复！"_s;
    return std::nullopt;
}

std::optional<QString> probationRefusal(const QString &state)
{
    if (state != kInForce)
        return u"只有处于生效状态的员工合同才能转为试用！"_s;
    return std::nullopt;
}

std::optional<QString> confirmRefusal(const QString &state)
{
    if (state != kProbation)
        return u"只有处于试用状态的员工合同才能转正！"_s;
    return std::nullopt;
}

QString terminateQuestion(const QString &number, const QString &name, const QString &department)
{
    return question(u"是否确定解除员工编号为【%1】，姓名为【%2】，所属部门为【%3】合同？"_s, number, name, department);
}

QString restoreQuestion(const QString &number, const QString &name, const QString &department)
{
    return question(u"是否确定恢复员工编号为【%1】，姓名为【%2】，所属部门为【%3】合同？"_s, number, name, department);
}

QString probationQuestion(const QString &number, const QString &name, const QString &department)
{
    return question(u"是否确定给当前员工编号为【%1】，姓名为【%2】，所属部门为【%3】转为试用？"_s, number, name,
                    department);
}

QString confirmQuestion(const QString &number, const QString &name, const QString &department)
{
    return question(u"是否确定给当前员工编号为【%1】，姓名为【%2】，所属部门为【%3】转正？"_s, number, name,
                    department);
}

QString restoredState(const QString &confirmed)
{
    return confirmed == u"是"_s ? kInForce : kProbation;
}

QString restoredStateSql()
{
    return u"case when [是否转正]='是' then '生效' else '试用' end"_s;
}

QString savedState(const QString &confirmed)
{
    return confirmed == u"否"_s ? kProbation : kInForce;
}

void confirmContract(Db &db, const QString &scope, qint64 key, const QDate &today)
{
    Transaction tx(db);
    // Held as it is read: a contract confirmed meanwhile is not confirmed
    // twice, and the pay written is the one the contract holds.
    const QVariantList row = heldContract(db, scope, key, u"转正"_s, confirmRefusal);
    confirmRow(db, row.at(0), row.at(1), row.at(2), DateText::date(today));
    tx.commit();
}

void terminateContract(Db &db, const QString &scope, qint64 key)
{
    moveState(db, scope, key, u"解除"_s, terminateRefusal,
              [](const QString &) { return QList<std::pair<QString, QVariant>>{{u"合同状态"_s, kTerminated}}; });
}

void restoreContract(Db &db, const QString &scope, qint64 key)
{
    moveState(db, scope, key, u"恢复"_s, restoreRefusal, [](const QString &confirmed) {
        return QList<std::pair<QString, QVariant>>{{u"合同状态"_s, restoredState(confirmed)}};
    });
}

void probationContract(Db &db, const QString &scope, qint64 key)
{
    moveState(db, scope, key, u"转为试用"_s, probationRefusal, [](const QString &) {
        return QList<std::pair<QString, QVariant>>{{u"是否转正"_s, u"否"_s}, {u"合同状态"_s, kProbation}};
    });
}

int confirmAll(Db &db, const QString &scope, const QString &condition, const QVariantList &binds, const QDate &today)
{
    Transaction tx(db);
    // The selection is read whole before the first write changes it, and
    // held: a contract another workstation confirms or changes meanwhile is
    // read as it left it, or waits for this confirmation.
    const Rows rows = db.queryLocked(kPick + condition + u" order by [编号]"_s, binds,
                                     u"read the contracts to confirm"_s);
    // The writes go over the whole selection at once, a statement per table
    // and slice, with the effect of confirmRow on each row in key order: the
    // confirmation rows are numbered in that order, and an employee with
    // several contracts keeps the pay of the last one. The values go into
    // the statements' text, so that a slice costs one exchange with the
    // server and no statement is prepared for it.
    QStringList keys;
    QStringList employees;
    QHash<QString, double> pays;
    for (const QVariantList &row : rows.data) {
        keys << sqlKey(row.at(0));
        if (row.at(1).isNull())
            continue;
        const QString employee = row.at(1).toString();
        if (!pays.contains(employee))
            employees << employee;
        pays.insert(employee, payOf(row.at(2)));
    }
    requireEmployeesInScope(db, scope, employees, u"不能转正"_s);
    const QString date = sqlQuote(DateText::date(today));
    for (qsizetype from = 0; from < keys.size(); from += kSlice) {
        const QString part = keys.mid(from, kSlice).join(QLatin1Char(','));
        db.exec(kInsertConfirmations.arg(date) + u" in (%1) order by [编号]"_s.arg(part), {},
                u"write the confirmation rows"_s);
    }
    for (qsizetype from = 0; from < employees.size(); from += kSlice) {
        QStringList values;
        for (const QString &employee : employees.mid(from, kSlice))
            values << u"(%1,%2)"_s.arg(sqlQuote(employee), sqlNumber(pays.value(employee)));
        db.exec(u"update [人事档案] set [基本工资]=v.column2 from (values %1) v where [人事档案].[编号]=v.column1"_s
                    .arg(values.join(QLatin1Char(','))),
                {}, u"write the confirmed base pays"_s);
    }
    for (qsizetype from = 0; from < keys.size(); from += kSlice) {
        const QString part = keys.mid(from, kSlice).join(QLatin1Char(','));
        db.exec(u"update [合同管理] set [是否转正]='是',[合同状态]='生效' where [编号] in (%1)"_s.arg(part), {},
                u"mark the contracts confirmed"_s);
    }
    tx.commit();
    return int(rows.size());
}

} // namespace Contracts
