/*
 * Adds each grouped row to its own path and to every path above it while the rows are read, so a
 * parent's sums already hold its children's and a later lookup is one hash read.
 */
#include "pathrollup.h"

PathRollup::PathRollup(const QList<QVariantList> &rows, int width)
    : m_width(width)
    , m_total(width, 0.0)
{
    const auto add = [width](QList<double> &into, const QVariantList &row) {
        for (int i = 0; i < width; ++i)
            into[i] += row.at(i + 1).toDouble();
    };
    for (const QVariantList &row : rows) {
        add(m_total, row);
        if (row.at(0).isNull())
            continue;
        // The path itself and each prefix that ends before a "\".
        const QString path = row.at(0).toString();
        // From A\B\C the loop adds to A\B\C, A\B and A; lastIndexOf then gives -1 and ends it.
        qsizetype end = path.size();
        while (end > 0) {
            auto it = m_byPath.find(path.left(end));
            if (it == m_byPath.end())
                it = m_byPath.insert(path.left(end), QList<double>(width, 0.0));
            add(*it, row);
            end = path.lastIndexOf(QLatin1Char('\\'), end - 1);
        }
    }
}

QList<double> PathRollup::sums(const QString &path) const
{
    return m_byPath.value(path, QList<double>(m_width, 0.0));
}
