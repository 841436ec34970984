#pragma once

// Internal to the grammar: its tokens and its refusals.

#include "expr.h"

#include <QList>
#include <QString>

namespace expr::detail {

struct Tok {
    enum Kind { Number, String, Ident, Bracket, Qualified, Punct, Bad, End };
    Kind kind;
    QString text;  // as written
    // String: the text without quotes; Bracket: the name inside; Qualified:
    // "表.字段" without brackets; Bad: why
    QString value;
    int pos = 0;   // 0-based character offset
    // Bad: a literal, name or comment left open, which makes the rest of the
    // text unreadable; reported before anything else.
    bool fatal = false;
    // Qualified: the offset of its ".".
    int dot = 0;
    // Bad: why the text is refused, as ExprError tells it.
    ExprError::Reason reason = ExprError::Reason::Grammar;

    bool isPunct(const char *p) const { return kind == Punct && text == QLatin1String(p); }
    // Case-insensitive keyword test for bare words.
    bool is(const char *word) const
    {
        return kind == Ident && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
};

// Throws ExprError: "<subject>有误：<detail>（第N个字符）"; a negative
// position names no place.
[[noreturn]] void fail(const Options &options, const QString &detail, int position, int textLength,
                       ExprError::Reason reason = ExprError::Reason::Grammar);

// The tokens of `text` without blanks, ending in one End token. A name, a
// "." and a name written together become one Qualified token. What no
// expression may hold (';', comments, double quotes, parameters,
// unterminated literals, malformed numbers, unknown symbols, a "." that
// does not join a table to its column) becomes a Bad token with its
// message, which the parser reports when it reaches it. A character the
// text rule refuses (storabletext.h: a control character other than tabs
// and line breaks, half of a character, a noncharacter), anywhere in the
// text, is a fatal Bad token naming it by its code:
// "不允许使用控制字符（U+0000）".
QList<Tok> tokenize(const QString &text);

// "“x”" with the typographic quotes the messages use; a character that
// shows nothing is written by its code ("“工资<U+200B>”").
QString quoted(const QString &text);

} // namespace expr::detail
