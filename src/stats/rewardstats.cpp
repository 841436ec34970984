#include "rewardstats.h"

#include "fieldstatform.h"

namespace {

using S = QString;

QStringList split(const char *items)
{
    return S::fromUtf8(items).split(QLatin1Char(','));
}

} // namespace

FieldStatMember rewardStatMember()
{
    FieldStatMember m{.window = S("TfrmFenxiJcEasy"),
                      .caption = S("奖惩统计分析"),
                      .table = S("奖惩管理"),
                      .countField = S("次数"),
                      .titles = {S("次数"), S("金额")},
                      .measure = S("奖惩金额"),
                      .firstTitle = S("奖惩项目"),
                      .simple = split("奖惩项目,奖惩类型,所属部门,员工编号,员工姓名,所属月份"),
                      .pickerColumns = split("奖惩项目,奖惩类型"),
                      .printHeader = S("奖惩统计分析"),
                      .measureAs = S("金额")};
    m.combos = {
        {S("按员工编号|员工姓名"), split("员工编号,员工姓名"), S("员工编号")},
        {S("按所属部门|所属月份"), split("所属部门,所属月份"), S("所属部门")},
        {S("按所属月份|所属部门"), split("所属月份,所属部门"), S("所属月份")},
        {S("按所属月份|员工编号|员工姓名"), split("所属月份,员工编号,员工姓名"), S("所属月份")},
    };
    m.comboPicker = split("员工编号,员工姓名,所属部门,奖惩项目,奖惩类型,所属月份");
    m.charts = {
        {S("统计次数"), S("Chart2"), S("次数统计"), S("打印统计次数图"), false},
        {S("统计金额"), S("Chart3"), S("金额统计"), S("打印统计金额图"), true},
    };
    m.fitExtra = 30;
    m.plainPrint = true;
    return m;
}

FieldStatForm *newRewardStatForm(ShellContext &ctx)
{
    return new FieldStatForm(ctx, rewardStatMember());
}
