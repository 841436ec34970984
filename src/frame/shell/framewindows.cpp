#include "framewindows.h"

#include "mainDlg.h"
#include "shellcontext.h"

#include "frame/dialogs/addBookTypeDlg.h"
#include "frame/dialogs/departDlg.h"
#include "frame/dialogs/inputDateDlg.h"
#include "frame/dialogs/setNumLengthDlg.h"
#include "frame/dialogs/showPicDlg.h"
#include "frame/dm.h"
#include "frame/loginDlg.h"

void registerFrameWindows(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmMain"), [](ShellContext &ctx) { return new TfrmMain(ctx); });
    windows.add(QStringLiteral("TfrmLogin"), [](ShellContext &ctx) { return new TfrmLogin(ctx.dm); });
    windows.add(QStringLiteral("TfrmDepart"), [](ShellContext &ctx) { return new TfrmDepart(ctx.dm); });
    windows.add(QStringLiteral("TfrmAddBookType"), [](ShellContext &) { return new TfrmAddBookType; });
    windows.add(QStringLiteral("TfrmInputDate"), [](ShellContext &) { return new TfrmInputDate; });
    windows.add(QStringLiteral("TfrmSetNumLength"), [](ShellContext &ctx) { return new TfrmSetNumLength(ctx.dm); });
    windows.add(QStringLiteral("TfrmshowPic"), [](ShellContext &) { return new TfrmshowPic; });
}
