#include "sheetcommands.h"

#include "recordlistform.h"
#include "sheetcard.h"

#include "frame/daoru/daoruDlg.h"
#include "frame/dm.h"
#include "frame/shell/modules.h"
#include "frame/shell/sheetdialogs.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "monthlysheetpart.h"

#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace {

using S = QString;

const S kAllOrder = S(" order by [所属月份] desc,员工编号");

// One of the two batch modifies: the assignments asked for, the question,
// the update (locked rows left alone), then every row of the scope again.
void modify(RecordListForm &list, const SheetQuerySpec &spec, const S &caption, const S &question, const S &done,
            const std::function<void(Db &db, const SheetBatch::Assignments &assignments)> &update)
{
    const auto assignments = askSheetAssignments(list.context(), spec, caption);
    if (!assignments)
        return;
    if (prompt().ask(question, S("修改确认"), Prompt::Buttons::YesNo, Prompt::Icon::Exclamation) != Prompt::Answer::Yes)
        return;
    try {
        update(list.context().dm.db(), *assignments);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    prompt().message(done, S("提示"), Prompt::Icon::Information);
    list.showAllRows();
}

void modifyAll(RecordListForm &list, const SheetQuerySpec &spec, const SheetBatchTexts &texts)
{
    const S scope = list.context().dm.op.depRight;
    modify(list, spec, texts.allCaption, texts.allQuestion, S("修改全部数据成功！"),
           [&spec, scope](Db &db, const SheetBatch::Assignments &assignments) { SheetBatch::modifyAll(db, spec, assignments, scope); });
}

// 修改查询后的数据: the rows of the last query, shown first.
void modifyQueried(RecordListForm &list, const SheetQuerySpec &spec, const SheetBatchTexts &texts)
{
    const S where = lastSheetCondition(list.context(), spec);
    if (where.isEmpty()) {
        prompt().message(texts.noQueryMessage, S("提示"), Prompt::Icon::Exclamation);
        return;
    }
    try {
        list.openList(S("select * from [%1] ").arg(spec.table) + where + kAllOrder);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    modify(list, spec, texts.queriedCaption, texts.queriedQuestion, S("修改查询后的数据成功！"),
           [&spec, where](Db &db, const SheetBatch::Assignments &assignments) { SheetBatch::modifyQueried(db, spec, assignments, where); });
}

} // namespace

void querySheet(RecordListForm &list, const SheetSpecOf &specOf)
{
    list.sheet()->clearMonth();
    const SheetQuerySpec spec = specOf(list);
    const auto where = askSheetCondition(list.context(), spec);
    if (!where)
        return;
    try {
        list.openList(S("select * from [%1] ").arg(spec.table) + *where + kAllOrder);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void popSheetBatchMenu(RecordListForm &list, const QString &button, const SheetSpecOf &specOf, const SheetBatchTexts &texts)
{
    if (list.sheet()->locked()) {
        prompt().message(list.module().sheet->lockedMessage, S("提示"), Prompt::Icon::Exclamation);
        return;
    }
    auto *menu = list.findChild<QMenu *>(S("PopupMenu7"));
    if (!menu) {
        menu = new QMenu(&list);
        menu->setObjectName(S("PopupMenu7"));
        RecordListForm *form = &list;
        menu->addAction(S("修改全部数据"), form, [form, specOf, texts] { modifyAll(*form, specOf(*form), texts); })
            ->setObjectName(S("N4"));
        menu->addAction(S("修改查询后的数据"), form, [form, specOf, texts] { modifyQueried(*form, specOf(*form), texts); })
            ->setObjectName(S("N5"));
    }
    if (auto *strip = list.findChild<QToolButton *>(button))
        popupUnder(strip, menu);
}

void editSheetRow(RecordListForm &list, const QString &window)
{
    if (list.recordSet().isEmpty())
        return;
    if (list.sheet()->locked()) {
        prompt().message(list.module().sheet->lockedMessage, S("提示"), Prompt::Icon::Exclamation);
        return;
    }
    if (list.isManageMode())
        editSheetCard(list.context(), list.recordSet(), window, list.sheet()->group());
}

MonthRun monthRun(const QString &noMonthMessage, const QString &question, const QString &doneMessage,
                  std::function<void(Db &db, const QString &month)> work, Prompt::Icon questionIcon)
{
    MonthRun run;
    run.noMonthMessage = noMonthMessage;
    run.question = question;
    run.questionIcon = questionIcon;
    run.doneMessage = doneMessage;
    run.work = std::move(work);
    return run;
}

namespace {

void refreshMonth(RecordListForm &list, const SheetRefresh &refresh, const QString &question, bool remove, bool add)
{
    const RecordListForm &form = list;
    MonthRun run = monthRun(refresh.noMonthMessage, question, S("人事变动刷新成功！"),
                            [&form, work = refresh.work, remove, add](Db &db, const S &month) { work(form, db, month, remove, add); },
                            Prompt::Icon::Question);
    run.doneIcon = Prompt::Icon::Exclamation;
    list.sheet()->runMonthWide(run);
}

} // namespace

void popSheetRefreshMenu(RecordListForm &list, const QString &button, const SheetRefresh &refresh)
{
    auto *menu = list.findChild<QMenu *>(S("PopupMenu3"));
    if (!menu) {
        menu = new QMenu(&list);
        menu->setObjectName(S("PopupMenu3"));
        RecordListForm *form = &list;
        menu->addAction(refresh.joinersEntry, form, [form, refresh] {
                refreshMonth(*form, refresh, refresh.joinersQuestion, false, true);
            })->setObjectName(S("N1"));
        menu->addAction(refresh.leaversEntry, form, [form, refresh] {
                refreshMonth(*form, refresh, refresh.leaversQuestion, true, false);
            })->setObjectName(S("N2"));
        menu->addAction(S("同时刷新入职员工和离职员工"), form, [form, refresh] {
                refreshMonth(*form, refresh, refresh.bothQuestion, true, true);
            })->setObjectName(S("N3"));
    }
    if (auto *strip = list.findChild<QToolButton *>(button))
        popupUnder(strip, menu);
}

void importSheetMonth(RecordListForm &list, const QString &noMonthMessage, const QString &caption,
                      const std::function<DaoRu::Target(const RecordListForm &list, const QString &month)> &target)
{
    const S month = list.sheet()->selectedMonth();
    if (month.isEmpty()) {
        prompt().message(noMonthMessage, S("提示"), Prompt::Icon::Exclamation);
        list.sheet()->monthCombo()->setFocus();
        return;
    }
    auto *import = list.context().windows.as<TfrmDaoRu>(S("TfrmDaoRu"));
    if (!import) {
        sayNotAvailable(S("导入数据"));
        return;
    }
    import->setTarget(target(list, month));
    import->setWindowTitle(caption);
    import->exec();
}
