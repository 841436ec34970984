#pragma once

#include "platform/ui/recordsetmodel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class Db;

// What the column print window (TfrmSelPrint) lists, shows and prints, apart
// from the window. Each user of the window describes itself in a Setup: the
// archive its [人事档案界面], the monthly sheets their fixed columns and
// numbered item columns (SheetColumns).
namespace SelPrint {

// One row of the column list.
struct ListRow {
    QString title;  // 标题名: the grid column's title while the row is ticked
    QString width;  // 宽度 as text, empty when Null
    QString column; // 列名: the grid column's field; empty for none
    int decimals = 0; // 位数: decimals of the column's numbers (the salary items')
};

// The widest column the list accepts, in pixels.
constexpr int kMaxWidth = 10000;

// A column width given as text (trimmed): a whole number from 1 to
// kMaxWidth, else nullopt.
std::optional<int> parseWidth(const QString &text);

// One use of the window.
struct Setup {
    QString objectName;  // the window's registered name, "TfrmSelPrint"
    QString caption;     // "选择员工项目打印报表"
    QString reportTitle; // "人事档案报表"; printed with two line breaks after it
    // The list's rows, read again at every showing. Throws DbError.
    std::function<QList<ListRow>(Db &db)> listRows;
    // The grid's columns, in their order.
    QList<GridColumn> gridColumns;
    // Grid columns (by field) hidden before the ticked rows' columns are
    // shown, so that one no ticked row names stays hidden.
    QStringList hiddenFirst;
    // Rows (by position from 0) left unticked at every showing; every other
    // row is ticked.
    QList<int> untickedAtShow = {};
    // The list shows the hidden column 位数 (ListRow::decimals).
    bool listDecimals = false;
    // Leading grid columns that name a row (编号 and 姓名): kept in view
    // when the grid scrolls, and repeated on every page of a print too wide
    // for one.
    int keyColumns = 0;
    // objectName of the grid and captions of the adjust and print buttons.
    QString gridName = QStringLiteral("DBGrid1");
    QString adjustCaption = QStringLiteral("调整(&T)");
    QString printCaption = QStringLiteral("打印(&P)");
};

// A fixed column of a monthly sheet, titled by its field.
struct SheetColumn {
    QString field;
    int listWidth = 70;
    int gridWidth = 70;
};

// A monthly sheet's columns: fixed columns before and after the numbered
// item columns <itemPrefix>1 .. <itemPrefix><itemCount>, which the sheet's
// items name and size.
struct SheetColumns {
    QList<SheetColumn> leading;  // 所属月份, 员工编号, 员工姓名, 所属部门
    // The items in their listed order, one a row: "select * from [考勤项目]
    // order by [序号]" with itemParams bound.
    QString itemsSql;
    QVariantList itemParams = {};
    QString itemNameColumn;      // "考勤项目"
    QString itemWidthColumn;     // "初始值"
    // The items' decimals (ListRow::decimals), e.g. "小数位数"; empty: 0.
    QString itemDecimalsColumn = {};
    QString itemNumberColumn = QStringLiteral("序号");
    QString itemPrefix;          // "考勤"
    int itemCount = 60;
    int itemGridWidth = 70;
    QList<SheetColumn> trailing; // 职称, 职务, 工种, 等级, 身份证号
};

// The sheet's list: the leading columns, every item (its name, its width,
// <itemPrefix><number>; a number outside 1 .. itemCount names no column),
// then the trailing columns. Throws DbError.
QList<ListRow> sheetListRows(Db &db, const SheetColumns &sheet);

// <itemPrefix>1 .. <itemPrefix><itemCount>.
QStringList sheetItemFields(const SheetColumns &sheet);

// Every column of the sheet in its order: the leading ones, the items, the
// trailing ones, each titled by its field.
QList<GridColumn> sheetGridColumns(const SheetColumns &sheet);

// The window over a sheet: its list and grid, the item columns hidden
// unless a ticked item names them.
Setup sheetSetup(const SheetColumns &sheet, const QString &objectName, const QString &caption,
                 const QString &reportTitle);

} // namespace SelPrint
