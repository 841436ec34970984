#include "formatfloat.h"

#include "decimaltext.h"
#include "textutil.h"

#include <QHash>
#include <QList>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The significant digits a binary double holds for certain.
constexpr int kCertainDigits = 15;

// The digits of a non-negative number without sign: integer digits without
// leading zeros (empty below 1) and fraction digits.
struct Decimal {
    QString integer;
    QString fraction;

    bool isZero() const
    {
        for (const QString *part : {&integer, &fraction}) {
            for (QChar c : *part) {
                if (c != QLatin1Char('0'))
                    return false;
            }
        }
        return true;
    }
};

// The number at 15 significant digits, the precision a double holds, so
// that binary noise (2.345 stored as 2.34499999...) does not decide rounding.
Decimal toDecimal(double magnitude)
{
    Decimal d;
    if (magnitude == 0)
        return d;
    const QString sci = QString::number(magnitude, 'e', 14); // "d.dddddddddddddde+XX"
    const qsizetype e = sci.indexOf(QLatin1Char('e'));
    QString digits = sci.left(e);
    digits.remove(QLatin1Char('.'));
    const int point = sci.mid(e + 1).toInt() + 1; // digits before the decimal point
    if (point <= 0) {
        d.fraction = QString(-point, QLatin1Char('0')) + digits;
    } else if (point >= digits.size()) {
        d.integer = digits + QString(point - digits.size(), QLatin1Char('0'));
    } else {
        d.integer = digits.left(point);
        d.fraction = digits.mid(point);
    }
    while (d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    return d;
}

// Rounds half away from zero to exactly `decimals` fraction digits.
Decimal rounded(Decimal d, int decimals)
{
    if (d.fraction.size() <= decimals) {
        d.fraction += QString(decimals - d.fraction.size(), QLatin1Char('0'));
        return d;
    }
    const bool up = d.fraction.at(decimals) >= QLatin1Char('5');
    d.fraction.truncate(decimals);
    if (!up)
        return d;
    QString all = d.integer + d.fraction;
    qsizetype i = all.size() - 1;
    for (; i >= 0 && all.at(i) == QLatin1Char('9'); --i)
        all[i] = QLatin1Char('0');
    if (i >= 0)
        all[i] = QChar(all.at(i).unicode() + 1);
    else
        all.prepend(QLatin1Char('1'));
    d.integer = all.left(all.size() - decimals);
    d.fraction = all.right(decimals);
    return d;
}

struct Token {
    enum Kind { Literal, Digit, Point, FractionDigit } kind;
    QString text; // the text of a literal
};

struct Section {
    QList<Token> tokens;
    bool grouping = false;
    int integerDigits = 0;  // placeholders before the point
    int fractionDigits = 0; // placeholders after it
    int minInteger = 0;     // from the first '0' up to the point
    int minFraction = 0;    // up to the last '0' after the point
    bool hasPoint = false;
};

void addLiteral(Section &s, const QString &text)
{
    if (!s.tokens.isEmpty() && s.tokens.last().kind == Token::Literal)
        s.tokens.last().text += text;
    else
        s.tokens.append(Token{Token::Literal, text});
}

Section parseSection(const QString &text)
{
    Section s;
    int firstZero = -1; // index of the first '0' among the integer placeholders
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype end = text.indexOf(c, i + 1);
            if (end < 0)
                end = text.size();
            addLiteral(s, text.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            if (s.hasPoint) {
                s.tokens.append(Token{Token::FractionDigit, {}});
                ++s.fractionDigits;
                if (zero)
                    s.minFraction = s.fractionDigits;
            } else {
                s.tokens.append(Token{Token::Digit, {}});
                ++s.integerDigits;
                if (zero && firstZero < 0)
                    firstZero = s.integerDigits - 1;
            }
        } else if (c == QLatin1Char('.')) {
            // Only the first point counts.
            if (!s.hasPoint)
                s.tokens.append(Token{Token::Point, {}});
            s.hasPoint = true;
        } else if (c == QLatin1Char(',')) {
            s.grouping = true;
        } else {
            addLiteral(s, QString(c));
        }
    }
    if (firstZero >= 0)
        s.minInteger = s.integerDigits - firstZero;
    return s;
}

QString render(const Section &s, const Decimal &d)
{
    QString digits = d.integer;
    if (digits.size() < s.minInteger)
        digits.prepend(QString(s.minInteger - digits.size(), QLatin1Char('0')));
    const qsizetype m = digits.size();
    const qsizetype n = s.integerDigits;
    // A number of more digits than a double holds for certain brings only
    // the fraction digits it has: none is padded (see formatParts).
    qsizetype keptFraction = std::min<qsizetype>(s.fractionDigits, d.fraction.size());
    while (keptFraction > s.minFraction && d.fraction.at(keptFraction - 1) == QLatin1Char('0'))
        --keptFraction;

    QString out;
    auto emitDigits = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i <= to; ++i) {
            if (s.grouping && i > 0 && (m - i) % 3 == 0)
                out += QLatin1Char(',');
            out += digits.at(i);
        }
    };
    qsizetype placeholder = 0;
    qsizetype fractionIndex = 0;
    for (const Token &t : s.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Digit: {
            // Digits fill the placeholders from the right; the first
            // placeholder takes every digit that has no place of its own.
            const qsizetype j = m - n + placeholder;
            if (placeholder == 0)
                emitDigits(0, j);
            else if (j >= 0)
                emitDigits(j, j);
            ++placeholder;
            break;
        }
        case Token::Point:
            if (n == 0)
                emitDigits(0, m - 1);
            if (keptFraction > 0)
                out += QLatin1Char('.');
            break;
        case Token::FractionDigit:
            if (fractionIndex < keptFraction)
                out += d.fraction.at(fractionIndex);
            ++fractionIndex;
            break;
        }
    }
    return out;
}

// A display format split into its sections and parsed, kept per format
// text: a grid formats every cell of a column with the same one.
struct ParsedFormat {
    QList<Section> sections;
    QList<bool> empty; // per section: written empty
    // The decimals of a plain fixed format ("0", "0.00" ...: one section,
    // one integer '0', only '0' after the point, nothing else); -1 otherwise.
    int fixedDecimals = -1;
};

int fixedDecimalsOf(const QStringList &sections, const Section &s)
{
    if (sections.size() != 1 || s.grouping || s.integerDigits != 1 || s.minInteger != 1
        || s.minFraction != s.fractionDigits)
        return -1;
    for (const Token &t : s.tokens) {
        if (t.kind == Token::Literal)
            return -1;
    }
    return s.fractionDigits;
}

// formatFloat of a plain fixed format, worked on the digits in place: the
// same 15 significant digits and the same rounding half away from zero as
// toDecimal and rounded, without their text pieces. Empty when the number
// is too large for it (the general path takes it).
QString fixedText(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15))
        return {};
    // The 15 significant digits and the place of the point.
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.14e", magnitude);
    char digits[15];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 14);
    const int point = magnitude == 0 ? 1 : std::atoi(sci + 17) + 1; // digits before the point
    // More places shown than the 15 significant digits: the general path
    // shows the number's own digits instead of padding.
    if (point + decimals > kCertainDigits)
        return {};
    if (point < -decimals - 1)
        return decimals == 0 ? u"0"_s : u"0."_s + QString(decimals, QLatin1Char('0'));

    // All the digits of the integer part and `decimals` fraction digits, with
    // one more digit for rounding; a leading '0' takes a carry.
    std::string all(1, '0');
    const int integerDigits = std::max(point, 0);
    for (int i = 0; i < integerDigits; ++i)
        all += i < 15 ? digits[i] : '0';
    for (int i = 0; i <= decimals; ++i) {
        const int at = point + i; // position in digits
        all += at >= 0 && at < 15 ? digits[at] : '0';
    }
    const bool up = all.back() >= '5';
    all.pop_back();
    if (up) {
        std::size_t i = all.size();
        while (i > 0 && all[i - 1] == '9')
            all[--i] = '0';
        if (i > 0)
            ++all[i - 1];
    }
    const bool zero = all.find_first_not_of('0') == std::string::npos;
    const std::size_t intEnd = all.size() - static_cast<std::size_t>(decimals);
    std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos || first >= intEnd)
        first = intEnd - 1; // "0" before the point
    std::string out = value < 0 && !zero ? "-" : "";
    out.append(all, first, intEnd - first);
    if (decimals > 0) {
        out += '.';
        out.append(all, intEnd, std::string::npos);
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

const ParsedFormat &parsedFormat(const QString &format)
{
    thread_local QHash<QString, ParsedFormat> cache;
    const auto found = cache.constFind(format);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() >= 64)
        cache.clear();
    ParsedFormat parsed;
    const QStringList sections = formatSections(format);
    for (const QString &section : sections) {
        parsed.sections.append(parseSection(section));
        parsed.empty.append(section.isEmpty());
    }
    parsed.fixedDecimals = fixedDecimalsOf(sections, parsed.sections.constFirst());
    return *cache.insert(format, parsed);
}

QString plainText(double value)
{
    const Decimal d = toDecimal(std::fabs(value));
    if (d.isZero())
        return u"0"_s;
    const bool tiny = d.integer.isEmpty() && d.fraction.startsWith(QLatin1String("00000"));
    const QString exact = shortestDecimal(value);
    if (significantDigits(exact) > kCertainDigits) {
        // Digits past the 15 a double holds for certain are the number's
        // own: shown, not rounded away.
        if (d.integer.size() > 17 || tiny)
            return QString::number(value, 'g', QLocale::FloatingPointShortest);
        return exact;
    }
    if (d.integer.size() > 15 || tiny)
        return QString::number(value, 'g', 15);
    QString out = value < 0 ? u"-"_s : QString();
    out += d.integer.isEmpty() ? u"0"_s : d.integer;
    if (!d.fraction.isEmpty())
        out += QLatin1Char('.') + d.fraction;
    return out;
}

// A non-negative plain decimal text as a Decimal.
Decimal decimalOf(const QString &plain)
{
    Decimal d;
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    d.integer = point < 0 ? plain : plain.left(point);
    d.fraction = point < 0 ? QString() : plain.mid(point + 1);
    while (d.integer.startsWith(QLatin1Char('0')))
        d.integer.remove(0, 1);
    while (d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    return d;
}

// The significant digits a section shows of `d`, rounded to its decimals:
// from the first digit that is not zero to the last one shown.
int shownDigits(const Section &s, const Decimal &d)
{
    qsizetype kept = std::min<qsizetype>(s.fractionDigits, d.fraction.size());
    while (kept > s.minFraction && d.fraction.at(kept - 1) == QLatin1Char('0'))
        --kept;
    const QString shown = d.integer + d.fraction.left(kept);
    qsizetype first = 0;
    while (first < shown.size() && shown.at(first) == QLatin1Char('0'))
        ++first;
    return int(shown.size() - first);
}

// The significant digits of a number's own digits.
int significantOf(const Decimal &d)
{
    const QString all = d.integer + d.fraction;
    qsizetype first = 0;
    while (first < all.size() && all.at(first) == QLatin1Char('0'))
        ++first;
    return int(all.size() - first);
}

// A number in its format. `fifteen` is the number at the precision that is
// certain (a double's first 15 significant digits, so binary noise does not
// decide rounding); `exact` gives its own digits. The figure shows `fifteen`
// rounded to the section's decimals and padded to them, unless that shows
// more than 15 significant digits of a number that has more than 15 of its
// own: those 15 would stand zeros for its further digits, so it shows its
// own digits instead, rounded where it has more decimals than the section
// and never padded where it has fewer. 1975308642197531 shows
// "1,975,308,642,197,531" in "#,##0.00", not "…530.00"; 987654321098765,
// which has 15 digits, shows "987,654,321,098,765.00".
QString formatParts(const ParsedFormat &parsed, bool negative, bool zeroValue, const Decimal &fifteen,
                    const std::function<Decimal()> &exact)
{
    auto usable = [&](int i) { return i < parsed.empty.size() && !parsed.empty.at(i); };
    const int zeroIndex = usable(2) ? 2 : 0;
    const int index = negative ? (usable(1) ? 1 : 0) : (zeroValue ? zeroIndex : 0);

    const Section &section = parsed.sections.at(index);
    Decimal d = rounded(fifteen, section.fractionDigits);
    if (shownDigits(section, d) > kCertainDigits) {
        const Decimal own = exact();
        if (significantOf(own) > kCertainDigits)
            d = own.fraction.size() > section.fractionDigits ? rounded(own, section.fractionDigits) : own;
    }
    if (d.isZero()) {
        // What shows as zero is zero: the zero section, and no sign.
        const Section &zero = parsed.sections.at(zeroIndex);
        return render(zero, rounded(Decimal(), zero.fractionDigits));
    }
    // The negative section writes its own sign; the positive one borrowed
    // for a negative value needs one.
    const QString sign = negative && index == 0 ? u"-"_s : QString();
    return sign + render(section, d);
}

} // namespace

QStringList formatSections(const QString &format)
{
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

QString formatFloat(const QString &format, double value)
{
    if (std::isnan(value))
        return u"NAN"_s;
    if (std::isinf(value))
        return value < 0 ? u"-INF"_s : u"INF"_s;
    if (format.isEmpty())
        return plainText(value);

    const ParsedFormat &parsed = parsedFormat(format);
    if (parsed.fixedDecimals >= 0) {
        const QString fixed = fixedText(value, parsed.fixedDecimals);
        if (!fixed.isEmpty())
            return fixed;
    }
    const double magnitude = std::fabs(value);
    return formatParts(parsed, value < 0, value == 0, toDecimal(magnitude),
                       [magnitude] { return decimalOf(shortestDecimal(magnitude)); });
}

QString formatDecimal(const QString &format, const QString &decimal)
{
    const QString exact = roundedDecimal(decimal, -1);
    if (exact.isEmpty())
        return decimal;
    if (format.isEmpty())
        return exact;
    const bool negative = exact.startsWith(QLatin1Char('-'));
    const Decimal d = decimalOf(negative ? exact.mid(1) : exact);
    return formatParts(parsedFormat(format), negative, d.isZero(), d, [d] { return d; });
}
