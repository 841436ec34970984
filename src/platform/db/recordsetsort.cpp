// Client-side sorting of a record set: numbers by value, everything else as
// text by code point, empty values first; stable, so equal rows keep their
// order and a second sort key refines the first.
#include "recordset.h"

#include <algorithm>
#include <variant>

namespace {

bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// One cell prepared for comparison: null, a number or a text.
using SortCell = std::variant<std::monostate, double, QString>;

SortCell sortCell(const QVariant &v, bool numericColumn)
{
    if (v.isNull())
        return std::monostate{};
    if (numericColumn || isNumberType(v)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return d;
    }
    return v.toString();
}

int compareCells(const SortCell &a, const SortCell &b)
{
    if (a.index() != b.index())
        return a.index() < b.index() ? -1 : 1;
    if (const double *x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return *x < y ? -1 : (*x > y ? 1 : 0);
    }
    if (const QString *x = std::get_if<QString>(&a))
        return x->compare(std::get<QString>(b));
    return 0;
}

} // namespace

void RecordSet::sort(const QList<SortKey> &keys)
{
    if (!isOpen())
        return;
    if (isEditing())
        post();
    QList<int> columns;
    QList<bool> descending;
    for (const SortKey &k : keys) {
        const int c = fieldIndex(k.field);
        if (c < 0)
            throw DbError(QStringLiteral("sort the list"), QStringLiteral("no field ") + k.field);
        columns.append(c);
        descending.append(k.descending);
    }

    const size_t n = m_rows.size();
    std::vector<std::vector<SortCell>> cells(n);
    for (size_t r = 0; r < n; ++r) {
        cells[r].reserve(static_cast<size_t>(columns.size()));
        for (int c : std::as_const(columns))
            cells[r].push_back(sortCell(m_rows[r].values.at(c), isNumericField(m_fields.at(c))));
    }
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (qsizetype k = 0; k < columns.size(); ++k) {
            const int cmp = compareCells(cells[a][static_cast<size_t>(k)], cells[b][static_cast<size_t>(k)]);
            if (cmp != 0)
                return descending.at(k) ? cmp > 0 : cmp < 0;
        }
        return false;
    });

    const Bookmark current = bookmark();
    std::vector<Row> sorted;
    sorted.reserve(n);
    for (size_t i : order)
        sorted.push_back(std::move(m_rows[i]));
    m_rows = std::move(sorted);
    m_sort = keys;
    m_indexDirty = true;
    m_current = current == 0 ? m_current : rowOf(current);
    Q_EMIT reset();
    Q_EMIT currentChanged(recNo());
}
