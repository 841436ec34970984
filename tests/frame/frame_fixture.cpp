#include "frame_fixture.h"

#include "frame/cipher.h"

void insertOperator(Db &db, const QString &name, const QString &password, const QVariant &scope,
                    const QVariant &firstDep)
{
    db.exec(QStringLiteral("insert into [管理员] ([用户名],[密码],[部门权限],[一级部门]) values (?,?,?,?)"),
            {name, encryptStr(password), scope, firstDep});
}

void setRight(Db &db, const QString &name, const QString &column, const QVariant &value)
{
    db.exec(QStringLiteral("update [管理员] set [%1]=? where [用户名]=?").arg(column), {value, name});
}

int insertDepartment(Db &db, int parentId, const QString &name, const QVariant &order)
{
    return static_cast<int>(db.insertReturningKey(
        QStringLiteral("insert into [部门设置] ([父号],[分类名称],[顺序号]) values (?,?,?)"), {parentId, name, order},
        QStringLiteral("ID")));
}

int rootDepartmentId(Db &db)
{
    return db.scalar(QStringLiteral("select [ID] from [部门设置] where [父号]=0")).toInt();
}

void insertDepartmentPaths(Db &db, const QStringList &paths)
{
    for (const QString &path : paths) {
        int parent = 0;
        for (const QString &name : path.split(QLatin1Char('\\'))) {
            const QVariant id = db.scalar(QStringLiteral("select [ID] from [部门设置] where [父号]=? and [分类名称]=?"), {parent, name});
            parent = id.isValid() ? id.toInt() : insertDepartment(db, parent, name, QVariant());
        }
    }
}
