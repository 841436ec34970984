#pragma once

#include <QString>
#include <QStringList>

// Numbers as the grids, footers and reports show them, in the display-format
// language the program's columns carry:
// - up to three sections "positive;negative;zero"; a negative section carries
//   its own sign text ("￥,0.00;-￥,0.00"), a missing or empty one falls back
//   to the positive section with a leading '-'; a value that rounds to zero
//   uses the zero section (or the positive one) and shows no sign;
// - '0' shows a digit or 0, '#' a digit or nothing; the first '.' is the
//   decimal point; a ',' turns on thousands grouping;
// - every other character is kept as it is ('￥', '%', '-' ...; '%' does not
//   scale), and '...' or "..." quote literal text;
// - rounding is half away from zero at the shown decimals, on the number's
//   15 significant digits, so 2.345 shows as "2.35";
// - a number of more than 15 significant digits of its own (its shortest
//   text that reads back as the same double), which those 15 would show
//   with zeros standing for its further digits, shows its own digits
//   instead, rounded at the shown decimals where it has more and never
//   padded where it has fewer: in "#,##0.00" 1975308642197531 shows
//   "1,975,308,642,197,531", 123456789012345.67 "123,456,789,012,345.67",
//   while 987654321098765 (15 digits) keeps "987,654,321,098,765.00".
// An empty format gives the plain shortest text of the number ("1234.5",
// "0.30000000000000004" for 0.1 + 0.2).
QString formatFloat(const QString &format, double value);

// An exact decimal text ("-1975308642197531.0000", as an exact sum gives
// it) shown in a display format as formatFloat shows a number: rounded and
// padded to the format's decimals, except that a number of more than 15
// significant digits shows its own digits, never padded. Text that is no
// plain decimal comes back as it is.
QString formatDecimal(const QString &format, const QString &decimal);

// The sections of a display format, split at the ';' outside quoted text.
QStringList formatSections(const QString &format);
