#pragma once

// The commands every monthly sheet's strip offers over its query builder,
// batch modify dialog and card, each sheet giving its description and texts.

#include "frame/query/sheetquery.h"

#include <QString>

#include <functional>

class RecordListForm;

// The sheet's description as it stands when a command runs (a salary
// sheet's depends on the set it shows).
using SheetSpecOf = std::function<SheetQuerySpec(const RecordListForm &list)>;

// The texts of a sheet's two batch modifies.
struct SheetBatchTexts {
    QString allCaption;      // "考勤档案_批量修改_修改全部数据"
    QString allQuestion;     // "即将要修改全部考勤档案数据，是否继续？"
    QString queriedCaption;  // "考勤档案_批量修改_修改查询后的数据"
    QString queriedQuestion; // "即将要修改查询后的考勤数据，是否继续？"
    QString noQueryMessage;  // "请先进行考勤查询，然后在进行查询后的批量修改！"
};

// …查询: the month given up, the builder, then the rows it asked for, every month.
void querySheet(RecordListForm &list, const SheetSpecOf &spec);

// 批量修改: never on a locked month; its menu under `button` (修改全部数据,
// 修改查询后的数据), each asking the assignments and the question (caption
// "修改确认"), updating the unlocked rows in one change and listing every
// row of the scope again after its message.
void popSheetBatchMenu(RecordListForm &list, const QString &button, const SheetSpecOf &spec, const SheetBatchTexts &texts);

// 卡片修改 and the double-click: nothing on an empty list, the lock message
// on a locked row, else the card `window` over the current row in lmManage.
void editSheetRow(RecordListForm &list, const QString &window);
