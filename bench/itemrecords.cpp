#include "itemrecords.h"

#include "company.h"

#include "platform/db/db.h"

namespace {

using S = QString;

const QStringList kDeps = {S("总公司\\销售部"), S("总公司\\生产部\\一车间"), S("总公司\\生产部\\二车间"), S("总公司\\财务部")};
const QStringList kNames = {S("张"), S("王"), S("李"), S("赵"), S("刘"), S("陈")};

// The columns every module record copies from the employee, and employee
// i's values of them as fillCompany wrote them.
const QStringList kIdentity = {S("员工编号"), S("员工姓名"), S("所属部门"), S("职务"), S("身份证号")};

void appendIdentity(int i, QVariantList &binds)
{
    binds << companyNumber(i) << kNames.at(i % kNames.size()) + QString::number(i) << kDeps.at(i % kDeps.size())
          << S("职员") << S("11010119800101%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
}

QString month2024(int m)
{
    return S("2024-%1").arg(m + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

QStringList rewardItemNames()
{
    return {S("加班"), S("全勤"), S("表彰"), S("创新"), S("节能"), S("安全"), S("师带徒"), S("合理化建议"), S("优秀员工"),
            S("突出贡献"), S("迟到"), S("早退"), S("旷工"), S("违纪"), S("事故"), S("投诉"), S("损耗"), S("缺勤"),
            S("脱岗"), S("违规操作")};
}

void addRewardYear(Db &db, int employees)
{
    const QStringList items = rewardItemNames();
    const auto kindOf = [](int k) { return k < 10 ? S("奖励") : S("惩罚"); };
    const auto amountOf = [](int k) { return k < 10 ? 50.0 + 10.5 * k : -(20.0 + 5.25 * (k - 10)); };
    insertRows(db, S("奖惩项目"), {S("奖惩项目"), S("奖惩类型"), S("奖惩金额")}, int(items.size()),
               [&](int k, QVariantList &binds) { binds << items.at(k) << kindOf(k) << amountOf(k); });
    QStringList columns = kIdentity;
    columns << S("奖惩项目") << S("奖惩类型") << S("奖惩金额") << S("所属月份");
    insertRows(db, S("奖惩管理"), columns, employees * 12, [&](int r, QVariantList &binds) {
        const int i = r / 12;
        const int m = r % 12;
        const int k = (i + m) % int(items.size());
        appendIdentity(i, binds);
        binds << items.at(k) << kindOf(k) << amountOf(k) << month2024(m);
    });
}

void addInsurance(Db &db, int employees)
{
    const QStringList types = {S("养老保险"), S("医疗保险"), S("失业保险"), S("工伤保险"), S("生育保险")};
    const double personal[] = {0.08, 0.02, 0.005, 0.0, 0.0};
    const double company[] = {0.16, 0.08, 0.005, 0.004, 0.008};
    // These five in place of the types a new database ships.
    db.exec(S("delete from [保险类型]"));
    insertRows(db, S("保险类型"), {S("保险类型"), S("个人支付比例"), S("单位支付比例")}, int(types.size()),
               [&](int t, QVariantList &binds) { binds << types.at(t) << personal[t] * 100 << company[t] * 100; });
    QStringList columns = kIdentity;
    columns << S("保险类型") << S("保险金额") << S("个人支付金额") << S("单位支付金额") << S("生效时间") << S("保险状态");
    insertRows(db, S("保险管理"), columns, employees * int(types.size()), [&](int r, QVariantList &binds) {
        const int i = r / int(types.size());
        const int t = r % int(types.size());
        const double base = 4000.0 + (i % 20) * 150;
        appendIdentity(i, binds);
        // 生效时间 from 2023-01-01 over two years, so an accumulated range cuts through it.
        const int month = i % 24;
        binds << types.at(t) << base << base * personal[t] << base * company[t]
              << S("%1-%2-%3").arg(2023 + month / 12).arg(month % 12 + 1, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'))
              << S("投保中");
    });
}

void addAttendanceYear(Db &db, int employees)
{
    constexpr int kItems = 20;
    insertRows(db, S("考勤项目"), {S("序号"), S("考勤项目"), S("初始值"), S("是否显示"), S("项目类型")}, kItems,
               [&](int k, QVariantList &binds) {
                   binds << k + 1 << (k < 10 ? S("出勤%1(天)") : S("加班%1(小时)")).arg(k + 1) << 60 << true << S("平时录入项目");
               });
    QStringList columns = kIdentity;
    columns << S("所属月份");
    for (int k = 1; k <= kItems; ++k)
        columns << S("考勤%1").arg(k);
    insertRows(db, S("考勤管理"), columns, employees * 12, [&](int r, QVariantList &binds) {
        const int i = r / 12;
        const int m = r % 12;
        appendIdentity(i, binds);
        binds << month2024(m);
        for (int k = 0; k < kItems; ++k)
            binds << (k < 10 ? double((i + m + k) % 23) : 0.5 * ((i * 7 + m + k) % 17));
    });
}
