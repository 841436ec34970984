#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

#include "platform/ui/recordsetmodel.h"

class Db;
class QTreeWidgetItem;
class TDataModule1;

// The archive list's statements, built without a window. Typed values are
// bound, never pasted into the text.
namespace ArchiveQuery {

struct Statement {
    QString sql;
    QVariantList binds;
};

// Every employee of the scope, in employee number order (also F10).
Statement scopedList(const QString &scope);

// The quick search: by number (0), name (1) or pinyin initials (2), the
// value contained (fuzzy) or equal; pinyin matches whatever the case.
Statement quickSearch(const QString &scope, int field, bool fuzzy, const QString &value);
// Why the quick search cannot run: the trimmed value is longer than the
// column it searches or holds control characters (searchTextProblem, naming
// 编号, 姓名 or 拼音); nullopt when it can.
std::optional<QString> quickSearchProblem(int field, const QString &value);

// A click on the attribute tree: a value of 职务, 职称, 工种, 等级, 性别 or
// 政治面貌 within the scope; nothing for a top node or another parent.
std::optional<Statement> attributeFilter(const TDataModule1 &dm, const QTreeWidgetItem *node);

// The simple find's list: the number exactly or a name containing the value.
Statement easyFind(const QString &scope, const QString &field, const QString &value);

// The grid columns from [人事档案界面] in 顺序号 order: field, title, width
// and visibility per row; the footer text, the row count and the money
// format stay on positions 1, 2 and 47 whatever column lands there.
QList<GridColumn> gridLayout(Db &db);
// The money format of position 47 (基本工资 as shipped): "￥,0.00;-￥,0.00".
// Every list of the archive's columns shows 基本工资 through it.
QString moneyFormat();

// The rows of one employee of a history page's table (SubRecords::pages),
// for an operator who sees them (SubRecords::showsRows).
Statement detailRows(const QString &table, const QString &employee);

} // namespace ArchiveQuery
