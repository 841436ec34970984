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
