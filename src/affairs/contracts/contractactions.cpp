#include "contractactions.h"

#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

#include <QHash>

#include <cmath>

namespace Contracts {

namespace {

const QString kTerminated = QStringLiteral("解除");
const QString kInForce = QStringLiteral("生效");
const QString kProbation = QStringLiteral("试用");

// The contracts to confirm: key, employee number and confirmed pay.
const QString kPick = QStringLiteral("select [编号],[员工编号],[转正后基本工资] from [合同管理] ");

// The confirmation rows, copied from the contracts by their keys, the
// confirmation date for %1: "=?" follows for one, " in (...)" for many.
const QString kInsertConfirmations = QStringLiteral(
    "insert into [员工转正] ([员工编号],[员工姓名],[所属部门],[职称],[职务],[工种],[等级],[身份证号],"
    "[试用期基本工资],[转正后基本工资],[是否转正],[转正时间]) "
    "select [员工编号],[员工姓名],[所属部门],[职称],[职务],[工种],[等级],[身份证号],"
    "[试用期基本工资],[转正后基本工资],'是',%1 from [合同管理] where [编号]");
const QString kInsertConfirmation = kInsertConfirmations.arg(QStringLiteral("?")) + QStringLiteral("=?");
const QString kUpdatePay = QStringLiteral("update [人事档案] set [基本工资]=? where [编号]=?");
const QString kUpdateContract = QStringLiteral("update [合同管理] set [是否转正]='是',[合同状态]='生效' where [编号]=?");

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

// The three writes of one confirmation; the caller holds the transaction.
void confirmRow(Db &db, const QVariant &key, const QVariant &employee, const QVariant &pay, const QString &today)
{
    db.exec(kInsertConfirmation, {today, key}, QStringLiteral("write the confirmation row"));
    db.exec(kUpdatePay, {payOf(pay), employee}, QStringLiteral("write the confirmed base pay"));
    db.exec(kUpdateContract, {key}, QStringLiteral("mark the contract confirmed"));
}

} // namespace

std::optional<QString> terminateRefusal(const QString &state)
{
    if (state == kTerminated)
        return QStringLiteral("当前合同已经被解除！");
    return std::nullopt;
}

std::optional<QString> restoreRefusal(const QString &state)
{
    if (state != kTerminated)
        return QStringLiteral("当前合同处于正常状态，无需恢复！");
    return std::nullopt;
}

std::optional<QString> probationRefusal(const QString &state)
{
    if (state != kInForce)
        return QStringLiteral("只有处于生效状态的员工合同才能转为试用！");
    return std::nullopt;
}

std::optional<QString> confirmRefusal(const QString &state)
{
    if (state != kProbation)
        return QStringLiteral("只有处于试用状态的员工合同才能转正！");
    return std::nullopt;
}

QString terminateQuestion(const QString &number, const QString &name, const QString &department)
{
    return question(QStringLiteral("是否确定解除员工编号为【%1】，姓名为【%2】，所属部门为【%3】合同？"), number, name, department);
}

QString restoreQuestion(const QString &number, const QString &name, const QString &department)
{
    return question(QStringLiteral("是否确定恢复员工编号为【%1】，姓名为【%2】，所属部门为【%3】合同？"), number, name, department);
}

QString probationQuestion(const QString &number, const QString &name, const QString &department)
{
    return question(QStringLiteral("是否确定给当前员工编号为【%1】，姓名为【%2】，所属部门为【%3】转为试用？"), number, name,
                    department);
}

QString confirmQuestion(const QString &number, const QString &name, const QString &department)
{
    return question(QStringLiteral("是否确定给当前员工编号为【%1】，姓名为【%2】，所属部门为【%3】转正？"), number, name,
                    department);
}

QString restoredState(const QString &confirmed)
{
    return confirmed == QStringLiteral("是") ? kInForce : kProbation;
}

QString restoredStateSql()
{
    return QStringLiteral("case when [是否转正]='是' then '生效' else '试用' end");
}

QString savedState(const QString &confirmed)
{
    return confirmed == QStringLiteral("否") ? kProbation : kInForce;
}

void confirmContract(Db &db, qint64 key, const QDate &today)
{
    Transaction tx(db);
    const Rows rows = db.query(kPick + QStringLiteral("where [编号]=?"), {key}, QStringLiteral("read the contract to confirm"));
    if (rows.isEmpty())
        throw DbError(QStringLiteral("confirm the contract"),
                      QStringLiteral("要转正的合同（编号为%1）已经不存在，可能已被删除，请刷新合同列表！").arg(key));
    const QVariantList &row = rows.data.first();
    confirmRow(db, row.at(0), row.at(1), row.at(2), DateText::date(today));
    tx.commit();
}

int confirmAll(Db &db, const QString &condition, const QVariantList &binds, const QDate &today)
{
    Transaction tx(db);
    // The selection is read whole before the first write changes it.
    const Rows rows = db.query(kPick + condition + QStringLiteral(" order by [编号]"), binds,
                               QStringLiteral("read the contracts to confirm"));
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
    const QString date = sqlQuote(DateText::date(today));
    for (qsizetype from = 0; from < keys.size(); from += kSlice) {
        const QString part = keys.mid(from, kSlice).join(QLatin1Char(','));
        db.exec(kInsertConfirmations.arg(date) + QStringLiteral(" in (%1) order by [编号]").arg(part), {},
                QStringLiteral("write the confirmation rows"));
    }
    for (qsizetype from = 0; from < employees.size(); from += kSlice) {
        QStringList values;
        for (const QString &employee : employees.mid(from, kSlice))
            values << QStringLiteral("(%1,%2)").arg(sqlQuote(employee), sqlNumber(pays.value(employee)));
        db.exec(QStringLiteral("update [人事档案] set [基本工资]=v.column2 from (values %1) v where [人事档案].[编号]=v.column1")
                    .arg(values.join(QLatin1Char(','))),
                {}, QStringLiteral("write the confirmed base pays"));
    }
    for (qsizetype from = 0; from < keys.size(); from += kSlice) {
        const QString part = keys.mid(from, kSlice).join(QLatin1Char(','));
        db.exec(QStringLiteral("update [合同管理] set [是否转正]='是',[合同状态]='生效' where [编号] in (%1)").arg(part), {},
                QStringLiteral("mark the contracts confirmed"));
    }
    tx.commit();
    return int(rows.size());
}

} // namespace Contracts
