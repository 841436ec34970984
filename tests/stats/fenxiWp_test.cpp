// The office item statistics TfrmFenxiWp driven through its widgets on both
// engines: the grid with its footers, stripes, sort and find, the print
// under its blue header and the exports.
#include "itemregister.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "support/previewcapture.h"

#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "stats/fenxiWp.h"
#include "stats/statwindows.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The window is looked up in a registry built afresh over dm for each test, and prepare() leaves
// the tables as the base fixture made them. A test inserts its rows first and calls open()
// afterwards, because the figures are fetched when the window is shown. rows() and footers() then
// read the grid back as displayed text, so an expectation covers the number format together with
// the value.
class ItemStatsWindow : public DataModuleTest {
protected:
    void prepare() override
    {
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        form = windows->as<TfrmFenxiWp>(u"TfrmFenxiWp"_s);
        ASSERT_NE(form, nullptr);
    }
    // The registry is built on dm, so it is released before the base class takes its own state
    // down. `form` is a plain pointer obtained from the registry and must not be used after this
    // point.
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }
    // Hiding first makes a repeated call a real new showing even when the window is already up;
    // EachOpeningRunsTheQueryAgain depends on that.
    void open()
    {
        form->hide();
        showActive(form);
    }
    DataGrid *grid() const { return form->grid(); }
    // Each row's cells as shown, joined by "|".
    QStringList rows() const
    {
        QStringList out;
        // Rows count from 0 and grid columns from 1, so cellText(r, 1) is the item type. A blank
        // type leaves nothing before the first bar, as in "|5|￥9.00".
        for (int r = 0; r < grid()->recordSet()->recordCount(); ++r)
            out << QStringList{grid()->cellText(r, 1), grid()->cellText(r, 2), grid()->cellText(r, 3)}.join(QLatin1Char('|'));
        return out;
    }
    QStringList footers() const { return {grid()->footerText(1), grid()->footerText(2), grid()->footerText(3)}; }

    std::unique_ptr<WindowRegistry> windows;
    TfrmFenxiWp *form = nullptr;
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(ItemStatsWindow);

TEST_P(ItemStatsWindow, ShowsEveryTypeWithItsTotalsAndTheFooterSums)
{
    insertRegister(db());
    open();
    EXPECT_EQ(form->windowTitle(), u"物品分类统计"_s);
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(rows(), (QStringList{u"B|3|￥2.50"_s, u"A|2|￥17.00"_s, u"|5|￥9.00"_s}));
    // The first footer counts the rows and the other two add them up: 3 types, 3+2+5 = 10 pieces
    // and 2.50+17.00+9.00 = 28.50. The row with the blank type takes part in all three.
    EXPECT_EQ(footers(), (QStringList{u"3"_s, u"10"_s, u"￥28.50"_s}));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(ItemStatsWindow, AnEmptyRegisterGivesNoRowsAndTheTypeCountZero)
{
    open();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(grid()->footerText(1), u"0"_s);
}

TEST_P(ItemStatsWindow, EachOpeningRunsTheQueryAgain)
{
    open();
    EXPECT_TRUE(rows().isEmpty());
    insertRegister(db());
    // The same form object is shown a second time. Rows cached from the first showing would still
    // be empty here, so three rows mean the query ran again.
    open();
    EXPECT_EQ(rows().size(), 3);
}

TEST_P(ItemStatsWindow, TheGridIsReadOnlyWithoutRowNumbersInTheDocumentedColumns)
{
    insertRegister(db());
    open();
    EXPECT_TRUE(grid()->isReadOnly());
    EXPECT_FALSE(grid()->rowNumbersVisible());
    EXPECT_TRUE(grid()->findEnabled());
    const struct {
        const char *field;
        int width;
        QColor text;
        bool bold;
        const char *format;
    } columns[] = {
        {"物品类型", 120, QColor(), false, ""},
        {"数量合计", 80, QColor(Qt::blue), true, ""},
        {"金额合计", 130, QColor(Qt::red), true, "￥,0.00"},
    };
    // A fatal check, because the loop below indexes the grid's column list by the positions of the
    // expected table.
    ASSERT_EQ(grid()->columns().size(), int(std::size(columns)));
    for (int c = 0; c < int(std::size(columns)); ++c) {
        const GridColumn &column = grid()->columns().at(c);
        EXPECT_EQ(column.field, QString::fromUtf8(columns[c].field));
        EXPECT_EQ(column.title, QString::fromUtf8(columns[c].field));
        // columnWidth() counts columns from 1 while columns() is a list counted from 0, hence c +
        // 1 here and c elsewhere. The default QColor() in the table stands for a column that sets
        // no text colour of its own.
        EXPECT_EQ(grid()->columnWidth(c + 1), columns[c].width) << columns[c].field;
        EXPECT_EQ(column.textColor, columns[c].text) << columns[c].field;
        EXPECT_EQ(column.bold, columns[c].bold) << columns[c].field;
        EXPECT_EQ(column.format, QString::fromUtf8(columns[c].format)) << columns[c].field;
    }
    // Odd record numbers take the stripe colour.
    EXPECT_EQ(grid()->cellBackground(0, 1), winColor(dm.oddRowColor));
    // Row 1 is record 2 and must differ from the stripe, while rows 0 and 2 are records 1 and 3
    // and carry it.
    EXPECT_NE(grid()->cellBackground(1, 1), winColor(dm.oddRowColor));
    EXPECT_EQ(grid()->cellBackground(2, 3), winColor(dm.oddRowColor));
}

TEST_P(ItemStatsWindow, ATitleClickSortsAscendingThenDescending)
{
    insertRegister(db());
    open();
    grid()->clickTitle(2);
    EXPECT_EQ(rows(), (QStringList{u"A|2|￥17.00"_s, u"B|3|￥2.50"_s, u"|5|￥9.00"_s}));
    // The second click on the same title turns the order round: quantities 2, 3, 5 become 5, 3, 2,
    // and the other cells travel with their row.
    grid()->clickTitle(2);
    EXPECT_EQ(rows(), (QStringList{u"|5|￥9.00"_s, u"B|3|￥2.50"_s, u"A|2|￥17.00"_s}));
}

TEST_P(ItemStatsWindow, FindMakesTheRowHoldingTheTextCurrent)
{
    insertRegister(db());
    open();
    // The search begins with the last record current while B stands in the first, so a hit has to
    // move the cursor from 3 to 1. Starting on record 1 would let the test pass without any move.
    grid()->recordSet()->setRecNo(3);
    grid()->showFindDialog();
    QDialog *find = grid()->findDialog();
    ASSERT_TRUE(find->isVisible());
    typeInto(child<QLineEdit>(find, "findText"), u"B"_s);
    child<QPushButton>(find, "findNextButton")->click();
    EXPECT_EQ(grid()->recordSet()->recNo(), 1);
    EXPECT_EQ(grid()->recordSet()->value(u"物品类型"_s).toString(), u"B"_s);
    find->close();
}

TEST_P(ItemStatsWindow, PrintsTheGridAsShownUnderTheBlueHeader)
{
    insertRegister(db());
    open();
    // Unsorted, the grid shows B above A. Sorting by type first puts A on top, so the position
    // check further down fails if the print takes the query's order instead of the grid's.
    grid()->clickTitle(1);
    const ReportDocument doc = previewOf([&] { click(form, "SpeedButton10"); });
    ASSERT_GE(doc.pageCount(), 1);
    const QList<DrawItem> &items = doc.pages.first().items;
    // Finds the first drawn item whose whole text matches, or cend() when there is none; the
    // callers test for cend() before they dereference. The iterators point into doc, which has to
    // stay alive as long as they are used.
    const auto item = [&](const QString &text) {
        return std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) { return i.text == text; });
    };
    const auto header = item(u"物品分类统计"_s);
    ASSERT_NE(header, items.cend());
    EXPECT_TRUE(header->align.testFlag(Qt::AlignHCenter));
    EXPECT_EQ(header->font.family, u"宋体"_s);
    EXPECT_TRUE(header->font.bold);
    EXPECT_EQ(header->font.color, QColor(Qt::blue));
    // The rows in the order shown: A before B.
    const auto a = item(u"A"_s);
    const auto b = item(u"B"_s);
    ASSERT_NE(a, items.cend());
    ASSERT_NE(b, items.cend());
    EXPECT_LT(a->rect.top(), b->rect.top());
    EXPECT_NE(item(u"￥17.00"_s), items.cend());
}

TEST_P(ItemStatsWindow, ExportsThroughTheFourItemsUnderTheButton)
{
    insertRegister(db());
    open();
    auto *button = child<QToolButton>(form, "SpeedButton7");
    EXPECT_EQ(button->toolTip(), u"导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）"_s);
    auto *menu = child<QMenu>(form, "PopupMenu1");
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{u"导出数据到Excel"_s, u"导出数据到Word"_s, u"导出数据到文本文件(.txt)"_s,
                                     u"导出数据到网页文件(.htm)"_s}));

    QTemporaryDir dir;
    const QString target = dir.filePath(u"物品统计.txt"_s);
    // The file name is queued before the action is triggered, so that the answer is ready when the
    // export asks for it. Action 2 is the text file item in the caption list checked above.
    prompts.answerText(target);
    menu->actions().at(2)->trigger();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The raw bytes are searched for the plain amounts, so nothing is asserted about how the ￥
    // sign or the Chinese text is encoded.
    EXPECT_TRUE(written.contains("2.50"));
    EXPECT_TRUE(written.contains("17.00"));
}

TEST_P(ItemStatsWindow, CloseEndsTheWindow)
{
    open();
    click(form, "SpeedButton8");
    EXPECT_FALSE(form->isVisible());
}

} // namespace
