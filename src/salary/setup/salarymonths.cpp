#include "salarymonths.h"

#include "frame/archiveemployees.h"
#include "platform/db/db.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr int kItemColumns = 60;

} // namespace

namespace SalaryMembers {

int addPicked(Db &db, const QString &scope, const QString &set, const QString &operatorName)
{
    // The first pick of each employee, as the archive holds him now, unless
    // the set holds him already.
    const QString sql = u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
                    "select ?,a.[编号],a.[姓名],a.[所属部门] from [选择员工] s join [人事档案] a on a.[编号]=s.[员工编号] "
                    "where s.[sid] in (select min([sid]) from [选择员工] where [操作员]=? group by [员工编号]) "
                    "and not exists (select 1 from [工资帐套员工] m where m.[工资帐套]=? and m.[员工编号]=a.[编号] "
                    "and coalesce(m.[员工姓名],'')=coalesce(a.[姓名],'')) "
                    "order by s.[sid]"_s;
    Transaction tx(db);
    // Two workstations adding to one set decide one after the other, so an
    // employee picked on both becomes a member once.
    db.serialize(u"members|"_s + set);
    // A picked employee no longer in the archive refuses the whole add.
    ArchiveEmployees::read(db, scope, ArchiveEmployees::picked(db, operatorName), {}, u"不能加入工资帐套"_s);
    const int added = db.exec(sql, {set, operatorName, set}, u"add the picked employees to the salary set"_s);
    tx.commit();
    return added;
}

void holdMembers(Db &db, const QString &set)
{
    db.lockRows(u"select [编号] from [人事档案] where [编号] in (select [员工编号] from [工资帐套员工] where [工资帐套]=?)"_s,
                {set}, u"hold the members of the salary set"_s, Db::RowLock::Share);
}

} // namespace SalaryMembers

namespace SalaryMonths {

MonthTable table(const QString &set)
{
    return MonthTable(u"工资管理"_s, u"工资帐套"_s, set);
}

std::optional<int> create(Db &db, const QString &set, const QString &month)
{
    QStringList into{u"[工资帐套]"_s, u"[所属月份]"_s, u"[员工编号]"_s, u"[员工姓名]"_s};
    QStringList from{u"?"_s, u"?"_s, u"[员工编号]"_s, u"[员工姓名]"_s};
    for (int n = 1; n <= kItemColumns; ++n) {
        into << u"[工资%1]"_s.arg(n);
        from << u"0"_s;
    }
    into << u"[锁定]"_s;
    from << db.dialect().boolLiteral(false);

    Transaction tx(db);
    table(set).serialize(db, month);
    if (table(set).exists(db, month))
        return std::nullopt;
    SalaryMembers::holdMembers(db, set);
    const int written = db.exec(u"insert into [工资管理] (%1) select %2 from [工资帐套员工] where [工资帐套]=? "
                                  "order by [员工编号]"_s
                                    .arg(into.join(QLatin1Char(',')), from.join(QLatin1Char(','))),
                                {set, month, set}, u"create the salary month"_s);
    copyArchiveColumns(db, set, month);
    tx.commit();
    return written;
}

int copyArchiveColumns(Db &db, const QString &set, const QString &month)
{
    const SqlDialect &dialect = db.dialect();
    QStringList targets;
    QStringList values;
    QStringList changed;
    for (const QString &column : {u"所属部门"_s, u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"身份证号"_s, u"银行账号"_s}) {
        targets << u"["_s + column + u"]"_s;
        values << u"a.["_s + column + u"]"_s;
        changed << dialect.differs(u"a.["_s + column + u"]"_s, u"[工资管理].["_s + column + u"]"_s);
    }
    // Each row looks its employee's archive row up by his number, whatever
    // the server's statistics. Only the rows whose columns differ from the
    // archive's are written (the server keeps a new version of every row an
    // UPDATE writes, changed or not); a row whose number the archive does
    // not hold keeps its columns.
    const QString archiveRow = u"from [人事档案] a where a.[编号]=[工资管理].[员工编号]"_s;
    return db.exec(u"update [工资管理] set ("_s + targets.join(QLatin1Char(',')) + u")=(select "_s
                       + values.join(QLatin1Char(',')) + QLatin1Char(' ') + archiveRow + dialect.lookupPerRow()
                       + u") where [所属月份]=? and [工资帐套]=? and exists (select 1 "_s + archiveRow + u" and ("_s
                       + changed.join(u" or "_s) + u")"_s + dialect.lookupPerRow() + u")"_s,
                   {month, set}, u"copy the archive columns into the salary month"_s);
}

} // namespace SalaryMonths

namespace SalarySetPassword {

std::optional<QString> of(Db &db, const QString &set)
{
    const Rows rows = db.query(u"select [启用密码],[密码] from [工资帐套] where [工资帐套]=?"_s, {set},
                               u"read the salary set's password"_s);
    if (rows.isEmpty() || !rows.data.at(0).at(0).toBool())
        return std::nullopt;
    return rows.data.at(0).at(1).toString();
}

bool matches(const QString &stored, const QString &typed)
{
    return stored == typed.trimmed();
}

} // namespace SalarySetPassword
