#pragma once

#include <QString>

#include <functional>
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

// A statement the engine itself refused or could not run. message() is what
// the operator is shown when nothing better is known: the engine's text,
// with a note for a lost server connection or a locked file; engineText()
// is the engine's own text alone.
// What the operator is told of a server that cannot be reached: nothing was
// saved, and what to do about it.
extern const QString kServerAway;
// How long a statement on the local file waits for another connection's lock.
inline constexpr int kBusyTimeoutSeconds = 5;
// What the operator is told of the local file another connection holds
// longer than kBusyTimeoutSeconds: nothing was saved, and what to do.
extern const QString kLockedFile;
// The line after an action's own sentence (EngineError::toldAs), which has
// said already what became of the action: what went wrong and what to do.
extern const QString kConnectionLostAdvice;
extern const QString kLockedFileAdvice;
extern const QString kServerAwayAdvice;
// What the operator is told when the connection was lost while the server
// had a COMMIT, or a write outside a transaction, and its answer never came:
// the server may have done it or not, so nothing is said to be saved or not
// saved, and the operator looks before doing it again.
extern const QString kCommitUnknown;
extern const QString kWriteUnknown;

class EngineError : public DbError {
public:
    // ServerAway: the connection was lost and no new one could be made (the
    // server stopped, shutting down or starting up, or out of reach).
    // OutcomeUnknown: the connection was lost after the server was asked to
    // keep a change and before its answer came; what it kept cannot be told
    // (kCommitUnknown, kWriteUnknown). The program does not repeat it.
    enum class Cause { Refused, ConnectionLost, LockedFile, ServerAway, OutcomeUnknown };

    EngineError(const QString &purpose, const QString &message, const QString &engineText, Cause cause,
                const QString &sql = {});

    const QString &engineText() const { return m_engineText; }
    Cause cause() const { return m_cause; }

    // The same failure told in the operator's words: `sentence` says which
    // action failed at which row and what became of the action
    //   "批量删除在第 3 条记录（员工编号：1003）处失败，所选记录都没有删除。"
    // then, for a lost connection or a locked file, what to do about it,
    // then the engine's own text as a readable detail:
    //   "数据库信息：server closed the connection unexpectedly"
    // A failure told already keeps its words: the step nearest the row told
    // it, and the actions around that step know less of it. An unknown
    // outcome keeps its own words too: `sentence` says what became of the
    // action ("…失败，没有保存任何内容。"), which is just what is not known.
    EngineError toldAs(const QString &sentence) const;
    // Whether toldAs made this failure's message.
    bool told() const { return m_told; }

private:
    QString m_engineText;
    Cause m_cause;
    bool m_told = false;
};

// A failure of the engine in one row's step of a many-row action (a batch
// add, modify or delete, an import, a walk over the archive), told in the
// operator's words with the engine's text as a detail (toldAs): the
// engine's refusal of the row (Cause::Refused) as `atRow` names the row or
// its employee; a failure that is not the row's (the connection lost, the
// server gone, the local file held by another program) as `whole` tells
// the action, naming no row and no employee. With an empty `whole` such a
// failure is left as it is, for the action around the step to tell.
EngineError toldAtRow(const EngineError &failure, const std::function<QString()> &atRow, const QString &whole);

// Runs one row's step of a many-row action; a failure of the engine is told
// by toldAtRow.
template <typename Step>
void rowStep(const std::function<QString()> &atRow, const QString &whole, Step step)
{
    try {
        step();
    } catch (const EngineError &e) {
        throw toldAtRow(e, atRow, whole);
    }
}

// Whether `failure` is a change the server may have kept or not
// (EngineError::Cause::OutcomeUnknown): what was typed for it is not saved
// again by a later move or close, only by the operator once he has looked.
bool outcomeUnknown(const DbError &failure);

// What the operator is told of `failure`: a failure of the engine as
// `sentence` tells it (EngineError::toldAs), any other failure in its own
// message, which is in the operator's words already (a check's refusal, a
// row locked meanwhile ...).
QString toldMessage(const DbError &failure, const QString &sentence);

// The most characters of an engine's text shown as a detail.
inline constexpr int kReadableDetailLength = 200;

// An engine's text as a detail of a message: its first line that is not
// blank, trimmed, and cut to kReadableDetailLength characters ending with "…"
// when longer (the server lists every value of a refused row: 117 of them
// for an archive row).
QString readableDetail(const QString &engineText);

// A transaction the server undid because it met another session's
// (a deadlock, SQLSTATE 40P01, or a serialization failure, 40001). Nothing
// of it was kept; the whole action may run again (retryConflicts). The
// message says so in the operator's words; the server's own text is kept
// in detail().
class DbConflict : public DbError {
public:
    DbConflict(const QString &purpose, const QString &detail, const QString &sql = {});

    const QString &detail() const { return m_detail; }

private:
    QString m_detail;
};

// A server connection refused because the server has no database of the
// name it gives (SQLSTATE 3D000); the database may be created through the
// server's maintenance database. The message is the server's.
class DatabaseMissing : public DbError {
public:
    using DbError::DbError;
};

// The local database file that cannot be written where it lies: the file is
// read-only, or its folder takes no new file (the engine keeps its journal and
// write-ahead log beside the database). The message is the engine's.
class DatabaseUnwritable : public DbError {
public:
    using DbError::DbError;
};

// A row that the database holds but no longer lets be written as it was
// read (a month locked since), refused with a message for the operator.
class RowRefused : public DbError {
public:
    explicit RowRefused(const QString &message);
};

// A statement the translator will not pass to the engine (a second statement
// after ';', a comment, an unterminated literal).
class SqlRefused : public DbError {
public:
    using DbError::DbError;
};

// A value a statement computed that its column cannot hold: not a finite
// number, or more digits before the point than the column keeps. The
// server's "numeric field overflow" (SQLSTATE 22003), and the same refusal
// on the local file where a value is stored through
// SqlDialect::storedNumber. The message is the database's; the run that
// meets it says which item and which row in the operator's words.
class NumberOutOfRange : public EngineError {
public:
    NumberOutOfRange(const QString &purpose, const QString &message, const QString &engineText, const QString &sql = {})
        : EngineError(purpose, message, engineText, Cause::Refused, sql)
    {
    }
};

// A row the engine refused because its key, or a column that must be
// unique, holds that value already: the server's "duplicate key" (SQLSTATE
// 23505), the local file's "UNIQUE constraint failed".
class DuplicateKey : public EngineError {
public:
    DuplicateKey(const QString &purpose, const QString &message, const QString &engineText, const QString &sql = {})
        : EngineError(purpose, message, engineText, Cause::Refused, sql)
    {
    }
};

// What the local file's storing function says of a value out of range, the
// mark by which its error is known.
inline constexpr char kOutOfRangeMark[] = "value out of range for its column";

// A typed value of a pending row that its column cannot hold (no number,
// a number out of the column's range, no calendar date), refused before any
// SQL runs. The message names the field as the operator knows it; the row
// stays pending with what was typed.
class ValueRefused : public DbError {
public:
    ValueRefused(const QString &field, const QString &message);

    const QString &field() const { return m_field; }

private:
    QString m_field;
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
