#pragma once

#include "gridsnapshot.h"

#include <QString>

// The workbook number format that shows numbers as the grid's display
// format does ("￥,0.00;-￥,0.00" -> "\"￥\"#,##0.00;\"-￥\"#,##0.00"), or an
// empty text when the display format holds anything a workbook would read
// differently (digits split by literals, ...): such columns keep plain numbers.
QString excelNumberFormat(const QString &displayFormat);

// Writes the grid as an .xlsx workbook to `path`: a bold title row, then the
// rows; numeric columns as numbers with their number format, everything else
// as the text the grid shows; column widths as in the grid.
// Returns an empty text on success, else the reason.
QString writeGridWorkbook(const GridSnapshot &grid, const QString &path);
