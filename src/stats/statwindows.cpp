/*
 * Fills the window registry with the statistics windows, pairing a name with a factory that takes
 * the shell context and returns a new window. Most entries are small lambdas around a constructor,
 * some hand over an existing factory function, and two loops register families that share one
 * factory. The lambdas create their window only when called, so registering costs no window and no
 * database access by them.
 */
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

using namespace Qt::StringLiterals;

// In the lambdas that construct a class of their own, the name repeats the class name exactly,
// including its mix of "Fenxi" and "fenxi". Keep the spelling when adding or renaming an entry.
void registerStatWindows(WindowRegistry &windows)
{
    windows.add(u"TfrmFenxi"_s, [](ShellContext &ctx) { return new TfrmFenxi(ctx); });
    windows.add(u"TfrmFenxiWp"_s, [](ShellContext &ctx) { return new TfrmFenxiWp(ctx); });
    windows.add(u"TfrmFenxiGj"_s, [](ShellContext &ctx) { return new TfrmFenxiGj(ctx); });
    windows.add(u"TfrmfenxiGjelse"_s, [](ShellContext &ctx) { return new TfrmfenxiGjelse(ctx); });
    windows.add(u"TfrmFenxiZdy"_s, newFenxiZdy);
    windows.add(u"TfrmfenxiZdyElse"_s, newFenxiZdyElse);
    // One editor class serves three code tables. The function pointer is captured by value and
    // spec() runs twice: once now for the name, and again whenever a window is made, so each
    // editor receives its own specification.
    for (CodeTableSpec (*spec)() : {setAgeSpec, setGlSpec, setBglSpec})
        windows.add(spec().name, [spec](ShellContext &ctx) { return new CodeTableEditor(ctx, spec()); });
    windows.add(u"TfrmFenxiBz"_s, [](ShellContext &ctx) { return new TfrmFenxiBz(ctx); });
    windows.add(u"TfrmFenxiLd"_s, [](ShellContext &ctx) { return new TfrmFenxiLd(ctx); });
    // This window takes the database alone, not the whole shell context.
    windows.add(u"TfrmfenxiLdGs"_s, [](ShellContext &ctx) { return new TfrmfenxiLdGs(ctx.dm.db()); });
    windows.add(u"TfrmFenxiGz"_s, [](ShellContext &ctx) { return new TfrmFenxiGz(ctx); });
    windows.add(u"TfrmfenxiGzXm"_s, [](ShellContext &ctx) { return new TfrmfenxiGzXm(ctx); });
    windows.add(u"TfrmfenxiGzGc"_s, [](ShellContext &ctx) { return new TfrmfenxiGzGc(ctx); });
    windows.add(u"TfrmfenxiGzZz"_s, [](ShellContext &ctx) { return new TfrmfenxiGzZz(ctx); });
    windows.add(u"TfrmfenxiGzElse"_s, [](ShellContext &ctx) { return new TfrmfenxiGzElse(ctx); });
    windows.add(u"TfrmFenxiGzhb"_s, [](ShellContext &ctx) { return new TfrmFenxiGzhb(ctx); });
    windows.add(u"TfrmfenxiGzhbUn"_s, [](ShellContext &ctx) { return new TfrmfenxiGzhbUn(ctx); });
    windows.add(u"TfrmfenxiJczdy"_s, [](ShellContext &) { return new TfrmfenxiJczdy; });
    // The window name is copied into the lambda, which outlives the loop and the member it came
    // from; capturing the reference would leave it dangling. The shared factory tells the windows
    // apart by that name.
    for (const FieldStatMember &member : moduleStatMembers())
        windows.add(member.window, [window = member.window](ShellContext &ctx) { return newModuleStatForm(ctx, window); });
    windows.add(u"TfrmfenxiLizhi"_s, [](ShellContext &ctx) { return new TfrmfenxiLizhi(ctx); });
    windows.add(u"TfrmFenxiJchx"_s, [](ShellContext &ctx) { return new TfrmFenxiJchx(ctx); });
    windows.add(u"TfrmfenxibxHx"_s, [](ShellContext &ctx) { return new TfrmfenxibxHx(ctx); });
    windows.add(u"TfrmFenxibxBm"_s, [](ShellContext &ctx) { return new TfrmFenxibxBm(ctx); });
    windows.add(u"TfrmfenxiKaoqin"_s, [](ShellContext &ctx) { return new TfrmfenxiKaoqin(ctx); });
    windows.add(u"TfrmFenxiJcEasy"_s, newRewardStatForm);
}
