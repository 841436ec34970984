#pragma once

// The pieces a DataGrid is made of; only datagrid.cpp uses them.

#include <QColor>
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
    void syncFrozen();

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    void placeFrozen();
    int frozenWidth() const;

    QTableView *m_frozen;
    int m_frozenCount = 0;
    bool m_syncing = false;
};

// The font `text` is painted in within `width` pixels on `device`: `font`
// when the text fits, else the same font stepped down by tenths of a point
// (by pixels for a font sized in pixels) to the largest size in which it
// fits, as printed numbers are, so that no digit of a sum is cut off.
QFont wholeTextFont(const QString &text, const QFont &font, int width, const QPaintDevice *device);

// The footer row under a grid: one cell per visible column, lined up with the
// columns above it. A text wider than its column is painted whole in a
// smaller font, never clipped ("296,296.29" never reads "96296.29").
class FooterBar : public QWidget {
    Q_OBJECT
public:
    using TextOf = std::function<QString(int modelColumn)>;

    FooterBar(QTableView *view, TextOf textOf, QWidget *parent);

    QSize sizeHint() const override;
    void setBackground(const QColor &colour);

    // One cell as it is painted: its frame, the area its text is laid out
    // in, the text, and the font and alignment it is painted with.
    struct Cell {
        int column = 0;
        QRect frame;
        QRect textArea;
        QString text;
        QFont font;
        Qt::Alignment alignment;
    };
    // The cells in painting order: the scrolling columns, then the frozen
    // ones again at their fixed place.
    QList<Cell> cells() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Cell cellAt(int column, int x) const;

    QTableView *m_view;
    TextOf m_textOf;
    QColor m_back;
};
