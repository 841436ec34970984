#include "statwindows.h"

#include "attendancestats.h"
#include "bandeditors.h"
#include "crosstabform.h"
#include "crosstabpicker.h"
#include "fenxi.h"
#include "fenxiBz.h"
#include "fenxiLd.h"
#include "fenxiLdGs.h"
#include "fenxiWp.h"
#include "fieldpicker.h"
#include "fieldstatform.h"
#include "itemcrossform.h"
#include "leavers.h"
#include "mergedstats.h"
#include "rewardstats.h"
#include "salaryanalysisforms.h"
#include "salarystats.h"
#include "wagestats.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"

void registerStatWindows(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmFenxi"), [](ShellContext &ctx) { return new TfrmFenxi(ctx); });
    windows.add(QStringLiteral("TfrmFenxiWp"), [](ShellContext &ctx) { return new TfrmFenxiWp(ctx); });
    windows.add(QStringLiteral("TfrmFenxiGj"), [](ShellContext &ctx) { return new TfrmFenxiGj(ctx); });
    windows.add(QStringLiteral("TfrmfenxiGjelse"), [](ShellContext &ctx) { return new TfrmfenxiGjelse(ctx); });
    windows.add(QStringLiteral("TfrmFenxiZdy"), newFenxiZdy);
    windows.add(QStringLiteral("TfrmfenxiZdyElse"), newFenxiZdyElse);
    for (CodeTableSpec (*spec)() : {setAgeSpec, setGlSpec, setBglSpec})
        windows.add(spec().name, [spec](ShellContext &ctx) { return new CodeTableEditor(ctx, spec()); });
    windows.add(QStringLiteral("TfrmFenxiBz"), [](ShellContext &ctx) { return new TfrmFenxiBz(ctx); });
    windows.add(QStringLiteral("TfrmFenxiLd"), [](ShellContext &ctx) { return new TfrmFenxiLd(ctx); });
    windows.add(QStringLiteral("TfrmfenxiLdGs"), [](ShellContext &ctx) { return new TfrmfenxiLdGs(ctx.dm.db()); });
    windows.add(QStringLiteral("TfrmFenxiGz"), [](ShellContext &ctx) { return new TfrmFenxiGz(ctx); });
    windows.add(QStringLiteral("TfrmfenxiGzXm"), [](ShellContext &ctx) { return new TfrmfenxiGzXm(ctx); });
    windows.add(QStringLiteral("TfrmfenxiGzGc"), [](ShellContext &ctx) { return new TfrmfenxiGzGc(ctx); });
    windows.add(QStringLiteral("TfrmfenxiGzZz"), [](ShellContext &ctx) { return new TfrmfenxiGzZz(ctx); });
    windows.add(QStringLiteral("TfrmfenxiGzElse"), [](ShellContext &ctx) { return new TfrmfenxiGzElse(ctx); });
    windows.add(QStringLiteral("TfrmFenxiGzhb"), [](ShellContext &ctx) { return new TfrmFenxiGzhb(ctx); });
    windows.add(QStringLiteral("TfrmfenxiGzhbUn"), [](ShellContext &ctx) { return new TfrmfenxiGzhbUn(ctx); });
    windows.add(QStringLiteral("TfrmfenxiJczdy"), [](ShellContext &) { return new TfrmfenxiJczdy; });
    for (const FieldStatMember &member : moduleStatMembers())
        windows.add(member.window, [window = member.window](ShellContext &ctx) { return newModuleStatForm(ctx, window); });
    windows.add(QStringLiteral("TfrmfenxiLizhi"), [](ShellContext &ctx) { return new TfrmfenxiLizhi(ctx); });
    windows.add(QStringLiteral("TfrmFenxiJchx"), [](ShellContext &ctx) { return new TfrmFenxiJchx(ctx); });
    windows.add(QStringLiteral("TfrmfenxibxHx"), [](ShellContext &ctx) { return new TfrmfenxibxHx(ctx); });
    windows.add(QStringLiteral("TfrmFenxibxBm"), [](ShellContext &ctx) { return new TfrmFenxibxBm(ctx); });
    windows.add(QStringLiteral("TfrmfenxiKaoqin"), [](ShellContext &ctx) { return new TfrmfenxiKaoqin(ctx); });
    windows.add(QStringLiteral("TfrmFenxiJcEasy"), newRewardStatForm);
}
