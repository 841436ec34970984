#pragma once

#include "platform/db/recordset.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Db;

// The history log as its viewer reads and trims it: the operator actions of
// [历史记录] with their hidden [sid], by which single lines are deleted (two
// lines of the same second with the same text stay two lines).

// A statement of the viewer's list: its text and the values bound to its '?'.
struct HistoryStatement {
    QString sql;
    QVariantList binds;
};

// The choice of the query dialog's lists that sets no condition.
inline QString historyAnyChoice() { return QStringLiteral("全部"); }

// Every line, newest first; lines of the same second newest entered first.
HistoryStatement historyListAll();

// What the query dialog asks for: the range from `begin` to `end` (both
// included, to the second) and, unless empty or 全部, one operator and one
// department, each compared as typed.
struct HistoryFilter {
    QDateTime begin;
    QDateTime end;
    QString operatorName;
    QString department;
};

// The lines of the filter, in the order they were written ([sid]). The
// operator, the department and the two moments are bound values.
HistoryStatement historyQuery(const HistoryFilter &filter);

// The moment a date picker and a time picker stand for, to the second.
QDateTime pickedMoment(const QDate &date, const QTime &time);

// The distinct operators and departments of the log, in code point order,
// Null and empty values left out. Throw DbError.
QStringList historyOperators(Db &db);
QStringList historyDepartments(Db &db);

// Makes `list` write to [历史记录] by its [sid].
void prepareHistorySet(RecordSet &list);

// Deletes the current line by its [sid]. Throws DbError and then keeps it.
void deleteCurrentHistory(RecordSet &list);

// Deletes the lines of `marks` in this order, each by its [sid], in one
// transaction: all or none. `progress(i)` runs before the i-th line (from 0).
// On a failure the list keeps every line and the database's error is thrown.
void deleteHistoryLines(RecordSet &list, const QList<RecordSet::Bookmark> &marks,
                        const std::function<void(int)> &progress = {});

// The title of the printed and exported list, "历史操作记录".
QString historyReportTitle();
