#pragma once

// Salary sheet rows for the grouped statistics: set 生产 with 基本工资 (序号 1)
// and 岗位工资 (序号 2); E1 has 120.50, 80 and 95.25 in 岗位工资 over
// 2024-04..2024-06, E2 100 and 200 in 2024-04..05, E3 50 and 50 in
// 2024-05..06, all three in 总公司\生产部; a row of another set stays apart.
#include "frame/frame_fixture.h"

#include <QDateTime>

class SalaryStatData : public DataModuleTest {
protected:
    using S = QString;

    void prepare() override
    {
        signInToProduction();
        insertSet(S("生产"));
        insertItem(S("生产"), 2, S("岗位工资"));
        insertItem(S("生产"), 1, S("基本工资"));
        const struct {
            const char *no;
            const char *month;
            double pay;
            const char *job;
        } rows[] = {{"E1", "2024-04", 120.50, "车工"}, {"E1", "2024-05", 80, "车工"}, {"E1", "2024-06", 95.25, "车工"},
                    {"E2", "2024-04", 100, "钳工"},    {"E2", "2024-05", 200, "钳工"}, {"E3", "2024-05", 50, "车工"},
                    {"E3", "2024-06", 50, "车工"}};
        for (const auto &r : rows)
            insertSheetRow(S("生产"), S::fromLatin1(r.no), S::fromLatin1(r.month), 1000, r.pay, S::fromUtf8(r.job));
        insertSet(S("其他"));
        insertItem(S("其他"), 1, S("奖金"));
        insertSheetRow(S("其他"), S("E1"), S("2024-05"), 999, 999, S("车工"));
    }
    void insertSet(const S &name)
    {
        db().exec(S("insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"), {name, false});
    }
    void insertItem(const S &set, int number, const S &name)
    {
        db().exec(S("insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示]) values (?,?,?,2,70,?)"),
                  {set, number, name, true});
    }
    void insertSheetRow(const S &set, const S &no, const S &month, double basic, double pay, const QVariant &job,
                        const S &department = S("总公司\\生产部"))
    {
        db().exec(S("insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[职务],[工资1],[工资2]) "
                    "values (?,?,?,?,?,?,?,?)"),
                  {set, month, no, S("姓名") + no, department, job, basic, pay});
    }

    FixedClock clock{QDateTime(QDate(2024, 6, 15), QTime(9, 0))};
};
