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
//   15 significant digits, so 2.345 shows as "2.35".
// An empty format gives the plain shortest text of the number ("1234.5").
QString formatFloat(const QString &format, double value);

// The sections of a display format, split at the ';' outside quoted text.
QStringList formatSections(const QString &format);
