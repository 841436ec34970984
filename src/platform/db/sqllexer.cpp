/*
 * Cuts SQL text into tokens that hold their exact source characters, and judges from such tokens
 * whether a statement may be run twice. lexSql makes one pass, choosing a token's kind from the
 * character it stands on, and stops with an error at the first literal, bracket or comment left
 * open. Blanks and comments are kept as tokens, so joinTokens gives back the input of a lex
 * without error. changesNothing drops them again and compares the remaining words with keywords
 * and function names.
 */
#include "sqllexer.h"

using namespace Qt::StringLiterals;

// Tests the kind first, so a column written [select] or "select" is never taken for the keyword.
bool SqlToken::is(const char *keyword) const
{
    return kind == Ident && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

QString SqlToken::name() const
{
    switch (kind) {
    case Bracket:
        // Brackets have no escape to undo, because the lexer ends the token at the first ']'.
        return text.mid(1, text.size() - 2);
    case Quoted:
        // Doubled quotes become single again: "a""b" gives a"b.
        return text.mid(1, text.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    default:
        return text;
    }
}

namespace {

bool isIdentStart(QChar c)
{
    // The last test also takes both halves of a surrogate pair, so a rare character beyond 16 bits
    // does not split a name.
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
        || c.unicode() > 127;
}

bool isIdentPart(QChar c)
{
    return isIdentStart(c) || c.isDigit() || c == QLatin1Char('$');
}

// Index just past the quote that closes the one at `open`; a doubled quote
// stands for itself. -1 when the text ends first.
qsizetype closingQuote(const QString &sql, qsizetype open)
{
    const QChar q = sql.at(open);
    for (qsizetype i = open + 1; i < sql.size(); ++i) {
        if (sql.at(i) != q)
            continue;
        // In 'a''b' the quote at 2 is followed by another, so both are passed and the search goes
        // on at b; the quote at 5 stands alone and 6 is returned.
        if (i + 1 < sql.size() && sql.at(i + 1) == q) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

} // namespace

SqlLexResult lexSql(const QString &sql)
{
    SqlLexResult r;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto push = [&](SqlToken::Kind kind, qsizetype from, qsizetype to) {
        r.tokens.append(SqlToken{kind, sql.mid(from, to - from)});
    };
    while (i < n) {
        const QChar c = sql.at(i);
        // Kept because the branches move i past the token before pushing it.
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            push(SqlToken::Space, start, i);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = closingQuote(sql, i);
            if (i < 0) {
                r.error = c == QLatin1Char('"') ? u"语句中的双引号没有结束，没有执行。"_s
                                                : u"语句中的单引号没有结束，没有执行。"_s;
                return r;
            }
            push(c == QLatin1Char('"') ? SqlToken::Quoted : SqlToken::String, start, i);
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                r.error = u"语句中的方括号没有结束，没有执行。"_s;
                return r;
            }
            i = close + 1;
            push(SqlToken::Bracket, start, i);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            push(SqlToken::LineComment, start, i);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0) {
                r.error = u"语句中的注释没有结束，没有执行。"_s;
                return r;
            }
            i = close + 2;
            push(SqlToken::BlockComment, start, i);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            // Takes digits and points in any number, so 1.2.3 is one token; the form of a number
            // is not checked here.
            while (i < n && (sql.at(i).isDigit() || sql.at(i) == QLatin1Char('.')))
                ++i;
            // The exponent is looked at through j, and i moves only once a digit is found: 1e-5 is
            // one token, while 12e gives the number 12 and the identifier e.
            if (i < n && (sql.at(i) == QLatin1Char('e') || sql.at(i) == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < n && (sql.at(j) == QLatin1Char('+') || sql.at(j) == QLatin1Char('-')))
                    ++j;
                if (j < n && sql.at(j).isDigit()) {
                    i = j;
                    while (i < n && sql.at(i).isDigit())
                        ++i;
                }
            }
            push(SqlToken::Number, start, i);
        } else if (isIdentStart(c)) {
            while (i < n && isIdentPart(sql.at(i)))
                ++i;
            push(SqlToken::Ident, start, i);
        } else if (c == QLatin1Char('?')) {
            ++i;
            push(SqlToken::Param, start, i);
        } else {
            // Two-character operators stay one token.
            static const char *const pairs[] = {"||", "<=", ">=", "<>", "!=", "::"};
            // Callers compare whole tokens, as the translator does with "||", so these pairs must
            // not fall apart into single characters.
            bool matched = false;
            if (i + 1 < n) {
                for (const char *p : pairs) {
                    if (c == QLatin1Char(p[0]) && sql.at(i + 1) == QLatin1Char(p[1])) {
                        i += 2;
                        matched = true;
                        break;
                    }
                }
            }
            // A character no other branch knows becomes a token of its own, so the loop advances
            // on any input.
            if (!matched)
                ++i;
            push(SqlToken::Punct, start, i);
        }
    }
    return r;
}

// Puts nothing between the tokens: a caller that inserts some must insert the blanks around them
// as well.
QString joinTokens(const QList<SqlToken> &tokens)
{
    QString out;
    for (const auto &t : tokens)
        out += t.text;
    return out;
}

namespace {

// Functions a SELECT may call that change something that outlives the
// session (a sequence, a large object, another session, the server): run
// twice, they act twice. What lives and dies with the session (a setting, a
// session's advisory lock) is taken again by a run on a new session.
bool actsWhenCalled(const QString &name)
{
    // Compared with the start of the name, so "lo_" covers lo_import and lo_unlink alike. A
    // harmless function that begins the same way is counted as acting, which costs only the
    // repeated run.
    static const char *const prefixes[] = {"nextval", "setval", "pg_terminate", "pg_cancel", "pg_reload",
                                           "pg_rotate", "pg_notify", "lo_", "pg_create", "pg_drop", "pg_switch",
                                           "pg_promote", "pg_stat_reset", "txid_current", "pg_current_xact_id",
                                           "dblink"};
    for (const char *prefix : prefixes) {
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool changesNothing(const QString &sql)
{
    const SqlLexResult lexed = lexSql(sql);
    if (!lexed.error.isEmpty())
        return false;
    // Pointers into lexed.tokens, which must stay unchanged while they are in use.
    QList<const SqlToken *> words;
    for (const SqlToken &t : lexed.tokens) {
        if (t.kind != SqlToken::Space && t.kind != SqlToken::LineComment && t.kind != SqlToken::BlockComment)
            words.append(&t);
    }
    if (words.isEmpty())
        return false;
    const SqlToken &first = *words.first();
    if (first.is("begin") || first.is("show"))
        return true;
    // "start" alone is not enough, as other statements may begin with it.
    if (first.is("start"))
        return words.size() >= 2 && words.at(1)->is("transaction");
    const bool with = first.is("with");
    if (!first.is("select") && !with && !first.is("values"))
        return false;
    // Looks at the words at any depth, so "with x as (delete from t returning id) select id from
    // x" is stopped by its delete. The test errs towards a write: "select ... for update" is
    // refused as well, though it alters no row.
    for (qsizetype i = 0; i < words.size(); ++i) {
        const SqlToken &w = *words.at(i);
        if (w.kind != SqlToken::Ident)
            continue;
        // SELECT ... INTO makes a table; a WITH may hold a part that writes.
        if (w.is("into") || w.is("insert") || w.is("update") || w.is("delete") || w.is("merge")
            || w.is("truncate"))
            return false;
        // Blanks are gone from words, so "nextval ('s')" is seen as a call, while a column named
        // nextval without a parenthesis is not. In a qualified call the word before the
        // parenthesis is the function's own name.
        const bool called = i + 1 < words.size() && words.at(i + 1)->isPunct("(");
        if (called && actsWhenCalled(w.text))
            return false;
    }
    return true;
}
