#pragma once

#include <QString>

#include <optional>

// The one rule for text that goes into a text column, or into a search of
// one, or into a statement at all (a literal of a formula or condition): at
// most maxLength characters, counted in code points (a character outside
// the Basic Multilingual Plane, such as 𠀀, counts once, as the database
// counts it), and only characters both engines store as they were typed:
// - no control characters: U+0000 to U+001F, U+007F, the C1 controls U+0080
//   to U+009F (NEL U+0085 and CSI U+009B among them) and the line and
//   paragraph separators U+2028 and U+2029. A memo may hold tabs and line
//   breaks (U+0009, U+000A, U+000D); a NUL is never allowed.
// - no half of a character: a UTF-16 surrogate without its partner (a high
//   one not followed by a low one, or a low one not following a high one)
//   is no character at all, which neither engine stores as it was typed.
// - no noncharacters (U+FDD0 to U+FDEF, and U+FFFE and U+FFFF of every
//   plane): the local file turns U+FFFE into U+FFFD where the server keeps
//   it, so the two engines would hold different values.
// A maxLength of 0 or less sets no limit. A text both too long and faulty
// is TooLong.
enum class TextFault { None, TooLong, ControlCharacter, BrokenCharacter, Noncharacter };

TextFault textFault(const QString &text, int maxLength, bool memo);

// The first character of a text that the rule refuses, whatever its length.
struct FaultyCharacter {
    TextFault fault;    // ControlCharacter, BrokenCharacter or Noncharacter
    qsizetype position; // its offset in UTF-16 units
    char32_t code;      // the character, or the lone surrogate
};
std::optional<FaultyCharacter> firstFaultyCharacter(const QString &text, bool memo);

// The refused character as messages name it: "控制字符（U+0085）",
// "不完整的字符（U+D800）", "非字符（U+FFFE）".
QString faultyCharacterName(const FaultyCharacter &faulty);

// A character's code as messages show it, so that one that cannot be seen
// can be named: "U+0000", "U+2028", "U+1FFFE".
QString characterCode(char32_t code);

// The text with every character that shows nothing (a control character, a
// zero-width space, a direction mark, half of a character, a noncharacter)
// written as its code in angle brackets: "销售<U+0000>部". Tabs and line
// breaks stay as they are.
QString visibleText(const QString &text);

// The most characters of a value a message quotes.
inline constexpr int kQuotedValueLength = 40;

// A value as a message quotes it (a workbook cell, a typed name), so that
// a message stays short whatever the value holds: its first line, at most
// kQuotedValueLength characters (code points, never half of one), ending
// in "…" when anything of it was left out, and every character that shows
// nothing written as its code (visibleText). "总公司\不存在部" stays as
// it is; a cell of 32,767 characters shows its first 40 and "…".
QString quotedValue(const QString &value);

// The characters of a text counted in code points; an unpaired surrogate
// counts as one.
qsizetype codePointCount(const QString &text);

// Why `text` cannot be saved into the field, naming it:
//   "【姓名】的内容超过 50 个字符，不能保存！"
//   "【姓名】含有不能保存的控制字符！"
//   "【姓名】含有不完整的字符，不能保存！"
//   "【姓名】含有不能保存的非字符（U+FFFE）！"
// nullopt when it can.
std::optional<QString> storableTextProblem(const QString &field, const QString &text, int maxLength, bool memo);

// Why `text` cannot be searched for in the field, naming it:
//   "【姓名】的查询内容超过 50 个字符，不能查询！"
//   "【姓名】的查询内容含有控制字符，不能查询！"
//   "【姓名】的查询内容含有不完整的字符，不能查询！"
//   "【姓名】的查询内容含有非字符（U+FFFE），不能查询！"
// nullopt when it can.
std::optional<QString> searchTextProblem(const QString &field, const QString &text, int maxLength);
