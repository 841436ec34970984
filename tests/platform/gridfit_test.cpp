// What the grid paints where a figure does not fit its place: a footer sum
// too wide for its column widens the column rather than shrink below the
// legible size, a column the view shows only in part paints its figure
// whole or marked cut, and amounts show in the grid's amount format, read from what the
// shown grid paints and what its tooltips say.
#include "support/dbtest.h"
#include "support/paintedtexts.h"
#include "support/tooltips.h"

#include "platform/text/textutil.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridparts.h"
#include "platform/ui/legibletext.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// The font's height in the widget's pixels, as a reader sees it.
double pixelSize(const QFont &font, const QWidget *on)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * on->logicalDpiY() / 72.0;
}

// Runs of `texts` that read exactly `text`, with where they were painted
// taken into `grid`'s pixels.
QList<QRectF> placesOf(const QList<PaintedText> &texts, const QString &text)
{
    QList<QRectF> out;
    for (const PaintedText &t : paintedAs(texts, text)) {
        EXPECT_TRUE(t.whole()) << text.toStdString();
        out << t.extent;
    }
    return out;
}

// 003 王五, 001 张三, 002 李四, 004 赵六 with the pay `pay` each, under
// 编号 (合计), 姓名 and 基本工资 (format "0.00", sum footer).
class GridFit : public DbTest {
protected:
    void prepare() override
    {
        for (const char *no : {"001", "002", "003", "004"})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[基本工资],[年龄]) values (?,'某',0,30)"_s,
                      {QString::fromLatin1(no)});
        rs = std::make_unique<RecordSet>(db());
        grid = std::make_unique<DataGrid>();
    }
    void TearDown() override
    {
        hideToolTipNow();
        grid.reset();
        rs.reset();
        DbTest::TearDown();
    }
    void setPay(const char *no, double pay)
    {
        db().exec(u"update [人事档案] set [基本工资]=? where [编号]=?"_s, {pay, QString::fromLatin1(no)});
    }
    void open(int payWidth, const QString &sql = u"select * from [人事档案] order by [编号]"_s)
    {
        rs->open(sql);
        grid->setRecordSet(rs.get());
        grid->setColumns({{u"编号"_s, u"编号"_s, 80, {}, true, GridColumn::Footer::Text, u"合计"_s},
                          {u"姓名"_s, u"姓名"_s, 70, {}, true, GridColumn::Footer::None, {}},
                          {u"基本工资"_s, u"基本工资"_s, payWidth, u"0.00"_s, true, GridColumn::Footer::Sum, {}}});
        grid->resize(600, 300);
        grid->show();
        QCoreApplication::processEvents();
    }
    FooterBar *footer() const { return grid->findChild<FooterBar *>(u"gridFooter"_s); }
    const FooterBar::Cell *footerCell(int column, QList<FooterBar::Cell> &cells) const
    {
        cells = footer()->cells();
        for (const FooterBar::Cell &c : cells)
            if (c.column == column)
                return &c;
        return nullptr;
    }

    std::unique_ptr<RecordSet> rs;
    std::unique_ptr<DataGrid> grid;
};
KORVAN_ENGINES(GridFit);

// −23714625.59 under a 60-pixel column: the sum steps down to the legible
// size and the column widens to hold it there, also after the operator drags
// its edge narrower; its tooltip is the whole sum.
TEST_P(GridFit, AFooterSumTooWideForItsColumnWidensItAtTheSmallestLegibleSize)
{
    setPay("003", -23714625.59);
    open(60);
    const QString sum = u"-23714625.59"_s;
    ASSERT_EQ(grid->footerText(3), sum);
    const double floor = kLegiblePoints * footer()->logicalDpiY() / 72.0;

    for (const int dragged : {0, 30}) {
        SCOPED_TRACE(dragged);
        if (dragged > 0) {
            grid->view()->horizontalHeader()->resizeSection(3, dragged);
            QCoreApplication::processEvents();
        }
        EXPECT_GT(grid->columnWidth(3), 60);
        EXPECT_EQ(grid->columns().at(2).width, grid->columnWidth(3));

        const QList<PaintedText> painted = paintedTexts(footer());
        const QList<PaintedText> runs = paintedAs(painted, sum);
        ASSERT_EQ(runs.size(), 1);
        const PaintedText &run = runs.first();
        EXPECT_TRUE(run.whole());
        EXPECT_GE(pixelSize(run.font, footer()), floor - 1e-6);
        QFont own = footer()->font();
        own.setBold(true);
        EXPECT_LT(pixelSize(run.font, footer()), pixelSize(own, footer())) << "widened only as far as needed";

        QList<FooterBar::Cell> cells;
        const FooterBar::Cell *cell = footerCell(3, cells);
        ASSERT_NE(cell, nullptr);
        EXPECT_GE(run.extent.left(), cell->frame.left() - 0.5);
        EXPECT_LE(run.extent.right(), cell->frame.right() + 1.5);
        EXPECT_EQ(toolTipAt(footer(), cell->frame.center()), sum);
    }
}

// A figure in a column the view shows only in part, past its right edge or
// under the frozen columns, is painted whole in the part shown, or cut with
// a trailing "…" that marks it so: never its digits alone, never a blank cell.
TEST_P(GridFit, AColumnShownInPartPaintsItsFigureWholeOrMarkedCut)
{
    const QString figure = u"-4435801.97"_s;
    const struct {
        const char *place;
        int frozen;
        int shown; // pixels of the 150-pixel column 基本工资 in view
        bool whole;
    } cases[] = {
        {"past the right edge, a sliver", 0, 30, false},
        {"past the right edge, most of it", 0, 140, true},
        {"under the frozen columns, a sliver", 2, 30, false},
        {"under the frozen columns, most of it", 2, 140, true},
    };
    setPay("003", -4435801.97);
    open(150);
    ASSERT_EQ(grid->footerText(3), figure);
    QTableView *view = grid->view();
    const int payLeft = view->columnViewportPosition(3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        grid->setFrozenColumns(c.frozen);
        // The view ends `shown` pixels into the column, scrolled as far right as it goes.
        grid->resize(payLeft + c.shown + 2 * view->frameWidth(), 300);
        QCoreApplication::processEvents();
        view->horizontalScrollBar()->setValue(c.frozen ? view->horizontalScrollBar()->maximum() : 0);
        QCoreApplication::processEvents();
        ASSERT_EQ(view->horizontalScrollBar()->value(), c.frozen ? 150 - c.shown : 0);
        const QPoint viewport = view->viewport()->mapTo(grid.get(), QPoint(0, 0));
        const int shownLeft = viewport.x() + view->columnViewportPosition(3)
            + (c.frozen ? view->horizontalScrollBar()->value() : 0);
        const int shownRight = viewport.x() + view->viewport()->width();
        ASSERT_EQ(shownRight - shownLeft, c.shown);

        // The rows and the footer: the figure whole inside the part shown, or
        // its start with the mark there.
        const QList<PaintedText> painted = paintedTexts(grid.get());
        const QList<QRectF> places = placesOf(painted, figure);
        EXPECT_EQ(places.size(), c.whole ? 2 : 0);
        for (const QRectF &at : places) {
            EXPECT_GE(at.left(), shownLeft - 0.5);
            EXPECT_LE(at.right(), shownRight + 0.5);
        }
        QStringList marked;
        for (const PaintedText &t : painted) {
            if (readsAsNumber(t.text) && t.text != figure) {
                EXPECT_TRUE(t.whole()) << t.text.toStdString();
            }
            // The mark may come in a font of its own: the figure's start just left of it.
            if (t.text.endsWith(u"…"_s) && t.extent.left() >= shownLeft - 0.5 && t.extent.right() <= shownRight + 0.5) {
                QString start = t.text.chopped(1);
                for (const PaintedText &before : painted)
                    if (std::abs(before.extent.right() - t.extent.left()) < 1 && std::abs(before.extent.center().y() - t.extent.center().y()) < 1)
                        start = before.text + start;
                // The others' pay, 0.00, is cut as well.
                EXPECT_TRUE(!start.isEmpty() && (figure.startsWith(start) || u"0.00"_s.startsWith(start))) << t.text.toStdString();
                marked << start;
            }
        }
        // Four rows and the footer.
        EXPECT_EQ(marked.size(), c.whole ? 0 : 5) << marked.join(u' ').toStdString();
        EXPECT_EQ(std::count_if(marked.cbegin(), marked.cend(), [](const QString &m) { return m.startsWith(u'-'); }),
                  c.whole ? 0 : 2)
            << marked.join(u' ').toStdString();
        // What does not show is in the cell's tooltip.
        const QRect cell = view->visualRect(view->model()->index(2, 3));
        const QPoint inShown(view->viewport()->width() - 5, cell.center().y());
        EXPECT_EQ(toolTipAt(view->viewport(), inShown), c.whole ? QString() : figure);
    }
}

// Amounts show in the grid's amount format: money columns and results
// computed from them, in their cells, their footer and the snapshot that
// prints and exports them, the stored values unchanged; a column's own
// format and numbers that are no money stay as they were.
TEST_P(GridFit, AmountsShowInTheAmountFormat)
{
    setPay("001", 35922170);
    setPay("002", -311819.9);
    setPay("003", -4435801.97);
    rs->open(u"select [编号],[基本工资],[基本工资]*2 as [双倍],[年龄] from [人事档案] order by [编号]"_s);
    grid->setRecordSet(rs.get());
    const auto sumOf = [](const char *field, const QString &format = {}) {
        return GridColumn{.field = QString::fromUtf8(field), .title = QString::fromUtf8(field), .width = 120,
                          .format = format, .footer = GridColumn::Footer::Sum};
    };
    grid->setColumns({sumOf("基本工资"), sumOf("双倍"), sumOf("基本工资", u"0.0"_s), sumOf("年龄")});
    grid->resize(600, 300);
    grid->show();
    QCoreApplication::processEvents();
    const struct {
        QString amountFormat;
        QStringList row1;
        QStringList footer;
    } cases[] = {
        {QString(), {u"-311819.9"_s, u"-623639.8"_s, u"-311819.9"_s, u"30"_s},
         {u"31174548.13"_s, u"62349096.26"_s, u"31174548.1"_s, u"120"_s}},
        {u"0.00"_s, {u"-311819.90"_s, u"-623639.80"_s, u"-311819.9"_s, u"30"_s},
         {u"31174548.13"_s, u"62349096.26"_s, u"31174548.1"_s, u"120"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amountFormat.toStdString());
        grid->setAmountFormat(c.amountFormat);
        QStringList row, footer;
        for (int col = 1; col <= 4; ++col) {
            row << grid->cellText(1, col);
            footer << grid->footerText(col);
        }
        EXPECT_EQ(row, c.row1);
        EXPECT_EQ(footer, c.footer);
        const GridSnapshot shot = grid->snapshot();
        ASSERT_EQ(shot.rows.size(), 4);
        EXPECT_EQ(shot.displayText(1, 0), c.row1.at(0));
        EXPECT_DOUBLE_EQ(shot.rows.at(0).at(0).toDouble(), 35922170);
        EXPECT_DOUBLE_EQ(shot.rows.at(2).at(0).toDouble(), -4435801.97);
        EXPECT_EQ(shot.footer, c.footer);
    }
    // What the shown grid paints.
    const QList<PaintedText> painted = paintedTexts(grid->view()->viewport());
    for (const QString &amount : {u"35922170.00"_s, u"-311819.90"_s, u"-4435801.97"_s})
        EXPECT_EQ(paintedAs(painted, amount).size(), 1) << amount.toStdString();
}

// A cell is as wide and as tall as the style lays it out, whichever text,
// font, check box or lines it holds: the grid measures one-line texts by
// their advance, and columns fitted to their contents must not come out
// narrower than the text the style paints.
TEST(GridCellSize, EveryCellMeasuresAsTheStyleLaysItOut)
{
    struct Case {
        QString text;
        bool bold = false;
        bool checked = false;
    };
    const Case cases[] = {
        {u"0"_s},
        {u"-1,079,000.55"_s},
        {u"华东区域市场营销与品牌推广中心"_s},
        {u"总公司\\生产部\\一车间"_s},
        {u"张三 (A-17)"_s},
        {u"trailing  "_s},
        {u"  leading"_s},
        {u"   "_s},
        {u"ﬁ office ffl"_s},
        {u"AVAVA To Wa. office 100%"_s},
        {u"12.5%"_s, true},
        {u"العربية"_s},
        {u"合计"_s, true},
        {u"是"_s, false, true},
        {u"two\nlines"_s},
        {{}},
    };
    QStandardItemModel model;
    for (const Case &c : cases) {
        auto *item = new QStandardItem(c.text);
        if (c.bold) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        if (c.checked) {
            item->setCheckable(true);
            item->setCheckState(Qt::Checked);
        }
        model.appendRow(item);
    }
    QTableView view;
    view.setModel(&model);
    auto *delegate = new GridCellDelegate(&view);
    view.setItemDelegate(delegate);
    view.show();
    QCoreApplication::processEvents();
    QStyledItemDelegate styled;
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.widget = &view;
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        // Asked twice: the second answer comes from what the first kept.
        for (int time = 0; time < 2; ++time)
            EXPECT_EQ(delegate->sizeHint(option, index), styled.sizeHint(option, index))
                << cases[row].text.toStdString();
    }
    // A column fitted to its contents holds its widest text whole.
    view.resizeColumnToContents(0);
    const QList<PaintedText> painted = paintedTexts(view.viewport());
    for (const PaintedText &t : paintedAs(painted, cases[2].text))
        EXPECT_TRUE(t.whole());
}

// A cell paints pixel for pixel as the style paints it, whichever text,
// alignment, font and state it has: the grid draws a line of text that fits
// with one text layout instead of the style's three.
TEST(GridCellPaint, EveryCellPaintsAsTheStylePaintsIt)
{
    struct Case {
        QString text;
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        QStyle::State state = QStyle::State_Enabled | QStyle::State_Active;
        bool bold = false;
        int width = 120;
        int height = 22;
    };
    const QStyle::State on = QStyle::State_Enabled | QStyle::State_Active;
    const Case cases[] = {
        {u"-1,079,000.55"_s, Qt::AlignRight | Qt::AlignVCenter},
        {u"华东区域市场营销中心"_s},
        {u"张三 (A-17)"_s},
        {u"centre"_s, Qt::AlignHCenter | Qt::AlignVCenter},
        {u"中央"_s, Qt::AlignCenter, on, false, 121},
        {u"12.5%"_s, Qt::AlignRight | Qt::AlignVCenter, on | QStyle::State_Selected},
        {u"12.5%"_s, Qt::AlignRight | Qt::AlignVCenter, QStyle::State_Enabled | QStyle::State_Selected},
        {u"已婚"_s, Qt::AlignLeft | Qt::AlignVCenter, on | QStyle::State_Selected | QStyle::State_HasFocus},
        {u"合计"_s, Qt::AlignLeft | Qt::AlignVCenter, on | QStyle::State_HasFocus, true},
        {u"停用"_s, Qt::AlignLeft | Qt::AlignVCenter, QStyle::State_None},
        {u"top"_s, Qt::AlignLeft | Qt::AlignTop, on, false, 80, 31},
        {u"bottom"_s, Qt::AlignRight | Qt::AlignBottom, on, false, 80, 31},
        {u"odd height"_s, Qt::AlignLeft | Qt::AlignVCenter, on, false, 80, 19},
        {u"العربية 123"_s},
        {u"trailing  "_s, Qt::AlignRight | Qt::AlignVCenter},
        // Wider than its cell: cut with "…" as the style cuts it.
        {u"总公司\\生产部\\一车间\\装配班组"_s, Qt::AlignLeft | Qt::AlignVCenter, on, false, 60},
        {u"two\nlines"_s, Qt::AlignLeft | Qt::AlignVCenter, on, false, 80, 40},
    };
    QStandardItemModel model;
    for (const Case &c : cases) {
        auto *item = new QStandardItem(c.text);
        item->setTextAlignment(c.align);
        if (c.bold) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        model.appendRow(item);
    }
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    QCoreApplication::processEvents();
    GridCellDelegate grid;
    QStyledItemDelegate styled;
    for (int row = 0; row < model.rowCount(); ++row) {
        const Case &c = cases[row];
        QStyleOptionViewItem option;
        option.initFrom(view.viewport());
        option.widget = &view;
        option.font = view.font();
        option.fontMetrics = view.fontMetrics();
        option.rect = QRect(3, 2, c.width, c.height);
        option.state = c.state;
        const auto painted = [&](const QStyledItemDelegate &delegate) {
            QImage image(c.width + 6, c.height + 4, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            delegate.paint(&painter, option, model.index(row, 0));
            return image;
        };
        EXPECT_EQ(painted(grid), painted(styled)) << c.text.toStdString();
    }
}

} // namespace
