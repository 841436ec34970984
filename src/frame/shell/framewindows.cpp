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

namespace {

// The query builders pick departments and dates with the shared dialogs.
template <typename Builder>
Builder *withPickers(Builder *builder, WindowRegistry &windows)
{
    builder->pickDepartment = [&windows]() -> std::optional<QString> {
        auto *picker = windows.as<TfrmDepart>(QStringLiteral("TfrmDepart"));
        return picker ? picker->choose() : std::nullopt;
    };
    builder->pickDate = [&windows](const QDate &current) -> std::optional<QDate> {
        auto *dialog = windows.as<TfrmInputDate>(QStringLiteral("TfrmInputDate"));
        return dialog ? pickDate(*dialog, QVariant(current)) : std::nullopt;
    };
    return builder;
}

} // namespace

void registerFrameWindows(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmMain"), [](ShellContext &ctx) { return new TfrmMain(ctx); });
    windows.add(QStringLiteral("TfrmLogin"), [](ShellContext &ctx) { return new TfrmLogin(ctx.dm); });
    windows.add(QStringLiteral("TfrmDepart"), [](ShellContext &ctx) { return new TfrmDepart(ctx.dm); });
    windows.add(QStringLiteral("TfrmAddBookType"), [](ShellContext &) { return new TfrmAddBookType; });
    windows.add(QStringLiteral("TfrmDr"), [](ShellContext &ctx) { return new TfrmDr(ctx.dm); });
    windows.add(QStringLiteral("TfrmInputDate"), [](ShellContext &) { return new TfrmInputDate; });
    windows.add(QStringLiteral("TfrmNewMonth"), [](ShellContext &) { return new TfrmNewMonth; });
    windows.add(QStringLiteral("TfrmSetNumLength"), [](ShellContext &ctx) { return new TfrmSetNumLength(ctx.dm); });
    windows.add(QStringLiteral("TfrmshowPic"), [](ShellContext &) { return new TfrmshowPic; });
    windows.add(QStringLiteral("TfrmZhaoxiang"), [](ShellContext &) { return new TfrmZhaoxiang; });
    windows.add(QStringLiteral("TfrmZhtj"), [](ShellContext &ctx) { return new TfrmZhtj(ctx.dm); });
    windows.add(QStringLiteral("Tfrmfind"), [](ShellContext &ctx) {
        return withPickers(new Tfrmfind(ctx.dm, *ctx.windows.as<TfrmZhtj>(QStringLiteral("TfrmZhtj"))), ctx.windows);
    });
    windows.add(QStringLiteral("TfrmFindElse"),
                [](ShellContext &ctx) { return withPickers(new TfrmFindElse(ctx.dm), ctx.windows); });
    windows.add(QStringLiteral("TfrmfindZp"), [](ShellContext &ctx) { return withPickers(new TfrmfindZp(ctx.dm), ctx.windows); });
    windows.add(QStringLiteral("TfrmfindEasy"), [](ShellContext &) { return new TfrmfindEasy; });
    windows.add(QStringLiteral("TfrmSelYg"), [](ShellContext &ctx) {
        return new TfrmSelYg(ctx.dm, *ctx.windows.as<Tfrmfind>(QStringLiteral("Tfrmfind")));
    });
    registerStartNotice(windows);
}
