/*
 * Carries out the commands of a monthly sheet's strip: query, batch modify, card, member refresh
 * and import. Each one checks the list's state first, then hands the real work to a dialog, an
 * update or a month-wide run and reports failures to the operator. What differs between sheets
 * arrives as texts and callbacks. The two popup menus are made on first use, kept as children of
 * the list and found again by object name, so their actions hold copies of those texts and
 * callbacks. The sheet's description is worked out anew whenever a query or batch command runs.
 */
#include "sheetcommands.h"

#include "recordlistform.h"
#include "sheetcard.h"

#include "frame/daoru/daoruDlg.h"
#include "frame/dm.h"
#include "frame/rowidentity.h"
#include "frame/shell/modules.h"
#include "frame/shell/sheetdialogs.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "monthlysheetpart.h"

#include <QComboBox>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Starts with a space because it is appended straight after a condition.
const QString kAllOrder = u" order by [所属月份] desc,员工编号"_s;

// One of the two batch modifies: the assignments asked for, the question,
// the update (locked rows left alone), then every row of the scope again.
void modify(RecordListForm &list, const SheetQuerySpec &spec, const QString &caption, const QString &question, const QString &done,
            const std::function<void(Db &db, const SheetBatch::Assignments &assignments)> &update)
{
    // The question and the update run before the dialog closes: a refused
    // or failed update leaves it open with the rows the operator built.
    const bool written = runSheetAssignments(list.context(), spec, caption, [&](const SheetBatch::Assignments &assignments) {
        return writeAfterQuestion(question, [&] { update(list.context().dm.db(), assignments); }, failedAction(u"批量修改"_s));
    });
    // Covers a cancelled dialog as well as an update that was not made; the success message and
    // the reload follow only a written change.
    if (!written)
        return;
    prompt().message(done, u"提示"_s, Prompt::Icon::Information);
    list.showAllRows();
}

void modifyAll(RecordListForm &list, const SheetQuerySpec &spec, const SheetBatchTexts &texts)
{
    const QString scope = list.context().dm.op.depRight;
    // The lambda holds spec by reference, which works because modify runs it before returning,
    // while the caller's spec still exists. The update receives the operator's department scope
    // along with the assignments.
    modify(list, spec, texts.allCaption, texts.allQuestion, u"修改全部数据成功！"_s,
           [&spec, scope](Db &db, const SheetBatch::Assignments &assignments) { SheetBatch::modifyAll(db, spec, assignments, scope); });
}

// 修改查询后的数据: the rows of the last query, shown first.
void modifyQueried(RecordListForm &list, const SheetQuerySpec &spec, const SheetBatchTexts &texts)
{
    // An empty condition means there is no earlier query to modify. It must stop here, since going
    // on without a condition would reach beyond the queried rows.
    const QString where = lastSheetCondition(list.context(), spec);
    if (where.isEmpty()) {
        prompt().message(texts.noQueryMessage, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    try {
        // The statement is joined from three pieces: the select ending in a space, the condition
        // with its own "where", and the order. Listing first lets the operator see the rows before
        // building the assignments; if that fails, nothing is modified.
        list.openList(u"select * from [%1] "_s.arg(spec.table) + where + kAllOrder);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【%1】失败，列表是空的。"_s.arg(spec.table));
        return;
    }
    const QString scope = list.context().dm.op.depRight;
    modify(list, spec, texts.queriedCaption, texts.queriedQuestion, u"修改查询后的数据成功！"_s,
           [&spec, scope, where](Db &db, const SheetBatch::Assignments &assignments) {
               // The same condition that filled the list also limits the update, together with the
               // scope.
               SheetBatch::modifyQueried(db, spec, assignments, scope, where);
           });
}

} // namespace

void querySheet(RecordListForm &list, const SheetSpecOf &specOf)
{
    // The month is cleared before the builder opens, so the query spans all months; it stays
    // cleared when the operator cancels.
    list.sheet()->clearMonth();
    const SheetQuerySpec spec = specOf(list);
    const auto where = askSheetCondition(list.context(), spec);
    if (!where)
        return;
    try {
        list.openList(u"select * from [%1] "_s.arg(spec.table) + *where + kAllOrder);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【%1】失败，列表是空的。"_s.arg(spec.table));
    }
}

// The lock is checked at every click, before the menu appears. The menu is built only once, so the
// specOf and texts of the first call stay in its actions, and later calls only pop it up.
void popSheetBatchMenu(RecordListForm &list, const QString &button, const SheetSpecOf &specOf, const SheetBatchTexts &texts)
{
    if (list.sheet()->locked()) {
        prompt().message(list.module().sheet->lockedMessage, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    auto *menu = list.findChild<QMenu *>(u"PopupMenu7"_s);
    if (!menu) {
        menu = new QMenu(&list);
        menu->setObjectName(u"PopupMenu7"_s);
        RecordListForm *form = &list;
        // The description is asked for when the action fires, not when the menu is built, so a
        // sheet that has since switched to another set is modified by its current description. The
        // form as context object ends the connection when the list goes.
        menu->addAction(u"修改全部数据"_s, form, [form, specOf, texts] { modifyAll(*form, specOf(*form), texts); })
            ->setObjectName(u"N4"_s);
        menu->addAction(u"修改查询后的数据"_s, form, [form, specOf, texts] { modifyQueried(*form, specOf(*form), texts); })
            ->setObjectName(u"N5"_s);
    }
    if (auto *strip = list.findChild<QToolButton *>(button))
        popupUnder(strip, menu);
}

void editSheetRow(RecordListForm &list, const QString &window)
{
    if (list.recordSet().isEmpty())
        return;
    // Checked before the mode, so a locked row gives its message in any mode, while an unlocked
    // one outside manage mode does nothing.
    if (list.sheet()->locked()) {
        prompt().message(list.module().sheet->lockedMessage, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    if (list.isManageMode())
        editSheetCard(list.context(), list.recordSet(), window, list.sheet()->group());
}

// Fills only the fields every run needs. The rest of the MonthRun keeps its defaults, and a caller
// may set them afterwards, as refreshMonth does with doneIcon and passedBy.
MonthRun monthRun(const QString &action, const QString &noMonthMessage, const QString &question, const QString &doneMessage,
                  std::function<void(Db &db, const QString &month)> work, Prompt::Icon questionIcon)
{
    MonthRun run;
    run.action = action;
    run.noMonthMessage = noMonthMessage;
    run.question = question;
    run.questionIcon = questionIcon;
    run.doneMessage = doneMessage;
    run.work = std::move(work);
    return run;
}

namespace {

// Fits a sheet's refresh callbacks to MonthRun, whose work takes just the database and the month:
// the list and the two flags are bound into the lambdas here. The callbacks themselves are copied.
void refreshMonth(RecordListForm &list, const SheetRefresh &refresh, const QString &question, bool remove, bool add)
{
    const RecordListForm &form = list;
    MonthRun run = monthRun(u"人事变动刷新"_s, refresh.noMonthMessage, question, u"人事变动刷新成功！"_s,
                            [&form, work = refresh.work, remove, add](Db &db, const QString &month) { work(form, db, month, remove, add); },
                            Prompt::Icon::Question);
    run.doneIcon = Prompt::Icon::Exclamation;
    // Wrapped only when given: a lambda around an empty std::function would make passedBy look set
    // and then throw std::bad_function_call when called.
    if (refresh.passedBy)
        run.passedBy = [&form, passedBy = refresh.passedBy, remove, add](Db &db, const QString &month) {
            return passedBy(form, db, month, remove, add);
        };
    list.sheet()->runMonthWide(run);
}

} // namespace

void popSheetRefreshMenu(RecordListForm &list, const QString &button, const SheetRefresh &refresh)
{
    auto *menu = list.findChild<QMenu *>(u"PopupMenu3"_s);
    if (!menu) {
        menu = new QMenu(&list);
        menu->setObjectName(u"PopupMenu3"_s);
        RecordListForm *form = &list;
        // The two flags are remove and add, in that order: joiners pass false and true, leavers
        // true and false, and the third entry passes true for both.
        menu->addAction(refresh.joinersEntry, form, [form, refresh] {
                refreshMonth(*form, refresh, refresh.joinersQuestion, false, true);
            })->setObjectName(u"N1"_s);
        menu->addAction(refresh.leaversEntry, form, [form, refresh] {
                refreshMonth(*form, refresh, refresh.leaversQuestion, true, false);
            })->setObjectName(u"N2"_s);
        menu->addAction(u"同时刷新入职员工和离职员工"_s, form, [form, refresh] {
                refreshMonth(*form, refresh, refresh.bothQuestion, true, true);
            })->setObjectName(u"N3"_s);
    }
    if (auto *strip = list.findChild<QToolButton *>(button))
        popupUnder(strip, menu);
}

void importSheetMonth(RecordListForm &list, const QString &noMonthMessage, const QString &caption,
                      const std::function<DaoRu::Target(const RecordListForm &list, const QString &month)> &target)
{
    const QString month = list.sheet()->selectedMonth();
    if (month.isEmpty()) {
        prompt().message(noMonthMessage, u"提示"_s, Prompt::Icon::Exclamation);
        list.sheet()->monthCombo()->setFocus();
        return;
    }
    // The window is obtained before target is called, so no target is built when importing is
    // unavailable. Target and caption are then set before exec, which returns only when the window
    // closes.
    auto *import = list.context().windows.as<TfrmDaoRu>(u"TfrmDaoRu"_s);
    if (!import) {
        sayNotAvailable(u"导入数据"_s);
        return;
    }
    import->setTarget(target(list, month));
    import->setWindowTitle(caption);
    import->exec();
}
