/*
 * Rewrites a statement by editing its tokens, so words inside string literals are never mistaken
 * for keywords. translateSql lexes the text, refuses what must not run, drops the qualifiers of
 * SET targets, applies the changes of the one engine and joins the tokens again. The helpers walk
 * the list by index and return the place just past what they read. They skip blanks but not
 * comments, so they depend on comments having been refused first.
 */
#include "sqltranslator.h"

#include "sqllexer.h"

using namespace Qt::StringLiterals;

namespace {

using Tokens = QList<SqlToken>;

// Gives t.size() when only blanks are left, so callers must test the index before reading a token.
qsizetype nextSignificant(const Tokens &t, qsizetype i)
{
    while (i < t.size() && t.at(i).kind == SqlToken::Space)
        ++i;
    return i;
}

// Index just past a parenthesised group starting at `open` (which is '(').
qsizetype skipParens(const Tokens &t, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (t.at(i).isPunct("("))
            ++depth;
        else if (t.at(i).isPunct(")") && --depth == 0)
            return i + 1;
    }
    // A group that is never closed reaches to the end of the statement.
    return t.size();
}

// Index just past one operand of a LIKE pattern: a literal, a parameter, a
// (qualified) name, a function call or a parenthesised expression.
qsizetype skipOperand(const Tokens &t, qsizetype i)
{
    i = nextSignificant(t, i);
    if (i >= t.size())
        return i;
    const SqlToken &tok = t.at(i);
    if (tok.isPunct("("))
        return skipParens(t, i);
    if (tok.kind == SqlToken::String || tok.kind == SqlToken::Param || tok.kind == SqlToken::Number)
        return i + 1;
    // A token that cannot begin an operand is not consumed.
    if (!tok.isName())
        return i;
    qsizetype end = i + 1;
    for (;;) {
        // Looks ahead through j and leaves end alone, so blanks behind the operand stay outside
        // it. For [t].[c] the loop passes the point and the second name, then stops.
        qsizetype j = nextSignificant(t, end);
        if (j < t.size() && t.at(j).isPunct("(")) {
            end = skipParens(t, j);
            continue;
        }
        if (j < t.size() && t.at(j).isPunct(".")) {
            qsizetype k = nextSignificant(t, j + 1);
            if (k < t.size() && t.at(k).isName()) {
                end = k + 1;
                continue;
            }
        }
        return end;
    }
}

// PostgreSQL's LIKE tells Latin capitals from small letters, which the local
// file's does not: every like (and not like) becomes ilike, so a search finds
// the same rows on both engines. It also reads '\' in a pattern as an escape;
// the program's patterns mean it literally (department paths), so every
// pattern gets escape ''.
void translateLikes(Tokens &t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        // The new letter follows the case of the first one: LIKE becomes ILIKE, like becomes
        // ilike. The token then passes the test below like an ilike written by hand.
        if (t.at(i).is("like"))
            t[i].text.prepend(t.at(i).text.at(0).isUpper() ? QLatin1Char('I') : QLatin1Char('i'));
        if (!t.at(i).is("ilike"))
            continue;
        qsizetype end = skipOperand(t, i + 1);
        // A pattern may be joined from parts, as in '%' + ? + '%', and the escape has to stand
        // behind the last of them.
        for (;;) {
            qsizetype j = nextSignificant(t, end);
            if (j < t.size() && (t.at(j).isPunct("||") || t.at(j).isPunct("+")))
                end = skipOperand(t, j + 1);
            else
                break;
        }
        qsizetype after = nextSignificant(t, end);
        // A pattern that names its own escape character keeps it.
        if (after < t.size() && t.at(after).is("escape"))
            continue;
        // All four go in at the same index, so they are inserted last one first and read " escape
        // ''". They end up at end to end + 3, and i is set to the last of them so the loop goes on
        // behind it.
        t.insert(end, SqlToken{SqlToken::String, u"''"_s});
        t.insert(end, SqlToken{SqlToken::Space, u" "_s});
        t.insert(end, SqlToken{SqlToken::Ident, u"escape"_s});
        t.insert(end, SqlToken{SqlToken::Space, u" "_s});
        i = end + 3;
    }
}

// update A set [A].[c]=... -> update A set [c]=... (neither engine takes a
// qualified SET target).
void dropSetQualifiers(Tokens &t)
{
    for (qsizetype u = 0; u < t.size(); ++u) {
        if (!t.at(u).is("update"))
            continue;
        int depth = 0;
        qsizetype i = u + 1;
        bool inSet = false;
        // True just after "set" and after a comma of the list, where the next token is the column
        // being assigned; names on the right of '=' keep their qualifiers.
        bool atTarget = false;
        for (; i < t.size(); ++i) {
            const SqlToken &tok = t.at(i);
            if (tok.isPunct("(")) {
                ++depth;
                continue;
            }
            if (tok.isPunct(")")) {
                --depth;
                continue;
            }
            // Inside parentheses nothing counts: the comma in left(x,2) starts no new target, and
            // the "from" of a subquery does not end the list.
            if (depth != 0 || tok.kind == SqlToken::Space)
                continue;
            if (!inSet) {
                if (tok.is("set")) {
                    inSet = true;
                    atTarget = true;
                }
                continue;
            }
            if (tok.is("from") || tok.is("where"))
                break;
            if (tok.isPunct(",")) {
                atTarget = true;
                continue;
            }
            if (atTarget) {
                atTarget = false;
                if (!tok.isName())
                    continue;
                qsizetype dot = nextSignificant(t, i + 1);
                if (dot < t.size() && t.at(dot).isPunct(".")) {
                    qsizetype col = nextSignificant(t, dot + 1);
                    // Removes the qualifier, the point and any blanks between. The column moves to
                    // index i, so the loop goes on with the token after it.
                    if (col < t.size() && t.at(col).isName())
                        t.remove(i, col - i);
                }
            }
        }
        u = i;
    }
}

QString pgIdentifier(const QString &name)
{
    QString out;
    out.reserve(name.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : name) {
        // Only ASCII letters are lowered: [Dept部门] gives "dept部门".
        if (c.unicode() < 128)
            c = c.toLower();
        // name() has already undone any doubling, so a quote within the name must be doubled
        // again.
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace

QString translateSql(const QString &sql, Engine engine)
{
    SqlLexResult lexed = lexSql(sql);
    if (!lexed.error.isEmpty())
        throw SqlRefused(u"SQL refused"_s, lexed.error, sql);
    Tokens &t = lexed.tokens;
    for (const SqlToken &tok : t) {
        if (tok.kind == SqlToken::LineComment || tok.kind == SqlToken::BlockComment)
            throw SqlRefused(u"SQL refused"_s, u"语句中不能含有注释，没有执行。"_s, sql);
        // A semicolon inside a literal belongs to that literal's token and passes; one at the end
        // of the statement is refused too.
        if (tok.isPunct(";"))
            throw SqlRefused(u"SQL refused"_s, u"一次只能执行一条语句（语句中有“;”），没有执行。"_s, sql);
    }

    dropSetQualifiers(t);

    if (engine == Engine::Postgres) {
        translateLikes(t);
        // Plain identifiers are left alone, as PostgreSQL folds them to lower case itself, so Name
        // and [Name] reach the same column. The kind stays Bracket or Quoted although the text has
        // changed.
        for (SqlToken &tok : t) {
            if (tok.kind == SqlToken::Bracket || tok.kind == SqlToken::Quoted)
                tok.text = pgIdentifier(tok.name());
        }
    } else {
        for (qsizetype i = 0; i < t.size(); ++i) {
            SqlToken &tok = t[i];
            if (!(tok.is("left") || tok.is("right")))
                continue;
            qsizetype j = nextSignificant(t, i + 1);
            // The parenthesis tells the function from the keyword: left(x,2) is quoted, "left
            // join" is not.
            if (j < t.size() && t.at(j).isPunct("("))
                tok.text = QLatin1Char('"') + tok.text.toLower() + QLatin1Char('"');
        }
    }
    return joinTokens(t);
}
