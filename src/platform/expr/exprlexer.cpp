#include "exprlexer.h"

#include "platform/db/sqllexer.h"
#include "platform/text/storabletext.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace expr {

ExprError::ExprError(const QString &message, const QString &detail, int position, Reason reason)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_detail(detail)
    , m_position(position)
    , m_reason(reason)
{
}

namespace detail {

QString quoted(const QString &text)
{
    // A character that shows nothing (a zero-width space, a direction mark)
    // is written by its code, so the operator sees what is quoted.
    return u"“"_s + visibleText(text) + u"”"_s;
}

void fail(const Options &options, const QString &detail, int position, int textLength, ExprError::Reason reason)
{
    const QString where = position < 0            ? QString()
                          : position >= textLength ? u"（在末尾）"_s
                                                   : u"（第%1个字符）"_s.arg(position + 1);
    throw ExprError(options.subject + u"有误："_s + detail + where, detail, position, reason);
}

namespace {

bool validNumber(const QString &text)
{
    static const QRegularExpression number(uR"(^(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"_s);
    return number.match(text).hasMatch();
}

// A bare word may hold letters (any script), digits and '_'; the SQL lexer
// also lets '@', '#' and '$' through, which no column name here uses.
bool plainWord(const QString &text)
{
    for (QChar c : text) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || (c.unicode() > 127 && !c.isSpace())))
            return false;
    }
    return true;
}

const char *const kPuncts[] = {"(", ")", ",", "=", "<>", "!=", "<", "<=", ">", ">=", "+", "-", "*", "/"};

bool knownPunct(const QString &text)
{
    for (const char *p : kPuncts) {
        if (text == QLatin1String(p))
            return true;
    }
    return false;
}

// The name a token stands for where a qualified name may hold it: a plain
// word or a bracketed name; empty for any other token.
QString namePart(const SqlToken &t)
{
    if (t.kind == SqlToken::Ident && plainWord(t.text))
        return t.text;
    if (t.kind == SqlToken::Bracket)
        return t.name().trimmed();
    return {};
}

// A "." as the SQL lexer gives it: alone, or opening a number (".5" after a
// name, as in "a.5").
bool opensWithDot(const SqlToken &t)
{
    return (t.kind == SqlToken::Punct && t.text == QLatin1String("."))
        || (t.kind == SqlToken::Number && t.text.startsWith(QLatin1Char('.')));
}

// How a qualified name is written, the end of the messages about its ".".
QString tableDotColumn()
{
    return u"，应写成 表名.字段名（如 人事档案.职务）"_s;
}

} // namespace

QList<Tok> tokenize(const QString &text)
{
    const int length = static_cast<int>(text.size());
    const SqlLexResult lexed = lexSql(text);
    const QList<SqlToken> &toks = lexed.tokens;
    QList<Tok> out;
    // What no expression may hold becomes a Bad token carrying its message:
    // the parser reports the first problem in the order of the text.
    const auto bad = [&out](const QString &message, int at) { out.append(Tok{Tok::Bad, QString(), message, at}); };
    const auto tokenAt = [&toks](qsizetype i) { return i >= 0 && i < toks.size() ? &toks.at(i) : nullptr; };
    const auto isName = [&](qsizetype i) { return tokenAt(i) && !namePart(*tokenAt(i)).isEmpty(); };
    const auto isBlank = [&](qsizetype i) { return tokenAt(i) && tokenAt(i)->kind == SqlToken::Space; };
    // A character the engines would not read as written (a NUL ends the
    // statement on the local file) refuses the whole text, wherever it
    // stands: in a literal, a name or between tokens. Tabs and line breaks
    // are blanks here, and stay allowed in literals.
    if (const std::optional<FaultyCharacter> faulty = firstFaultyCharacter(text, true))
        out.append(Tok{.kind = Tok::Bad,
                       .text = QString(),
                       .value = u"不允许使用"_s + faultyCharacterName(*faulty),
                       .pos = static_cast<int>(faulty->position),
                       .fatal = true,
                       .reason = ExprError::Reason::Character});
    int pos = 0;
    for (qsizetype i = 0; i < toks.size(); ++i) {
        const SqlToken &t = toks.at(i);
        const int at = pos;
        pos += static_cast<int>(t.text.size());
        // A name written together with a "." after it is the table of a
        // qualified name: 人事档案.职务, [人事档案].[职务]. The SQL lexer
        // gives the "." as a token of its own between the two names.
        if (isName(i) && tokenAt(i + 1) && opensWithDot(*tokenAt(i + 1))) {
            const SqlToken &dot = toks.at(i + 1);
            const int dotAt = pos;
            pos += static_cast<int>(dot.text.size());
            ++i;
            if (dot.kind != SqlToken::Punct || !isName(i + 1)) {
                bad(isBlank(i + 1) && isName(i + 2) ? u"表名、“.”和字段名之间不能有空格"_s
                                                    : u"“.”后面缺少字段名"_s + tableDotColumn(),
                    dotAt);
                continue;
            }
            const SqlToken &column = toks.at(++i);
            pos += static_cast<int>(column.text.size());
            if (tokenAt(i + 1) && opensWithDot(*tokenAt(i + 1))) {
                bad(u"名称中只能有一个“.”"_s + tableDotColumn(), pos);
                continue;
            }
            Tok q{Tok::Qualified, t.text + dot.text + column.text, namePart(t) + QLatin1Char('.') + namePart(column), at};
            q.dot = dotAt;
            out.append(q);
            continue;
        }
        switch (t.kind) {
        case SqlToken::Space:
            break;
        case SqlToken::LineComment:
        case SqlToken::BlockComment:
            bad(u"不允许出现注释"_s + quoted(t.text.left(2)), at);
            break;
        case SqlToken::Quoted:
            bad(u"不允许使用双引号，文字请用单引号括起，如 '男'"_s, at);
            break;
        case SqlToken::Param:
            bad(u"不允许出现参数"_s + quoted(t.text), at);
            break;
        case SqlToken::String:
            out.append(Tok{Tok::String, t.text,
                           t.text.mid(1, t.text.size() - 2).replace(QLatin1String("''"), QLatin1String("'")), at});
            break;
        case SqlToken::Bracket: {
            const QString name = t.name().trimmed();
            if (name.isEmpty())
                bad(u"方括号中缺少字段名"_s, at);
            else
                out.append(Tok{Tok::Bracket, t.text, name, at});
            break;
        }
        case SqlToken::Number:
            if (!validNumber(t.text))
                bad(u"数字格式不正确："_s + quoted(t.text), at);
            else
                out.append(Tok{Tok::Number, t.text, t.text, at});
            break;
        case SqlToken::Ident:
            if (!plainWord(t.text))
                bad(u"无法识别的名称"_s + quoted(t.text), at);
            else
                out.append(Tok{Tok::Ident, t.text, t.text, at});
            break;
        case SqlToken::Punct:
            if (t.text == QLatin1String(";"))
                bad(u"不允许出现分号“;”"_s, at);
            else if (t.text == QLatin1String(".") && isBlank(i - 1) && isName(i - 2))
                bad(u"表名、“.”和字段名之间不能有空格"_s, at);
            else if (t.text == QLatin1String(".") && isName(i + 1))
                bad(u"“.”前面缺少表名"_s + tableDotColumn(), at);
            else if (!knownPunct(t.text))
                bad(u"不允许使用符号"_s + quoted(t.text), at);
            else
                out.append(Tok{Tok::Punct, t.text, t.text, at});
            break;
        }
    }
    if (!lexed.error.isEmpty()) {
        // The lexer stopped at the opening of what it could not close.
        const QChar open = pos < length ? text.at(pos) : QChar();
        QString message = u"不允许出现注释"_s + quoted(text.mid(pos, 2));
        if (open == QLatin1Char('\''))
            message = u"文字缺少结尾的单引号“'”"_s;
        else if (open == QLatin1Char('['))
            message = u"字段名缺少结尾的方括号“]”"_s;
        else if (open == QLatin1Char('"'))
            message = u"不允许使用双引号，文字请用单引号括起，如 '男'"_s;
        out.append(Tok{Tok::Bad, QString(), message, pos, true});
    }
    out.append(Tok{Tok::End, QString(), QString(), length});
    return out;
}

} // namespace detail
} // namespace expr
