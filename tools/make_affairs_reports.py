#!/usr/bin/env python3
"""Writes the print templates of rewards and penalties and of assessments into report/.

  jiangcheng  奖惩报表: the reward and penalty list, A4 landscape, with the
              amounts summed in the footer (penalties count negative, as stored)
  kaohe       考核报表: the assessment list, A4 landscape

Usage: tools/make_affairs_reports.py [report folder]   (default: report/ of
the source tree). Standard library only; the table layout is the transfer
lists' (make_transfer_reports.py), geometry in millimetres.
"""

from make_transfer_reports import list_table
from reportkit import write_templates

# The amount as the list shows it: penalties with their minus sign.
SIGNED_MONEY = "￥,0.00;-￥,0.00"

REWARD_COLUMNS = [("员工编号", "员工编号", 20, "left", ""), ("员工姓名", "员工姓名", 20, "left", ""),
                  ("所属部门", "所属部门", 45, "left", ""), ("奖惩项目", "奖惩项目", 30, "left", ""),
                  ("奖惩类型", "奖惩类型", 18, "center", ""), ("奖惩金额", "奖惩金额", 28, "right", SIGNED_MONEY),
                  ("奖惩日期", "奖惩日期", 22, "left", ""), ("所属月份", "所属月份", 18, "center", ""),
                  ("备注", "备注", 76, "left", "")]

ASSESSMENT_COLUMNS = [("员工编号", "员工编号", 20, "left", ""), ("员工姓名", "员工姓名", 20, "left", ""),
                      ("所属部门", "所属部门", 45, "left", ""), ("考核项目", "考核项目", 28, "left", ""),
                      ("考核期间", "考核期间", 22, "left", ""), ("考核等级", "考核等级", 18, "center", ""),
                      ("考核分值", "考核分值", 18, "right", ""), ("评价人", "评价人", 20, "left", ""),
                      ("考核日期", "考核日期", 22, "left", ""), ("考核评价", "考核评价", 64, "left", "")]


def with_sum(tpl, field):
    """The table with `field` summed in the footer, in the column's own format."""
    for column in tpl["table"]["columns"]:
        if column["field"] == field:
            column["footer"] = "sum"
            return tpl
    raise KeyError(field)


def templates():
    return {
        "jiangcheng": with_sum(list_table("奖惩报表", REWARD_COLUMNS, "员工编号", "员工姓名"), "奖惩金额"),
        "kaohe": list_table("考核报表", ASSESSMENT_COLUMNS, "员工编号", "员工姓名"),
    }


def main():
    write_templates(templates())


if __name__ == "__main__":
    main()
