/*
 * Gives a report its rows by field name, from a live record set or from a copied grid snapshot. A
 * print resolves a field once to a ReportField and then reads many rows through it; the base class
 * does this by name, and both sources override it to read by column number. Text goes through
 * formattedText, except that a snapshot without a report format uses the grid's own display text.
 * A ReportField must be used with the data that resolved it, because its column number means
 * nothing elsewhere.
 */
#include "reportdata.h"

#include "platform/db/recordset.h"
#include "platform/media/jpeg.h"
#include "platform/text/datetext.h"
#include "platform/text/decimaltext.h"
#include "platform/text/formatfloat.h"

using namespace Qt::StringLiterals;

QString ReportData::text(int row, const QString &field, const QString &format) const
{
    // Without a format the numeric flag has no effect in formattedText, so the field is not asked
    // for its type.
    return formattedText(value(row, field), !format.isEmpty() && isNumeric(field), format);
}

QString ReportData::formattedText(const QVariant &raw, bool numeric, const QString &format)
{
    const QVariant v = DateText::fromVariant(raw);
    if (v.isNull())
        return {};
    const bool floating = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
    // Floating values come here even without a format, while an integer without one prints through
    // toString() below. Text that cannot be read as a number falls through and prints unchanged.
    if ((!format.isEmpty() && numeric) || floating) {
        // A decimal handed over as text formats by its own digits.
        if (v.typeId() == QMetaType::QString) {
            const QString exact = cellDecimal(v);
            if (!exact.isEmpty())
                return formatDecimal(format, exact);
        }
        bool ok = false;
        const double number = v.toDouble(&ok);
        if (ok)
            return formatFloat(format, number);
    }
    return v.toString();
}

QList<int> ReportData::rows(bool currentOnly) const
{
    QList<int> out;
    // With no current row the list is empty, so nothing is printed in that range.
    if (currentOnly) {
        if (currentRow() >= 0)
            out.append(currentRow());
        return out;
    }
    for (int r = 0; r < rowCount(); ++r)
        out.append(r);
    return out;
}

ReportField ReportData::resolveField(const QString &name) const
{
    // indexOf gives -1 for an unknown name, which is the mark ReportField uses for a missing
    // field.
    return ReportField{name, static_cast<int>(fields().indexOf(name)), isNumeric(name)};
}

QVariant ReportData::fieldValue(int row, const ReportField &field) const
{
    // Goes by name and ignores the column number, so a source that implements just the functions
    // by name still works.
    return value(row, field.name);
}

QString ReportData::fieldText(int row, const ReportField &field, const QString &format) const
{
    return text(row, field.name, format);
}

int RecordSetData::rowCount() const
{
    return m_rows.recordCount();
}

int RecordSetData::currentRow() const
{
    // recNo() counts from 1: record 1 is row 0, and 0 becomes -1, meaning no row.
    return m_rows.recNo() - 1;
}

QStringList RecordSetData::fields() const
{
    return m_rows.fieldNames();
}

bool RecordSetData::hasField(const QString &field) const
{
    return m_rows.hasField(field);
}

QVariant RecordSetData::value(int row, const QString &field) const
{
    return m_rows.hasField(field) ? m_rows.valueAt(row, field) : QVariant();
}

bool RecordSetData::isNumeric(const QString &field) const
{
    return m_rows.isNumericField(field);
}

ReportField RecordSetData::resolveField(const QString &name) const
{
    return ReportField{name, m_rows.fieldIndex(name), m_rows.isNumericField(name)};
}

QVariant RecordSetData::fieldValue(int row, const ReportField &field) const
{
    return field.column < 0 ? QVariant() : m_rows.valueAt(row, field.column);
}

QString RecordSetData::fieldText(int row, const ReportField &field, const QString &format) const
{
    // The numeric flag was stored when the field was resolved, which saves asking the record set
    // again for each row.
    return field.column < 0 ? QString() : formattedText(m_rows.valueAt(row, field.column), field.numeric, format);
}

QImage RecordSetData::picture(int row, const QString &field) const
{
    // The bounds are checked before the record set is moved.
    if (!m_rows.hasField(field) || row < 0 || row >= m_rows.recordCount())
        return {};
    // Pictures are read for the current row; step onto the row and back.
    const int current = m_rows.recNo();
    // Row 4 is record 5. If the record set stands elsewhere it has to move, which is not done
    // during an edit; the picture is then a null image.
    if (current != row + 1 && (m_rows.isEditing() || !m_rows.setRecNo(row + 1)))
        return {};
    const QByteArray bytes = m_rows.blob(field);
    // The record set belongs to the caller, so its position is put back once the bytes are read,
    // and before they are decoded.
    if (current != row + 1)
        m_rows.setRecNo(current);
    return bytes.isEmpty() ? QImage() : Jpeg::decode(bytes);
}

SnapshotData::SnapshotData(GridSnapshot grid)
    : m_grid(std::move(grid))
{
    // Repeated titles are numbered until a free name is found: A, A, A become A, A#2, A#3. If a
    // column is already titled A#2, the next repeated A takes A#3. One name is appended per
    // column, so a name's index is also its column number.
    for (const GridSnapshot::Column &c : std::as_const(m_grid.columns)) {
        QString name = c.title;
        for (int n = 2; m_fieldIndex.contains(name); ++n)
            name = c.title + u"#%1"_s.arg(n);
        m_fieldIndex.insert(name, static_cast<int>(m_fields.size()));
        m_fields.append(name);
    }
}

QVariant SnapshotData::value(int row, const QString &field) const
{
    const qsizetype c = m_fieldIndex.value(field, -1);
    // An unknown field gives a null value, but `row` must lie within 0..rowCount() - 1, as at()
    // does not accept others.
    return c < 0 ? QVariant() : m_grid.rows.at(row).value(c);
}

bool SnapshotData::isNumeric(const QString &field) const
{
    const qsizetype c = m_fieldIndex.value(field, -1);
    return c >= 0 && m_grid.columns.at(c).numeric;
}

QString SnapshotData::text(int row, const QString &field, const QString &format) const
{
    const qsizetype c = m_fieldIndex.value(field, -1);
    if (c < 0)
        return {};
    // The grid's own format unless the report names another.
    return format.isEmpty() ? m_grid.displayText(row, c) : ReportData::text(row, field, format);
}

ReportField SnapshotData::resolveField(const QString &name) const
{
    const int c = m_fieldIndex.value(name, -1);
    // The column is tested first, so at() is not reached with -1.
    return ReportField{name, c, c >= 0 && m_grid.columns.at(c).numeric};
}

QVariant SnapshotData::fieldValue(int row, const ReportField &field) const
{
    return field.column < 0 ? QVariant() : m_grid.rows.at(row).value(field.column);
}

QString SnapshotData::fieldText(int row, const ReportField &field, const QString &format) const
{
    // An unknown field prints as nothing, as in text().
    if (field.column < 0)
        return {};
    // The grid's own format unless the report names another.
    return format.isEmpty() ? m_grid.displayText(row, field.column)
                            : formattedText(m_grid.rows.at(row).value(field.column), field.numeric, format);
}
