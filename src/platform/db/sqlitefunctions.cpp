#include "sqlitefunctions.h"

#include "../text/clock.h"
#include "../text/datetext.h"
#include "../text/textutil.h"
#include "dberror.h"
#include "schema.h"

#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <iterator>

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

// Lengths and positions count characters (code points), as PostgreSQL does:
// 𠀀 is one character, not the two UTF-16 units nor the four UTF-8 bytes it
// takes. The functions work on the UTF-8 text SQLite hands over, where a
// character is a lead byte and its continuation bytes (10xxxxxx).
struct Utf8 {
    const unsigned char *bytes;
    int size;

    explicit Utf8(sqlite3_value *v)
        : bytes(sqlite3_value_text(v))
        , size(sqlite3_value_bytes(v))
    {
    }
    static bool continues(unsigned char b) { return (b & 0xC0) == 0x80; }
    sqlite3_int64 characters() const { return characters(size); }
    // Characters within the first `end` bytes.
    sqlite3_int64 characters(int end) const
    {
        sqlite3_int64 n = 0;
        for (int i = 0; i < end; ++i)
            n += continues(bytes[i]) ? 0 : 1;
        return n;
    }
    // The byte offset just past the first `n` characters.
    int offsetOf(sqlite3_int64 n) const
    {
        int i = 0;
        for (; i < size && n > 0; --n) {
            ++i;
            while (i < size && continues(bytes[i]))
                ++i;
        }
        return i;
    }
};

void resultBytes(sqlite3_context *ctx, const Utf8 &s, int from, int to)
{
    const char *text = s.bytes ? reinterpret_cast<const char *>(s.bytes) : "";
    sqlite3_result_text(ctx, text + from, to - from, SQLITE_TRANSIENT);
}

// left(s,n): the first n characters; a negative n drops the last -n (as on PostgreSQL).
void fnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const Utf8 s(argv[0]);
    sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        n = std::max<sqlite3_int64>(0, s.characters() + n);
    resultBytes(ctx, s, 0, s.offsetOf(n));
}

// right(s,n): the last n characters; a negative n drops the first -n.
void fnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const Utf8 s(argv[0]);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    const sqlite3_int64 skip = n < 0 ? -n : std::max<sqlite3_int64>(0, s.characters() - n);
    resultBytes(ctx, s, s.offsetOf(skip), s.size);
}

// Characters without trailing blanks.
void fnLen(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const Utf8 s(argv[0]);
    int end = s.size;
    while (end > 0 && s.bytes[end - 1] == ' ')
        --end;
    sqlite3_result_int64(ctx, s.characters(end));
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

// korvan_stored(x, scale): x as a decimal column of `scale` digits after the
// point stores it on the server (numeric(19,scale)): rounded half away from
// zero, and refused when it is not finite or has too many digits before the
// point, which fails the statement as the server's overflow does.
void fnStored(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int scale = sqlite3_value_int(argv[1]);
    // 10^(digits before the point), from a table for the columns' scales.
    static constexpr double kBounds[] = {1e19, 1e18, 1e17, 1e16, 1e15, 1e14, 1e13};
    static_assert(kDecimalPrecision == 19);
    const double bound = scale >= 0 && scale < int(std::size(kBounds)) ? kBounds[scale]
                                                                        : std::pow(10.0, kDecimalPrecision - scale);
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 n = sqlite3_value_int64(argv[0]);
        if (double(n < 0 ? -n : n) < bound)
            return sqlite3_result_int64(ctx, n);
    } else {
        const double rounded = roundedToScale(sqlite3_value_double(argv[0]), scale);
        if (std::isfinite(rounded) && std::fabs(rounded) < bound)
            return sqlite3_result_double(ctx, rounded);
    }
    sqlite3_result_error(ctx, kOutOfRangeMark, -1);
}

// round(x) and round(x, n) in place of SQLite's own, which rounds the binary
// double: 90.595 reached as (8005.95-5000)*0.1-210 lies a hair below the half
// and would round down. Here x is rounded by the program's one decimal rule
// (roundedToScale: the value's first 15 significant digits read as a half,
// then half away from zero), as the server rounds its exact decimals and as a
// value is stored. Null in either argument gives Null; a negative count of
// digits counts as 0, and more than 30 as 30, as SQLite's own does.
void fnRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int decimals = argc == 2 ? std::clamp(sqlite3_value_int(argv[1]), 0, 30) : 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        // A whole number has nothing to round; one a double cannot hold
        // exactly stays an integer.
        const sqlite3_int64 n = sqlite3_value_int64(argv[0]);
        constexpr sqlite3_int64 exact = sqlite3_int64(1) << 53;
        if (n > exact || n < -exact)
            return sqlite3_result_int64(ctx, n);
        return sqlite3_result_double(ctx, double(n));
    }
    sqlite3_result_double(ctx, roundedToScale(sqlite3_value_double(argv[0]), decimals));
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
    // Registered over the built-in round of the same arguments.
    sqlite3_create_function(handle, "round", 1, pure, nullptr, fnRound, nullptr, nullptr);
    sqlite3_create_function(handle, "round", 2, pure, nullptr, fnRound, nullptr, nullptr);
    sqlite3_create_function(handle, "korvan_stored", 2, pure, nullptr, fnStored, nullptr, nullptr);
    sqlite3_create_function(handle, "getdate", 0, SQLITE_UTF8, nullptr, fnGetdate, nullptr, nullptr);
}
