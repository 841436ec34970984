/*
 * Sets up the settings page and then calls the registration functions of the admin modules. The
 * page's entries refer to their windows by name, and the functions called after it supply windows
 * to the same registry. The page itself is complete before registerPage receives it.
 */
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

using namespace Qt::StringLiterals;

void registerAdminPages(WindowRegistry &windows)
{
// Shortens the pointers to members of OperatorState: R(rightSysSet) becomes
// &OperatorState::rightSysSet. It is undefined after the list so that the short name does not
// reach later code.
#define R(flag) &OperatorState::flag
    // Every entry needs 系统设置; 单位信息 writes no history line.
    PageSpec settings{u"TfrmSunSz"_s, u"系统设置"_s, {}};
    settings.entries << windowEntry(u"Image11"_s, u"组织机构图"_s, {R(rightSysSet)}, u"进入【组织机构图】"_s, u"TfrmZzjgt"_s)
                     << windowEntry(u"Image1"_s, u"单位信息"_s, {R(rightSysSet)}, {}, u"TfrmGongSi"_s)
                     << windowEntry(u"Image5"_s, u"岗位职务"_s, {R(rightSysSet)}, u"进入【岗位职务设置】"_s, u"TfrmSetZhiwu"_s)
                     << windowEntry(u"Image8"_s, u"部门设置"_s, {R(rightSysSet)}, u"进入【部门设置】"_s, u"TfrmDepartSet"_s)
                     << windowEntry(u"Image4"_s, u"数据字典"_s, {R(rightSysSet)}, u"进入【数据字典设置】"_s, u"TfrmSetZd"_s)
                     << windowEntry(u"Image6"_s, u"自定界面"_s, {R(rightSysSet)}, u"进入【自定界面设置】"_s, u"TfrmRenshiJm"_s)
                     << windowEntry(u"Image7"_s, u"编号设置"_s, {R(rightSysSet)}, u"进入【编号设置】"_s, u"TfrmSetNumLength"_s)
                     << windowEntry(u"Image9"_s, u"提醒设置"_s, {R(rightSysSet)}, u"进入【提醒设置】"_s, u"TfrmSetTiXing"_s)
                     << windowEntry(u"Image10"_s, u"管理员设置"_s, {R(rightSysSet)}, u"进入【管理员设置】"_s, u"TfrmManager"_s)
                     << windowEntry(u"Image3"_s, u"数据初始化"_s, {R(rightSysSet)}, u"进入【数据初始化】"_s, u"TfrmInit"_s);
#undef R
    registerPage(windows, settings);
    registerPositionList(windows);
    registerDepartmentEditor(windows);
    registerEstablishmentDialog(windows);
    registerDictionaryEditor(windows);
    // The name registered here, TfrmManager, must equal the one in the entry above, as the string
    // is the link between them.
    registerOperatorManager(windows);
    registerCompanyWindows(windows);
    registerDataInit(windows);
    registerOrgChart(windows);
    // Adds two pages of its own, 系统维护 and 帮助中心, besides their windows.
    registerMaintenancePages(windows);
    registerWorkLogWindows(windows);
    registerHistoryViewer(windows);
    registerReminderCentre(windows);
}
