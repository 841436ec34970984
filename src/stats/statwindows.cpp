#include "statwindows.h"

#include "fenxi.h"
#include "fenxiWp.h"

#include "frame/shell/shellcontext.h"

void registerStatWindows(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmFenxi"), [](ShellContext &ctx) { return new TfrmFenxi(ctx); });
    windows.add(QStringLiteral("TfrmFenxiWp"), [](ShellContext &ctx) { return new TfrmFenxiWp(ctx); });
}
