#pragma once

// Pay slips: one block of framed cells per row of the salary sheet, captions
// above values. The layout is worked out in report units (pixels at 96 dots
// per inch, measured from the page's top-left corner; the first block's
// captions at top 100) and placed on the page's millimetres only when the
// pages are drawn.

#include "platform/report/reportdocument.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class RecordSet;

namespace PaySlip {

constexpr int kMargin = 20;     // slipMargin: room left and right of the cells
constexpr int kTop = 100;       // top of the first block, where its captions start
constexpr int kCellHeight = 20; // every cell
constexpr int kLinePair = 40;   // from one caption line to the next

// 打印工资条（分行显示）: the fixed columns on one pair of lines, the items,
// 备注 and 签名 on the next; 打印工资条（单行显示）: all on one pair.
enum class Layout { MultiRow, SingleRow };

// A ticked row of the column list.
struct Column {
    QString caption;
    int width = 70;
    QString field; // the [工资管理] column; 备注 and 签名 name none of its
    int decimals = 0;
};

// getDot: the display format of a value with `decimals`, "￥,0.00;-￥,0.00"
// with the yuan sign or "0.00" without; 0, 1, 3 and 4 decimals as they are,
// any other count as 2.
QString numberFormat(int decimals, bool yuan);

// A value as a cell shows it: a number through `format` (when it has one),
// anything else as its text, Null as nothing.
QString valueText(const QVariant &value, bool numeric, const QString &format);

// The columns of [工资管理] the list offers before the items: 所属月份,
// 员工编号, 员工姓名, 所属部门, 职称, 职务, 工种, 等级, 身份证号.
const QStringList &fixedColumns();

// 备注 and 签名: framed boxes left empty for a remark and a signature.
bool isBlankBox(const QString &field);

// The display format of a column's values on a slip of `layout`: none for
// the fixed columns of MultiRow and for 员工编号 and 身份证号 of SingleRow,
// else numberFormat of its decimals.
QString valueFormat(const Column &column, Layout layout, bool yuan);

struct Cell {
    int left = 0;
    int top = 0;
    int width = 0;
    bool caption = false; // a caption cell (button face) or a value cell (window colour)
    QString text;         // a caption cell's caption
    QString field;        // a value cell's column; empty for an empty box
    QString format;       // a value cell's number format, empty for none
};

// One block: its cells, the separator line across it and its height, all in
// report units with the block starting at kTop.
struct Block {
    QList<Cell> cells;
    int lineTop = 0;
    int height = 0;
    // Where the block ends: kTop + height.
    int bottom() const { return kTop + height; }
};

// The block of the ticked columns on a page `pageWidth` units wide. Cells run
// from kMargin to the right; a cell that would pass pageWidth - kMargin starts
// a further pair of lines kLinePair lower at kMargin (a line's first cell
// stays on it however wide). MultiRow puts the fixedColumns first and starts
// the others (items, 备注, 签名) on a pair of their own; the values in their
// valueFormat. The line is 30 below the
// last value line's top, the block ends 10 below that.
Block layoutBlock(const QList<Column> &ticked, Layout layout, int pageWidth, bool yuan);

// layoutBlock with each column as wide as its caption and its widest value
// over `rows` need to print whole on one line, never narrower than the list
// sets it and never wider than the line (pageWidth less the margins): the
// slips lay out for their values and their paper.
Block layoutBlockFor(QList<Column> ticked, Layout layout, int pageWidth, bool yuan, const RecordSet &rows);

// Millimetres of `units`.
double unitsToMm(double units);
// Whole units of `mm`, rounded down.
int mmToUnits(double mm);

// The pages: a title band (the title in 宋体 12 bold centred, the print date
// in 宋体 9 bold at its right edge), then one block per row of `rows` in their
// order, each kept whole on a page. `page` is the paper and margins. The
// texts are fitted to their boxes by preparePages: the values of number
// columns are marked as numbers and print whole; other texts print whole in
// a block from layoutBlockFor, and are cut only where a value is wider than
// the paper.
ReportDocument slipPages(const Block &block, const RecordSet &rows, const QString &title, const PageSetup &page);

} // namespace PaySlip
