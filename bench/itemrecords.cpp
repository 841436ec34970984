/*
 * Fills the reward, insurance and attendance tables with rows computed purely from the row number,
 * so the same employee count yields the same data. Each filler writes its item or type table
 * first, then hands insertRows a column list and a callback that splits row number r into employee
 * and month or type by division and remainder. Employee details are recomputed here and not read
 * back, so they hold only while these formulas agree with those that created the company.
 */
#include "itemrecords.h"

#include "company.h"

#include "platform/db/db.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList kDeps = {u"总公司\\销售部"_s, u"总公司\\生产部\\一车间"_s, u"总公司\\生产部\\二车间"_s, u"总公司\\财务部"_s};
const QStringList kNames = {u"张"_s, u"王"_s, u"李"_s, u"赵"_s, u"刘"_s, u"陈"_s};

// The columns every module record copies from the employee, and employee
// i's values of them as fillCompany wrote them.
const QStringList kIdentity = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s, u"身份证号"_s};

// Appends five values in the order of kIdentity, so callers start their column list with kIdentity
// and call this before binding anything else. Employee 7 becomes 王7 in 总公司\财务部, with an identity
// number ending in 0007; those endings repeat after 10,000 employees.
void appendIdentity(int i, QVariantList &binds)
{
    binds << companyNumber(i) << kNames.at(i % kNames.size()) + QString::number(i) << kDeps.at(i % kDeps.size())
          << u"职员"_s << u"11010119800101%1"_s.arg(i % 10000, 4, 10, QLatin1Char('0'));
}

// m counts from zero: 0 gives 2024-01 and 11 gives 2024-12.
QString month2024(int m)
{
    return u"2024-%1"_s.arg(m + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

QStringList rewardItemNames()
{
    return {u"加班"_s, u"全勤"_s, u"表彰"_s, u"创新"_s, u"节能"_s, u"安全"_s, u"师带徒"_s, u"合理化建议"_s, u"优秀员工"_s,
            u"突出贡献"_s, u"迟到"_s, u"早退"_s, u"旷工"_s, u"违纪"_s, u"事故"_s, u"投诉"_s, u"损耗"_s, u"缺勤"_s,
            u"脱岗"_s, u"违规操作"_s};
}

void addRewardYear(Db &db, int employees)
{
    const QStringList items = rewardItemNames();
    // The sign and kind depend on position alone, so the first ten names must remain the rewards.
    // Amounts run from 50 to 144.5, then from -20 to -67.25.
    const auto kindOf = [](int k) { return k < 10 ? u"奖励"_s : u"惩罚"_s; };
    const auto amountOf = [](int k) { return k < 10 ? 50.0 + 10.5 * k : -(20.0 + 5.25 * (k - 10)); };
    insertRows(db, u"奖惩项目"_s, {u"奖惩项目"_s, u"奖惩类型"_s, u"奖惩金额"_s}, int(items.size()),
               [&](int k, QVariantList &binds) { binds << items.at(k) << kindOf(k) << amountOf(k); });
    QStringList columns = kIdentity;
    columns << u"奖惩项目"_s << u"奖惩类型"_s << u"奖惩金额"_s << u"所属月份"_s;
    insertRows(db, u"奖惩管理"_s, columns, employees * 12, [&](int r, QVariantList &binds) {
        const int i = r / 12;
        const int m = r % 12;
        // Row 29 is employee 2 in month index 5, hence item 7 with 123.5 for 2024-06.
        const int k = (i + m) % int(items.size());
        appendIdentity(i, binds);
        binds << items.at(k) << kindOf(k) << amountOf(k) << month2024(m);
    });
}

void addInsurance(Db &db, int employees)
{
    const QStringList types = {u"养老保险"_s, u"医疗保险"_s, u"失业保险"_s, u"工伤保险"_s, u"生育保险"_s};
    // Both share arrays are indexed like types; they hold fractions, stored as percentages in the
    // type table.
    const double personal[] = {0.08, 0.02, 0.005, 0.0, 0.0};
    const double company[] = {0.16, 0.08, 0.005, 0.004, 0.008};
    // These five in place of the types a new database ships.
    db.exec(u"delete from [保险类型]"_s);
    insertRows(db, u"保险类型"_s, {u"保险类型"_s, u"个人支付比例"_s, u"单位支付比例"_s}, int(types.size()),
               [&](int t, QVariantList &binds) { binds << types.at(t) << personal[t] * 100 << company[t] * 100; });
    QStringList columns = kIdentity;
    columns << u"保险类型"_s << u"保险金额"_s << u"个人支付金额"_s << u"单位支付金额"_s << u"生效时间"_s << u"保险状态"_s;
    insertRows(db, u"保险管理"_s, columns, employees * int(types.size()), [&](int r, QVariantList &binds) {
        const int i = r / int(types.size());
        const int t = r % int(types.size());
        const double base = 4000.0 + (i % 20) * 150;
        appendIdentity(i, binds);
        // 生效时间 from 2023-01-01 over two years, so an accumulated range cuts through it.
        const int month = i % 24;
        // Employee 30 gets 2023-07-03; days stop at 28, so every month has a valid date.
        binds << types.at(t) << base << base * personal[t] << base * company[t]
              << u"%1-%2-%3"_s.arg(2023 + month / 12).arg(month % 12 + 1, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'))
              << u"投保中"_s;
    });
}

void addAttendanceYear(Db &db, int employees)
{
    constexpr int kItems = 20;
    insertRows(db, u"考勤项目"_s, {u"序号"_s, u"考勤项目"_s, u"初始值"_s, u"是否显示"_s, u"项目类型"_s}, kItems,
               [&](int k, QVariantList &binds) {
                   binds << k + 1 << (k < 10 ? u"出勤%1(天)"_s : u"加班%1(小时)"_s).arg(k + 1) << 60 << true << u"平时录入项目"_s;
               });
    QStringList columns = kIdentity;
    columns << u"所属月份"_s;
    for (int k = 1; k <= kItems; ++k)
        columns << u"考勤%1"_s.arg(k);
    insertRows(db, u"考勤管理"_s, columns, employees * 12, [&](int r, QVariantList &binds) {
        const int i = r / 12;
        const int m = r % 12;
        appendIdentity(i, binds);
        binds << month2024(m);
        // Must yield one value per 考勤 column, in the same order. Days range from 0 to 22, hours
        // from 0 to 8 in halves: employee 1, m 2, k 11 gives 1.5 in 考勤12.
        for (int k = 0; k < kItems; ++k)
            binds << (k < 10 ? double((i + m + k) % 23) : 0.5 * ((i * 7 + m + k) % 17));
    });
}
