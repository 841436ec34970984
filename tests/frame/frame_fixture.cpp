/*
 * Seeds test data with plain SQL, so that login and tree tests start from known operators and
 * departments. withFarBlankCell touches no database and just reshapes rows of cells.
 */
#include "frame_fixture.h"

#include "frame/cipher.h"

using namespace Qt::StringLiterals;

void insertOperator(Db &db, const QString &name, const QString &password, const QVariant &scope,
                    const QVariant &firstDep)
{
    // The password is stored through encryptStr, so a test logs in with the plain text it passed
    // here.
    db.exec(u"insert into [管理员] ([用户名],[密码],[部门权限],[一级部门]) values (?,?,?,?)"_s,
            {name, encryptStr(password), scope, firstDep});
}

void setRight(Db &db, const QString &name, const QString &column, const QVariant &value)
{
    db.exec(u"update [管理员] set [%1]=? where [用户名]=?"_s.arg(column), {value, name});
}

int insertDepartment(Db &db, int parentId, const QString &name, const QVariant &order)
{
    return static_cast<int>(db.insertReturningKey(
        u"insert into [部门设置] ([父号],[分类名称],[顺序号]) values (?,?,?)"_s, {parentId, name, order},
        u"ID"_s));
}

int rootDepartmentId(Db &db)
{
    return db.scalar(u"select [ID] from [部门设置] where [父号]=0"_s).toInt();
}

void insertDepartmentPaths(Db &db, const QStringList &paths)
{
    for (const QString &path : paths) {
        int parent = 0;
        for (const QString &name : path.split(QLatin1Char('\\'))) {
            // Looking up before inserting lets paths share a prefix: "A\B" then "A\C" makes one A
            // with two children.
            const QVariant id = db.scalar(u"select [ID] from [部门设置] where [父号]=? and [分类名称]=?"_s, {parent, name});
            parent = id.isValid() ? id.toInt() : insertDepartment(db, parent, name, QVariant());
        }
    }
}

QList<QStringList> withFarBlankCell(QList<QStringList> rows, int lastRow, int column)
{
    // With 2 rows and lastRow 5, two empty rows are added and the blank cell lands in row 5. The
    // column must be at least 1, since last() needs a non-empty list.
    while (rows.size() < lastRow - 1)
        rows.append(QStringList());
    QStringList far(column);
    far.last() = u"  "_s;
    rows.append(far);
    return rows;
}
