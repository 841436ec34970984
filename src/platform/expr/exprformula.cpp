// The side of the grammar that attendance and salary formulas use: their
// options, their division, and the translation of the names an operator
// writes into the columns they stand for.
#include "expr.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>

namespace expr {

QString safeDivision(const QString &dividend, const QString &divisor)
{
    // "*1.0" makes the quotient exact on both engines, which would otherwise
    // divide two integers to an integer. A Null divisor fails the test
    // "=0" and so gives Null through the division.
    return QStringLiteral("case when (%2)=0 then 0 else (%1)*1.0/(%2) end").arg(dividend, divisor);
}

Options formulaOptions(const QString &subject, std::function<std::optional<QString>(const QString &)> resolveName)
{
    Options o;
    o.subject = subject;
    o.result = Type::Value;
    o.allowText = false;
    o.functions = {QStringLiteral("round"), QStringLiteral("abs"), QStringLiteral("iif")};
    o.emitDivision = safeDivision;
    o.resolveName = std::move(resolveName);
    return o;
}

QString translateNames(const QString &text, const QList<std::pair<QString, QString>> &names)
{
    using Name = std::pair<QString, QString>;
    // The names by their first character, longest first: at each place only
    // the few names that can start there are tried, and the first that
    // matches is the longest. The sort is stable, so of equally long names
    // the earlier in `names` wins.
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
    QString out;
    out.reserve(length);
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
            out += view.mid(i, end - i);
            i = end;
            continue;
        }
        const Name *match = nullptr;
        const auto bucket = byFirst.constFind(c.unicode());
        if (bucket != byFirst.cend()) {
            for (const Name *n : *bucket) {
                if (view.mid(i).startsWith(n->first)) {
                    match = n;
                    break;
                }
            }
        }
        // The pass goes on after what it wrote: a token is never read again.
        if (match) {
            out += match->second;
            i += match->first.size();
        } else {
            out += c;
            ++i;
        }
    }
    return out;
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
