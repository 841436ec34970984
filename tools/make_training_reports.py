#!/usr/bin/env python3
"""Writes the print templates of the training plan window into report/.

  pcjh    培训计划表: the plan list, A4 landscape, with the planned costs summed
  pcjhry  参加培训人员名单: the participants of a plan, each row under the
          plan's name, A4 landscape

Usage: tools/make_training_reports.py [report folder]   (default: report/ of
the source tree). Standard library only; the table layout is the transfer
lists' (make_transfer_reports.py), geometry in millimetres.
"""

import os
import sys

from make_affairs_reports import with_sum
from make_archive_cards import check_within_width, encode
from make_transfer_reports import MONEY, list_table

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
        # The plans are counted under their names; there is no number column.
        "pcjh": with_sum(list_table("培训计划表", PLAN_COLUMNS, None, "培训计划"), "计划费用"),
        "pcjhry": list_table("参加培训人员名单", PARTICIPANT_COLUMNS, "员工编号", "员工姓名"),
    }


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                "report")
    for name, tpl in templates().items():
        check_within_width(name, tpl)
        path = os.path.join(folder, name + ".json")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(encode(tpl))
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
