#pragma once

// The pieces a DataGrid is made of; only datagrid.cpp uses them.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

// A horizontal header that paints a sort marker on each column that has one.
class MarkerHeader : public QHeaderView {
    Q_OBJECT
public:
    // 0 none, 1 ascending, 2 descending.
    using MarkerOf = std::function<int(int section)>;

    MarkerHeader(MarkerOf markerOf, QWidget *parent);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    // A title's levels: "人数|男" is the group 人数 over the column 男.
    QStringList levelsOf(int logicalIndex) const;
    int levelCount() const;
    // Adjacent shown columns whose titles share their first `depth` levels
    // form one band across them, painted by each column within its own rect.
    void paintLevels(QPainter *painter, const QRect &rect, int section, int depthCount) const;

    MarkerOf m_markerOf;
};

// Paints the row-number column: the number the model hands over in
// RecordSetModel::RowNumberRole, in the cell's own colours and font.
class RowNumberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// A table view whose leading columns stay in place: a second view over the
// same model and selection lies on top of them and scrolls only vertically.
class GridTableView : public QTableView {
    Q_OBJECT
public:
    GridTableView(MarkerHeader::MarkerOf markerOf, QWidget *parent);

    void setFrozenCount(int modelColumns);
    QTableView *frozenView() const { return m_frozen; }
    // The width the frozen columns cover at the left of the viewport.
    int frozenWidth() const;
    // The width a column needs for its title and the texts of its cells.
    int contentWidth(int column) const;
    void syncFrozen();

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    void placeFrozen();

    QTableView *m_frozen;
    int m_frozenCount = 0;
    bool m_syncing = false;
};

// The font `text` is painted in within `width` pixels on `device`: `font`
// when the text fits, else the same font stepped down by tenths of a point
// (by pixels for a font sized in pixels) to the largest size in which it
// fits, as printed numbers are, but never below legibleFont: a text that
// does not fit even then comes back in that font, and its place has to be
// widened (DataGrid widens a column for its footer).
QFont wholeTextFont(const QString &text, const QFont &font, int width, const QPaintDevice *device);

// The smallest size wholeTextFont steps `font` down to on `device`:
// kLegiblePoints, in whole pixels for a font sized in pixels; `font` itself
// when it is that small already.
QFont legibleFont(const QFont &font, const QPaintDevice *device);

// The part of `cell` (in viewport coordinates) that `view` shows: the cell
// less what lies past the viewport's edges and, in a grid with frozen
// leading columns, less what lies under them.
QRect shownPartOfCell(const QAbstractItemView *view, const QRect &cell);

// `figure` in `width` pixels of `font` (measured on `device`): whole where it fits, else its
// longest start followed by "…", which marks it cut ("-1,079,0…"); empty
// where not even the mark fits.
QString cutFigure(const QString &figure, const QFont &font, int width, const QPaintDevice *device = nullptr);

// Paints the cells of a grid view and tells what a cell cuts off. A figure
// (readsAsNumber) in a cell the view shows only in part, at its right edge
// or under the frozen columns, is painted in the part shown: whole when it
// fits there, else cut with a trailing "…" (cutFigure), never its leading
// or trailing digits alone, which would read as another figure, and never
// a blank cell. A text or figure wider than the part of its cell that
// shows has the whole text as its tooltip.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A cell of a figure or other plain ASCII line is measured by its text's
    // advance instead of the style's full text layout, which would cost a
    // grid fitting its columns to its figures most of that time: the same size.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    // The width a cell needs for `text` laid out in the font of `option`.
    static int textWidth(const QStyleOptionViewItem &option, const QString &text);
    // Paints `cell` (its options taken from its index) as the style paints
    // an item of one line of text that fits it; false, painting nothing, for
    // any other item.
    static bool paintOneLine(QPainter *painter, const QStyleOptionViewItem &cell);

    // Per style and font: the style's size of a cell reading "0" and
    // textWidth of "0", and the size of an empty cell.
    struct PlainCells {
        QSize digit;
        int digitWidth = 0;
        QSize empty;
    };
    mutable QHash<std::pair<const QStyle *, QFont>, PlainCells> m_plainCells;
};

// The footer row under a grid: one cell per visible column, lined up with the
// columns above it. A text wider than its column is painted whole in a
// smaller font, no smaller than legibleFont (the grid widens the column when
// the text needs more room: neededWidth), never clipped ("296,296.29" never
// reads "96296.29"). A cell the view shows only in part (past its right
// edge, or scrolled under the frozen columns) paints its text in the part
// shown: whole when it reads whole there, else cut with a trailing "…"
// (cutFigure). Each cell's tooltip is its whole text.
class FooterBar : public QWidget {
    Q_OBJECT
public:
    using TextOf = std::function<QString(int modelColumn)>;

    FooterBar(QTableView *view, TextOf textOf, QWidget *parent);

    QSize sizeHint() const override;
    void setBackground(const QColor &colour);

    // One cell as it is painted: its frame, the area its text is laid out
    // in (the part of the frame the view shows, less the margins), the text
    // painted there (cut with "…" when it would not read whole), the whole text,
    // and the font and alignment it is painted with.
    struct Cell {
        int column = 0;
        QRect frame;
        QRect textArea;
        QString text;
        QString wholeText;
        QFont font;
        Qt::Alignment alignment;
    };
    // The cells in painting order: the scrolling columns, then the frozen
    // ones again at their fixed place.
    QList<Cell> cells() const;

    // The width column `column` needs for its footer text to show whole at
    // the smallest legible size; 0 when it has no text.
    int neededWidth(int column) const;
    // The width column `column` needs for its footer text in the footer's own font.
    int naturalWidth(int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // A cell at `x` whose text shows only between `shownLeft` and `shownRight`.
    Cell cellAt(int column, int x, int shownLeft, int shownRight) const;
    QFont footerFont() const;
    // Where the view's columns show, in this widget's coordinates.
    int viewLeft() const;
    int viewRight() const;

    QTableView *m_view;
    TextOf m_textOf;
    QColor m_back;
};
