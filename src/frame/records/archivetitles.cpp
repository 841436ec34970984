#include "archivetitles.h"

#include "platform/db/db.h"
#include "platform/ui/datagrid.h"

#include <QHash>

void applyArchiveTitles(Db &db, DataGrid &grid)
{
    const Rows rows = db.query(QStringLiteral("select [列名],[标题名],[宽度],[是否显示] from [人事档案界面]"));
    QHash<QString, qsizetype> byColumn;
    for (qsizetype r = 0; r < rows.size(); ++r)
        byColumn.insert(rows.value(r, QStringLiteral("列名")).toString().trimmed(), r);
    for (int c = 1; c <= grid.columns().size(); ++c) {
        const auto found = byColumn.constFind(grid.columns().at(c - 1).field.trimmed());
        if (found == byColumn.cend())
            continue;
        const qsizetype r = found.value();
        if (!rows.value(r, QStringLiteral("是否显示")).toBool()) {
            grid.setColumnVisible(c, false);
            continue;
        }
        grid.setColumnVisible(c, true);
        bool whole = false;
        const int width = rows.value(r, QStringLiteral("宽度")).toInt(&whole);
        if (whole && width > 0)
            grid.setColumnWidth(c, width);
        grid.setColumnTitle(c, rows.value(r, QStringLiteral("标题名")).toString());
    }
}
