/*
 * Runs navigator entries and builds the query texts and rights answers that list windows share.
 * openModule takes a ModuleEntry through rights, target window, data and history line, and shows
 * the window last, so an early return leaves nothing on screen but a message or a cancelled query
 * dialog. The rights helpers test flags of the OperatorState through member pointers. The filter
 * functions turn a clicked tree node into a select text limited to the operator's departments, and
 * the entry builders at the end fill the ModuleEntry fields that openModule reads.
 */
#include "modules.h"

#include "shellcontext.h"

#include "frame/deppath.h"
#include "frame/dm.h"
#include "frame/dmtrees.h"
#include "frame/scope.h"
#include "platform/db/sqlliteral.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QDialog>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace {

void refuse(const QString &text)
{
    prompt().message(text, u"提示"_s, Prompt::Icon::Exclamation);
}

// The most specific text wins: one built at click time, then a fixed one, then the default, which
// is the table limited by whereDep and followed by the order clause. The first two are used as
// they stand, without the department limit being added.
QString listSql(const TDataModule1 &dm, const ModuleEntry &e)
{
    if (e.sqlAt)
        return e.sqlAt(dm);
    if (!e.sql.isEmpty())
        return e.sql;
    return u"select * from [%1] "_s.arg(e.table) + whereDep(dm.op.depRight) + e.order;
}

void showWindow(QWidget *w, bool modal)
{
    // exec() returns once the dialog is closed. Other windows are shown with application modality
    // instead, and then the call returns at once.
    if (auto *dialog = qobject_cast<QDialog *>(w); dialog && modal) {
        dialog->exec();
        return;
    }
    // Qt applies a modality change only when the window is shown next, so it is set before show().
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    w->show();
    w->raise();
}

} // namespace

OpenOutcome openModule(ShellContext &ctx, const ModuleEntry &entry)
{
    TDataModule1 &dm = ctx.dm;
    if (!entry.rights.isEmpty()) {
        bool allowed = false;
        // One held right is enough. An entry with an empty list skips the test altogether.
        for (RightFlag flag : entry.rights)
            allowed = allowed || dm.op.*flag;
        if (!allowed) {
            refuse(u"您没有操作此功能的权限！"_s);
            return OpenOutcome::NoRight;
        }
    }

    QWidget *target = nullptr;
    // Custom entries have no target window; target stays null and the casts below give null as
    // well.
    if (entry.kind != ModuleEntry::Kind::Custom) {
        target = ctx.windows.window(entry.window);
        if (!target) {
            sayNotAvailable(entry.caption.isEmpty() ? entry.window : entry.caption);
            return OpenOutcome::NotAvailable;
        }
    }
    // A cast across to the interface: the registry hands out a plain QWidget, and a List entry can
    // go on only if that window also implements ListWindow.
    auto *list = dynamic_cast<ListWindow *>(target);
    if (entry.kind == ModuleEntry::Kind::List && !list) {
        sayNotAvailable(entry.caption);
        return OpenOutcome::NotAvailable;
    }

    // A query entry goes on only when its query dialog is accepted; it writes
    // its history line (where it has one) once its rows have loaded.
    try {
        std::optional<QString> condition;
        if (entry.kind == ModuleEntry::Kind::List && entry.mode == ListMode::lmQuery) {
            // Asked before preload and openList, so cancelling leaves the list's mode and rows as
            // they were and writes no history.
            condition = list->askQuery(entry.queryTitle);
            if (!condition)
                return OpenOutcome::Cancelled;
        }
        // Must come before the window is shown: preload sets the flag that lets the show handler
        // skip its own read.
        if (auto *loaded = dynamic_cast<LoadedWindow *>(target))
            loaded->preload();
        if (entry.kind == ModuleEntry::Kind::List) {
            list->setListMode(entry.mode);
            list->openList(entry.mode == ListMode::lmQuery
                               ? u"select * from [%1] "_s.arg(entry.table) + *condition
                               : listSql(dm, entry));
        }
        // Still inside the try: a DbError from writing the history line also ends in Failed, and
        // the window is not shown.
        if (!entry.history.isEmpty())
            dm.addHistory(entry.history, u"成功"_s);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"打开【%1】失败，没有保存任何内容。"_s.arg(entry.caption));
        return OpenOutcome::Failed;
    }

    switch (entry.kind) {
    case ModuleEntry::Kind::Custom:
        if (entry.run)
            entry.run(ctx);
        break;
    case ModuleEntry::Kind::Window:
        showWindow(target, true);
        break;
    case ModuleEntry::Kind::Modeless:
        showWindow(target, false);
        break;
    case ModuleEntry::Kind::List:
        list->setListCaption(entry.listCaption);
        list->showModal();
        break;
    }
    return OpenOutcome::Shown;
}

bool checkPrintRight(const OperatorState &op)
{
    if (op.rightPrint)
        return true;
    refuse(u"没有操作权限！"_s);
    return false;
}

bool checkRight(const OperatorState &op, RightFlag flag)
{
    // A null flag counts as not held; it must be tested first because a null member pointer may
    // not be applied to op.
    if (flag && op.*flag)
        return true;
    refuse(u"您没有操作此功能的权限！"_s);
    return false;
}

bool holdsEither(const OperatorState &op, const ModuleRights &rights)
{
    return (rights.manage && op.*rights.manage) || (rights.query && op.*rights.query);
}

// The manage right is tested first, so an operator with both rights gets lmManage. Unlike
// holdsEither, this shows the refusal itself, so a caller need not add one.
std::optional<ListMode> sideDoorMode(const OperatorState &op, const ModuleRights &rights)
{
    if (rights.manage && op.*rights.manage)
        return ListMode::lmManage;
    if (rights.query && op.*rights.query)
        return ListMode::lmReport;
    refuse(u"您没有操作此功能的权限！"_s);
    return std::nullopt;
}

QString filterDepSql(const TDataModule1 &dm, const QString &table, const QString &order, const QTreeWidgetItem *node)
{
    if (!node)
        throw DepOutsideScope("no department chosen");
    const QString select = u"select * from [%1] "_s.arg(table);
    // The root and the operator's first-level node stand for the whole scope, so they skip the
    // path and take the same condition as the unfiltered list.
    if (node->text(0) == dm.rootDep || node->text(0) == dm.op.firstDep)
        return select + whereDep(dm.op.depRight) + order;
    const QString path = getDepPath(dm.op, node);
    // A cached whole-company tree may offer departments of other operators.
    if (!isWithinScope(path, dm.op.depRight))
        throw DepOutsideScope("department outside the scope");
    return select + u"where "_s + scopeCondition(path) + order;
}

std::optional<QString> filterCatSql(const TDataModule1 &dm, const QString &table, const QString &order,
                                    const QTreeWidgetItem *node)
{
    if (!node)
        return std::nullopt;
    const QString select = u"select * from [%1] "_s.arg(table) + whereDep(dm.op.depRight);
    // The company node means no category filter. It is tested before the parent because it may
    // itself be a top node.
    if (node->text(0) == dm.companyName)
        return select + order;
    const QTreeWidgetItem *parent = node->parent();
    if (!parent)
        return std::nullopt;
    // The parent's text names the column and the node's text is the value. Under a parent "[学历]",
    // the node "本科" adds " and [学历]=" and the quoted value; brackets in the parent's text are
    // dropped so that they are not doubled. The " and" relies on whereDep having opened a where
    // clause.
    QString column = parent->text(0);
    column.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return select + u" and [%1]=%2"_s.arg(column, sqlQuote(node->text(0))) + order;
}

// Base of the other three builders. It leaves kind at its default, Window, and the list builders
// change that afterwards.
ModuleEntry windowEntry(const QString &image, const QString &caption, QList<RightFlag> rights, const QString &history,
                        const QString &window)
{
    ModuleEntry e;
    e.image = image;
    e.caption = caption;
    e.rights = std::move(rights);
    e.history = history;
    e.window = window;
    return e;
}

ModuleEntry manageEntry(const QString &image, const QString &caption, QList<RightFlag> rights, const QString &history,
                        const QString &window, const QString &table, const QString &order, const QString &listCaption)
{
    ModuleEntry e = windowEntry(image, caption, std::move(rights), history, window);
    e.kind = ModuleEntry::Kind::List;
    e.mode = ListMode::lmManage;
    e.table = table;
    e.order = order;
    e.listCaption = listCaption;
    return e;
}

// Takes no order clause because openModule ends a query's text with the accepted condition and
// does not read order in this mode. The history stays empty too, so opening the query writes no
// line.
ModuleEntry queryEntry(const QString &image, const QString &caption, QList<RightFlag> rights, const QString &window,
                       const QString &table, const QString &queryTitle, const QString &listCaption)
{
    ModuleEntry e = windowEntry(image, caption, std::move(rights), {}, window);
    e.kind = ModuleEntry::Kind::List;
    e.mode = ListMode::lmQuery;
    e.table = table;
    e.queryTitle = queryTitle;
    e.listCaption = listCaption;
    return e;
}

ModuleEntry reportEntry(const QString &image, const QString &caption, QList<RightFlag> rights, const QString &window,
                        const QString &table, const QString &order, const QString &listCaption)
{
    // manageEntry sets lmManage, so the mode has to be replaced after the call.
    ModuleEntry e = manageEntry(image, caption, std::move(rights), {}, window, table, order, listCaption);
    e.mode = ListMode::lmReport;
    return e;
}

void sayNotAvailable(const QString &what)
{
    prompt().message(u"【%1】功能暂未提供！"_s.arg(what), u"提示"_s, Prompt::Icon::Information);
}

void sayModuleNotAvailable()
{
    prompt().message(u"此功能模块暂未提供！"_s, u"提示"_s, Prompt::Icon::Information);
}
