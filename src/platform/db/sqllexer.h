#pragma once

#include <QList>
#include <QString>

// The one lexer of SQL text: string literals with '' escapes, [bracketed] and
// "quoted" identifiers, plain identifiers, numbers, ? parameters, comments,
// blanks and punctuation. Used by the statement translator and the schema tool.
struct SqlToken {
    enum Kind { Space, String, Bracket, Quoted, Ident, Number, Param, Punct, LineComment, BlockComment };
    Kind kind;
    QString text;

    bool isName() const { return kind == Ident || kind == Bracket || kind == Quoted; }
    // Case-insensitive keyword test for plain identifiers.
    bool is(const char *keyword) const;
    bool isPunct(const char *p) const { return kind == Punct && text == QLatin1String(p); }
    // The identifier without its brackets or quotes.
    QString name() const;
};

struct SqlLexResult {
    QList<SqlToken> tokens;
    // Empty when the text lexed cleanly; otherwise what was left open.
    QString error;
};

SqlLexResult lexSql(const QString &sql);

// Joins tokens back into text.
QString joinTokens(const QList<SqlToken> &tokens);

// Whether running `sql` can have changed nothing in the database, so that a
// run whose answer was lost may be run again on a new session: a SELECT
// (neither SELECT ... INTO nor calling a function that changes something
// beyond the session: a sequence, a large object, another session), a WITH whose
// parts only read, VALUES, SHOW, and BEGIN / START TRANSACTION (a new
// transaction has done nothing yet). Judged by the statement's first keyword
// and, conservatively, by every keyword after it: any other statement, and a
// text that does not lex, is taken as a write.
bool changesNothing(const QString &sql);
