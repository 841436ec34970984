#pragma once

// The commands every monthly sheet's strip offers over its query builder,
// batch modify dialog and card, each sheet giving its description and texts.

#include "recordmodule.h"

#include "frame/daoru/daoru.h"
#include "frame/query/sheetquery.h"

#include <QString>

#include <functional>

class Db;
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

// A month-wide run named `action` ("工资计算") with its texts (%1 the
// month) and its work.
MonthRun monthRun(const QString &action, const QString &noMonthMessage, const QString &question, const QString &doneMessage,
                  std::function<void(Db &db, const QString &month)> work,
                  Prompt::Icon questionIcon = Prompt::Icon::Exclamation);

// The member refresh of a sheet (人事刷新): its texts, and the work of one
// refresh (leavers out, newcomers in, or both) on the chosen month.
struct SheetRefresh {
    QString noMonthMessage;  // "请选择要进行人事变动刷新的考勤月份！"
    QString joinersEntry;    // "刷新入职员工到本月考勤"
    QString leaversEntry;    // "刷新离职员工出本月考勤"
    QString joinersQuestion; // "是否确定刷新入职人员到【%1】考勤表？"
    QString leaversQuestion;
    QString bothQuestion;
    std::function<void(const RecordListForm &list, Db &db, const QString &month, bool removeLeavers, bool addJoiners)> work;
    // Whom that refresh passed by (MonthRun::passedBy).
    std::function<QString(const RecordListForm &list, Db &db, const QString &month, bool removeLeavers, bool addJoiners)> passedBy;
};

// 人事刷新: its menu under `button` (刷新入职员工…, 刷新离职员工…,
// 同时刷新入职员工和离职员工), each a month-wide run ending in
// "人事变动刷新成功！" and the lines naming whom it passed by.
void popSheetRefreshMenu(RecordListForm &list, const QString &button, const SheetRefresh &refresh);

// 导入数据 of a sheet: the workbook's rows land in the month chosen (else
// `noMonthMessage`, the focus on the month combo) through the import window
// TfrmDaoRu captioned `caption`.
void importSheetMonth(RecordListForm &list, const QString &noMonthMessage, const QString &caption,
                      const std::function<DaoRu::Target(const RecordListForm &list, const QString &month)> &target);
