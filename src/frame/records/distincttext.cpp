/*
 * Decides whether a pending row's text is already held by another row in its group, by building a
 * parameterised query over that group and comparing the results here; the lock key is built
 * separately so that other writers can take the same one.
 */
#include "distincttext.h"

#include "platform/db/db.h"
#include "platform/db/recordset.h"

using namespace Qt::StringLiterals;

bool distinctTextTaken(const RecordSet &rows, const DistinctText &d)
{
    if (!rows.isEditing())
        return false;
    // A null and a blank text both become "" here, so two rows without a text count as equal.
    const QString text = rows.value(d.column).toString().trimmed();
    const bool inserting = rows.state() == RecordSet::State::Insert;
    if (!inserting && text == rows.oldValue(d.column).toString().trimmed())
        return false;

    const auto bracketed = [](const QString &name) { return u"["_s + name + u"]"_s; };
    QStringList where;
    QVariantList binds;
    QStringList withinValues;
    for (const QString &column : d.within) {
        // A null needs "is null", since "=?" bound to null matches no row in SQL.
        const QVariant value = rows.value(column);
        withinValues << value.toString();
        if (value.isNull()) {
            where << bracketed(column) + u" is null"_s;
        } else {
            where << bracketed(column) + u"=?"_s;
            binds << value;
        }
    }
    // The row being changed is the one other rows are compared with.
    if (!inserting && !rows.keyFields().isEmpty()) {
        QStringList own;
        for (const QString &field : rows.keyFields()) {
            own << bracketed(field) + u"=?"_s;
            // The stored row still carries its old key, even if the pending edit changes it; binds
            // must follow placeholder order.
            binds << rows.oldValue(field);
        }
        where << u"not ("_s + own.join(u" and "_s) + u")"_s;
    }
    Db &db = rows.db();
    // Must precede the query, or two saves could both find the text free.
    db.serialize(distinctTextKey(rows.table(), d.column, withinValues));
    const QString sql = u"select %1 from %2"_s.arg(bracketed(d.column), bracketed(rows.table()))
        + (where.isEmpty() ? QString() : u" where "_s + where.join(u" and "_s));
    const Rows stored = db.query(sql, binds, u"look for the text among the other rows"_s);
    for (const auto &row : stored.data) {
        if (row.at(0).toString().trimmed() == text)
            return true;
    }
    return false;
}

QString distinctTextKey(const QString &table, const QString &column, const QStringList &within)
{
    QString key = u"distinct|%1|%2"_s.arg(table, column);
    // Values "a" and "b" give "distinct|table|column|a|b"; a null adds an empty part.
    for (const QString &value : within)
        key += u"|"_s + value;
    return key;
}
