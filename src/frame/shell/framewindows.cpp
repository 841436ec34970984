#include "framewindows.h"

#include "mainDlg.h"
#include "shellcontext.h"

#include "frame/dm.h"
#include "frame/loginDlg.h"

void registerFrameWindows(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmMain"), [](ShellContext &ctx) { return new TfrmMain(ctx); });
    windows.add(QStringLiteral("TfrmLogin"), [](ShellContext &ctx) { return new TfrmLogin(ctx.dm); });
}
