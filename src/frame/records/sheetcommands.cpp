#include "sheetcommands.h"

#include "recordlistform.h"
#include "sheetcard.h"

#include "frame/dm.h"
#include "frame/shell/sheetdialogs.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"

#include <QMenu>
#include <QToolButton>

namespace {

using S = QString;

const S kAllOrder = S(" order by [所属月份] desc,员工编号");

// One of the two batch modifies: the assignments asked for, the question,
// the update (locked rows left alone), then every row of the scope again.
void modify(RecordListForm &list, const SheetQuerySpec &spec, const S &caption, const S &question, const S &done,
            const std::function<void(Db &db, const S &assignments)> &update)
{
    const auto assignments = askSheetAssignments(list.context(), spec, caption);
    if (!assignments)
        return;
    if (prompt().ask(question, S("修改确认"), Prompt::Buttons::YesNo, Prompt::Icon::Exclamation) != Prompt::Answer::Yes)
        return;
    try {
        update(list.context().dm.db(), *assignments);
    } catch (const DbError &e) {
        KorvanApplication::showError(e.message());
        return;
    }
    prompt().message(done, S("提示"), Prompt::Icon::Information);
    list.showAllRows();
}

void modifyAll(RecordListForm &list, const SheetQuerySpec &spec, const SheetBatchTexts &texts)
{
    const S scope = list.context().dm.op.depRight;
    modify(list, spec, texts.allCaption, texts.allQuestion, S("修改全部数据成功！"),
           [&spec, scope](Db &db, const S &assignments) { SheetBatch::modifyAll(db, spec, assignments, scope); });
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
        KorvanApplication::showError(e.message());
        return;
    }
    modify(list, spec, texts.queriedCaption, texts.queriedQuestion, S("修改查询后的数据成功！"),
           [&spec, where](Db &db, const S &assignments) { SheetBatch::modifyQueried(db, spec, assignments, where); });
}

} // namespace

void querySheet(RecordListForm &list, const SheetSpecOf &specOf)
{
    list.clearMonth();
    const SheetQuerySpec spec = specOf(list);
    const auto where = askSheetCondition(list.context(), spec);
    if (!where)
        return;
    try {
        list.openList(S("select * from [%1] ").arg(spec.table) + *where + kAllOrder);
    } catch (const DbError &e) {
        KorvanApplication::showError(e.message());
    }
}

void popSheetBatchMenu(RecordListForm &list, const QString &button, const SheetSpecOf &specOf, const SheetBatchTexts &texts)
{
    if (list.sheetLocked()) {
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
    if (list.sheetLocked()) {
        prompt().message(list.module().sheet->lockedMessage, S("提示"), Prompt::Icon::Exclamation);
        return;
    }
    if (list.isManageMode())
        editSheetCard(list.context(), list.recordSet(), window, list.sheetGroup());
}
