#pragma once

#include "gridsnapshot.h"
#include "recordsetmodel.h"

#include <QHash>
#include <QItemSelection>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QDialog;
class QHeaderView;
class QLineEdit;
class QTableView;
class FooterBar;
class GridTableView;
class PickListDelegate;

// The grid of every list window over a RecordSet: a row-number column
// ("序号"), frozen leading columns, a footer row, title-click sorting with a
// marker per column, stripe colours and module colour rules, rows marked with
// Ctrl/Shift in the order they were marked, read-only or in-place editing
// (per column: read-only columns, pick lists edited through a drop-down
// list), and on request a find dialog (Ctrl+F) that walks the rows holding a text.
// No figure is shown in part without a mark: a footer sum keeps a legible
// size and widens its column, and a column the view cuts paints its figures
// whole in the part shown or cut with a trailing "…" (GridCellDelegate,
// FooterBar), never leaving the cell blank; a cut text or figure shows
// whole in its tooltip.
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

    // The display format of the grid's amounts: a column without a format
    // of its own over money (RecordSetModel::setAmountFormat) shows its
    // cells and its footer sum through it, and so do its prints and exports
    // (snapshot). Empty, the default: amounts show as stored.
    void setAmountFormat(const QString &format);
    // The format column `column` shows its numbers in (its own, else the
    // amount format for an amount); empty for none.
    QString columnFormat(int column) const;

    // Column 1 as wide as its widest text (title, cells, footer) as far as
    // the grid has room for it beside the other shown columns, never
    // narrower than the width it was given (setColumns, setColumnWidth); it
    // follows the rows and the grid's size. A text it still cuts shows whole
    // in its tooltip. A width the operator drags stays until the columns
    // are set again. Off by default.
    void setFirstColumnFitsContent(bool on);
    // Every shown column of numbers (beyond column 1 where that fits its
    // content) as wide as its widest figure (title, cells, footer), at most
    // the view's width and never narrower than the width it was given,
    // before column 1 takes the room that is left: a figure is a few digits
    // wide, and where the columns are wider than the view the text columns
    // after it scroll into view. It follows the rows and the grid's size; a
    // figure the view still cuts is marked cut ("…") and shows whole in its
    // tooltip. A width the operator drags stays until the columns are set
    // again. Off by default.
    void setFiguresFitContent(bool on);
    // The width the grid needs to show every shown column as wide as its
    // widest text (and no narrower than it is), with its frame and a
    // vertical scroll bar.
    int widthForContent() const;
    // Moves a data column to another place (both from 1); the others close
    // up. Dragging a column title does this, and dragging a title's edge
    // changes that column's width, so columns() always lists the columns in
    // the order and widths the operator sees.
    void moveColumn(int from, int to);

    // Whether column 0 shows the row numbers; a list whose own first column
    // numbers its rows (an item's 序号) hides it. Column numbering is the
    // same either way.
    void setRowNumbersVisible(bool visible);
    bool rowNumbersVisible() const { return m_rowNumbers; }

    // Puts the text of a cell editor open on the current row into the row
    // and closes the editor; false when none was open. Runs by itself when
    // the record set wants what its controls hold (RecordSet::updateRecord,
    // before every post) and when Enter is pressed in the editor.
    bool commitEdit();

    // Enter's walk along a row: the current cell moves to the next shown
    // column; false, and the cell stays, on the last one.
    bool moveToNextColumn();

    // Leading data columns that stay in place when the grid scrolls sideways.
    void setFrozenColumns(int count);
    int frozenColumns() const { return m_frozen; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_model->isReadOnly(); }
    void addColorRule(const RowColorRule &rule);
    // While the footer shows, no column is narrower than its footer text
    // needs at the smallest legible size (kLegiblePoints): a sum that does
    // not fit in a smaller font widens its column.
    void setFooterVisible(bool visible);
    // The footer row's background (invalid: the grid's usual colour).
    void setFooterColor(const QColor &colour);

    // The title-click sort: ascending unless the column's marker already
    // shows ascending, then descending. Other columns keep their markers.
    void clickTitle(int column);
    // Whether a click on a title sorts (clickTitle); on by default.
    void setTitleSortEnabled(bool on) { m_titleSort = on; }
    bool titleSortEnabled() const { return m_titleSort; }
    SortMarker sortMarker(int column) const { return m_markers.value(column, SortMarker::None); }

    // Marked rows, in the order they were marked.
    QList<RecordSet::Bookmark> markedBookmarks() const { return m_marks; }
    int markedCount() const { return static_cast<int>(m_marks.size()); }
    void markRow(int row, bool marked = true);
    void clearMarks();
    // Marks the rows of `marks` in this order, and only them; a mark whose
    // row is gone is dropped (a refused delete puts its marks back this way).
    void setMarkedBookmarks(const QList<RecordSet::Bookmark> &marks);

    QString footerText(int column) const;
    QString cellText(int row, int column) const;
    QColor cellBackground(int row, int column) const;

    // The visible bound columns and every row in the current order.
    GridSnapshot snapshot(const QString &title = {}) const;

    // Ctrl+F opens the find dialog only while this is on; off by default.
    void setFindEnabled(bool on);
    bool findEnabled() const { return m_findEnabled; }
    // Looks for `text` in the cells as shown (visible bound columns, not the
    // row number; Latin letters in either case), from the row after the
    // current one down, round to the top and ending with the current row.
    // The row found (0-based) becomes current; -1 when no cell holds the
    // text, the text is empty or the row being typed cannot be saved, and
    // then the current row stays.
    int findNext(const QString &text);
    // The non-modal find dialog ("GridFindDialog"), made on first use.
    QDialog *findDialog();
    // Shows the find dialog with the last text looked for, selected.
    void showFindDialog();

Q_SIGNALS:
    void rowDoubleClicked(int recNo);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyColumnLayout();
    void layOutNow();
    // Widens the columns whose footer would not read whole and fits column
    // 1 and the figures to their content (setFirstColumnFitsContent,
    // setFiguresFitContent).
    void fitWidths();
    // A width the grid gives a column itself: kept in the column list, not
    // taken as the width the column was given.
    void fitWidth(int column, int width);
    // The width a column needs for its title, its cells and its footer.
    int contentWidth(int column) const;
    void followHeader(QHeaderView *header);
    void columnDragged(QHeaderView *header, int oldVisual, int newVisual);
    void syncCurrentFromRecordSet();
    void trackSelection(const QItemSelection &selected, const QItemSelection &deselected);
    void reselectMarks();
    void showRefusal(const QString &message);
    // A pending row that could not be saved as the grid left it: told; a
    // row whose save may have been kept (outcomeUnknown) is given up, so
    // that no later move or close saves it again.
    void showRowNotSaved(const DbError &failure);
    // The row findNext would move to, without moving; -1 when none.
    int matchingRow(const QString &text) const;
    void findFromDialog();

    RecordSetModel *m_model;
    GridTableView *m_view;
    // The cell editors of the main view and of the frozen columns.
    std::pair<PickListDelegate *, PickListDelegate *> m_cellEditors{};
    FooterBar *m_footer;
    QHash<int, SortMarker> m_markers;
    QList<RecordSet::Bookmark> m_marks;
    int m_frozen = 0;
    bool m_rowNumbers = true;
    bool m_syncing = false;
    bool m_applyingLayout = false;
    bool m_fitting = false;
    bool m_fitFirst = false;
    bool m_fitFigures = false;
    // The width each column was given (setColumns, setColumnWidth), and the
    // columns whose width the operator dragged since.
    QList<int> m_given;
    QSet<int> m_dragged;
    QList<QMetaObject::Connection> m_rsConnections;
    bool m_findEnabled = false;
    bool m_titleSort = true;
    QString m_lastFind;
    QPointer<QDialog> m_findDialog;
    QLineEdit *m_findText = nullptr;
};
