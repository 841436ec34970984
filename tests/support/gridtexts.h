#pragma once

// What a grid shows, as texts: its column titles, its rows (cells joined by
// "|") and its footer line.
#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"

#include <QStringList>
#include <QTableView>

inline QStringList gridTitles(const DataGrid *grid)
{
    QStringList out;
    for (int c = 1; c <= grid->columns().size(); ++c)
        out << grid->columnTitle(c);
    return out;
}

inline QStringList gridRows(const DataGrid *grid)
{
    QStringList out;
    const RecordSet *rs = grid->recordSet();
    for (int r = 0; rs && r < rs->recordCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= grid->columns().size(); ++c)
            cells << grid->cellText(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline QStringList gridFooter(const DataGrid *grid)
{
    QStringList out;
    for (int c = 1; c <= grid->columns().size(); ++c)
        out << grid->footerText(c);
    return out;
}

// How many of the grid's rows its viewport shows whole, as laid out now.
inline int wholeRowsShown(const DataGrid *grid)
{
    const QTableView *view = grid->view();
    int whole = 0;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        const QRect cell = view->visualRect(view->model()->index(r, 1));
        if (cell.isValid() && view->viewport()->rect().contains(cell))
            ++whole;
    }
    return whole;
}
