/*
 * Runs the subsystems' registrations one after another on the same registry, then connects the
 * shared record dialogs.
 */
#include "programwindows.h"

#include "admin/navigator.h"
#include "affairs/navigators.h"
#include "archive/addRenShiDlg.h"
#include "archive/renshiNavigator.h"
#include "attendance/navigator.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "office/navigators.h"
#include "recruit/navigator.h"
#include "salary/navigators.h"
#include "services.h"
#include "stats/statwindows.h"

void registerProgramWindows(WindowRegistry &windows)
{
    registerFrameWindows(windows);
    registerArchivePages(windows);
    // The starting values come from the affairs side and are handed in as an argument; the record
    // form's factory keeps a copy.
    registerArchiveRecordForm(windows, affairsStartingValues());
    registerAdminPages(windows);
    registerAffairsPages(windows);
    registerAttendancePages(windows);
    registerSalaryPages(windows);
    registerRecruitPages(windows);
    registerOfficePages(windows);
    registerStatWindows(windows);
    // The hooks set here look their dialogs up when called, so no window has to exist yet.
    wireRecordServices(windows);
}
