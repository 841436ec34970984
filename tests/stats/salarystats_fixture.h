/*
 * Seeds a signed-in test database with two pay sets, their items and a few monthly rows, so that
 * grouped sums and averages can be checked by hand. The prepare hook writes everything through
 * three insert helpers, which derived tests also call for rows of their own. A fixed clock decides
 * what counts as today.
 */
#pragma once

// Salary sheet rows for the grouped statistics: set 生产 with 基本工资 (序号 1)
// and 岗位工资 (序号 2); E1 has 120.50, 80 and 95.25 in 岗位工资 over
// 2024-04..2024-06, E2 100 and 200 in 2024-04..05, E3 50 and 50 in
// 2024-05..06, all three in 总公司\生产部; a row of another set stays apart.
#include "frame/frame_fixture.h"

#include <QDateTime>

class SalaryStatData : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        insertSet(QStringLiteral("生产"));
        // Item 2 goes in before item 1, so a list that follows insertion order instead of 序号 is
        // noticed.
        insertItem(QStringLiteral("生产"), 2, QStringLiteral("岗位工资"));
        insertItem(QStringLiteral("生产"), 1, QStringLiteral("基本工资"));
        const struct {
            const char *no;
            const char *month;
            double pay;
            const char *job;
        } rows[] = {{"E1", "2024-04", 120.50, "车工"}, {"E1", "2024-05", 80, "车工"}, {"E1", "2024-06", 95.25, "车工"},
                    {"E2", "2024-04", 100, "钳工"},    {"E2", "2024-05", 200, "钳工"}, {"E3", "2024-05", 50, "车工"},
                    {"E3", "2024-06", 50, "车工"}};
        for (const auto &r : rows)
            insertSheetRow(QStringLiteral("生产"), QString::fromLatin1(r.no), QString::fromLatin1(r.month), 1000, r.pay, QString::fromUtf8(r.job));
        insertSet(QStringLiteral("其他"));
        insertItem(QStringLiteral("其他"), 1, QStringLiteral("奖金"));
        // If the set filter were lost, E1 would total 1294.75 instead of 295.75 in 岗位工资.
        insertSheetRow(QStringLiteral("其他"), QStringLiteral("E1"), QStringLiteral("2024-05"), 999, 999, QStringLiteral("车工"));
    }
    void insertSet(const QString &name)
    {
        db().exec(QStringLiteral("insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"), {name, false});
    }
    void insertItem(const QString &set, int number, const QString &name)
    {
        // The number ties an item to its pay column: 序号 2 is read from [工资2].
        db().exec(QStringLiteral("insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示]) values (?,?,?,2,70,?)"),
                  {set, number, name, true});
    }
    void insertSheetRow(const QString &set, const QString &no, const QString &month, double basic, double pay, const QVariant &job,
                        const QString &department = QStringLiteral("总公司\\生产部"))
    {
        db().exec(QStringLiteral("insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[职务],[工资1],[工资2]) "
                    "values (?,?,?,?,?,?,?,?)"),
                  {set, month, no, QStringLiteral("姓名") + no, department, job, basic, pay});
    }

    // Mid-June 2024 gives the preset range boxes and the printed date known values.
    FixedClock clock{QDateTime(QDate(2024, 6, 15), QTime(9, 0))};
};
