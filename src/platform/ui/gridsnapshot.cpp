/*
 * Turns one raw cell value into the text a grid shows, choosing between formatting by the
 * decimal's own digits, floating-point formatting and the value's plain text.
 */
#include "gridsnapshot.h"

#include "platform/text/decimaltext.h"
#include "platform/text/formatfloat.h"

QString GridSnapshot::displayText(qsizetype row, qsizetype column) const
{
    const QVariant &value = rows.at(row).at(column);
    if (value.isNull())
        return {};
    const Column &c = columns.at(column);
    const bool floating = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    // A double is formatted here even when the column has no format, while an integer in such a
    // column skips this block and comes out through toString.
    if (c.numeric && (!c.format.isEmpty() || floating)) {
        // Servers may hand decimals over as text ("1234.50"); those format
        // too, by their own digits.
        if (value.typeId() == QMetaType::QString) {
            const QString exact = cellDecimal(value);
            if (!exact.isEmpty())
                return formatDecimal(c.format, exact);
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return formatFloat(c.format, number);
    }
    return value.toString();
}
