#pragma once

// The figures a grid paints in its body cells, read from the paint calls of
// its shown view (paintedtexts.h) and checked as the operator reads them:
// each figure in view whole, or visibly cut ("…" after its first digits)
// with the whole figure in the cell's tooltip, and no cell that holds a
// figure left blank.
#include "support/paintedtexts.h"
#include "support/tooltips.h"

#include "platform/text/textutil.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridparts.h"

#include <QCoreApplication>
#include <QSet>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

// The text painted inside `area`: the runs whose middle lies in it, left to
// right (a figure and its "…" may come in two fonts). `whole` is false when
// a run is cut by its clip.
inline QString paintedIn(const QList<PaintedText> &painted, const QRect &area, bool *whole = nullptr)
{
    QList<PaintedText> runs;
    for (const PaintedText &t : painted) {
        if (area.contains(t.extent.center().toPoint()))
            runs << t;
    }
    std::sort(runs.begin(), runs.end(), [](const PaintedText &a, const PaintedText &b) { return a.extent.left() < b.extent.left(); });
    QString text;
    if (whole)
        *whole = true;
    for (const PaintedText &t : runs) {
        if (whole && (!t.whole() || t.extent.left() < area.left() - 0.5 || t.extent.right() > area.right() + 1.5))
            *whole = false;
        text += t.text;
    }
    return text;
}

// A chart's key as the operator reads it: its `names` names each different
// from the others, and the row of `item`, scrolled into view, painted whole.
// Returns that row's painted text.
inline QString expectKeyRowsReadable(QTreeWidget *key, QTreeWidgetItem *item, int names)
{
    QSet<QString> seen;
    for (int i = 0; i < key->topLevelItemCount(); ++i)
        seen.insert(key->topLevelItem(i)->text(1));
    EXPECT_EQ(seen.size(), names);
    key->scrollToItem(item);
    QCoreApplication::processEvents();
    bool whole = false;
    const QString line = paintedIn(paintedTexts(key->viewport()), key->visualItemRect(item), &whole);
    EXPECT_TRUE(whole) << line.toStdString();
    return line;
}

struct FigureCells {
    int whole = 0;  // figures painted whole
    int marked = 0; // figures painted cut, with the mark
};

// Checks every figure cell of `grid` in view (beyond its frozen columns, and
// not a sliver too narrow for the mark) as painted; counts them.
inline FigureCells expectFiguresWholeOrMarked(DataGrid *grid, const std::string &where)
{
    QCoreApplication::processEvents();
    QTableView *view = grid->view();
    const QList<PaintedText> painted = paintedTexts(view->viewport());
    const QFontMetrics metrics(view->font());
    const int sliver = metrics.horizontalAdvance(QStringLiteral("…")) + 8;
    FigureCells seen;
    const int rows = view->model()->rowCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = grid->frozenColumns() + 1; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            const QString figure = grid->cellText(r, c);
            if (figure.isEmpty() || !readsAsNumber(figure))
                continue;
            const QRect cell = view->visualRect(view->model()->index(r, c));
            const QRect shown = shownPartOfCell(view, cell);
            // A row scrolled partly out of view at the top or bottom is read
            // once it is in view.
            if (shown.width() < sliver || cell.top() < 0 || cell.bottom() >= view->viewport()->height())
                continue;
            bool whole = false;
            const QString text = paintedIn(painted, shown, &whole);
            const std::string at = where + " row " + std::to_string(r + 1) + " column "
                + grid->columnTitle(c).toStdString() + ": " + figure.toStdString() + " painted \"" + text.toStdString() + "\"";
            EXPECT_FALSE(text.isEmpty()) << at << " (blank)";
            if (text == figure) {
                EXPECT_TRUE(whole) << at;
                ++seen.whole;
                continue;
            }
            // Cut: its first characters, then the mark, and the whole in the tooltip.
            EXPECT_TRUE(text.endsWith(QStringLiteral("…"))) << at;
            EXPECT_TRUE(figure.startsWith(text.chopped(1))) << at;
            EXPECT_EQ(toolTipAt(view->viewport(), shown.center()), figure) << at;
            ++seen.marked;
        }
    }
    return seen;
}
