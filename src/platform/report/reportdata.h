#pragma once

#include "platform/ui/gridsnapshot.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QVariant>

class RecordSet;

// A field of a report's rows looked up once, for reading it over many rows.
struct ReportField {
    QString name;
    // The field's place in the data; -1 when the data has no such field.
    int column = -1;
    bool numeric = false;
};

// The rows a report prints, addressed by field name.
class ReportData {
public:
    virtual ~ReportData() = default;

    virtual int rowCount() const = 0;
    // The row the record set stands on (0-based), -1 when there is none.
    virtual int currentRow() const = 0;
    virtual QStringList fields() const = 0;
    virtual bool hasField(const QString &field) const = 0;
    virtual QVariant value(int row, const QString &field) const = 0;
    virtual bool isNumeric(const QString &field) const = 0;
    // A JPEG picture field decoded; a null image when empty or not a picture.
    virtual QImage picture(int row, const QString &field) const = 0;

    // The text a field prints: numbers through `format` (or as their plain
    // text), dates as 'yyyy-mm-dd', null as nothing.
    virtual QString text(int row, const QString &field, const QString &format) const;
    // The rows a range covers, in print order.
    QList<int> rows(bool currentOnly) const;

    // The field `name` looked up once; value and text of a resolved field
    // are those of the name, without looking it up again for every row.
    virtual ReportField resolveField(const QString &name) const;
    virtual QVariant fieldValue(int row, const ReportField &field) const;
    virtual QString fieldText(int row, const ReportField &field, const QString &format) const;

protected:
    // The text of `raw` as text() prints it; `numeric` is whether the field
    // holds numbers and matters only with a format.
    static QString formattedText(const QVariant &raw, bool numeric, const QString &format);
};

// The rows of a record set: its values, and its pictures read on demand.
class RecordSetData : public ReportData {
public:
    explicit RecordSetData(RecordSet &rows)
        : m_rows(rows)
    {
    }

    int rowCount() const override;
    int currentRow() const override;
    QStringList fields() const override;
    bool hasField(const QString &field) const override;
    QVariant value(int row, const QString &field) const override;
    bool isNumeric(const QString &field) const override;
    QImage picture(int row, const QString &field) const override;
    ReportField resolveField(const QString &name) const override;
    QVariant fieldValue(int row, const ReportField &field) const override;
    QString fieldText(int row, const ReportField &field, const QString &format) const override;

private:
    RecordSet &m_rows;
};

// The rows of a grid as it shows them; fields are the column titles (the
// second column of a repeated title is "<title>#2", and so on).
class SnapshotData : public ReportData {
public:
    explicit SnapshotData(GridSnapshot grid);

    int rowCount() const override { return static_cast<int>(m_grid.rows.size()); }
    int currentRow() const override { return m_grid.rows.isEmpty() ? -1 : 0; }
    QStringList fields() const override { return m_fields; }
    bool hasField(const QString &field) const override { return m_fieldIndex.contains(field); }
    QVariant value(int row, const QString &field) const override;
    bool isNumeric(const QString &field) const override;
    QImage picture(int, const QString &) const override { return {}; }
    QString text(int row, const QString &field, const QString &format) const override;
    ReportField resolveField(const QString &name) const override;
    QVariant fieldValue(int row, const ReportField &field) const override;
    QString fieldText(int row, const ReportField &field, const QString &format) const override;

    const GridSnapshot &grid() const { return m_grid; }

private:
    GridSnapshot m_grid;
    QStringList m_fields;
    // A print looks each of its columns up by name once (resolveField).
    QHash<QString, int> m_fieldIndex;
};
