#!/usr/bin/env python3
"""Writes the employee archive's print templates into report/.

The archive window prints these templates over its employee rows:

  dangAnKa       kind 一 card (basic data + 个人简介) of every employee
  dangAnKaB      kind 二 card (basic data + 社会关系, 学习经历, 工作经历,
                 奖励处分) of every employee
  dangAnKaBC     kind 二 card of the current employee
  dangAnKaKong   blank kind 一 card, filled in by hand
  dangAnKaBKong  blank kind 二 card
  jiuzhi         员工就职单 (job-entry form) of the current employee
  shangGang      工作证 badges of every employee, several to a page
  txl            员工通讯录, the address list of every employee

dangAnKaC (kind 一 card of the current employee) is built here too, but only
compared with report/dangAnKaC.json, never written: the kind 一 cards share
its items, so a difference means the two have drifted apart.

Usage: tools/make_archive_cards.py [report folder]   (default: report/ of the
source tree). Standard library only. Geometry is in millimetres; items are
placed from the top-left corner of the card, whose width is the printable
width of an A4 page with 15 mm margins (180 mm).
"""

import json
import os
import sys

PAGE_WIDTH = 180  # printable width of A4 portrait with 15 mm margins
LABEL_FILL = "#f0f0f0"
ROW = 8  # height of one line of the data grid


def number(value):
    """Whole numbers are written without a decimal point."""
    return int(value) if float(value).is_integer() else value


def font(family="宋体", size=10, bold=False):
    return {"family": family, "size": size, "bold": bold, "italic": False, "color": "#000000"}


def item(kind, key, value, x, y, width, height, fnt, align, valign, frame, fill=None,
         line_width=0.3, name="", fmt=None):
    out = {"type": kind, "name": name, key: value,
           "x": number(x), "y": number(y), "width": number(width), "height": number(height),
           "font": fnt, "align": align, "valign": valign}
    if fmt:
        out["format"] = fmt
    out["frame"] = frame
    if fill:
        out["fill"] = fill
    out["lineWidth"] = line_width
    return out


def label(text, x, y, width, height=ROW):
    """A caption cell: bold, centred, framed on a grey ground."""
    return item("text", "text", text, x, y, width, height, font(bold=True), "center", "center", True, LABEL_FILL)


def value(field, x, y, width, height=ROW, valign="center", fmt=None):
    """A framed cell showing a field of the employee."""
    return item("field", "field", field, x, y, width, height, font(), "left", valign, True, fmt=fmt)


def text(words, x, y, width, height, fnt=None, align="left", valign="center"):
    """A fixed text without a frame."""
    return item("text", "text", words, x, y, width, height, fnt or font(), align, valign, False)


def box(x, y, width, height, line_width=0.3):
    """An empty framed area (room to write in, or a border)."""
    return item("text", "text", "", x, y, width, height, font(), "left", "top", True, line_width=line_width)


def line(x, y, width, height=0, line_width=0.3):
    """A line from (x, y) to (x + width, y + height)."""
    return item("line", "field", "", x, y, width, height, font(), "left", "center", False, line_width=line_width)


def photo(x, y, width, height):
    """The photo view: the picture item "Picture1" over the field [Image]."""
    return item("picture", "field", "Image", x, y, width, height, font(), "center", "center", True,
                name="Picture1")


def pairs(rows, top, label_width, value_width):
    """Rows of two label/value pairs; a row of one pair spans the whole width.

    `rows` holds (caption, field) or (caption, field, display format) tuples;
    a row is one line high.
    """
    out = []
    for r, row in enumerate(rows):
        y = top + r * ROW
        x = 0
        for caption, field, *fmt in row:
            out.append(label(caption, x, y, label_width))
            width = value_width if len(row) > 1 else PAGE_WIDTH - label_width
            out.append(value(field, x + label_width, y, width, fmt=fmt[0] if fmt else None))
            x += label_width + value_width
    return out


# The basic data of an employee as the archive cards show it: five lines of
# two pairs beside the photo, then lines of two wider pairs and the address.
BESIDE_PHOTO = [
    [("编号", "编号"), ("姓名", "姓名")],
    [("性别", "性别"), ("出生日期", "出生日期")],
    [("民族", "民族"), ("籍贯", "籍贯")],
    [("身份证号", "身份证号"), ("政治面貌", "政治面貌")],
    [("婚否", "婚否"), ("健康状况", "健康状况")],
]
BELOW_PHOTO = [
    [("所属部门", "所属部门"), ("职务", "职务")],
    [("职称", "职称"), ("工种", "工种")],
    [("学历", "第一学历"), ("专业", "第一学历专业")],
    [("毕业院校", "第一学历毕业院校"), ("毕业时间", "毕业时间")],
    [("参加工作", "参加工作时间"), ("调入时间", "调入时间")],
    [("联系电话", "联系电话"), ("手机号码", "手机号码")],
    [("电子邮件", "电子邮件"), ("在职类别", "在职类别")],
    [("家庭地址", "家庭地址")],
]


def basic_data():
    """Basic data with the photo at the top right; 104 mm high."""
    top = pairs(BESIDE_PHOTO, 0, 20, 45)
    # The photo sits after the fifth line, where the card always had it.
    items = top + [photo(130, 0, 50, 40)] + pairs(BELOW_PHOTO, 40, 20, 70)
    return items, 40 + len(BELOW_PHOTO) * ROW


def memo_box(caption, field, top, height):
    """A titled framed box of a memo column, one entry a line."""
    return [label(caption, 0, top, 20, height), value(field, 20, top, PAGE_WIDTH - 20, height, valign="top")]


def card_kind_one():
    items, top = basic_data()
    items += memo_box("个人简介", "简历", top, 120)
    return items, top + 120


HISTORY_BOX = 35  # about seven lines of 10 pt each
HISTORIES = [("社会关系", "社会关系"), ("学习经历", "学习经历"), ("工作经历", "工作经历"), ("奖励处分", "奖励处分")]


def card_kind_two():
    items, top = basic_data()
    for caption, field in HISTORIES:
        items += memo_box(caption, field, top, HISTORY_BOX)
        top += HISTORY_BOX
    return items, top


def job_entry_form():
    """员工就职单: the new employee's data and the signatures of the hiring."""
    beside = [
        [("编号", "编号"), ("姓名", "姓名")],
        [("性别", "性别"), ("出生日期", "出生日期")],
        [("民族", "民族"), ("籍贯", "籍贯")],
        [("政治面貌", "政治面貌"), ("婚否", "婚否")],
    ]
    items = pairs(beside, 0, 20, 45)
    # The ID number is the one long value beside the photo.
    items += [label("身份证号", 0, 32, 20), value("身份证号", 20, 32, 110), photo(130, 0, 50, 40)]
    below = [
        [("所属部门", "所属部门"), ("职务", "职务")],
        [("职称", "职称"), ("工种", "工种")],
        [("第一学历", "第一学历"), ("专业", "第一学历专业")],
        [("毕业院校", "第一学历毕业院校"), ("毕业时间", "毕业时间")],
        [("参加工作", "参加工作时间"), ("调入时间", "调入时间")],
        [("联系电话", "联系电话"), ("手机号码", "手机号码")],
        [("在职类别", "在职类别"), ("基本工资", "基本工资", "0.00")],
        [("家庭地址", "家庭地址")],
    ]
    items += pairs(below, 40, 20, 70)
    top = 40 + len(below) * ROW

    # Two opinion boxes with room to write, signed and dated at their foot.
    opinion = 40
    # The longer caption is broken by hand where it reads well.
    for caption in ("部门意见", "人事部门\n意见"):
        items += [label(caption, 0, top, 20, opinion), box(20, top, PAGE_WIDTH - 20, opinion),
                  text("签字：　　　　　　　　　日期：　　　　年　　月　　日", 22, top + opinion - 9,
                       PAGE_WIDTH - 26, 7, align="right")]
        top += opinion
    sign = 14
    items += [label("领导签字", 0, top, 20, sign), box(20, top, 70, sign),
              label("日期", 90, top, 20, sign), box(110, top, 70, sign)]
    return items, top + sign


BADGE_WIDTH = 90
BADGE_HEIGHT = 55


def badge():
    """工作证: a 90 x 55 mm pass centred across the page, to be cut out."""
    left = (PAGE_WIDTH - BADGE_WIDTH) / 2
    items = [box(left, 0, BADGE_WIDTH, BADGE_HEIGHT, line_width=0.6),
             text("工作证", left, 3, BADGE_WIDTH, 10, font("黑体", 18, True), align="center"),
             line(left + 5, 14, BADGE_WIDTH - 10, 0, line_width=0.4),
             photo(left + 6, 18, 26, 32)]
    y = 19
    for caption, field in (("姓　名", "姓名"), ("编　号", "编号"), ("部　门", "所属部门"), ("职　务", "职务")):
        items += [text(caption, left + 36, y, 14, 7, font(bold=True)),
                  item("field", "field", field, left + 50, y, 35, 7, font(), "left", "center", False),
                  line(left + 50, y + 7, 35, 0, line_width=0.2)]
        y += 8
    return items, BADGE_HEIGHT


def header():
    return {"left": "", "center": "", "right": "打印日期：[Date]", "font": font(size=9)}


def footer(center=""):
    return {"left": "", "center": center, "right": "", "font": font(size=9)}


def page():
    return {"paper": "A4", "orientation": "portrait", "margins": {"left": 15, "top": 15, "right": 15, "bottom": 15}}


def card_template(title, rows, built, page_break=True, gap=0):
    items, height = built
    return {"title": title, "titleFont": font("黑体", 18, True), "pageHeader": header(), "pageFooter": footer(),
            "page": page(), "rows": rows, "layout": "card",
            "card": {"height": number(height), "gap": number(gap), "pageBreak": page_break, "items": items}}


def address_list():
    columns = [("编号", 12), ("姓名", 14), ("所属部门", 24), ("职务", 14), ("联系电话", 22), ("手机号码", 22),
               ("电子邮件", 36), ("家庭地址", 36)]
    assert sum(w for _, w in columns) <= PAGE_WIDTH
    table = {"rowHeight": 6, "frames": True, "headerFill": LABEL_FILL,
             "headerFont": font(size=9, bold=True), "bodyFont": font(size=9),
             "columns": [{"field": f, "caption": f, "width": w, "align": "left", "format": "", "footer": "none",
                          "footerText": ""} for f, w in columns]}
    return {"title": "员工通讯录", "titleFont": font("黑体", 18, True), "pageHeader": header(),
            "pageFooter": footer("第[Page]页 共[Pages]页"), "page": page(), "rows": "all", "layout": "table",
            "table": table}


def templates():
    one, two = card_kind_one(), card_kind_two()
    return {
        "dangAnKaC": card_template("员工档案卡", "current", one),
        "dangAnKa": card_template("员工档案卡", "all", one),
        "dangAnKaB": card_template("员工档案卡", "all", two),
        "dangAnKaBC": card_template("员工档案卡", "current", two),
        "dangAnKaKong": card_template("员工档案卡", "none", one),
        "dangAnKaBKong": card_template("员工档案卡", "none", two),
        "jiuzhi": card_template("员工就职单", "current", job_entry_form()),
        "shangGang": card_template("员工工作证", "all", badge(), page_break=False, gap=6),
        "txl": address_list(),
    }


def check_within_width(name, tpl):
    if tpl["layout"] != "card":
        return
    for cell in tpl["card"]["items"]:
        right = cell["x"] + cell["width"]
        bottom = cell["y"] + cell["height"]
        if cell["x"] < 0 or right > PAGE_WIDTH or bottom > tpl["card"]["height"]:
            sys.exit(f"{name}: item {cell.get('text', cell.get('field'))!r} lies outside the card")


def encode(tpl):
    return json.dumps(tpl, indent=4, ensure_ascii=False) + "\n"


KEPT = {"dangAnKaC"}  # shipped files compared with, never rewritten


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                "report")
    for name, tpl in templates().items():
        check_within_width(name, tpl)
        path = os.path.join(folder, name + ".json")
        if name in KEPT:
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    if f.read() != encode(tpl):
                        print(f"note: {path} differs from the kind 一 card written here; left as it is")
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(encode(tpl))
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
