#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

// The daily attendance records TfrmKaoqinRc and their edit window
// TfrmaddKqrc: one row of [考勤信息] per employee, entered item and date,
// with a value, a period and a remark. [所属月份] follows 考勤日期 at every
// save, also on every row a batch modify writes; the monthly sheet's summary
// adds the values per item, employee and month.
RecordModule dailyRecordsModule();

void registerDailyRecords(WindowRegistry &windows);
