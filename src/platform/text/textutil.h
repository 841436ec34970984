#pragma once

#include <QString>

// Removes leading and trailing characters with codes up to 32 (blanks, control
// characters, the zero bytes of a deciphered block).
QString trimText(const QString &text);
