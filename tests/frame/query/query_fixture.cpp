/*
 * Fills the test database with employee and training rows, passing the values as bound parameters,
 * and reads the first column of a query back as strings for comparison.
 */
#include "query_fixture.h"

using namespace Qt::StringLiterals;

void insertEmployee(Db &db, const Employee &e)
{
    // The position is 职员 in each row and the base pay follows from the age: 0001, aged 35, gets
    // 1035.
    db.exec(u"insert into [人事档案] ([编号],[姓名],[性别],[年龄],[所属部门],[出生日期],[职务],[基本工资]) "
                           "values (?,?,?,?,?,?,?,?)"_s,
            {e.number, e.name, e.sex, e.age, e.department, e.birth, u"职员"_s, 1000 + e.age});
}

void insertTraining(Db &db, const QString &number, const QString &name, const QString &department, const QString &host)
{
    // An empty host is passed as a null QVariant, not as an empty string.
    db.exec(u"insert into [培训管理] ([员工编号],[员工姓名],[所属部门],[主办部门],[培训费用]) values (?,?,?,?,?)"_s,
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
    // 0002's department begins with this path without lying below it, which a plain prefix
    // comparison would get wrong.
    const QString sales = u"公司\\销售部"_s;
    for (const Employee &e : {
             Employee{u"0001"_s, u"李明"_s, u"男"_s, 35, sales, u"1989-03-04"_s},
             Employee{u"0002"_s, u"O'Neil"_s, u"男"_s, 38, u"公司\\销售部二"_s, u"1986-11-20"_s},
             Employee{u"0003"_s, u"李红"_s, u"女"_s, 41, sales + u"\\华东"_s, u"1983-07-15"_s},
             Employee{u"0004"_s, u"王强"_s, u"男"_s, 45, sales + u"\\华东"_s, u"1979-05-01"_s},
             Employee{u"0005"_s, u"张伟"_s, u"男"_s, 25, sales, u"1999-09-09"_s},
             Employee{u"0006"_s, u"李四"_s, u"男"_s, 50, u"公司\\财务部"_s, u"1974-02-02"_s},
             Employee{u"0007"_s, u"O'Hara"_s, u"女"_s, 30, sales, u"1994-04-04"_s},
         })
        insertEmployee(db(), e);
}
