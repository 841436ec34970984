#include "picklist.h"

#include "frame/deppath.h"
#include "frame/dm.h"
#include "frame/scope.h"
#include "platform/db/schema.h"
#include "platform/text/storabletext.h"

#include <algorithm>

const QString EmployeePicks::kSearchColumns =
    QStringLiteral("[编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[基本工资]");

EmployeePicks::EmployeePicks(TDataModule1 &dm)
    : m_dm(dm)
    , m_found(dm.db())
    , m_picked(dm.db())
{
    m_found.setTable(QStringLiteral("人事档案"));
    m_picked.setTable(QStringLiteral("选择员工"));
}

QString EmployeePicks::scopeWhere() const
{
    return whereDep(m_dm.op.depRight);
}

void EmployeePicks::open()
{
    m_found.open(QStringLiteral("select * from [人事档案] ") + scopeWhere() + QStringLiteral(" order by [编号]"));
    reopenPicked();
}

void EmployeePicks::search(const QString &text)
{
    const QString pattern = QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
    const QString select = QStringLiteral("select ") + kSearchColumns + QStringLiteral(" from [人事档案] ") + scopeWhere();
    m_found.open(select + QStringLiteral(" and [编号] like ? order by [编号]"), {pattern});
    if (m_found.isEmpty())
        m_found.open(select + QStringLiteral(" and [姓名] like ? order by [编号]"), {pattern});
}

std::optional<QString> EmployeePicks::searchProblem(const QString &text)
{
    const int length = std::min(searchLength(QStringLiteral("人事档案"), QStringLiteral("编号")),
                                searchLength(QStringLiteral("人事档案"), QStringLiteral("姓名")));
    return searchTextProblem(QStringLiteral("编号姓名查找"), text.trimmed(), length);
}

void EmployeePicks::showScope()
{
    m_found.open(QStringLiteral("select ") + kSearchColumns + QStringLiteral(" from [人事档案] ") + scopeWhere()
                 + QStringLiteral(" order by [编号]"));
}

void EmployeePicks::showDepartment(const QString &path)
{
    if (!isWithinScope(path, m_dm.op.depRight))
        throw DepOutsideScope(QStringLiteral("department outside the operator's scope: %1").arg(path).toStdString());
    m_found.open(QStringLiteral("select ") + kSearchColumns + QStringLiteral(" from [人事档案] where ")
                 + scopeCondition(path) + QStringLiteral(" order by [编号]"));
}

void EmployeePicks::showQuery(const QString &whereStr)
{
    m_found.open(QStringLiteral("select * from [人事档案] ") + whereStr);
}

bool EmployeePicks::addRow(int row)
{
    const auto v = [&](const char *field) { return m_found.valueAt(row, QString::fromUtf8(field)); };
    const QVariant number = v("编号");
    Db &db = m_dm.db();
    const int already = db.scalar(QStringLiteral("select count(*) from [选择员工] where [员工编号]=? and [操作员]=?"),
                                  {number, m_dm.op.oprName}, QStringLiteral("look up a picked employee"))
                            .toInt();
    if (already > 0)
        return false;
    db.exec(QStringLiteral("insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],"
                           "[身份证号],[基本工资],[操作员]) values (?,?,?,?,?,?,?,?,?,?)"),
            {number, v("姓名"), v("所属部门"), v("职务"), v("职称"), v("工种"), v("等级"), v("身份证号"), v("基本工资"),
             m_dm.op.oprName},
            QStringLiteral("pick an employee"));
    return true;
}

int EmployeePicks::addCurrent()
{
    if (m_found.isEmpty() || m_found.recNo() < 1)
        return 0;
    Transaction tx(m_dm.db());
    const int added = addRow(m_found.recNo() - 1) ? 1 : 0;
    tx.commit();
    reopenPicked();
    return added;
}

int EmployeePicks::addAll()
{
    int added = 0;
    Transaction tx(m_dm.db());
    for (int row = 0; row < m_found.recordCount(); ++row)
        added += addRow(row) ? 1 : 0;
    tx.commit();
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
    m_dm.db().exec(QStringLiteral("delete from [选择员工] where [操作员]=?"), {m_dm.op.oprName},
                   QStringLiteral("empty the pick list"));
    reopenPicked();
}

bool EmployeePicks::reopenPicked()
{
    m_picked.open(QStringLiteral("select * from [选择员工] where [操作员]=? order by [sid]"), {m_dm.op.oprName});
    return !m_picked.isEmpty();
}
