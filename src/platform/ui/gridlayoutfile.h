#pragma once

#include "platform/ui/recordsetmodel.h"

#include <QList>
#include <QString>

#include <optional>

// A grid's column collection saved to a file (field, title, width,
// visibility, number format, footer per position) and read back, so a
// layout can be kept beside the program and win over the stored one.
// The file is UTF-8 JSON; an unreadable or malformed file, or one beyond the
// settings cap (FileCaps::settings, not read at all), reads as nothing.
bool saveGridColumns(const QString &path, const QList<GridColumn> &columns);
std::optional<QList<GridColumn>> loadGridColumns(const QString &path);
