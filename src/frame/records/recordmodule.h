#pragma once

#include "frame/records/detailspec.h"
#include "frame/records/editfield.h"
#include "frame/records/editspec.h"
#include "frame/records/fieldvalues.h"
#include "frame/records/listparts.h"
#include "frame/records/moduleshorthands.h"
#include "frame/records/monthlysheet.h"
#include "frame/shell/modules.h"
#include "platform/ui/recordsetmodel.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DataGrid;
class Db;
class RecordSet;

// A module is one table's records described once as data: a RecordModule
// value, built by a plain function (trainingModule() ...) and handed to a
// RecordListForm, which builds the list window and its edit window
// (RecordEditForm) from it. A module writes no window code of its own; what
// it cannot say as data it says as hooks (std::function members), which are
// given the edit window or the list window they run in.
//
// Where each part is described:
//   - the list itself (table, columns, orders, scope, toolbars, modes,
//     reports, picture, starting values, write hooks): RecordModule below;
//   - the edit window (boxes, ticks, buttons, checks, questions, the save and
//     its hooks): EditSpec in editspec.h, its boxes EditField in editfield.h;
//   - toolbar buttons and grid menu items, reports, query fields, category
//     nodes and a module's own tree: listparts.h;
//   - rows of the current row under the grid, and the row's edit guard:
//     detailspec.h;
//   - the monthly-sheet variant and its month-wide runs: monthlysheet.h;
//   - the shorthands descriptions are written with (moduleColumn, editField,
//     toolButton ...): moduleshorthands.h.
// A member left at its default means the standard behaviour; each member's
// comment says what it changes.

// Run for every row a save or delete writes or removes, inside its
// transaction: what derives from the row changes with it, or nothing does.
// WrittenRow::write tells whether the row was inserted, modified or deleted.
using AfterWrite = std::function<void(Db &db, const WrittenRow &row)>;

// The after-write of the rows one batch add inserts, run once with all of
// them in their order after they are stored, inside its transaction: for a
// module whose afterWrite on inserted rows can be done for many rows at
// once, with the effect afterWrite would have on each of them in turn. A
// batch add then stores its rows many to a statement.
using AfterInserts = std::function<void(Db &db, const QList<WrittenRow> &rows)>;

struct RecordModule {
    QString table;
    // The employee's number and name columns of the module's rows, which
    // the simple find searches (the leavers carry the archive's own).
    QString numberColumn = QStringLiteral("员工编号");
    QString nameColumn = QStringLiteral("员工姓名");
    // Order of the department filter ("[员工编号]"), and of the full list and
    // category filter (empty for none).
    QString keyOrder = QStringLiteral(" order by [员工编号]");
    QString listOrder;
    // The columns every list of the module selects ("编号,姓名,所属部门,银行账号");
    // empty: every column.
    QString selectList = {};
    // An unscoped module: its trees cover the whole company and are read
    // from the database at every showing, never from the cache (the
    // department tree: the company's name, then every root department with
    // its whole subtree, expanded; the attribute tree: the company's name,
    // then the attributes); its lists (全部记录, the tree filters, the simple
    // find) carry no scope, only 高级查询 does through its condition. Every
    // showing lists all rows. A department node lists its path and the
    // paths below it, the company's node every row; an attribute value its
    // rows, an attribute node nothing.
    bool unscoped = false;
    QString recordName; // "培训记录": "是否确定删除当前培训记录？"
    QList<GridColumn> columns;
    int frozenColumns = 4;

    QString categoryTab = QStringLiteral("属性列表");
    QString departmentTab = QStringLiteral("部门列表");
    // The department tab comes first and is shown first.
    bool departmentTabFirst = false;
    // The order of the category filter, apart from listOrder (全部记录);
    // nullopt: listOrder.
    std::optional<QString> categoryOrder = std::nullopt;
    QList<CategoryNode> categories;
    // The attribute tree (职务, 职称, 工种, 等级 ...) as category tree; a value
    // under an attribute the table has no column for (性别 in a table without
    // one) filters nothing.
    bool attributeCategories = false;

    QueryFields queryFields;
    // The query fields read at every 高级查询 in place of queryFields
    // (the archive's from [人事档案界面]); throws DbError.
    std::function<QueryFields(Db &db)> queryFieldsAt = {};
    QString queryTitle; // "培训管理_高级查询"
    bool easyQuery = false;
    QList<RowColorRule> colorRules;

    // Toolbar captions of the full toolbar.
    QString addCaption;        // "添加培训"
    QString queryCaption;      // "培训查询"
    QString addEditCaption;    // edit window caption when adding: "添加单个人员培训"
    QString editCaption;       // "修改单个培训记录"
    QString batchEditCaption;  // "批量修改培训记录"
    QString importCaption;     // "导入数据_培训管理"
    QString reportTemplate;    // "peixun"
    QString printCaption;      // "打印培训报表"
    QString designCaption;     // "设计培训报表"

    // The full toolbar (lmManage), left to right; empty: the full toolbar
    // of the captions above.
    QList<ToolButton> toolbar;
    // The reduced toolbar (lmQuery, lmReport), left to right; empty: the
    // standard one (standardReducedToolbar). Its objectNames differ from
    // the full toolbar's.
    QList<ToolButton> reducedToolbar;
    // The grid's context menu (PopupMenu6), attached only in lmManage;
    // empty: none. Each item runs its action as the toolbar button of that
    // action does, without the button's menu.
    QList<ToolButton> gridMenu;
    // Items of the add button's menu (AddMenu) after 添加 itself (objectName
    // "N1"), each running its module handler ("添加培训计划中的人员").
    QList<ToolButton> addMenuItems;
    // The reports; empty: the one of reportTemplate, printCaption and designCaption.
    QList<PrintItem> prints;
    // Printing leaves a pending edit of the list as it is (the standard
    // print cancels it first).
    bool printKeepsEdit = false;
    // Printing and designing store a pending edit of the list first; a
    // refused store is shown and nothing prints.
    bool printPostsEdit = false;
    // The print menu puts the designs under its submenu 报表设计.
    bool designSubmenu = false;
    // The print menu holds the designs after the reports; off: the reports
    // alone (the designs stay in the design menu).
    bool designsInPrintMenu = true;
    // 添加 takes only the first picked employee and opens the edit window on
    // that one row (no batch add).
    bool singleEmployeeAdd = false;
    // The grid's find dialog (Ctrl+F).
    bool gridFind = false;
    // One toolbar in every mode (no reduced strip): its manageOnly buttons
    // show in lmManage only, where the grid is edited in place (a row is
    // stored when it is left, and when the window closes); elsewhere the
    // grid is read-only.
    bool oneToolbar = false;
    // The grid takes one row at a time (no marking of several rows).
    bool singleSelect = false;
    // The reduced toolbar's objectName.
    QString reducedBarName = QStringLiteral("Panel1");
    // What a double-click on the grid runs; empty: 单个修改 (editRecord).
    ListHandler doubleClick = {};
    // The monthly-sheet variant (see MonthlySheet).
    std::optional<MonthlySheet> sheet = std::nullopt;

    // Rows tied to no employee (recruitment plans): no department tree (the
    // category tree stands alone, no page control); a showing reads only the
    // category tree; a category value lists its rows by a bound value, a top
    // node changes nothing; the query is the one over the module's own
    // fields (RecordServices::fieldQuery); 添加 appends a row with the
    // module's defaults without the employee picker; the edit window shows
    // no employee area (EditSpec::employeeArea off).
    bool noEmployee = false;
    // Every row the list writes or deletes is about an employee of the
    // archive, who must lie within the operator's scope as the archive
    // holds him at the write (guardEmployeeRows on numberColumn). Off for
    // rows of former employees, whose own department decides.
    bool scopeAtWrite = true;
    // Checked before 修改 (editRecord) and every detail action on the current
    // row: a message refuses ("提示", exclamation icon) and nothing changes.
    // Checked again in the database as the row or a detail row is written.
    std::optional<EditGuard> editGuard = {};
    // Rows tied to no employee: every showing lists all rows after it read
    // the category tree (the window loads its own data).
    bool showListsAll = false;
    // Rows tied to no employee: a tree of the module's own in place of the
    // category tree (see ModuleTree).
    std::optional<ModuleTree> tree = std::nullopt;
    // A double-click on the grid (and on the detail's grid) does nothing.
    bool noDoubleClick = false;
    // The print items do nothing on an empty list.
    bool printNeedsRows = false;
    // The grid's row-number column, and its first column in the data
    // module's first-column colour (off: the odd rows' colour alone).
    bool rowNumbers = true;
    bool firstColumnColour = true;
    // The rows of the current row, under the grid.
    std::optional<DetailSpec> detail = std::nullopt;
    // Read-only rows of the current row as pages under the grid (a talent's
    // selection history), each opened by its statement with the current
    // row's key bound; closed while the list is empty or its row inserted.
    QList<DetailPage> detailPages = {};

    // The blob column whose JPEG picture the list shows under its trees
    // (certificates: "image"); empty: no picture panel. The panel
    // ("picturePanel") holds the picture "Image3", scaled to fit, or the
    // text "没有图片" when the list is empty, its row is being added, or the
    // column holds no picture that decodes; it follows the current row. Its
    // buttons: 放大图片 ("SpeedButton19", the picture viewer; nothing without
    // a picture) and 打开图片 ("SpeedButton20", RecordPicture::open). 隐藏部门
    // hides it with the trees.
    QString pictureColumn = {};
    // The picture panel beside the detail pages, without buttons, showing
    // pictureEmptyText behind the picture; above it a strip with
    // "【" + pictureNameColumn + "】" of the current row (empty for Null).
    bool pictureBesideDetails = false;
    QString pictureEmptyText = QStringLiteral("没有图片");
    QString pictureNameColumn = {};

    // Values of a new row (training: cost and hours 0, both dates today).
    std::function<void(RecordSet &)> newRowDefaults;
    // Run at every showing of the list window before its trees load, e.g.
    // applyArchiveTitles over the grid of archive columns; throws DbError.
    std::function<void(Db &db, DataGrid &grid)> onShow;
    AfterWrite afterWrite;
    // afterWrite of a batch add's rows at once; empty: afterWrite on each.
    AfterInserts afterInserts;
    EditSpec edit;
    // The window 修改 opens when it is not the add window (its own boxes,
    // buttons and save); empty: `edit` does both.
    std::optional<EditSpec> modifyEdit = std::nullopt;
};


// The toolbar a module shows when it describes none.
QList<ToolButton> standardToolbar(const RecordModule &module);
// The reduced toolbar a module shows when it describes none: 查询 (高级查询
// at once), 全部记录, 报表打印 and 导出数据 (both guarded), 隐藏部门, 关闭窗口.
QList<ToolButton> standardReducedToolbar(const RecordModule &module);
// The module's reports in order.
QList<PrintItem> printItems(const RecordModule &module);
