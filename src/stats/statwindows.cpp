#include "statwindows.h"

#include "fenxiWp.h"

#include "frame/shell/shellcontext.h"

void registerStatWindows(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmFenxiWp"), [](ShellContext &ctx) { return new TfrmFenxiWp(ctx); });
}
