#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Removes leading and trailing characters with codes up to 32 (blanks, control
// characters, the zero bytes of a deciphered block).
QString trimText(const QString &text);

// A typed or imported number: blanks around it, an optional sign, digits
// with an optional decimal point ("-12.5", "3.", ".5"). No exponent, no
// words, no "nan" or "inf", no separators: nothing for anything else.
std::optional<double> plainNumber(const QString &text);

// The significant digits of a plain decimal number text, from its first
// digit that is not zero, zeros ending its fraction left out: "0.0012300"
// has 3, "-120" has 3, "999999999999999.875" has 18. A binary double holds 15
// of them for certain.
int significantDigits(const QString &number);
inline constexpr int kDoubleSignificantDigits = 15;

// The number in a cell: a finite numeric value as it is, text read by
// plainNumber; nothing for Null, empty text or anything else.
std::optional<double> cellNumber(const QVariant &value);

// `value` rounded to `decimals` digits after the point, half away from zero,
// as a decimal column of the server rounds it. A value whose shortest
// decimal text has no more decimals is kept as it is; otherwise the digits
// rounded are those of that text (5000.12345 gives 5000.1235), except that a
// value within binary error of a half-way point counts as that point and
// rounds away from zero, as the server's exact decimals do: one whose first
// 15 significant digits are the point (the server reads a double by those
// 15 digits), or, for a point of more digits, one within four units of the
// last place of it. 3533.8452499999994, which 21.71*19.15*8.5 gives in
// binary, stores 3533.8453 at four decimals.
double roundedToScale(double value, int decimals);

// The display format of a number with `decimals` decimals: "0", "0.0" ..
// "0.000000"; empty for any other count.
QString decimalPattern(int decimals);

// A text that reads as a figure: digits with grouping commas, a point, a
// sign, a currency or percent sign and blanks ("-￥1,185,185.16", "98.5%"),
// as grids and prints show numbers and sums. Part of it reads as another
// figure, so such a text is shown whole or not at all.
bool readsAsNumber(const QString &text);
