#include "sqlitefunctions.h"

#include "../text/clock.h"
#include "../text/datetext.h"

#include <QString>

#include <sqlite3.h>

namespace {

QString argText(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    }
    return false;
}

// Lengths are counted in characters, not bytes, as the department paths need.
void fnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    const int n = sqlite3_value_int(argv[1]);
    resultText(ctx, n <= 0 ? QString() : s.left(n));
}

void fnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    const int n = sqlite3_value_int(argv[1]);
    resultText(ctx, n <= 0 ? QString() : s.right(n));
}

// Length without trailing blanks.
void fnLen(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QString s = argText(argv[0]);
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    sqlite3_result_int64(ctx, n);
}

template <int Part>
void fnDatePart(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto d = DateText::parseDate(argText(argv[0]));
    if (!d)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Part == 0 ? d->year() : Part == 1 ? d->month() : d->day());
}

void fnGetdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, DateText::stamp(Clock::now()));
}

} // namespace

void registerSqliteFunctions(sqlite3 *handle)
{
    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(handle, "left", 2, pure, nullptr, fnLeft, nullptr, nullptr);
    sqlite3_create_function(handle, "right", 2, pure, nullptr, fnRight, nullptr, nullptr);
    sqlite3_create_function(handle, "len", 1, pure, nullptr, fnLen, nullptr, nullptr);
    sqlite3_create_function(handle, "year", 1, pure, nullptr, fnDatePart<0>, nullptr, nullptr);
    sqlite3_create_function(handle, "month", 1, pure, nullptr, fnDatePart<1>, nullptr, nullptr);
    sqlite3_create_function(handle, "day", 1, pure, nullptr, fnDatePart<2>, nullptr, nullptr);
    sqlite3_create_function(handle, "getdate", 0, SQLITE_UTF8, nullptr, fnGetdate, nullptr, nullptr);
}
