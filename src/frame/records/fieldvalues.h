#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

// Column values in the order they are set on a row.
using FieldValues = QList<std::pair<QString, QVariant>>;

// The values a module's new row starts with, given today's date: dates as
// 'yyyy-mm-dd' text, amounts 0. Each module that has them exposes one plain
// function of this shape; its list sets them on a row it adds, and the
// program hands the same functions, by table name, to the employee record
// form, whose history pages add rows to those tables.
using StartingValues = std::function<FieldValues(const QDate &today)>;
using StartingValuesByTable = QHash<QString, StartingValues>;
