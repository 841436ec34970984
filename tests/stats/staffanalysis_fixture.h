#pragma once

// The company the establishment and turnover tests count: 总公司 with
// 生产部 (and its 一车间) and 生产部二, employees, leavers, re-hires and
// transfers written straight into the database.
#include "frame/frame_fixture.h"

#include <QString>
#include <QVariant>

class StaffAnalysisTest : public DataModuleTest {
protected:
    static inline const QString kProduction = QStringLiteral("总公司\\生产部");
    static inline const QString kWorkshop = QStringLiteral("总公司\\生产部\\一车间");
    static inline const QString kProductionTwo = QStringLiteral("总公司\\生产部二");

    void prepare() override { signInToProduction(); }

    // 生产部 (一车间 below it) and 生产部二, with their 分类号.
    void addDepartments(const QVariant &productionStaff = QStringLiteral("5"),
                        const QVariant &secondStaff = QStringLiteral("3"))
    {
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, QStringLiteral("生产部"), 1);
        const int second = insertDepartment(db(), root, QStringLiteral("生产部二"), 2);
        insertDepartment(db(), production, QStringLiteral("一车间"), 1);
        setStaff(production, productionStaff);
        setStaff(second, secondStaff);
    }
    void setStaff(int id, const QVariant &code)
    {
        db().exec(QStringLiteral("update [部门设置] set [分类号]=? where [ID]=?"), {code, id});
    }
    void addEmployee(const QString &dep, const QString &sex = QStringLiteral("男"), const QVariant &job = {},
                     const QVariant &joined = QStringLiteral("2020-01-01"))
    {
        const QString no = QString::number(++m_number);
        db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[性别],[职务],[所属部门],[调入时间]) "
                                 "values (?,?,?,?,?,?)"),
                  {no, no, sex, job, dep, joined});
    }
    void addLeaver(const QString &dep, const QString &day)
    {
        db().exec(QStringLiteral("insert into [员工离职] ([编号],[姓名],[所属部门],[离职时间]) values (?,?,?,?)"),
                  {QStringLiteral("L%1").arg(++m_number), QStringLiteral("离"), dep, day});
    }
    void addRehire(const QString &dep, const QString &joined, const QString &day)
    {
        db().exec(QStringLiteral("insert into [员工复职] ([编号],[姓名],[所属部门],[调入时间],[复职时间]) values (?,?,?,?,?)"),
                  {QStringLiteral("R%1").arg(++m_number), QStringLiteral("复"), dep, joined, day});
    }
    void addTransfer(const QString &from, const QString &to, const QString &day)
    {
        db().exec(QStringLiteral("insert into [员工调动] ([员工编号],[所属部门],[原部门],[新部门],[调动时间]) values (?,?,?,?,?)"),
                  {QStringLiteral("T%1").arg(++m_number), to, from, to, day});
    }
    // The May of 2024 in 生产部: a base of 6, two joiners, one re-hire, one
    // leaver and one transfer out; besides it, a re-hire whose 调入时间 lies
    // in the range (no re-hire), and events of 生产部二 that 生产部 never counts.
    void addMayEvents()
    {
        for (int i = 0; i < 5; ++i)
            addEmployee(kProduction, QStringLiteral("男"), {}, QStringLiteral("2023-03-01"));
        addEmployee(kWorkshop, QStringLiteral("女"), {}, QStringLiteral("2024-04-30"));
        addEmployee(kProduction, QStringLiteral("男"), {}, QStringLiteral("2024-05-01"));
        addEmployee(kWorkshop, QStringLiteral("女"), {}, QStringLiteral("2024-05-31"));
        addEmployee(kProduction, QStringLiteral("男"), {}, QStringLiteral("2024-06-01"));
        addRehire(kProduction, QStringLiteral("2019-02-01"), QStringLiteral("2024-05-15"));
        addRehire(kProduction, QStringLiteral("2024-05-03"), QStringLiteral("2024-05-16"));
        addLeaver(kWorkshop, QStringLiteral("2024-05-20"));
        addLeaver(kProduction, QStringLiteral("2024-04-30"));
        addTransfer(kProduction, kProductionTwo, QStringLiteral("2024-05-12"));
        addEmployee(kProductionTwo, QStringLiteral("女"), {}, QStringLiteral("2024-05-02"));
        addLeaver(kProductionTwo, QStringLiteral("2024-05-21"));
    }

private:
    int m_number = 0;
};
