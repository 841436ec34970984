#pragma once

#include "platform/ui/recordsetmodel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class Db;
class QTreeWidget;
class QTreeWidgetItem;
class RecordListForm;

// The parts of a list window a module describes: its query fields, its
// category tree or a tree of its own, its toolbar buttons and grid menu
// items, and its reports.

// The column lists a module offers its query dialog.
struct QueryFields {
    QStringList text;
    QStringList number;
    QStringList date;
    // The sort fields; empty: every field.
    QStringList sort = {};
    // Text, then number, then date columns.
    QStringList all() const { return text + number + date; }
};

// A child of a category node that selects by a condition of its own ("试用到期":
// the probation ending by today), built at each click.
struct CategoryChild {
    QString text;
    // The condition after " and " of the scoped list, e.g. a due date
    // compared with today.
    std::function<QString()> condition;
};

// A top node of a list's category tree: it names a column, and its children
// are the values a click filters on.
struct CategoryNode {
    QString column;
    // The values: the rows of a dictionary table named like the column (in
    // table order), or fixed values when given.
    QStringList fixedValues = {};
    bool fromDictionary = true;
    // The dictionary the values come from when it is not named like the
    // column (应聘岗位's values are the rows of [职务]).
    QString dictionary = {};
    // Children with their own conditions, in place of the values; the node
    // then names no column.
    QList<CategoryChild> children = {};
    // Rows tied to no employee: the node's caption when it is not the
    // column's name ("我的好友"), with the tree picture `picture`.
    QString caption = {};
    int picture = 0;
    // A click on the node lists every row, as 全部记录 does.
    bool listsAll = false;
    // The values stand beside the node as top-level nodes of their own
    // (in table order), each listing the rows whose column holds it (bound).
    bool valuesBeside = false;
};

// A module's own action on its list window (a toolbar button or a grid
// menu item).
using ListHandler = std::function<void(RecordListForm &)>;

// One button of a list window's toolbar, or one item of its grid menu.
struct ToolButton {
    enum class Action {
        Add,          // addRecord at once
        AddMenu,      // pops a menu whose item is addRecord (an item: addRecord)
        Edit,
        BatchEdit,
        DeleteOne,
        DeleteMarked,
        Query,        // pops 简单查询 / 高级查询 when the module has the simple find, else 高级查询 at once
        AdvancedQuery, // 高级查询 at once
        ShowAll,
        PrintMenu,    // pops every print item, then every design item (PopupMenu2)
        Print,        // prints the print item `item` at once
        Design,       // designs the print item `item` at once
        DesignMenu,   // pops the design items (PopupMenu4)
        Export,       // pops the four export items
        Import,
        ToggleTree,   // 隐藏部门 / 显示部门
        Close,
        Module,       // runs `handler`
        DetailAdd,    // the detail under the grid: a new row in its edit window
        DetailEdit,   // its current row in its edit window
        DetailDelete, // its current row deleted after the question
    };
    Action action;
    QString objectName;
    QString caption;
    QString hint;
    // Module: what the button runs.
    ListHandler handler = {};
    // Print and Design: which of the module's print items (printItems()).
    int item = 0;
    // Tests the print right first (checkPrintRight: "没有操作权限！") before
    // popping its menu. Print and Export buttons and every print item test it
    // whatever this says, and the preview and the export layer test it again.
    bool guarded = false;
    // Shown only in lmManage (the one-toolbar variant's 删除记录).
    bool manageOnly = false;
};

// One report a list prints over its rows: at once from its own button
// (Print) or from the print menu; designed from the print menu or the
// design menu.
struct PrintItem {
    QString caption = {};          // "打印调动单"
    QString templateName = {};     // "diaodongDan"
    QString objectName = {};       // of its print menu entry
    QString designCaption = {};    // "设计调动单"
    QString designObjectName = {};
};

// A statement a list opens, its values bound.
struct ListStatement {
    QString sql;
    QVariantList binds = {};
};

// A tree the module builds in place of its category tree (a plan tree of
// plans and their jobs), with the filter combo above it ("Panel2",
// "ComboBox1"; the sheet's month panel): at every showing the combo is set
// to `filterAll` and the tree rebuilt, the rows left as they are. A click on
// a node lists what `click` gives for the node and the combo's text (nullopt:
// nothing changes); a choice in the combo lists `filterRows` of its text,
// `filterAll` what 全部记录 lists. Without filter items the tree stands
// alone, without the combo, and `click` is given an empty filter.
struct ModuleTree {
    std::function<void(Db &db, QTreeWidget &tree)> build;
    std::function<std::optional<ListStatement>(const QTreeWidgetItem &node, const QString &filter)> click;
    QString filterLabel;       // "初选结果："
    QStringList filterItems;   // 通过, 未通过, 全部
    QString filterAll;         // 全部
    std::function<ListStatement(const QString &filter)> filterRows;
};
