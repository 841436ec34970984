#pragma once

#include <QString>
#include <QUrl>

class WindowRegistry;

// The maintenance page TfrmSunwh (系统维护) and the help page TfrmSunbz
// (帮助中心), with the dialogs they open: the password change TfrmEditpass,
// the lock screen TfrmZexit, the about box TfrmAbout and the user guide's
// help window TfrmHelp (使用帮助, which stays open beside the program). Only 历史操作记录
// (the history viewer TfrmHistory, registered by its own module) tests a
// right, rightHistory; no entry writes the history log.
void registerMaintenancePages(WindowRegistry &windows);

// The maker's web page (访问网站) and mail address (发送邮件).
QUrl makerWebAddress();
QString makerMailAddress();
// The new mail of 发送邮件: mailto:<address>?subject=Velkaro软件咨询.
QUrl makerMailLink();
