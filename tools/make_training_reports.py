#!/usr/bin/env python3
"""Writes the print templates of the training records and the training plan window into report/.

  peixun  培训报表: the training records, A4 landscape, with the hours and
          costs summed
  pcjh    培训计划表: the plan list, A4 landscape, with the planned costs summed
  pcjhry  参加培训人员名单: the participants of a plan, each row under the
          plan's name, A4 landscape

Usage: tools/make_training_reports.py [report folder]   (default: report/ of
the source tree). Standard library only; the table layout is the transfer
lists' (make_transfer_reports.py), geometry in millimetres.
"""

from make_affairs_reports import with_sum
from make_transfer_reports import MONEY, list_table
from reportkit import write_templates

RECORD_COLUMNS = [("培训课程", "培训课程", 22, "left", ""), ("员工编号", "员工编号", 18, "left", ""),
                  ("员工姓名", "员工姓名", 18, "left", ""), ("所属部门", "所属部门", 40, "left", ""),
                  ("培训计划", "培训计划", 28, "left", ""), ("培训机构", "培训机构", 24, "left", ""),
                  ("培训形式", "培训形式", 16, "left", ""), ("授课教师", "授课教师", 16, "left", ""),
                  ("授课时数", "授课时数", 16, "right", "0.##"), ("起始时间", "起始时间", 20, "left", ""),
                  ("结束时间", "结束时间", 20, "left", ""), ("培训费用", "培训费用", 22, "right", MONEY),
                  ("培训结果", "培训结果", 17, "left", "")]

PLAN_COLUMNS = [("培训计划", "培训计划", 36, "left", ""), ("主办部门", "主办部门", 28, "left", ""),
                ("培训课程", "培训课程", 20, "left", ""), ("培训类型", "培训类型", 16, "left", ""),
                ("培训形式", "培训形式", 16, "left", ""), ("培训机构", "培训机构", 24, "left", ""),
                ("培训地址", "培训地址", 28, "left", ""), ("授课教师", "授课教师", 16, "left", ""),
                ("授课时数", "授课时数", 14, "right", ""), ("计划费用", "计划费用", 20, "right", MONEY),
                ("起始时间", "起始时间", 20, "left", ""), ("结束时间", "结束时间", 20, "left", ""),
                ("参加人数", "参加人数", 14, "right", "")]

PARTICIPANT_COLUMNS = [("所属计划", "培训计划", 40, "left", ""), ("员工编号", "员工编号", 20, "left", ""),
                       ("员工姓名", "员工姓名", 20, "left", ""), ("所属部门", "所属部门", 50, "left", ""),
                       ("职务", "职务", 22, "left", ""), ("职称", "职称", 22, "left", ""),
                       ("工种", "工种", 22, "left", ""), ("等级", "等级", 18, "left", ""),
                       ("身份证号", "身份证号", 40, "left", "")]


def templates():
    return {
        # "合计" under the course and the count under the number, as the list's footer.
        "peixun": with_sum(list_table("培训报表", RECORD_COLUMNS, "培训课程", "员工编号"), "授课时数", "培训费用"),
        # The plans are counted under their names; there is no number column.
        "pcjh": with_sum(list_table("培训计划表", PLAN_COLUMNS, None, "培训计划"), "计划费用"),
        "pcjhry": list_table("参加培训人员名单", PARTICIPANT_COLUMNS, "员工编号", "员工姓名"),
    }


def main():
    write_templates(templates())


if __name__ == "__main__":
    main()
