// Client-side sorting of a record set: numbers by value, everything else as
// text by code point, empty values first; stable, so equal rows keep their
// order and a second sort key refines the first.
#include "recordset.h"

#include <algorithm>
#include <deque>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The cells of one sort field, prepared for comparison: null, a number or a
// text, by the row's place in the columns. Texts are views into the column
// (or into `made` for cells of other types), so no text is copied.
struct SortField {
    enum Class : quint8 { Null, Number, Text };
    std::vector<quint8> cls;
    std::vector<double> number;
    std::vector<QStringView> text;
    std::deque<QString> made;
    bool descending = false;

    SortField(const CellColumn &column, bool numericColumn, bool desc)
        : cls(static_cast<size_t>(column.size()), Null)
        , number(static_cast<size_t>(column.size()), 0.0)
        , text(static_cast<size_t>(column.size()))
        , descending(desc)
    {
        for (qsizetype r = 0; r < column.size(); ++r) {
            const size_t i = static_cast<size_t>(r);
            switch (column.cell(r)) {
            case CellColumn::Cell::Null:
                break;
            case CellColumn::Cell::Number:
                cls[i] = Number;
                number[i] = column.number(r);
                break;
            case CellColumn::Cell::Text: {
                const QStringView t = column.text(r);
                bool ok = false;
                const double d = numericColumn ? t.toDouble(&ok) : 0.0;
                if (ok) {
                    cls[i] = Number;
                    number[i] = d;
                } else {
                    cls[i] = Text;
                    text[i] = t;
                }
                break;
            }
            case CellColumn::Cell::Other: {
                const QVariant v = column.value(r);
                bool ok = false;
                const double d = numericColumn || CellColumn::isWordType(v.typeId()) ? v.toDouble(&ok) : 0.0;
                if (ok) {
                    cls[i] = Number;
                    number[i] = d;
                } else {
                    cls[i] = Text;
                    made.push_back(v.toString());
                    text[i] = made.back();
                }
                break;
            }
            }
        }
    }

    // Empty values first, then numbers by value, then texts by code point.
    int compare(size_t a, size_t b) const
    {
        if (cls[a] != cls[b])
            return cls[a] < cls[b] ? -1 : 1;
        if (cls[a] == Number)
            return number[a] < number[b] ? -1 : (number[a] > number[b] ? 1 : 0);
        if (cls[a] == Text)
            return text[a].compare(text[b]);
        return 0;
    }
};

} // namespace

void RecordSet::sort(const QList<SortKey> &keys)
{
    if (!isOpen())
        return;
    if (isEditing())
        post();
    std::vector<SortField> fields;
    fields.reserve(static_cast<size_t>(keys.size()));
    for (const SortKey &k : keys) {
        const int c = fieldIndex(k.field);
        if (c < 0)
            throw DbError(u"sort the list"_s, u"no field "_s + k.field);
        fields.emplace_back(m_columns.at(c), isNumericField(m_fields.at(c)), k.descending);
    }

    const Bookmark current = bookmark();
    std::stable_sort(m_order.begin(), m_order.end(), [&](qint32 a, qint32 b) {
        for (const SortField &f : fields) {
            const int cmp = f.compare(static_cast<size_t>(a), static_cast<size_t>(b));
            if (cmp != 0)
                return f.descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    m_sort = keys;
    m_positionDirty = true;
    m_current = current == 0 ? m_current : rowOf(current);
    Q_EMIT reset();
    Q_EMIT currentChanged(recNo());
}
