/*
 * Carries out two commands for list windows: deleting the marked rows of a grid after a question,
 * and running the Excel import dialog over a table. Neither keeps any state; what they work on
 * comes in with the call.
 */
#include "gridcommands.h"

#include "recordactions.h"

#include "frame/dialogs/drDlg.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <memory>

using namespace Qt::StringLiterals;

void deleteMarkedRows(DataGrid *grid, RecordSet &rows, QWidget *parent, const AfterWrite &after)
{
    if (!rows.isOpen() || rows.isEmpty())
        return;
    const QList<RecordSet::Bookmark> marks = grid->markedBookmarks();
    if (marks.size() < 2) {
        prompt().message(u"请按住【shift】键用鼠标选中多条记录！"_s, u"提示"_s,
                         Prompt::Icon::Exclamation);
        return;
    }
    if (prompt().ask(u"是否确定删除所选择的记录？"_s, u"删除"_s, Prompt::Buttons::YesNo,
                     Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        // Lives inside the try block, so it is destroyed before the handler below shows its
        // message.
        WaitWindow wait(parent);
        wait.setMaximum(static_cast<int>(marks.size()));
        RecordActions::deleteRows(rows, marks, after);
        wait.setMaximum(100);
    } catch (const DbError &e) {
        // Nothing was deleted: the same rows stay marked for another try.
        grid->setMarkedBookmarks(marks);
        KorvanApplication::showFailure(e, u"批量删除所选记录失败，没有删除任何内容。"_s);
        return;
    }
    grid->clearMarks();
}

void importExcelInto(ShellContext &ctx, const QString &caption, const QString &table, QWidget *parent)
{
    TfrmDr *dialog = ctx.windows.as<TfrmDr>(u"TfrmDr"_s);
    // Stays empty when a registered window is found, which is then left alive. Otherwise it
    // destroys the dialog on return, after exec() has waited for it to close.
    std::unique_ptr<TfrmDr> own;
    if (!dialog) {
        own = std::make_unique<TfrmDr>(ctx.dm, parent);
        dialog = own.get();
    }
    dialog->setWindowTitle(caption);
    dialog->setTabName(table);
    dialog->exec();
}
