#!/usr/bin/env python3
"""Writes the print templates of transfers, resignations and re-hires into report/.

  diaodong     员工调动报表: the transfer list as a table, A4 landscape
  diaodongDan  员工调动通知单: one transfer slip per listed transfer, two to a page
  lizhi        员工离职报表: the resignation list as a table, A4 landscape
  lizhiDan     员工离职单: one resignation slip per listed leaver
  fuzhi        员工复职报表: the re-hire list as a table, A4 landscape
  fuzhiDan     员工复职单: one re-hire slip per listed re-hire

Usage: tools/make_transfer_reports.py [report folder]   (default: report/ of
the source tree). Standard library only; the cells and page settings are the
archive cards' (make_archive_cards.py), geometry in millimetres.
"""

from make_archive_cards import LABEL_FILL, PAGE_WIDTH, ROW, box, font, footer, header, label, page, text, value
from reportkit import write_templates

LANDSCAPE_WIDTH = 277  # printable width of A4 landscape with 10 mm margins
MONEY = "0.00"


def list_table(title, columns, number_field, name_field):
    """A list as a table on A4 landscape: columns of (field, caption, width, align, format)."""
    assert sum(c[2] for c in columns) <= LANDSCAPE_WIDTH, title
    table = {"rowHeight": 6, "frames": True, "headerFill": LABEL_FILL,
             "headerFont": font(size=9, bold=True), "bodyFont": font(size=9),
             "columns": [{"field": f, "caption": c, "width": w, "align": a, "format": fmt,
                          "footer": "count" if f == name_field else ("text" if f == number_field else "none"),
                          "footerText": "合计" if f == number_field else ""}
                         for f, c, w, a, fmt in columns]}
    landscape = dict(page(), orientation="landscape", margins={"left": 10, "top": 10, "right": 10, "bottom": 10})
    return {"title": title, "titleFont": font("黑体", 18, True), "pageHeader": header(),
            "pageFooter": footer("第[Page]页 共[Pages]页"), "page": landscape, "rows": "all", "layout": "table",
            "table": table}


def leaver_list(title, own):
    """The resignation or re-hire list: who, where from, and the move's own columns."""
    columns = [("编号", "编号", 18, "left", ""), ("姓名", "姓名", 18, "left", ""),
               ("所属部门", "所属部门", 45, "left", ""), ("职务", "职务", 20, "left", ""),
               ("职称", "职称", 20, "left", ""), ("调入时间", "调入时间", 22, "left", ""),
               ("基本工资", "基本工资", 22, "right", MONEY)] + own
    return list_table(title, columns, "编号", "姓名")


LEAVER_OWN = [("离职类型", "离职类型", 22, "left", ""), ("离职时间", "离职时间", 22, "left", ""),
              ("备注", "离职说明", 68, "left", "")]
REHIRE_OWN = [("离职时间", "离职时间", 22, "left", ""), ("复职类型", "复职类型", 22, "left", ""),
              ("复职时间", "复职时间", 22, "left", ""), ("备注", "复职说明", 46, "left", "")]


def slip(title, rows, remark, signatures):
    """A slip of one move: the employee, the move, a remark and boxes to sign."""
    half = PAGE_WIDTH // 2
    items = [text(title, 0, 0, PAGE_WIDTH, 10, font("黑体", 14, True), "center")]
    top = 12
    for r, row in enumerate(rows):
        y = top + r * ROW
        for c, (caption, field, *fmt) in enumerate(row):
            x = c * half
            items.append(label(caption, x, y, 22))
            items.append(value(field, x + 22, y, half - 22, fmt=fmt[0] if fmt else None))
    top += len(rows) * ROW
    items += [label(remark, 0, top, 22, 2 * ROW), value("备注", 22, top, PAGE_WIDTH - 22, 2 * ROW, valign="top")]
    top += 2 * ROW
    sign_width = PAGE_WIDTH / len(signatures)
    for i, caption in enumerate(signatures):
        x = i * sign_width
        items.append(label(caption, x, top, sign_width))
        items.append(box(x, top + ROW, sign_width, 24))
        items.append(text("签字：　　　　日期：　　年　　月　　日", x + 2, top + ROW + 17, sign_width - 4, 6,
                          font(size=8)))
    top += ROW + 24
    return items, top + 6


EMPLOYEE_ROWS = [(("编号", "编号"), ("姓名", "姓名")),
                 (("所属部门", "所属部门"), ("职务", "职务")),
                 (("职称", "职称"), ("调入时间", "调入时间")),
                 (("基本工资", "基本工资", MONEY), ("身份证号", "身份证号"))]


def slips(built):
    items, height = built
    return {"title": "", "titleFont": font("黑体", 18, True), "pageHeader": header(),
            "pageFooter": footer(), "page": page(), "rows": "all", "layout": "card",
            "card": {"height": height, "gap": 8, "pageBreak": False, "items": items}}


TRANSFER_COLUMNS = [("员工编号", "编号", 18, "left", ""), ("员工姓名", "姓名", 18, "left", ""),
                    ("原部门", "原部门", 40, "left", ""), ("新部门", "新部门", 40, "left", ""),
                    ("原职务", "原职务", 20, "left", ""), ("新职务", "新职务", 20, "left", ""),
                    ("原基本工资", "原基本工资", 22, "right", MONEY), ("新基本工资", "新基本工资", 22, "right", MONEY),
                    ("调动类型", "调动类型", 20, "left", ""), ("调动时间", "调动时间", 22, "left", ""),
                    ("备注", "备注", 35, "left", "")]
TRANSFER_ROWS = [(("员工编号", "员工编号"), ("员工姓名", "员工姓名")),
                 (("原部门", "原部门"), ("新部门", "新部门")),
                 (("原职务", "原职务"), ("新职务", "新职务")),
                 (("原基本工资", "原基本工资", MONEY), ("新基本工资", "新基本工资", MONEY)),
                 (("调动类型", "调动类型"), ("调动时间", "调动时间"))]


def templates():
    return {
        "diaodong": list_table("员工调动报表", TRANSFER_COLUMNS, "员工编号", "员工姓名"),
        "diaodongDan": slips(slip("员工调动通知单", TRANSFER_ROWS, "备注", ["原部门意见", "新部门意见", "人事部门意见"])),
        "lizhi": leaver_list("员工离职报表", LEAVER_OWN),
        "lizhiDan": slips(slip("员工离职单", EMPLOYEE_ROWS + [(("离职类型", "离职类型"), ("离职时间", "离职时间"))],
                                      "离职说明", ["部门意见", "人事部门意见", "领导意见"])),
        "fuzhi": leaver_list("员工复职报表", REHIRE_OWN),
        "fuzhiDan": slips(slip("员工复职单", EMPLOYEE_ROWS + [(("离职类型", "离职类型"), ("离职时间", "离职时间")),
                                                                 (("复职类型", "复职类型"), ("复职时间", "复职时间"))],
                                      "复职说明", ["部门意见", "人事部门意见", "领导意见"])),
    }


def main():
    write_templates(templates())


if __name__ == "__main__":
    main()
