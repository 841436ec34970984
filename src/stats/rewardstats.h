#pragma once

#include "modulestats.h"

class FieldStatForm;
struct ShellContext;

// 奖惩统计分析 TfrmFenxiJcEasy (maximised): the rows of [奖惩管理] counted
// (次数) and their 奖惩金额 summed (金额) per value of one column, of a
// combination of columns under 高级统计分析 or of the columns picked under
// 用户自定义搭配, in descending order of the first column with Null last;
// the bar charts "次数统计" and "金额统计" get a bar per row labelled by the
// combination's label column. The cross-tab picker offers 奖惩项目 and
// 奖惩类型. Every row counts: no scope and no period apply.
FieldStatMember rewardStatMember();

FieldStatForm *newRewardStatForm(ShellContext &ctx);
