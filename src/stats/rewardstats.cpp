/*
 * Describes the reward statistics as data: which table is counted, which column is summed, how
 * rows may be grouped and which charts are drawn. FieldStatForm is built on that description, and
 * newRewardStatForm joins the two.
 */
#include "rewardstats.h"

#include "fieldstatform.h"

using namespace Qt::StringLiterals;

namespace {

// Splits at every comma and trims nothing, so the lists below must hold no blanks around the
// commas.
QStringList split(const char *items)
{
    return QString::fromUtf8(items).split(QLatin1Char(','));
}

} // namespace

FieldStatMember rewardStatMember()
{
    FieldStatMember m{.window = u"TfrmFenxiJcEasy"_s,
                      .caption = u"奖惩统计分析"_s,
                      .table = u"奖惩管理"_s,
                      .countField = u"次数"_s,
                      .titles = {u"次数"_s, u"金额"_s},
                      .measure = u"奖惩金额"_s,
                      .firstTitle = u"奖惩项目"_s,
                      .simple = split("奖惩项目,奖惩类型,所属部门,员工编号,员工姓名,所属月份"),
                      .pickerColumns = split("奖惩项目,奖惩类型"),
                      .printHeader = u"奖惩统计分析"_s,
                      .measureAs = u"金额"_s};
    // Caption, grouped columns, then the column that labels the bars, here one of the grouped
    // ones.
    m.combos = {
        {u"按员工编号|员工姓名"_s, split("员工编号,员工姓名"), u"员工编号"_s},
        {u"按所属部门|所属月份"_s, split("所属部门,所属月份"), u"所属部门"_s},
        {u"按所属月份|所属部门"_s, split("所属月份,所属部门"), u"所属月份"_s},
        {u"按所属月份|员工编号|员工姓名"_s, split("所属月份,员工编号,员工姓名"), u"所属月份"_s},
    };
    m.comboPicker = split("员工编号,员工姓名,所属部门,奖惩项目,奖惩类型,所属月份");
    m.charts = {
        {u"统计次数"_s, u"Chart2"_s, u"次数统计"_s, u"打印统计次数图"_s, false},
        {u"统计金额"_s, u"Chart3"_s, u"金额统计"_s, u"打印统计金额图"_s, true},
    };
    m.fitExtra = 30;
    m.plainPrint = true;
    return m;
}

FieldStatForm *newRewardStatForm(ShellContext &ctx)
{
    return new FieldStatForm(ctx, rewardStatMember());
}
