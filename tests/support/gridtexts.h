#pragma once

// What a grid shows, as texts: its column titles, its rows (cells joined by
// "|") and its footer line.
#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"

#include <QStringList>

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
