#!/usr/bin/env python3
"""Writes the print templates of attendance into report/.

  kaoqin  日常考勤记录: the daily attendance records, A4 landscape, with the
          values summed

Usage: tools/make_attendance_reports.py [report folder]   (default: report/ of
the source tree). Standard library only; the table layout is the transfer
lists' (make_transfer_reports.py), geometry in millimetres.
"""

from make_affairs_reports import with_sum
from make_transfer_reports import list_table
from reportkit import write_templates

DAILY_COLUMNS = [("员工编号", "员工编号", 20, "left", ""), ("员工姓名", "员工姓名", 20, "left", ""),
                 ("所属部门", "所属部门", 50, "left", ""), ("考勤项目", "考勤项目", 28, "left", ""),
                 ("项目数值", "项目数值", 20, "right", "0.##"), ("考勤日期", "考勤日期", 22, "left", ""),
                 ("起始日期", "起始日期", 22, "left", ""), ("结束日期", "结束日期", 22, "left", ""),
                 ("所属月份", "所属月份", 18, "center", ""), ("备注", "备注", 55, "left", "")]


def templates():
    return {
        # "合计" under the number and the count under the name, as the list's footer.
        "kaoqin": with_sum(list_table("日常考勤记录", DAILY_COLUMNS, "员工编号", "员工姓名"), "项目数值"),
    }


def main():
    write_templates(templates())


if __name__ == "__main__":
    main()
