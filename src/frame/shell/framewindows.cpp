/*
 * Fills the window registry with named factories for the frame's windows. A factory receives the
 * shell context and passes on what its window takes: the whole context, the data module or
 * nothing. The query builders also get two callbacks that look up the shared picker dialogs by
 * name when a department or date is wanted. Some windows take another registered window, which
 * their factory fetches from the same registry.
 */
#include "framewindows.h"

#include "autoDlg.h"
#include "mainDlg.h"
#include "shellcontext.h"

#include "frame/dialogs/addBookTypeDlg.h"
#include "frame/dialogs/departDlg.h"
#include "frame/dialogs/drDlg.h"
#include "frame/dialogs/inputDateDlg.h"
#include "frame/dialogs/newMonthDlg.h"
#include "frame/dialogs/setNumLengthDlg.h"
#include "frame/dialogs/showPicDlg.h"
#include "frame/dialogs/zhaoxiangDlg.h"
#include "frame/dm.h"
#include "frame/loginDlg.h"
#include "frame/query/findDlg.h"
#include "frame/query/findEasyDlg.h"
#include "frame/query/findElseDlg.h"
#include "frame/query/selYgDlg.h"

using namespace Qt::StringLiterals;

namespace {

// The query builders pick departments and dates with the shared dialogs.
template <typename Builder>
Builder *withPickers(Builder *builder, WindowRegistry &windows)
{
    // Captures the registry and not the dialog, so the lookup happens at the moment of picking;
    // the registry has to outlive the builder. Without the dialog the builder gets nullopt.
    builder->pickDepartment = [&windows]() -> std::optional<QString> {
        auto *picker = windows.as<TfrmDepart>(u"TfrmDepart"_s);
        return picker ? picker->choose() : std::nullopt;
    };
    // The pickDate called inside is the free function, not the builder's member being assigned
    // here.
    builder->pickDate = [&windows](const QDate &current) -> std::optional<QDate> {
        auto *dialog = windows.as<TfrmInputDate>(u"TfrmInputDate"_s);
        return dialog ? pickDate(*dialog, QVariant(current)) : std::nullopt;
    };
    return builder;
}

} // namespace

void registerFrameWindows(WindowRegistry &windows)
{
    windows.add(u"TfrmMain"_s, [](ShellContext &ctx) { return new TfrmMain(ctx); });
    windows.add(u"TfrmLogin"_s, [](ShellContext &ctx) { return new TfrmLogin(ctx.dm); });
    windows.add(u"TfrmDepart"_s, [](ShellContext &ctx) { return new TfrmDepart(ctx.dm); });
    windows.add(u"TfrmAddBookType"_s, [](ShellContext &) { return new TfrmAddBookType; });
    windows.add(u"TfrmDr"_s, [](ShellContext &ctx) { return new TfrmDr(ctx.dm); });
    windows.add(u"TfrmInputDate"_s, [](ShellContext &) { return new TfrmInputDate; });
    windows.add(u"TfrmNewMonth"_s, [](ShellContext &) { return new TfrmNewMonth; });
    windows.add(u"TfrmSetNumLength"_s, [](ShellContext &ctx) { return new TfrmSetNumLength(ctx.dm); });
    windows.add(u"TfrmshowPic"_s, [](ShellContext &) { return new TfrmshowPic; });
    windows.add(u"TfrmZhaoxiang"_s, [](ShellContext &) { return new TfrmZhaoxiang; });
    windows.add(u"TfrmZhtj"_s, [](ShellContext &ctx) { return new TfrmZhtj(ctx.dm); });
    // Tfrmfind takes TfrmZhtj by reference, so that name must stay registered with that type.
    windows.add(u"Tfrmfind"_s, [](ShellContext &ctx) {
        return withPickers(new Tfrmfind(ctx.dm, *ctx.windows.as<TfrmZhtj>(u"TfrmZhtj"_s)), ctx.windows);
    });
    windows.add(u"TfrmFindElse"_s,
                [](ShellContext &ctx) { return withPickers(new TfrmFindElse(ctx.dm), ctx.windows); });
    windows.add(u"TfrmfindZp"_s, [](ShellContext &ctx) { return withPickers(new TfrmfindZp(ctx.dm), ctx.windows); });
    windows.add(u"TfrmfindEasy"_s, [](ShellContext &) { return new TfrmfindEasy; });
    // The lookups chain: creating TfrmSelYg asks for Tfrmfind, whose own factory asks for
    // TfrmZhtj.
    windows.add(u"TfrmSelYg"_s, [](ShellContext &ctx) {
        return new TfrmSelYg(ctx.dm, *ctx.windows.as<Tfrmfind>(u"Tfrmfind"_s));
    });
    registerStartNotice(windows);
}
