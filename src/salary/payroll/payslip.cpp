/*
 * Lays out pay slips and draws them, one block of framed caption and value cells per salary row.
 * layoutBlockFor first widens the ticked columns to fit their captions and values, then hands them
 * to layoutBlock, which turns them into a Block; slipPages draws that one Block again for each
 * row. Measuring and drawing both take their text from valueText with the format of valueFormat,
 * so a width is worked out from the very text that is printed. For this to hold, layoutBlockFor
 * and slipPages must be given the same rows. Positions stay in report units, with the first block
 * at kTop, until slipPages converts them.
 */
#include "payslip.h"

#include "platform/db/recordset.h"
#include "platform/report/reportframe.h"
#include "platform/report/textfit.h"
#include "platform/text/formatfloat.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace PaySlip {

namespace {

const QColor kButtonFace(0xf0, 0xf0, 0xf0);
const FontSpec kCellFont{u"宋体"_s, 9};
const QColor kWindow(Qt::white);
constexpr int kTitleBand = 90;
constexpr double kLineWidth = 2; // units

// Cells placed from kMargin to the right; a cell that would pass the right
// margin starts the next pair of lines.
class Placer {
public:
    // Keeps a reference to the block, so the block must outlive the placer; two placers may fill
    // one block in turn.
    Placer(Block &block, int pageWidth, int top)
        : m_block(block)
        , m_right(pageWidth - kMargin)
        , m_top(top)
    {
    }

    void place(const Column &column, const QString &format)
    {
        // A cell may end exactly on the right limit. On a page 793 wide the limit is 773: ten
        // columns of 70 end at 720, the eleventh would end at 790 and so starts at 20 again, 40
        // lower. The first test keeps an overwide first cell from leaving an empty pair of lines
        // above it.
        if (m_left > kMargin && m_left + column.width > m_right) {
            m_left = kMargin;
            m_top += kLinePair;
        }
        m_block.cells.append(Cell{m_left, m_top, column.width, true, column.caption, {}, {}});
        const bool blank = isBlankBox(column.field);
        // A blank box gets an empty field, which tells slipPages to draw the frame without asking
        // the rows for a column.
        m_block.cells.append(Cell{m_left, m_top + kCellHeight, column.width, false, {},
                                  blank ? QString() : column.field, blank ? QString() : format});
        m_left += column.width;
    }

    // The top of the caption line in use.
    int top() const { return m_top; }

private:
    Block &m_block;
    int m_right;
    int m_top;
    int m_left = kMargin;
};

} // namespace

QString numberFormat(int decimals, bool yuan)
{
    QString digits;
    switch (decimals) {
    case 0:
        digits = u"0"_s;
        break;
    case 1:
        digits = u"0.0"_s;
        break;
    case 3:
        digits = u"0.000"_s;
        break;
    case 4:
        digits = u"0.0000"_s;
        break;
    default:
        digits = u"0.00"_s;
        break;
    }
    if (!yuan)
        return digits;
    // The part after the semicolon is for negative amounts and puts the minus before the yuan
    // sign. arg fills both places: one decimal gives "￥,0.0;-￥,0.0".
    return u"￥,%1;-￥,%1"_s.arg(digits);
}

QString valueText(const QVariant &value, bool numeric, const QString &format)
{
    if (value.isNull())
        return {};
    if (!numeric || format.isEmpty())
        return value.toString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A value that does not convert prints as its own text rather than as 0.
    return ok ? formatFloat(format, number) : value.toString();
}

const QStringList &fixedColumns()
{
    static const QStringList fields{u"所属月份"_s, u"员工编号"_s, u"员工姓名"_s,
                                    u"所属部门"_s, u"职称"_s,     u"职务"_s,
                                    u"工种"_s,     u"等级"_s,     u"身份证号"_s};
    return fields;
}

bool isBlankBox(const QString &field)
{
    return field == u"备注"_s || field == u"签名"_s;
}

QString valueFormat(const Column &column, Layout layout, bool yuan)
{
    // The other fixed columns of a single-row slip do get a number format, but valueText ignores
    // it unless the column is numeric.
    const bool plain = layout == Layout::SingleRow
        ? column.field == u"员工编号"_s || column.field == u"身份证号"_s
        : fixedColumns().contains(column.field);
    return plain ? QString() : numberFormat(column.decimals, yuan);
}

Block layoutBlock(const QList<Column> &ticked, Layout layout, int pageWidth, bool yuan)
{
    Block block;
    int valueTop = kTop + kCellHeight;
    if (layout == Layout::SingleRow) {
        Placer placer(block, pageWidth, kTop);
        for (const Column &column : ticked)
            placer.place(column, valueFormat(column, layout, yuan));
        valueTop = placer.top() + kCellHeight;
    } else {
        Placer first(block, pageWidth, kTop);
        QList<Column> rest;
        for (const Column &column : ticked) {
            if (fixedColumns().contains(column.field))
                first.place(column, valueFormat(column, layout, yuan));
            else
                rest.append(column);
        }
        // Starts below the last pair the fixed columns used: if they wrapped once, first.top() is
        // 140 and the items begin at 180.
        Placer second(block, pageWidth, first.top() + kLinePair);
        for (const Column &column : std::as_const(rest))
            second.place(column, valueFormat(column, layout, yuan));
        valueTop = second.top() + kCellHeight;
    }
    // With a single pair the values lie at 120 to 140, the line at 150 and the height is 60, so
    // the block ends at 160.
    block.lineTop = valueTop + 30;
    block.height = valueTop + 40 - kTop;
    return block;
}

Block layoutBlockFor(QList<Column> ticked, Layout layout, int pageWidth, bool yuan, const RecordSet &rows)
{
    LineMeasure measure(kCellFont);
    const int widest = std::max(pageWidth - 2 * kMargin, 1);
    // Rounds up, since a fraction of a unit lost here could leave the text too wide for its cell.
    const auto units = [&](const QString &text) {
        return std::min(widest, static_cast<int>(std::ceil(measure.boxWidth(text) / unitsToMm(1))));
    };
    for (Column &column : ticked) {
        column.width = std::max(column.width, units(column.caption));
        if (isBlankBox(column.field))
            continue;
        const QString format = valueFormat(column, layout, yuan);
        const bool numeric = rows.isNumericField(column.field);
        for (int r = 0; r < rows.recordCount(); ++r) {
            const QString text = valueText(rows.valueAt(r, column.field), numeric, format);
            // The width only grows from row to row, and measuring stops once it has reached the
            // full line.
            if (column.width < widest && !measure.fits(text, unitsToMm(column.width)))
                column.width = std::max(column.width, units(text));
        }
    }
    return layoutBlock(ticked, layout, pageWidth, yuan);
}

double unitsToMm(double units)
{
    return pxToMm(units);
}

int mmToUnits(double mm)
{
    // The small addend keeps a quotient that floating point leaves just under a whole number, such
    // as 792.9999999999, from losing a unit.
    return static_cast<int>(std::floor(mm / pxToMm(1) + 1e-9));
}

ReportDocument slipPages(const Block &block, const RecordSet &rows, const QString &title, const PageSetup &page)
{
    ReportDocument doc;
    doc.title = title;
    doc.page = page;
    PageFlow flow(doc);
    const double left = flow.left();
    const double width = flow.width();
    const auto u = [](double units) { return unitsToMm(units); };

    // The title band, printed once; the first block starts at kTop.
    const double titleTop = flow.place(u(kTop));
    const FontSpec titleFont{u"宋体"_s, 12, true};
    const FontSpec dateFont{u"宋体"_s, 9, true};
    // 800 wide, but never wider than the paper (portrait A4 is 793).
    const double titleWidth = std::min(u(800), width);
    // Title and date lie 20 to 60 and 60 to 80 units down, inside the kTop units reserved above.
    flow.page().addText(QRectF(left + (width - titleWidth) / 2, titleTop + u(20), titleWidth, u(40)), title, titleFont,
                        Qt::AlignCenter);
    flow.page().addText(QRectF(left + width - u(500), titleTop + u(60), u(500), u(20)), printDateHeader(), dateFont,
                        Qt::AlignCenter);

    // Looked up once per cell, not per row; the list runs parallel to block.cells and shares its
    // index.
    QList<bool> numeric;
    numeric.reserve(block.cells.size());
    for (const Cell &cell : block.cells)
        numeric.append(!cell.field.isEmpty() && rows.isNumericField(cell.field));
    for (int r = 0; r < rows.recordCount(); ++r) {
        // Must come before flow.page(), because placing a block that no longer fits moves on to a
        // new page.
        const double top = flow.place(u(block.height));
        ReportPage &target = flow.page();
        for (qsizetype c = 0; c < block.cells.size(); ++c) {
            const Cell &cell = block.cells.at(c);
            // Cell tops count from kTop, so it is taken off to get the offset within the block: a
            // cell at 140 lies 40 units below the block's top.
            const QRectF rect(left + u(cell.left), top + u(cell.top - kTop), u(cell.width), u(kCellHeight));
            const QString text = cell.caption ? cell.text
                                 : cell.field.isEmpty()
                                     ? QString()
                                     : valueText(rows.valueAt(r, cell.field), numeric.at(c), cell.format);
            // Amounts print whole; a caption or a text wider than the paper is cut.
            target.addCell(rect, text, kCellFont, Qt::AlignCenter, cell.caption ? kButtonFace : kWindow).number =
                numeric.at(c);
        }
        const double line = top + u(block.lineTop - kTop);
        target.addLine(QPointF(left, line), QPointF(left + width, line), u(kLineWidth));
    }
    return doc;
}

} // namespace PaySlip
