#pragma once

#include "passedby.h"

#include "platform/ui/prompt.h"

#include <QString>

#include <functional>

class Db;

// The monthly-sheet variant of a list (the attendance sheet): one row per
// employee and month, a numbered column per item, and a month's lock.
//   - Item columns: the grid lists <itemPrefix>1 .. <itemPrefix><itemCount>
//     among its columns; every showing hides them all, then shows, titles and
//     sizes those whose item (a row of itemTable: [序号], the name column,
//     [初始值] the width, [是否显示]) is shown. A 序号 outside the range shows
//     nothing.
//   - The month combo ("Panel2", "ComboBox1", monthLabel) above the grid,
//     filled at every showing newest first and empty after every opening: a
//     choice lists that month's rows of the scope, and the trees then filter
//     within that month; 全部记录, the trees' root nodes and the query empty it.
//   - The lock: the current row's lock column, read whenever the current
//     row changes (not while it is edited); in lmManage a locked row makes
//     the grid read-only; locked rows are yellow.
//   - The grid shows no row numbers, is edited in place in lmManage (a row is
//     stored when it is left, and when the window closes), and Enter moves
//     to the next column, stopping at the last.
struct MonthlySheet {
    QString itemTable;        // "考勤项目"
    QString itemNameColumn;   // "考勤项目"
    QString itemPrefix;       // "考勤"
    int itemCount = 60;
    // The item's column width; its decimals (the item column's display
    // format "0", "0.0" … "0.000000"; empty: the column's own format).
    QString itemWidthColumn = QStringLiteral("初始值");
    QString itemDecimalsColumn;
    // A sheet of several groups (the salary sets: "工资帐套"): the rows,
    // months, items and locks of the group the opener chose
    // (RecordListForm::setSheetGroup) alone; empty: one sheet for all.
    QString groupColumn;
    QString monthColumn = QStringLiteral("所属月份");
    QString lockColumn = QStringLiteral("锁定");
    QString monthLabel;       // "考勤月份："
    QString lockedMessage;    // "当前考勤月份已经锁定！"
    // The order within one month's rows.
    QString monthOrder = QStringLiteral(" order by [员工编号]");
};

// A month-wide run of a monthly sheet (RecordListForm::runMonthWide): its
// texts, with %1 standing for the month, and its work.
struct MonthRun {
    // The run as a failure names it: "考勤汇总" reads
    // "考勤汇总【2024-05】失败，没有保存任何内容。".
    QString action;
    QString noMonthMessage;  // "请选择要汇总的考勤月份！"
    QString question;        // "是否确定汇总【%1】考勤信息？"; empty: asked before the run
    Prompt::Icon questionIcon = Prompt::Icon::Exclamation;
    QString doneMessage;     // "%1考勤信息汇总完毕！"
    Prompt::Icon doneIcon = Prompt::Icon::Information;
    // Runs inside the run's transaction; throws DbError.
    std::function<void(Db &db, const QString &month)> work;
    // A further question asked after `question`, before the run (whom the
    // run would pass by); an empty text asks nothing. One that offers a step
    // asks 是/否/取消: 是 runs `cautionStep` and then the work, in the run's
    // transaction. Throws DbError.
    std::function<PassedByQuestion(Db &db, const QString &month)> caution = {};
    std::function<void(Db &db, const QString &month)> cautionStep = {};
    // Whom the run passed by, said on lines after doneMessage; read in the
    // run's transaction after the work, empty says nothing more. Throws DbError.
    std::function<QString(Db &db, const QString &month)> passedBy = {};
};
