/*
 * Measures SQL expressions by preparing them behind a "select" on an in-memory connection and
 * reading SQLite's error message; no statement is stepped. fits() pads the text with nested calls
 * and looks for the stack overflow message, while depth() searches for the smallest depth limit
 * SQLite accepts. Both use the calling thread's connection, so depth() has to put back the limit
 * it changes.
 */
#include "sqliteparser.h"

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace SqliteParser {

namespace {

struct Closer {
    void operator()(sqlite3 *handle) const { sqlite3_close(handle); }
};

// One in-memory database per thread: no file, no table, only the parser.
sqlite3 *parserOnly()
{
    thread_local std::unique_ptr<sqlite3, Closer> handle = [] {
        sqlite3 *opened = nullptr;
        sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE,
                        nullptr);
        // sqlite3_open_v2 can hand out a handle even when it fails, and that one must be closed
        // too, so it is owned whatever the result.
        return std::unique_ptr<sqlite3, Closer>(opened);
    }();
    return handle.get();
}

// Each abs( around the expression takes three entries of the parser's stack.
constexpr int kEntriesPerWrapper = 3;

} // namespace

bool fits(const QString &sql, int reservedEntries)
{
    sqlite3 *handle = parserOnly();
    if (!handle)
        return true;
    // Rounded up, so the padding never takes less than was reserved: 15 entries give 5 wrappers,
    // 16 give 6.
    const int wrappers = (reservedEntries + kEntriesPerWrapper - 1) / kEntriesPerWrapper;
    const QByteArray statement = (u"select "_s + u"abs("_s.repeated(wrappers) + sql + QString(wrappers, u')')).toUtf8();
    sqlite3_stmt *prepared = nullptr;
    const int rc = sqlite3_prepare_v2(handle, statement.constData(), int(statement.size()), &prepared, nullptr);
    // Other errors, such as an unknown column, still count as fitting.
    const bool overflow = rc != SQLITE_OK && qstrcmp(sqlite3_errmsg(handle), "parser stack overflow") == 0;
    sqlite3_finalize(prepared);
    return !overflow;
}

int depth(const QString &sql)
{
    sqlite3 *handle = parserOnly();
    if (!handle)
        return 1;
    const QByteArray statement = (u"select "_s + sql).toUtf8();
    // Whether the parser reads `sql` with its depth bounded by `bound`.
    const auto within = [&](int bound) {
        sqlite3_limit(handle, SQLITE_LIMIT_EXPR_DEPTH, bound);
        sqlite3_stmt *prepared = nullptr;
        sqlite3_prepare_v2(handle, statement.constData(), int(statement.size()), &prepared, nullptr);
        const bool tooDeep = qstrncmp(sqlite3_errmsg(handle), "Expression tree is too large", 28) == 0;
        sqlite3_finalize(prepared);
        return !tooDeep;
    };
    // The library's own bound, restored after the search.
    const int limit = sqlite3_limit(handle, SQLITE_LIMIT_EXPR_DEPTH, -1);
    int low = 1;
    int high = limit;
    if (!within(high)) {
        low = high + 1;
    } else {
        // within(high) holds throughout and every bound below low has failed. With depth 3 and the
        // range down to 1..4, 2 fails, 3 passes, and the result is 3.
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (within(middle))
                high = middle;
            else
                low = middle + 1;
        }
    }
    sqlite3_limit(handle, SQLITE_LIMIT_EXPR_DEPTH, limit);
    return low;
}

} // namespace SqliteParser
