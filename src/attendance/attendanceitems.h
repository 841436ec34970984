#pragma once

#include "frame/records/codetableeditor.h"

class WindowRegistry;

// The attendance items window TfrmSetKqType ("考勤项目设置"), a list of
// [考勤项目] in 序号 order whose rows are edited in TfrmAddKqType; an item's
// formula is written in TfrmkaoqinGs from there.
CodeTableSpec attendanceItemsSpec();

void registerAttendanceItems(WindowRegistry &windows);
