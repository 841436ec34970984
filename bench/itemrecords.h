#pragma once

#include <QStringList>

class Db;

// A year of module records over the company of createCompany(db, employees)
// (employee i has the number companyNumber(i), the name and department
// fillCompany gives it), for the statistics of rewards, insurance and
// attendance. Each function writes in one transaction per table.

// The twenty items of [奖惩项目] addRewardYear writes, the ten 奖励 items first.
QStringList rewardItemNames();

// [奖惩项目]: ten 奖励 items (positive amounts) and ten 惩罚 items (negative
// amounts); [奖惩管理]: one record per employee and month of 2024, the item
// turning with the employee and the month, amounts with cents.
void addRewardYear(Db &db, int employees);

// [保险类型]: five types; [保险管理]: one record per employee and type with
// a base, the two shares and a 生效时间 spread over 2023 and 2024.
void addInsurance(Db &db, int employees);

// [考勤项目]: twenty items (序号 1..20); [考勤管理]: one row per employee and
// month of 2024 with 考勤1..考勤20 filled (whole days and hours with halves).
void addAttendanceYear(Db &db, int employees);
