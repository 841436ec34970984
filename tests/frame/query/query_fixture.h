#pragma once

// Employees and module rows for the query tests, written straight into the
// test database, and a data module logged in with a chosen scope.
#include "../frame_fixture.h"

#include <QStringList>

struct Employee {
    QString number;
    QString name;
    QString sex;
    int age = 30;
    QString department;
    QString birth = QStringLiteral("1990-01-01");
};

void insertEmployee(Db &db, const Employee &e);
// A row of [培训管理] for an employee-linked module.
void insertTraining(Db &db, const QString &number, const QString &name, const QString &department,
                    const QString &host = {});
// The first column of every row of a query, as text.
QStringList firstColumn(Db &db, const QString &sql);

class QueryTest : public DataModuleTest {
protected:
    void login(const QString &depRight, const QString &firstDep, const QString &oprName = QStringLiteral("admin"))
    {
        dm.op.depRight = depRight;
        dm.op.firstDep = firstDep;
        dm.op.oprName = oprName;
        dm.rootDep = QStringLiteral("总公司");
    }

    // The company of most tests, in 公司 (scope 公司\销售部 covers 0001, 0003,
    // 0004, 0005 and 0007; 0002 is in 公司\销售部二, 0006 in 公司\财务部).
    void insertCompany();

    QStringList archiveNumbers(const QString &where)
    {
        return firstColumn(db(), QStringLiteral("select [编号] from [人事档案] ") + where);
    }
};
