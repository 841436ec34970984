#pragma once

// The saved conditions of the archive query builder in [综合查询条件]
// (条件名称, 条件内容), which the combined query shares; a saved combined
// query also keeps its bound values in [综合查询明细] under its name.
// Names are bound, never pasted into SQL. The builder checks a condition
// text with the grammar before it saves it and again when it opens it.

#include "platform/db/db.h"

#include <QString>

class SavedConditions {
public:
    explicit SavedConditions(Db &db) : m_db(db) {}

    enum class SaveResult { Saved, NameExists };

    // Whether a saved condition of that name exists (the database's equality).
    bool exists(const QString &name);
    // Stores the condition text under a new name; refuses a name in use.
    SaveResult save(const QString &name, const QString &text);
    // Deletes the saved condition with this [sid] and, in the same
    // transaction, the [综合查询明细] lines kept under its name.
    void remove(qint64 sid);
    // Stores a combined query: its text under a new name in [综合查询条件]
    // and one [综合查询明细] row per parameter value, the value of :d<i>
    // written i-th, all in one transaction: a refused row leaves nothing of
    // the name behind. Refuses a name in use.
    SaveResult saveCombined(const QString &name, const QString &text, const QStringList &values);
    // The values kept under a name in the order they were written (ascending
    // [编号]): the i-th is the value of :d<i>.
    QStringList combinedValues(const QString &name);
    // Rows of the list (sid, 条件名称, 条件内容) in the order they were saved.
    static QString listSql();

private:
    Db &m_db;
};
