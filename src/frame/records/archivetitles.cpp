/*
 * Copies the visibility, width and title kept per column in a database table onto the matching
 * grid columns, first indexing the rows by trimmed column name.
 */
#include "archivetitles.h"

#include "platform/db/db.h"
#include "platform/ui/datagrid.h"

#include <QHash>

using namespace Qt::StringLiterals;

void applyArchiveTitles(Db &db, DataGrid &grid)
{
    const Rows rows = db.query(u"select [列名],[标题名],[宽度],[是否显示] from [人事档案界面]"_s);
    QHash<QString, qsizetype> byColumn;
    for (qsizetype r = 0; r < rows.size(); ++r)
        byColumn.insert(rows.value(r, u"列名"_s).toString().trimmed(), r);
    // The grid's setters count columns from 1, the columns() list from 0: c = 1 goes with at(0).
    for (int c = 1; c <= grid.columns().size(); ++c) {
        const auto found = byColumn.constFind(grid.columns().at(c - 1).field.trimmed());
        if (found == byColumn.cend())
            continue;
        const qsizetype r = found.value();
        if (!rows.value(r, u"是否显示"_s).toBool()) {
            grid.setColumnVisible(c, false);
            continue;
        }
        grid.setColumnVisible(c, true);
        bool whole = false;
        const int width = rows.value(r, u"宽度"_s).toInt(&whole);
        // A width that does not convert, or is 0 or less, leaves the grid's own; the title is
        // still set.
        if (whole && width > 0)
            grid.setColumnWidth(c, width);
        grid.setColumnTitle(c, rows.value(r, u"标题名"_s).toString());
    }
}
