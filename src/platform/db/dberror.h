#pragma once

#include <QString>

#include <stdexcept>

enum class Engine { Sqlite, Postgres };

// A failed statement: what it was for, the database's own message and the SQL.
class DbError : public std::runtime_error {
public:
    DbError(const QString &purpose, const QString &message, const QString &sql = {});

    const QString &purpose() const { return m_purpose; }
    // The database's own message, as shown to the operator.
    const QString &message() const { return m_message; }
    const QString &sql() const { return m_sql; }

private:
    QString m_purpose;
    QString m_message;
    QString m_sql;
};

// A statement the translator will not pass to the engine (a second statement
// after ';', a comment, an unterminated literal).
class SqlRefused : public DbError {
public:
    using DbError::DbError;
};

// A text of a pending row that its column cannot store (longer than the
// column, or holding control characters), refused before any SQL runs. The
// message names the field; the row stays pending with what was typed.
class TextRefused : public DbError {
public:
    TextRefused(const QString &field, const QString &message);

    const QString &field() const { return m_field; }

private:
    QString m_field;
};
