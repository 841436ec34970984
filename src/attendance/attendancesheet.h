#pragma once

#include "frame/records/recordmodule.h"

#include <QString>

class QWidget;
class WindowRegistry;
struct ShellContext;

// The monthly attendance sheet TfrmKaoQin over [考勤管理].
RecordModule attendanceSheetModule();

// The card of the sheet's current row, TfrmKaoqinEdit ("修改考勤信息").
inline const QString kAttendanceCard = QStringLiteral("TfrmKaoqinEdit");
void registerAttendanceCard(WindowRegistry &windows);
void registerAttendanceSheet(WindowRegistry &windows);

// Opens the sheet to manage one month's rows of the operator's scope (the
// month window's 打开考勤信息), in front of `opener`; writes no history line.
void openAttendanceSheet(ShellContext &ctx, const QString &month, QWidget *opener = nullptr);
