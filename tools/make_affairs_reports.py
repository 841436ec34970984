#!/usr/bin/env python3
"""Writes the print templates of rewards and penalties, assessments and insurance into report/.

  jiangcheng  奖惩报表: the reward and penalty list, A4 landscape, with the
              amounts summed in the footer (penalties count negative, as stored)
  kaohe       考核报表: the assessment list, A4 landscape
  baoxian     保险报表: the insurance list, A4 landscape, with the base and
              both contributions summed
  zhengzhao   证照报表: the certificate list, A4 landscape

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


INSURANCE_COLUMNS = [("保险状态", "保险状态", 16, "center", ""), ("员工编号", "员工编号", 18, "left", ""),
                     ("员工姓名", "员工姓名", 18, "left", ""), ("所属部门", "所属部门", 52, "left", ""),
                     ("保险单号", "保险单号", 22, "left", ""), ("保险类型", "保险类型", 22, "left", ""),
                     ("保险金额", "保险基数", 24, "right", SIGNED_MONEY), ("保险周期", "保险周期", 17, "right", ""),
                     ("个人支付金额", "个人支付", 24, "right", SIGNED_MONEY),
                     ("单位支付金额", "单位支付", 24, "right", SIGNED_MONEY),
                     ("生效时间", "生效时间", 20, "left", ""), ("失效时间", "失效时间", 20, "left", "")]

CERTIFICATE_COLUMNS = [("员工编号", "员工编号", 18, "left", ""), ("员工姓名", "员工姓名", 18, "left", ""),
                       ("所属部门", "所属部门", 45, "left", ""), ("证照编号", "证照编号", 24, "left", ""),
                       ("证照名称", "证照名称", 36, "left", ""), ("证照类型", "证照类型", 24, "left", ""),
                       ("有无期限", "有无期限", 16, "center", ""), ("取证日期", "取证日期", 20, "left", ""),
                       ("生效日期", "生效日期", 20, "left", ""), ("到期日期", "到期日期", 20, "left", ""),
                       ("发证机关", "发证机关", 36, "left", "")]


def with_sum(tpl, *fields):
    """The table with each of `fields` summed in the footer, in the column's own format."""
    for field in fields:
        column = next((c for c in tpl["table"]["columns"] if c["field"] == field), None)
        if column is None:
            raise KeyError(field)
        column["footer"] = "sum"
    return tpl


def templates():
    return {
        "jiangcheng": with_sum(list_table("奖惩报表", REWARD_COLUMNS, "员工编号", "员工姓名"), "奖惩金额"),
        "kaohe": list_table("考核报表", ASSESSMENT_COLUMNS, "员工编号", "员工姓名"),
        "baoxian": with_sum(list_table("保险报表", INSURANCE_COLUMNS, "员工编号", "员工姓名"), "保险金额", "个人支付金额",
                           "单位支付金额"),
        "zhengzhao": list_table("证照报表", CERTIFICATE_COLUMNS, "员工编号", "员工姓名"),
    }


def main():
    write_templates(templates())


if __name__ == "__main__":
    main()
