#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Rows sent to the database as one JSON array bound as one value, which
// SqlDialect reads back as rows (selectJsonRows, jsonRowsOf): a statement
// of any number of rows binds a few values only and keeps one text.

// `v` appended to `out` as a JSON value that both engines read back as the
// value bound would be stored: a whole number as one, a fraction with its
// point (so the local file keeps it a floating number), a text or a date as
// a string (a null text as null, as the drivers bind it); false for a value
// that has no such form (bytes, a time, a number that is not finite).
bool appendJsonValue(QString &out, const QVariant &v);

// `rows` as a JSON array of objects, one per row in order, the member named
// `names[i]` holding the row's value i; nothing when a value has no JSON
// form (the rows then go as bound values).
std::optional<QString> jsonRows(const QStringList &names, const QList<QVariantList> &rows);
