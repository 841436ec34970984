#include "query_fixture.h"

void insertEmployee(Db &db, const Employee &e)
{
    db.exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[性别],[年龄],[所属部门],[出生日期],[职务],[基本工资]) "
                           "values (?,?,?,?,?,?,?,?)"),
            {e.number, e.name, e.sex, e.age, e.department, e.birth, QStringLiteral("职员"), 1000 + e.age});
}

void insertTraining(Db &db, const QString &number, const QString &name, const QString &department, const QString &host)
{
    db.exec(QStringLiteral("insert into [培训管理] ([员工编号],[员工姓名],[所属部门],[主办部门],[培训费用]) values (?,?,?,?,?)"),
            {number, name, department, host.isEmpty() ? QVariant() : QVariant(host), 100});
}

QStringList firstColumn(Db &db, const QString &sql)
{
    QStringList out;
    for (const QVariantList &row : db.query(sql).data)
        out.append(row.at(0).toString());
    return out;
}

void QueryTest::insertCompany()
{
    const QString sales = QStringLiteral("公司\\销售部");
    for (const Employee &e : {
             Employee{QStringLiteral("0001"), QStringLiteral("李明"), QStringLiteral("男"), 35, sales, QStringLiteral("1989-03-04")},
             Employee{QStringLiteral("0002"), QStringLiteral("O'Neil"), QStringLiteral("男"), 38, QStringLiteral("公司\\销售部二"), QStringLiteral("1986-11-20")},
             Employee{QStringLiteral("0003"), QStringLiteral("李红"), QStringLiteral("女"), 41, sales + QStringLiteral("\\华东"), QStringLiteral("1983-07-15")},
             Employee{QStringLiteral("0004"), QStringLiteral("王强"), QStringLiteral("男"), 45, sales + QStringLiteral("\\华东"), QStringLiteral("1979-05-01")},
             Employee{QStringLiteral("0005"), QStringLiteral("张伟"), QStringLiteral("男"), 25, sales, QStringLiteral("1999-09-09")},
             Employee{QStringLiteral("0006"), QStringLiteral("李四"), QStringLiteral("男"), 50, QStringLiteral("公司\\财务部"), QStringLiteral("1974-02-02")},
             Employee{QStringLiteral("0007"), QStringLiteral("O'Hara"), QStringLiteral("女"), 30, sales, QStringLiteral("1994-04-04")},
         })
        insertEmployee(db(), e);
}
