#pragma once

// One character of each kind that neither engine stores as typed, and that
// the one text rule therefore refuses wherever a text is saved: the local
// file ends a text at a NUL and turns U+FFFE into U+FFFD, the server refuses
// a NUL, half of a character is no character at all, and C1 controls and the
// separators are controls like the C0 ones.
#include <QString>

#include <iterator>

struct RefusedCharacter {
    const char *what;
    char16_t unit;       // the character, one UTF-16 unit
    const char *refusal; // what a save of a field %1 holding it says

    QString text() const { return QString(QChar(unit)); }
    QString refusalOf(const QString &field) const { return QString::fromUtf8(refusal).arg(field); }
};

inline constexpr RefusedCharacter kRefusedCharacters[] = {
    {"NUL", 0x0000, "【%1】含有不能保存的控制字符！"},
    {"an unpaired surrogate", 0xDC00, "【%1】含有不完整的字符，不能保存！"},
    {"NEL", 0x0085, "【%1】含有不能保存的控制字符！"},
    {"CSI", 0x009B, "【%1】含有不能保存的控制字符！"},
    {"a line separator", 0x2028, "【%1】含有不能保存的控制字符！"},
    {"U+FFFE", 0xFFFE, "【%1】含有不能保存的非字符（U+FFFE）！"},
};
