#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// Statements written with named parameters (":d0", ":name") run through the
// connection, which binds '?' by position. The text is rewritten once here:
// every :name outside string literals and quoted or bracketed identifiers
// becomes '?', and the names are listed in the order the '?' appear. A '?'
// that would touch a word ("like:d1") gets a blank before it, so the engine
// reads the operator and the parameter apart. "::" (a type cast) is left as
// it is. A text holding a bare '?' as well is refused: the two kinds of
// parameter cannot be told apart by position.
struct PositionalSql {
    QString sql;
    // One entry per '?', in text order; a name used twice appears twice.
    QStringList names;

    // The values in '?' order. Throws SqlRefused naming a parameter that has
    // no value, or when the text does not lex (an unterminated literal).
    QVariantList binds(const QHash<QString, QVariant> &values) const;
};

// Throws SqlRefused for an unterminated literal or identifier.
PositionalSql toPositional(const QString &sql);

// The values d0, d1, ... of a list, by name: {"d0": values[0], ...}.
QHash<QString, QVariant> numberedValues(const QString &prefix, const QVariantList &values);
