/*
 * Builds the column print window's configuration for a monthly sheet from its SheetColumns. The
 * list rows and the grid columns are made separately but in the same order: leading columns,
 * numbered items, trailing columns. They meet through the field name, the item prefix followed by
 * a number, so both sides must form it alike. sheetSetup joins the parts and leaves the reading of
 * the items to each showing.
 */
#include "columnprint.h"

#include "platform/db/db.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SelPrint {

std::optional<int> parseWidth(const QString &text)
{
    bool ok = false;
    // toInt refuses empty text and fractions such as "70.5", so these give nullopt as well.
    const int width = text.trimmed().toInt(&ok);
    // Widths beyond kMaxWidth would overflow the grid's summed header length.
    if (!ok || width <= 0 || width > kMaxWidth)
        return std::nullopt;
    return width;
}

namespace {

// Fixed columns use their field as title too, and their decimals stay 0.
void appendFixed(QList<ListRow> &rows, const QList<SheetColumn> &columns)
{
    for (const SheetColumn &column : columns)
        rows.append(ListRow{column.field, QString::number(column.listWidth), column.field});
}

void appendFixed(QList<GridColumn> &grid, const QList<SheetColumn> &columns)
{
    for (const SheetColumn &column : columns)
        grid.append(GridColumn{.field = column.field, .title = column.field, .width = column.gridWidth});
}

} // namespace

QList<ListRow> sheetListRows(Db &db, const SheetColumns &sheet)
{
    const Rows items = db.query(sheet.itemsSql, sheet.itemParams, u"读取项目"_s);
    QList<ListRow> out;
    out.reserve(sheet.leading.size() + items.size() + sheet.trailing.size());
    appendFixed(out, sheet.leading);
    for (qsizetype r = 0; r < items.size(); ++r) {
        const QVariant width = items.value(r, sheet.itemWidthColumn);
        const QVariant number = items.value(r, sheet.itemNumberColumn);
        bool numbered = false;
        // A Null number leaves numbered false, so the item is treated like one whose number cannot
        // be read.
        const int n = number.isNull() ? 0 : number.toInt(&numbered);
        const bool inRange = numbered && n >= 1 && n <= sheet.itemCount;
        const int decimals = sheet.itemDecimalsColumn.isEmpty() ? 0 : items.value(r, sheet.itemDecimalsColumn).toInt();
        // With prefix 考勤 and 60 items, number 7 names 考勤7. Number 61 leaves the field empty, so
        // the item is still listed but its tick moves no grid column.
        out.append(ListRow{items.value(r, sheet.itemNameColumn).toString(),
                           width.isNull() ? QString() : width.toString(),
                           inRange ? sheet.itemPrefix + QString::number(n) : QString(), decimals});
    }
    appendFixed(out, sheet.trailing);
    return out;
}

QStringList sheetItemFields(const SheetColumns &sheet)
{
    QStringList fields;
    fields.reserve(sheet.itemCount);
    for (int n = 1; n <= sheet.itemCount; ++n)
        fields.append(sheet.itemPrefix + QString::number(n));
    return fields;
}

QList<GridColumn> sheetGridColumns(const SheetColumns &sheet)
{
    QList<GridColumn> columns;
    appendFixed(columns, sheet.leading);
    for (const QString &field : sheetItemFields(sheet))
        columns.append(GridColumn{.field = field, .title = field, .width = sheet.itemGridWidth});
    appendFixed(columns, sheet.trailing);
    return columns;
}

Setup sheetSetup(const SheetColumns &sheet, const QString &objectName, const QString &caption,
                 const QString &reportTitle)
{
    // The lambda holds its own copy of the sheet because it runs at later showings, when the
    // caller's object may be gone. At most three leading columns become key columns: four leading
    // ones give 3, two give 2.
    return Setup{.objectName = objectName,
                 .caption = caption,
                 .reportTitle = reportTitle,
                 .listRows = [sheet](Db &db) { return sheetListRows(db, sheet); },
                 .gridColumns = sheetGridColumns(sheet),
                 .hiddenFirst = sheetItemFields(sheet),
                 .keyColumns = int(std::min<qsizetype>(sheet.leading.size(), 3))};
}

} // namespace SelPrint
