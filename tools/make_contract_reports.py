#!/usr/bin/env python3
"""Writes the print templates of contracts, renewals and confirmations into report/.

  syhetong  试用合同报表: the contract list with the probation columns, A4 landscape
  sxhetong  转正合同报表: the contract list with the regular columns, A4 landscape
  xqhetong  合同续签报表: the renewal list, A4 landscape
  ygzz      员工转正报表: the confirmation list, A4 landscape

The two contract templates are two layouts of the same [合同管理] rows.

Usage: tools/make_contract_reports.py [report folder]   (default: report/ of
the source tree). Standard library only; the table layout is the transfer
lists' (make_transfer_reports.py), geometry in millimetres.
"""

from make_transfer_reports import MONEY, list_table
from reportkit import write_templates

# The columns every contract list starts with: state, who, and which contract.
CONTRACT_HEAD = [("合同状态", "状态", 12, "center", ""), ("员工编号", "员工编号", 17, "left", ""),
                 ("员工姓名", "员工姓名", 17, "left", ""), ("所属部门", "所属部门", 38, "left", ""),
                 ("合同编号", "合同编号", 22, "left", ""), ("合同名称", "合同名称", 28, "left", ""),
                 ("合同类型", "合同类型", 20, "left", ""), ("签约时间", "签约时间", 20, "left", "")]

PROBATION_COLUMNS = CONTRACT_HEAD + [
    ("试用生效时间", "试用生效时间", 22, "left", ""), ("试用到期时间", "试用到期时间", 22, "left", ""),
    ("试用期限", "期限(月)", 14, "right", ""), ("试用期基本工资", "试用工资", 22, "right", MONEY),
    ("备注", "备注", 22, "left", "")]

REGULAR_COLUMNS = CONTRACT_HEAD + [
    ("生效时间", "生效时间", 22, "left", ""), ("到期时间", "到期时间", 22, "left", ""),
    ("合同期限", "期限(月)", 14, "right", ""), ("转正后基本工资", "转正工资", 22, "right", MONEY),
    ("备注", "备注", 22, "left", "")]

RENEWAL_COLUMNS = [("合同编号", "合同编号", 20, "left", ""), ("员工编号", "员工编号", 16, "left", ""),
                   ("员工姓名", "员工姓名", 16, "left", ""), ("所属部门", "所属部门", 34, "left", ""),
                   ("合同类型", "合同类型", 18, "left", ""), ("续签类型", "续签类型", 18, "left", ""),
                   ("续签时间", "续签时间", 20, "left", ""), ("本次生效时间", "本次生效", 20, "left", ""),
                   ("本次到期时间", "本次到期", 20, "left", ""), ("本次合同期限", "本次期限", 15, "right", ""),
                   ("上次生效时间", "上次生效", 20, "left", ""), ("上次到期时间", "上次到期", 20, "left", ""),
                   ("上次合同期限", "上次期限", 15, "right", ""), ("备注", "备注", 25, "left", "")]

CONFIRMATION_COLUMNS = [("员工编号", "员工编号", 20, "left", ""), ("员工姓名", "员工姓名", 20, "left", ""),
                        ("所属部门", "所属部门", 45, "left", ""), ("职务", "职务", 20, "left", ""),
                        ("职称", "职称", 20, "left", ""), ("是否转正", "是否转正", 16, "center", ""),
                        ("转正时间", "转正时间", 22, "left", ""), ("试用期基本工资", "试用工资", 24, "right", MONEY),
                        ("转正后基本工资", "转正工资", 24, "right", MONEY), ("备注", "备注", 66, "left", "")]


def templates():
    return {
        "syhetong": list_table("试用合同报表", PROBATION_COLUMNS, "合同状态", "合同编号"),
        "sxhetong": list_table("转正合同报表", REGULAR_COLUMNS, "合同状态", "合同编号"),
        "xqhetong": list_table("合同续签报表", RENEWAL_COLUMNS, "合同编号", "员工姓名"),
        "ygzz": list_table("员工转正报表", CONFIRMATION_COLUMNS, "员工编号", "员工姓名"),
    }


def main():
    write_templates(templates())


if __name__ == "__main__":
    main()
