#include "navigator.h"

#include "departSetDlg.h"
#include "departbz.h"
#include "gongsi.h"
#include "history.h"
#include "initDlg.h"
#include "jkrizhi.h"
#include "maintenance.h"
#include "manager.h"
#include "setzd.h"
#include "tixingDlg.h"
#include "zhiwu.h"
#include "zzjgt.h"

#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"

void registerAdminPages(WindowRegistry &windows)
{
    using S = QString;
#define R(flag) &OperatorState::flag
    // Every entry needs 系统设置; 单位信息 writes no history line.
    PageSpec settings{S("TfrmSunSz"), S("系统设置"), {}};
    settings.entries << windowEntry(S("Image11"), S("组织机构图"), {R(rightSysSet)}, S("进入【组织机构图】"), S("TfrmZzjgt"))
                     << windowEntry(S("Image1"), S("单位信息"), {R(rightSysSet)}, {}, S("TfrmGongSi"))
                     << windowEntry(S("Image5"), S("岗位职务"), {R(rightSysSet)}, S("进入【岗位职务设置】"), S("TfrmSetZhiwu"))
                     << windowEntry(S("Image8"), S("部门设置"), {R(rightSysSet)}, S("进入【部门设置】"), S("TfrmDepartSet"))
                     << windowEntry(S("Image4"), S("数据字典"), {R(rightSysSet)}, S("进入【数据字典设置】"), S("TfrmSetZd"))
                     << windowEntry(S("Image6"), S("自定界面"), {R(rightSysSet)}, S("进入【自定界面设置】"), S("TfrmRenshiJm"))
                     << windowEntry(S("Image7"), S("编号设置"), {R(rightSysSet)}, S("进入【编号设置】"), S("TfrmSetNumLength"))
                     << windowEntry(S("Image9"), S("提醒设置"), {R(rightSysSet)}, S("进入【提醒设置】"), S("TfrmSetTiXing"))
                     << windowEntry(S("Image10"), S("管理员设置"), {R(rightSysSet)}, S("进入【管理员设置】"), S("TfrmManager"))
                     << windowEntry(S("Image3"), S("数据初始化"), {R(rightSysSet)}, S("进入【数据初始化】"), S("TfrmInit"));
#undef R
    registerPage(windows, settings);
    registerPositionList(windows);
    registerDepartmentEditor(windows);
    registerEstablishmentDialog(windows);
    registerDictionaryEditor(windows);
    registerOperatorManager(windows);
    registerCompanyWindows(windows);
    registerDataInit(windows);
    registerOrgChart(windows);
    registerMaintenancePages(windows);
    registerWorkLogWindows(windows);
    registerHistoryViewer(windows);
    registerReminderCentre(windows);
}
