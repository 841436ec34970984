/*
 * Does the database work of the work-log monitor and of the password dialog, and builds the
 * monitor's list statements. markDay rewrites the marks that the statements of everyoneSql and
 * departmentSql select, so a list shows the day marked last. storePassword does not itself refuse
 * an empty password, so checkPasswordInput has to come before it.
 */
#include "worklog.h"

#include "frame/scope.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace WorkLog {

namespace {

// The trailing space here and the leading one in kListOrder let the parts join with or without a
// where clause.
const QString kListHead = u"select [编号],[姓名],[所属部门],[日志] from [人事档案] "_s;
const QString kListOrder = u" order by [编号]"_s;

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

TreeNodes monitorTree(Db &db, const QString &companyName)
{
    TreeNodes nodes;
    // The departments follow the company node as its siblings, not as its children.
    nodes.push_back(TreeNode{.text = companyName, .picture = 2, .children = {}, .id = 0});
    for (TreeNode &root : DepartmentTable(db).wholeTree())
        nodes.push_back(std::move(root));
    return nodes;
}

QString everyoneSql()
{
    return kListHead + kListOrder;
}

QString departmentSql(const QString &depPath)
{
    return kListHead + u"where "_s + scopeCondition(depPath) + kListOrder;
}

void markDay(Db &db, const QDate &day)
{
    Transaction tx(db);
    // Clearing has to come first: in the other order it would wipe the marks just set.
    db.exec(u"update [人事档案] set [日志]=0"_s, {}, u"clear the work-log marks"_s);
    db.exec(u"update [人事档案] set [日志]=1 where [编号] in "
                           "(select [员工编号] from [web_Rizhi] where [日志日期]=?)"_s,
            {DateText::date(day)}, u"mark the employees with a work log"_s);
    tx.commit();
}

PasswordInput checkPasswordInput(const QString &number, const QString &password)
{
    if (number.trimmed().isEmpty())
        return PasswordInput::NoNumber;
    if (password.trimmed().isEmpty())
        return PasswordInput::NoPassword;
    return PasswordInput::Ok;
}

std::optional<Employee> findEmployee(Db &db, const QString &number)
{
    const Rows rows = db.query(u"select [编号],[姓名],[所属部门] from [人事档案] where [编号]=?"_s,
                               {number.trimmed()}, u"find the employee"_s);
    if (rows.isEmpty())
        return std::nullopt;
    // A Null name or department becomes an empty text, so a found employee can still have blank
    // fields.
    const QVariantList &row = rows.data.constFirst();
    return Employee{.number = text(row.at(0)), .name = text(row.at(1)), .department = text(row.at(2))};
}

bool storePassword(Db &db, const QString &number, const QString &password)
{
    RecordSet rs(db);
    rs.open(u"select [编号],[密码] from [人事档案] where [编号]=?"_s, {number.trimmed()});
    if (rs.isEmpty())
        return false;
    rs.first();
    rs.setValue(u"密码"_s, password.trimmed());
    rs.post();
    return true;
}

} // namespace WorkLog
