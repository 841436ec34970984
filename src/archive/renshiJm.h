#pragma once

#include <QString>
#include <QStringList>

class RecordSet;

// The rules of the archive interface editor over [人事档案界面]: the rows it
// edits, the bulk changes of its toolbar and the visible-row check it makes
// before closing.
namespace RenshiJm {

// Fewer shown columns than this leave the archive grid unusable.
inline constexpr int kMinShown = 3;

// The edit set: every row in column order (ties by [编号], so both engines agree).
QString editSql();
// The check set: the whole table.
QString checkSql();

// The widths a column can be picked at: "30", "40" ... "300".
QStringList widthChoices();

enum class Bulk {
    ShowAll,      // 是否显示 and 查询依据 := yes
    HideAll,      // 是否显示 and 查询依据 := no
    Invert,       // 是否显示 and 查询依据 each inverted
    RestoreTitles // 标题名 := 列名; order, width and visibility untouched
};

// Walks the edit set from its first row in its order, changing and posting
// each row; the current row ends on the last one. A pending row is posted
// first. All or nothing: a refused row rolls back every row of the walk,
// puts the set back as it was (a pending row stays pending) and throws the
// DbError.
void applyToEveryRow(RecordSet &rs, Bulk action);

// Reopens the check set and counts its rows whose 是否显示 is yes, over the
// whole table as stored. Throws DbError.
int shownCount(RecordSet &check);

} // namespace RenshiJm
