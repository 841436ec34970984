#pragma once

#include <QString>
#include <QStringList>

// The one SQL literal helper: a text as a quoted SQL string literal with its
// apostrophes doubled ("O'Neil" -> 'O''Neil'). Prefer bound values; use this
// where a statement's text must carry the value.
QString sqlQuote(const QString &value);

// "[a],[b],[c]": column names as a statement's list of columns.
QString sqlColumnList(const QStringList &columns);

// "?,?,?": `count` placeholders for bound values.
QString sqlPlaceholders(qsizetype count);
