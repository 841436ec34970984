#pragma once

#include "gridsnapshot.h"
#include "recordsetmodel.h"

#include <QHash>
#include <QItemSelection>
#include <QWidget>

class QTableView;
class FooterBar;
class GridTableView;

// The grid of every list window over a RecordSet: a row-number column
// ("序号"), frozen leading columns, a footer row, title-click sorting with a
// marker per column, stripe colours and module colour rules, rows marked with
// Ctrl/Shift in the order they were marked, read-only or in-place editing.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    enum class SortMarker { None, Ascending, Descending };

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setRecordSet(RecordSet *rs);
    RecordSet *recordSet() const { return m_model->recordSet(); }
    RecordSetModel *model() const { return m_model; }
    QTableView *view() const;

    // Columns are numbered from 1; column 0 is the row number.
    void setColumns(const QList<GridColumn> &columns);
    // Every field of the record set but the hidden row keys, titled by name.
    void setColumnsFromFields();
    const QList<GridColumn> &columns() const { return m_model->columns(); }
    int columnOf(const QString &field) const;
    void setColumnTitle(int column, const QString &title);
    QString columnTitle(int column) const;
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const;
    void setColumnFooter(int column, GridColumn::Footer footer, const QString &text = {});
    void autoFitColumns();

    // Leading data columns that stay in place when the grid scrolls sideways.
    void setFrozenColumns(int count);
    int frozenColumns() const { return m_frozen; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_model->isReadOnly(); }
    void addColorRule(const RowColorRule &rule);
    void setFooterVisible(bool visible);

    // The title-click sort: ascending unless the column's marker already
    // shows ascending, then descending. Other columns keep their markers.
    void clickTitle(int column);
    SortMarker sortMarker(int column) const { return m_markers.value(column, SortMarker::None); }

    // Marked rows, in the order they were marked.
    QList<RecordSet::Bookmark> markedBookmarks() const { return m_marks; }
    int markedCount() const { return static_cast<int>(m_marks.size()); }
    void markRow(int row, bool marked = true);
    void clearMarks();

    QString footerText(int column) const;
    QString cellText(int row, int column) const;
    QColor cellBackground(int row, int column) const;

    // The visible bound columns and every row in the current order.
    GridSnapshot snapshot(const QString &title = {}) const;

Q_SIGNALS:
    void rowDoubleClicked(int recNo);

private:
    void applyColumnLayout();
    void syncCurrentFromRecordSet();
    void trackSelection(const QItemSelection &selected, const QItemSelection &deselected);
    void reselectMarks();
    void showRefusal(const QString &message);

    RecordSetModel *m_model;
    GridTableView *m_view;
    FooterBar *m_footer;
    QHash<int, SortMarker> m_markers;
    QList<RecordSet::Bookmark> m_marks;
    int m_frozen = 0;
    bool m_syncing = false;
    QList<QMetaObject::Connection> m_rsConnections;
};
