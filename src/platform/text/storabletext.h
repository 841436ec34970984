#pragma once

#include <QString>

#include <optional>

// The one rule for text that goes into a text column, or into a search of
// one: at most maxLength characters, counted in code points (a character
// outside the Basic Multilingual Plane, such as 𠀀, counts once, as the
// database counts it), and no control characters (U+0000 to U+001F and
// U+007F). A memo may hold tabs and line breaks (U+0009, U+000A, U+000D);
// a NUL is never allowed. Nor is half of a character: a UTF-16 surrogate
// without its partner (a high one not followed by a low one, or a low one
// not following a high one) is no character at all, which neither engine
// stores as it was typed. A maxLength of 0 or less sets no limit. A text
// both too long and faulty is TooLong.
enum class TextFault { None, TooLong, ControlCharacter, BrokenCharacter };

TextFault textFault(const QString &text, int maxLength, bool memo);

// The characters of a text counted in code points; an unpaired surrogate
// counts as one.
qsizetype codePointCount(const QString &text);

// Why `text` cannot be saved into the field, naming it:
//   "【姓名】的内容超过 50 个字符，不能保存！"
//   "【姓名】含有不能保存的控制字符！"
//   "【姓名】含有不完整的字符，不能保存！"
// nullopt when it can.
std::optional<QString> storableTextProblem(const QString &field, const QString &text, int maxLength, bool memo);

// Why `text` cannot be searched for in the field, naming it:
//   "【姓名】的查询内容超过 50 个字符，不能查询！"
//   "【姓名】的查询内容含有控制字符，不能查询！"
//   "【姓名】的查询内容含有不完整的字符，不能查询！"
// nullopt when it can.
std::optional<QString> searchTextProblem(const QString &field, const QString &text, int maxLength);
