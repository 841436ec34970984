#pragma once

#include <QString>
#include <QStringList>

class RecordSet;

// A column whose text no two rows of a table may hold (an item's name),
// among the rows that share the values of `within` (the items of one set).
// Texts are compared as stored, trimmed as the dialogs trim what they check:
// "事假 " is the name 事假 already in use.
struct DistinctText {
    QString column;
    QStringList within = {};
    // The refusal: "考勤项目已经存在！".
    QString message = {};
};

// Whether another row of `rows`' table holds, in `d.column`, the text of the
// pending row. Run inside the save's transaction, right before the row is
// written: it first waits until no other workstation's save of the column is
// pending and holds it until the transaction ends (Db::serialize), so a text
// found free stays free until this row is written. A changed row that keeps
// its text (trimmed) is not looked up: rows sharing a text from before stay
// editable. False without a pending row. Throws DbError.
bool distinctTextTaken(const RecordSet &rows, const DistinctText &d);

// The key distinctTextTaken holds (Db::serialize) while it looks for a text
// of `column` in `table` among the rows holding `within` (their values as
// text, in the order of DistinctText::within). A write that reads the texts
// to derive what it stores takes it too: no name is saved meanwhile.
QString distinctTextKey(const QString &table, const QString &column, const QStringList &within = {});
