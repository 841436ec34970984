// The side of the grammar that attendance and salary formulas use: their
// options, their division, and the translation of the names an operator
// writes into the columns they stand for.
#include "expr.h"
#include "exprlexer.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace expr {

QString safeDivision(const QString &dividend, const QString &divisor)
{
    // "*1.0" makes the quotient exact on both engines, which would otherwise
    // divide two integers to an integer. A Null divisor fails the test
    // "=0" and so gives Null through the division.
    return u"case when (%2)=0 then 0 else (%1)*1.0/(%2) end"_s.arg(dividend, divisor);
}

Options formulaOptions(const QString &subject, std::function<std::optional<QString>(const QString &)> resolveName,
                       int scale)
{
    Options o;
    o.scale = scale;
    o.subject = subject;
    o.result = Type::Value;
    o.allowText = false;
    o.functions = {u"round"_s, u"abs"_s, u"iif"_s};
    o.emitDivision = safeDivision;
    o.resolveName = std::move(resolveName);
    o.statementEntries = kFormulaStatementEntries;
    return o;
}

QString itemSubject(const QString &what, const QString &itemName, const QString &unnamed)
{
    const QString item = itemName.trimmed();
    return item.isEmpty() ? unnamed : what + u"【"_s + item + u"】"_s;
}

QString withReason(const QString &sentence, const QString &reason)
{
    return reason.isEmpty() ? sentence : sentence + u"\r\n"_s + reason;
}

namespace {

bool wordCharacter(char32_t c)
{
    return c == U'_' || QChar::isLetterOrNumber(c);
}

// Whether the character that starts at `i` is part of a word.
bool wordAt(const QString &text, qsizetype i)
{
    if (i < 0 || i >= text.size())
        return false;
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return wordCharacter(QChar::surrogateToUcs4(c, text.at(i + 1)));
    return wordCharacter(c.unicode());
}

// Whether the character that ends just before `i` is part of a word.
bool wordBefore(const QString &text, qsizetype i)
{
    if (i <= 0 || i > text.size())
        return false;
    const QChar c = text.at(i - 1);
    if (c.isLowSurrogate() && i >= 2 && text.at(i - 2).isHighSurrogate())
        return wordCharacter(QChar::surrogateToUcs4(text.at(i - 2), c));
    return wordCharacter(c.unicode());
}

} // namespace

Translation translateTyped(const QString &text, const NameTokens &names)
{
    using Name = std::pair<QString, QString>;
    // The names by their first character, longest first: at each place only
    // the few names that can start there are tried, and the first that
    // matches whole is the longest. The sort is stable, so of equally long
    // names the earlier in `names` wins.
    QHash<char16_t, QList<const Name *>> byFirst;
    for (const Name &n : names) {
        if (!n.first.isEmpty())
            byFirst[n.first.at(0).unicode()].append(&n);
    }
    for (QList<const Name *> &bucket : byFirst)
        std::stable_sort(bucket.begin(), bucket.end(),
                         [](const Name *a, const Name *b) { return a->first.size() > b->first.size(); });

    const QStringView view(text);
    const qsizetype length = text.size();
    Translation out;
    out.text.reserve(length);
    out.typedAt.reserve(length + 1);
    const auto copy = [&](qsizetype from, qsizetype to) {
        out.text += view.mid(from, to - from);
        for (qsizetype k = from; k < to; ++k)
            out.typedAt.append(int(k));
    };
    // A name covers a whole token: it neither starts inside a word nor ends
    // inside one (夜班 in 夜班2 is no name).
    const auto wholeAt = [&](const Name &n, qsizetype i) {
        if (!view.mid(i).startsWith(n.first))
            return false;
        if (wordAt(text, i) && wordBefore(text, i))
            return false;
        const qsizetype end = i + n.first.size();
        return !(wordBefore(text, end) && wordAt(text, end));
    };
    qsizetype i = 0;
    while (i < length) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'')) {
            // A literal is copied as it is, '' standing for a quote, up to
            // its closing quote or, left open, to the end of the text.
            qsizetype end = i + 1;
            while (end < length) {
                if (text.at(end) != QLatin1Char('\'')) {
                    ++end;
                } else if (end + 1 < length && text.at(end + 1) == QLatin1Char('\'')) {
                    end += 2;
                } else {
                    ++end;
                    break;
                }
            }
            copy(i, end);
            i = end;
            continue;
        }
        const Name *match = nullptr;
        const auto bucket = byFirst.constFind(c.unicode());
        if (bucket != byFirst.cend()) {
            for (const Name *n : *bucket) {
                if (wholeAt(*n, i)) {
                    match = n;
                    break;
                }
            }
        }
        if (match) {
            // The pass goes on after what it wrote: a token is never read again.
            out.text += match->second;
            for (qsizetype k = 0; k < match->second.size(); ++k)
                out.typedAt.append(int(i));
            i += match->first.size();
        } else if (wordAt(text, i)) {
            // A word no name covers whole is copied whole: no name starts
            // inside it.
            qsizetype end = i;
            while (end < length && wordAt(text, end))
                end += text.at(end).isHighSurrogate() && end + 1 < length ? 2 : 1;
            copy(i, end);
            i = end;
        } else {
            copy(i, i + 1);
            ++i;
        }
    }
    out.typedAt.append(int(length));
    return out;
}

QString translateNames(const QString &text, const NameTokens &names)
{
    return translateTyped(text, names).text;
}

Expression parseTyped(const QString &typed, const NameTokens &names, const Options &options, QString *translated)
{
    const Translation t = translateTyped(typed, names);
    if (translated)
        *translated = t.text;
    try {
        return parse(t.text, options);
    } catch (const ExprError &e) {
        if (e.position() < 0)
            detail::fail(options, e.detail(), -1, int(typed.size()), e.reason());
        const qsizetype from = std::min<qsizetype>(e.position(), t.text.size());
        const int at = t.typedAt.at(from);
        // A fragment the message quotes from the place of the problem is
        // quoted as it was typed: "夜班", not the column it stands for.
        QString detail = e.detail();
        const qsizetype open = detail.indexOf(u"“"_s);
        const qsizetype close = open < 0 ? -1 : detail.indexOf(u"”"_s, open);
        if (close > open) {
            const qsizetype length = close - open - 1;
            if (length > 0 && QStringView(t.text).mid(from).startsWith(QStringView(detail).mid(open + 1, length))) {
                const int typedEnd = t.typedAt.at(from + length);
                detail.replace(open + 1, length, typed.mid(at, typedEnd - at));
            }
        }
        detail::fail(options, detail, at, int(typed.size()), e.reason());
    }
}

QList<QList<int>> statementGroups(const QList<Assignment> &assignments)
{
    // Identifiers are case-insensitive for Latin letters on both engines.
    auto key = [](const QString &column) {
        QString k = column;
        for (QChar &c : k) {
            if (c.unicode() < 128)
                c = c.toLower();
        }
        return k;
    };
    QList<QList<int>> groups;
    QSet<QString> written; // the targets of the current group
    for (int i = 0; i < assignments.size(); ++i) {
        const Assignment &a = assignments.at(i);
        const QString target = key(a.target);
        // Its own target is no column of the group yet, so reading it is
        // fine: it reads the value it would read alone.
        bool joins = !groups.isEmpty() && !written.contains(target);
        for (qsizetype r = 0; joins && r < a.reads.size(); ++r)
            joins = !written.contains(key(a.reads.at(r)));
        if (!joins) {
            groups.append(QList<int>());
            written.clear();
        }
        groups.last().append(i);
        written.insert(target);
    }
    return groups;
}

} // namespace expr
