#pragma once

#include "reporttemplate.h"

#include <QWidget>

class FontEditor;
class QCheckBox;
class QDoubleSpinBox;
class QTableWidget;
class QTableWidgetItem;

// The designer's page of a table layout: one line per column (field,
// caption, width in millimetres, alignment, format, footer) in print order,
// the fonts of the column titles and the rows, the row height and frames.
class ColumnsEditor : public QWidget {
    Q_OBJECT
public:
    // `fields` are offered in the field lists.
    explicit ColumnsEditor(const QStringList &fields, QWidget *parent = nullptr);

    void load(const TableLayout &table);
    void store(TableLayout &table) const;

    QTableWidget *table() const { return m_table; }
    void addColumn();
    void removeColumn();
    void moveColumn(int step);

private:
    void setRow(int row, const TableColumn &column);
    void checkWidth(QTableWidgetItem *item);

    QStringList m_fields;
    QTableWidget *m_table;
    FontEditor *m_headerFont;
    FontEditor *m_bodyFont;
    QDoubleSpinBox *m_rowHeight;
    QCheckBox *m_frames;
    TableLayout m_loaded;
};

// The designer's list names of column footers: 无, 文字, 计数, 合计.
QStringList footerChoices();
