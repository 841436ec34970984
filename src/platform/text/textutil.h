#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Removes leading and trailing characters with codes up to 32 (blanks, control
// characters, the zero bytes of a deciphered block).
QString trimText(const QString &text);

// The number in a cell: a numeric value as it is, text read as a decimal
// after trimming; nothing for Null, empty text or text that is no number.
std::optional<double> cellNumber(const QVariant &value);

// The display format of a number with `decimals` decimals: "0", "0.0" ..
// "0.000000"; empty for any other count.
QString decimalPattern(int decimals);
