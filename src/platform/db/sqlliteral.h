#pragma once

#include <QString>

// The one SQL literal helper: a text as a quoted SQL string literal with its
// apostrophes doubled ("O'Neil" -> 'O''Neil'). Prefer bound values; use this
// where a statement's text must carry the value.
QString sqlQuote(const QString &value);
