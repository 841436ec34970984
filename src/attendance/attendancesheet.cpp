#include "attendancesheet.h"

#include "frame/shell/shellcontext.h"

RecordModule attendanceSheetModule()
{
    return {};
}

void registerAttendanceSheet(WindowRegistry &)
{
}

void openAttendanceSheet(ShellContext &, const QString &)
{
}
