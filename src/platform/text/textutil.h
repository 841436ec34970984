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

// The number in a cell: a finite numeric value as it is, text read by
// plainNumber; nothing for Null, empty text or anything else.
std::optional<double> cellNumber(const QVariant &value);

// `value` rounded to `decimals` digits after the point, half away from zero,
// as a decimal column of the server rounds it: the digits rounded are those
// of the number's shortest decimal text (5000.12345 gives 5000.1235).
double roundedToScale(double value, int decimals);

// The display format of a number with `decimals` decimals: "0", "0.0" ..
// "0.000000"; empty for any other count.
QString decimalPattern(int decimals);
