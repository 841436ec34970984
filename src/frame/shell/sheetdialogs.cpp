/*
 * Connects the find and batch update dialogs to a sheet through its SheetQuerySpec. Registration
 * only stores factories; the ask and run functions fetch the dialog by name, which creates it on
 * first use, call prepare() for the sheet, show it and read the outcome from its isOk. A missing
 * dialog or a DbError in prepare() is reported and ends the call before the dialog opens.
 */
#include "sheetdialogs.h"

#include "modules.h"
#include "shellcontext.h"

#include "frame/dialogs/departDlg.h"
#include "frame/query/sheetFindDlg.h"
#include "frame/query/sheetUpdateDlg.h"

#include "platform/db/dberror.h"
#include "platform/ui/korvanapplication.h"

using namespace Qt::StringLiterals;

void registerSheetDialogs(WindowRegistry &windows, const SheetQuerySpec &spec)
{
    windows.add(spec.findWindow, [name = spec.findWindow](ShellContext &ctx) {
        auto *builder = new SheetFindDialog(ctx.dm);
        // Drops the leading letter, so TfrmAbc becomes frmAbc. As the name is then not empty, the
        // registry leaves it alone instead of setting the full one.
        builder->setObjectName(name.mid(1));
        builder->pickDepartment = [&windows = ctx.windows]() -> std::optional<QString> {
            // Looked up at each call, so TfrmDepart may be registered after this builder; without
            // it no department is picked.
            auto *picker = windows.as<TfrmDepart>(u"TfrmDepart"_s);
            return picker ? picker->choose() : std::nullopt;
        };
        return builder;
    });
    windows.add(spec.updateWindow, [name = spec.updateWindow](ShellContext &ctx) {
        auto *dialog = new SheetUpdateDialog(ctx.dm);
        dialog->setObjectName(name.mid(1));
        return dialog;
    });
}

std::optional<QString> askSheetCondition(ShellContext &ctx, const SheetQuerySpec &spec)
{
    auto *builder = ctx.windows.as<SheetFindDialog>(spec.findWindow);
    if (!builder) {
        sayNotAvailable(spec.findCaption);
        return std::nullopt;
    }
    try {
        builder->prepare(spec);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"准备查询条件失败，没有查询任何内容。"_s);
        return std::nullopt;
    }
    builder->exec();
    if (!builder->isOk)
        return std::nullopt;
    return builder->whereStr;
}

QString lastSheetCondition(ShellContext &ctx, const SheetQuerySpec &spec)
{
    auto *builder = ctx.windows.as<SheetFindDialog>(spec.findWindow);
    return builder ? builder->whereStr : QString();
}

bool runSheetAssignments(ShellContext &ctx, const SheetQuerySpec &spec, const QString &caption,
                         const std::function<PickerCall::Write(const SheetBatch::Assignments &assignments)> &write)
{
    auto *dialog = ctx.windows.as<SheetUpdateDialog>(spec.updateWindow);
    if (!dialog) {
        sayNotAvailable(caption);
        return false;
    }
    try {
        dialog->prepare(spec, caption);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"准备【%1】失败，没有修改任何内容。"_s.arg(caption));
        return false;
    }
    // The list is read when the dialog calls back, so write gets the assignments accepted by then.
    dialog->execWriting([&] { return write(dialog->accepted); });
    return dialog->isOk;
}
