#!/usr/bin/python3
# Writes sample.xls (BIFF8) with python3-xlwt: the same sheet as sample.xlsx.
import datetime
import os

import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("员工")
date = xlwt.easyxf(num_format_str="yyyy-mm-dd")
datetime_style = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm:ss")

for c, title in enumerate(["编号", "姓名", "金额", "备注", "入职日期", "打卡时间"]):
    sheet.write(0, c, title)
sheet.write(1, 0, 1001.0)
sheet.write(1, 1, "张三")
sheet.write(1, 2, 2.5)
# D2 stays empty
sheet.write(1, 4, datetime.date(2024, 1, 31), date)
sheet.write(1, 5, datetime.datetime(2024, 1, 31, 8, 30, 15), datetime_style)
sheet.write(2, 0, 1002)
sheet.write(2, 1, "李四 Li")
sheet.write(2, 2, -0.125)
sheet.write(2, 3, "外聘")

book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample.xls"))
