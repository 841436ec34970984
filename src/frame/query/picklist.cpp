/*
 * Manages two record sets: archive rows found for the operator, and the employees he picked, which
 * are stored in a table under his name. Adding copies fields from a found row into that table, and
 * reopenPicked then refreshes the copies, drops employees outside his scope and reads the list
 * again. Most found lists are limited here by the operator's department right; showQuery relies on
 * the clause it is given.
 */
#include "picklist.h"

#include "frame/deppath.h"
#include "frame/dm.h"
#include "frame/scope.h"
#include "platform/db/schema.h"
#include "platform/text/storabletext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Holds every field addRow copies, so a row from a search can be picked just like one from a
// select *. Keep the two in step.
const QString EmployeePicks::kSearchColumns =
    u"[编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[基本工资]"_s;

EmployeePicks::EmployeePicks(TDataModule1 &dm)
    : m_dm(dm)
    , m_found(dm.db())
    , m_picked(dm.db())
{
    m_found.setTable(u"人事档案"_s);
    m_picked.setTable(u"选择员工"_s);
}

QString EmployeePicks::scopeWhere() const
{
    // The text must begin with a where, since search appends " and ..." straight after it.
    return whereDep(m_dm.op.depRight);
}

void EmployeePicks::open()
{
    m_found.open(u"select * from [人事档案] "_s + scopeWhere() + u" order by [编号]"_s);
    reopenPicked();
}

void EmployeePicks::search(const QString &text)
{
    // The text "01" becomes "%01%". It is bound as a parameter, so an apostrophe needs no
    // doubling.
    const QString pattern = QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
    const QString select = u"select "_s + kSearchColumns + u" from [人事档案] "_s + scopeWhere();
    m_found.open(select + u" and [编号] like ? order by [编号]"_s, {pattern});
    // The name search replaces an empty result only; a text that matches some numbers never shows
    // matches by name.
    if (m_found.isEmpty())
        m_found.open(select + u" and [姓名] like ? order by [编号]"_s, {pattern});
}

std::optional<QString> EmployeePicks::searchProblem(const QString &text)
{
    // One text is tried against both columns, so the shorter one sets the limit: lengths of 10 and
    // 20 would allow 10.
    const int length = std::min(searchLength(u"人事档案"_s, u"编号"_s),
                                searchLength(u"人事档案"_s, u"姓名"_s));
    return searchTextProblem(u"编号姓名查找"_s, text.trimmed(), length);
}

void EmployeePicks::showScope()
{
    m_found.open(u"select "_s + kSearchColumns + u" from [人事档案] "_s + scopeWhere()
                 + u" order by [编号]"_s);
}

void EmployeePicks::showDepartment(const QString &path)
{
    // Checked before the open, so a refused path leaves the found list as it was.
    if (!isWithinScope(path, m_dm.op.depRight))
        throw DepOutsideScope(u"department outside the operator's scope: %1"_s.arg(path).toStdString());
    m_found.open(u"select "_s + kSearchColumns + u" from [人事档案] where "_s
                 + scopeCondition(path) + u" order by [编号]"_s);
}

void EmployeePicks::showQuery(const QString &whereStr)
{
    // No scope is added here; the clause must bring its own.
    m_found.open(u"select * from [人事档案] "_s + whereStr);
}

bool EmployeePicks::addRow(int row)
{
    const auto v = [&](const char *field) { return m_found.valueAt(row, QString::fromUtf8(field)); };
    const QVariant number = v("编号");
    Db &db = m_dm.db();
    // The count is per operator: two operators may pick the same employee, one operator cannot
    // pick him twice.
    const int already = db.scalar(u"select count(*) from [选择员工] where [员工编号]=? and [操作员]=?"_s,
                                  {number, m_dm.op.oprName}, u"look up a picked employee"_s)
                            .toInt();
    if (already > 0)
        return false;
    db.exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],"
                           "[身份证号],[基本工资],[操作员]) values (?,?,?,?,?,?,?,?,?,?)"_s,
            {number, v("姓名"), v("所属部门"), v("职务"), v("职称"), v("工种"), v("等级"), v("身份证号"), v("基本工资"),
             m_dm.op.oprName},
            u"pick an employee"_s);
    return true;
}

int EmployeePicks::addCurrent()
{
    if (m_found.isEmpty() || m_found.recNo() < 1)
        return 0;
    Transaction tx(m_dm.db());
    // recNo counts from 1 and addRow from 0, so record 1 is row 0.
    const int added = addRow(m_found.recNo() - 1) ? 1 : 0;
    tx.commit();
    reopenPicked();
    return added;
}

int EmployeePicks::addAll()
{
    int added = 0;
    // The count in addRow sees the rows inserted earlier in this transaction, so an employee
    // listed twice is added once.
    Transaction tx(m_dm.db());
    for (int row = 0; row < m_found.recordCount(); ++row)
        added += addRow(row) ? 1 : 0;
    tx.commit();
    // Comes after the commit because reopenPicked starts a transaction of its own. The number
    // returned was counted before that call may drop picks again.
    reopenPicked();
    return added;
}

bool EmployeePicks::removeCurrent()
{
    if (m_picked.isEmpty())
        return false;
    m_picked.deleteCurrent();
    return true;
}

void EmployeePicks::removeAll()
{
    m_dm.db().exec(u"delete from [选择员工] where [操作员]=?"_s, {m_dm.op.oprName},
                   u"empty the pick list"_s);
    reopenPicked();
}

void EmployeePicks::refreshPicked()
{
    // The copies are brought up to the archive row by row; an employee no
    // longer in the archive keeps his last copy, and a save refuses him.
    m_dm.db().exec(u"update [选择员工] set [员工姓名]=a.[姓名],[所属部门]=a.[所属部门],[职务]=a.[职务],"
                    "[职称]=a.[职称],[工种]=a.[工种],[等级]=a.[等级],[身份证号]=a.[身份证号],"
                    "[基本工资]=a.[基本工资] from [人事档案] a "
                    "where a.[编号]=[选择员工].[员工编号] and [选择员工].[操作员]=?"_s,
                   {m_dm.op.oprName}, u"refresh the picked employees"_s);
}

QStringList EmployeePicks::dropOutsideScope()
{
    // An employee missing from the archive fails the exists test and is kept. The coalesce turns a
    // null department into an empty text, because a comparison with null, even under "not", is not
    // true and would leave the row out.
    Db &db = m_dm.db();
    Transaction tx(db);
    // The picks whose archive row lies outside the scope, read and taken
    // out in one transaction.
    const QString outside = u"[选择员工].[操作员]=? and exists (select 1 from [人事档案] a "
                            "where a.[编号]=[选择员工].[员工编号] and not "_s
        + scopeCondition(m_dm.op.depRight, u"coalesce(a.[所属部门],'')"_s) + u")"_s;
    // The condition names [选择员工] without an alias, so it runs in a subselect, while the outer
    // query joins the archive for the current name and department.
    const Rows rows = db.query(u"select p.[员工编号],a.[姓名],a.[所属部门] from [选择员工] p "
                                "join [人事档案] a on a.[编号]=p.[员工编号] where p.[sid] in "
                                "(select [sid] from [选择员工] where "_s
                                   + outside + u") order by p.[sid]"_s,
                               {m_dm.op.oprName}, u"find the picks outside the scope"_s);
    QStringList dropped;
    for (const QVariantList &r : rows.data) {
        const QString who = outsideScopeEntry(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
        // An employee on several pick rows is reported once; the delete below takes out all his
        // rows.
        if (!dropped.contains(who))
            dropped << who;
    }
    if (!dropped.isEmpty())
        db.exec(u"delete from [选择员工] where "_s + outside, {m_dm.op.oprName}, u"drop the picks outside the scope"_s);
    tx.commit();
    return dropped;
}

QString EmployeePicks::droppedMessage(const QStringList &dropped)
{
    return u"以下员工已不在您的管理范围内，已从选择列表中移除：%1"_s.arg(dropped.join(u"、"_s));
}

bool EmployeePicks::reopenPicked()
{
    // The order matters: the list is opened last so that it shows the refreshed copies without the
    // dropped rows.
    refreshPicked();
    m_dropped = dropOutsideScope();
    m_picked.open(u"select * from [选择员工] where [操作员]=? order by [sid]"_s, {m_dm.op.oprName});
    return !m_picked.isEmpty();
}
