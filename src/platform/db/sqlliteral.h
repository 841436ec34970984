#pragma once

#include <QString>
#include <QStringList>

// The one SQL literal helper: a text as a quoted SQL string literal with its
// apostrophes doubled ("O'Neil" -> 'O''Neil'). Prefer bound values; use this
// where a statement's text must carry the value.
// The text passes the one text rule first (storabletext.h, tabs and line
// breaks allowed): a NUL would end the statement on the local file, half a
// character would reach the server as another one, so the statement read
// would not be the one built. Such a text throws DbError naming it and the
// character: "文字“销售<U+0000>部”含有不能写入数据库的控制字符（U+0000），操作没有执行！".
QString sqlQuote(const QString &value);

// A number as an SQL literal: the shortest decimal text that reads back as
// `value`, never in exponent form, a negative one in parentheses (so that
// "x-" followed by it never makes "--"); a value that is no finite number
// gives 0.
QString sqlNumber(double value);

// "[a],[b],[c]": column names as a statement's list of columns.
QString sqlColumnList(const QStringList &columns);

// "?,?,?": `count` placeholders for bound values.
QString sqlPlaceholders(qsizetype count);
