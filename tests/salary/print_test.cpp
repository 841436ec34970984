// The salary print window: the pay-slip blocks worked out as data, the
// numbers as the slips show them, and the window over the sheet's rows with
// its list, its preparation for each button, the salary table in the grid
// preview and the pay slips in the report preview.
#include "setup_fixture.h"

#include "../platform/report/reporttestsupport.h"
#include "platform/db/recordset.h"
#include "platform/report/reportrender.h"
#include "platform/ui/datagrid.h"
#include "salary/payroll/salaryprint.h"
#include "support/listclicks.h"
#include "support/previewcapture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using PaySlip::Column;
using PaySlip::Layout;

// A4 in report units: 297 and 210 mm at 96 dots per inch.
constexpr int kLandscape = 1122;
// Both widths are cut to whole units, not rounded: 297 mm comes to 1122.5 and 210 mm to 793.7.
constexpr int kPortrait = 793;

// The list's default ticks with `items` items of `width`.
QList<Column> defaultTicks(int items, int width)
{
    // A column is given as caption, width in units and field. The fixed columns use one name for
    // caption and field, while the items below differ in the two, so a layout that mixed them up
    // would show.
    QList<Column> out{{u"所属月份"_s, 70, u"所属月份"_s},
                      {u"员工编号"_s, 70, u"员工编号"_s},
                      {u"员工姓名"_s, 70, u"员工姓名"_s},
                      {u"所属部门"_s, 210, u"所属部门"_s}};
    // The decimals run through 0 to 6 by item number: 项目4 gets 4, 项目5 gets 5 and 项目7 starts again
    // at 0. The format checks below count on that, since 5 and 6 have no format of their own.
    for (int n = 1; n <= items; ++n)
        out.append(Column{u"项目%1"_s.arg(n), width, u"工资%1"_s.arg(n), n % 7});
    // These two name a field here as well, yet the layout is expected to leave the field of their
    // value cells empty.
    out.append(Column{u"备注"_s, 70, u"备注"_s});
    out.append(Column{u"签名"_s, 70, u"签名"_s});
    return out;
}

// "left/top" of every caption cell, then of every value cell.
QStringList places(const PaySlip::Block &block, bool captions)
{
    // The order is that of block.cells, so comparing two of these lists checks the sequence of the
    // cells as well as their positions.
    QStringList out;
    for (const PaySlip::Cell &cell : block.cells) {
        if (cell.caption == captions)
            out << u"%1/%2"_s.arg(cell.left).arg(cell.top);
    }
    return out;
}

// The lefts are running sums from the margin of 20. On the single row the department starts at 230
// and is 210 wide, so the items start at 440 and go on by 80 up to 840, with the last two boxes at
// 920 and 990. The multi-row slip puts the same items on a second pair at top 140, starting at 20
// again. The separating line lies 50 below the last caption top, 100 giving 150 and 140 giving
// 190.
TEST(PaySlipLayout, SixItemsOnOneOrTwoPairsOfLines)
{
    const QList<Column> ticked = defaultTicks(6, 80);
    const struct {
        Layout layout;
        QStringList captions;
        int lineTop;
        int height;
    } cases[] = {
        {Layout::SingleRow,
         {u"20/100"_s, u"90/100"_s, u"160/100"_s, u"230/100"_s, u"440/100"_s, u"520/100"_s, u"600/100"_s, u"680/100"_s,
          u"760/100"_s, u"840/100"_s, u"920/100"_s, u"990/100"_s},
         150,
         60},
        {Layout::MultiRow,
         {u"20/100"_s, u"90/100"_s, u"160/100"_s, u"230/100"_s, u"20/140"_s, u"100/140"_s, u"180/140"_s, u"260/140"_s,
          u"340/140"_s, u"420/140"_s, u"500/140"_s, u"570/140"_s},
         190,
         100},
    };
    // The last argument turns the yuan sign on, which is why the formats expected below begin with
    // ￥. The next test passes false and looks at positions alone.
    for (const auto &c : cases) {
        const PaySlip::Block block = PaySlip::layoutBlock(ticked, c.layout, kLandscape, true);
        EXPECT_EQ(places(block, true), c.captions);
        QStringList values;
        // A value sits straight under its caption, 20 units lower, so its place follows from the
        // caption's: "230/100" gives "230/120".
        for (const QString &place : c.captions) {
            const QStringList parts = place.split(u'/');
            values << u"%1/%2"_s.arg(parts.at(0)).arg(parts.at(1).toInt() + 20);
        }
        EXPECT_EQ(places(block, false), values);
        EXPECT_EQ(block.lineTop, c.lineTop);
        EXPECT_EQ(block.height, c.height);
        // Captions carry the list's captions; 备注 and 签名 stay empty boxes.
        const auto value = [&](const QString &caption) {
            // The cells alternate, a caption at an even index and its value right after it, hence
            // the step of two and the i + 1 in the bound. A caption that is not found yields a
            // default cell, so the checks on 备注 and 签名 look at the width too and not just at the
            // empty field.
            for (qsizetype i = 0; i + 1 < block.cells.size(); i += 2) {
                if (block.cells.at(i).text == caption)
                    return block.cells.at(i + 1);
            }
            return PaySlip::Cell{};
        };
        EXPECT_EQ(value(u"员工姓名"_s).field, u"员工姓名"_s);
        EXPECT_EQ(value(u"项目3"_s).field, u"工资3"_s);
        for (const char *box : {"备注", "签名"}) {
            EXPECT_TRUE(value(QString::fromUtf8(box)).field.isEmpty()) << box;
            EXPECT_EQ(value(QString::fromUtf8(box)).width, 70) << box;
        }
        // The fixed columns carry no number format on the multi-row slip;
        // on the single-row slip only 员工编号 and 身份证号 go without.
        EXPECT_EQ(value(u"员工编号"_s).format, QString());
        EXPECT_EQ(value(u"所属月份"_s).format.isEmpty(), c.layout == Layout::MultiRow);
        // 项目2 and 项目5 share one format although their decimals are 2 and 5, because five decimals
        // fall back to two. 项目4 keeps its four.
        EXPECT_EQ(value(u"项目2"_s).format, u"￥,0.00;-￥,0.00"_s);
        EXPECT_EQ(value(u"项目5"_s).format, u"￥,0.00;-￥,0.00"_s);
        EXPECT_EQ(value(u"项目4"_s).format, u"￥,0.0000;-￥,0.0000"_s);
    }
}

// 25 items of 60 and two boxes of 70 follow the four fixed columns. In portrait the cells must end
// by 773, so 12 items fit on a pair: 12, 12 and 1 with the boxes, at tops 140, 180 and 220. The
// single-row slip starts its items at 440 beside the fixed columns. Landscape takes 11 there and
// the rest at 140, portrait takes 5, then 12, then 8 with the boxes at 180.
TEST(PaySlipLayout, ManyItemsWrapOntoFurtherPairsInsideThePage)
{
    const QList<Column> ticked = defaultTicks(25, 60);
    const struct {
        int pageWidth;
        Layout layout;
        int lastCaptionTop;
    } cases[] = {
        // 18 cells of 60 fit between 20 and 1102, so 27 take two pairs.
        {kLandscape, Layout::MultiRow, 180},
        {kPortrait, Layout::MultiRow, 220},
        // One pair holds them all only on paper wide enough.
        {kLandscape, Layout::SingleRow, 140},
        {kPortrait, Layout::SingleRow, 180},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pageWidth);
        const PaySlip::Block block = PaySlip::layoutBlock(ticked, c.layout, c.pageWidth, false);
        // Two cells are due for every ticked column, 62 here. This has to stop the test when it
        // fails, as the loops below read cells in pairs and index the first eight directly.
        ASSERT_EQ(block.cells.size(), 2 * ticked.size());
        int lastTop = 0;
        for (qsizetype i = 0; i < block.cells.size(); i += 2) {
            const PaySlip::Cell &caption = block.cells.at(i);
            const PaySlip::Cell &value = block.cells.at(i + 1);
            EXPECT_LE(caption.left + caption.width, c.pageWidth - PaySlip::kMargin) << caption.text.toStdString();
            EXPECT_GE(caption.left, PaySlip::kMargin);
            EXPECT_EQ(value.top, caption.top + 20);
            EXPECT_EQ(value.left, caption.left);
            // A pair of lines is 40 high, 20 for captions and 20 for values, so caption tops can
            // only be 100, 140, 180 and so on.
            EXPECT_EQ((caption.top - 100) % 40, 0);
            // Cells go on left to right, a new pair starting at the margin.
            if (i > 0 && caption.top != lastTop) {
                EXPECT_EQ(caption.left, PaySlip::kMargin);
                EXPECT_EQ(caption.top, lastTop + 40);
            }
            // Kept for the next round, where a different top means that a new pair has begun. The
            // first cell is left out of that comparison by i > 0, since lastTop still holds 0
            // then.
            lastTop = caption.top;
        }
        // The four fixed columns stay on the first pair.
        for (qsizetype i = 0; i < 8; ++i)
            EXPECT_EQ(block.cells.at(i).top, i % 2 ? 120 : 100);
        EXPECT_EQ(lastTop, c.lastCaptionTop);
        // The line comes 30 below the top of the last value line and the block ends 10 below the
        // line. With the last caption at 180 that is 230 and 240.
        EXPECT_EQ(block.lineTop, lastTop + 20 + 30);
        EXPECT_EQ(block.bottom(), lastTop + 20 + 40);
    }
}

// Zero to four decimals are taken as they are, while 5 and 6 turn into two. With the yuan sign the
// format groups thousands and has a second section for negative numbers, which puts the minus in
// front of the sign. Without it there is a single plain section and no grouping.
TEST(PaySlipLayout, NumbersThroughTheFormatOfTheirDecimals)
{
    const struct {
        int decimals;
        bool yuan;
        const char *format;
    } formats[] = {
        {0, true, "￥,0;-￥,0"},           {1, true, "￥,0.0;-￥,0.0"},   {2, true, "￥,0.00;-￥,0.00"},
        {3, true, "￥,0.000;-￥,0.000"},   {4, true, "￥,0.0000;-￥,0.0000"}, {5, true, "￥,0.00;-￥,0.00"},
        {6, true, "￥,0.00;-￥,0.00"},     {0, false, "0"},              {1, false, "0.0"},
        {2, false, "0.00"},               {3, false, "0.000"},          {4, false, "0.0000"},
        {5, false, "0.00"},               {6, false, "0.00"},
    };
    for (const auto &f : formats)
        EXPECT_EQ(PaySlip::numberFormat(f.decimals, f.yuan), QString::fromUtf8(f.format)) << f.decimals << f.yuan;

    // The values go through the formats above: 987.6 without decimals rounds to 988, and 12.345678
    // with five falls back to two and shows 12.35. A value marked as not numeric passes unchanged
    // whatever its format, and a null one gives an empty text even in a numeric column.
    const struct {
        QVariant value;
        bool numeric;
        int decimals;
        bool yuan;
        const char *shown;
    } values[] = {
        {6000.0, true, 2, true, "￥6,000.00"},     {6000.0, true, 2, false, "6000.00"},
        {987.6, true, 0, true, "￥988"},           {-42.5, true, 2, true, "-￥42.50"},
        {12.345678, true, 5, true, "￥12.35"},     {u"张三"_s, false, 2, true, "张三"},
        {u"A001"_s, false, 0, true, "A001"},       {u"2024-06"_s, false, 0, true, "2024-06"},
        {QVariant(), true, 2, true, ""},
    };
    for (const auto &v : values)
        EXPECT_EQ(PaySlip::valueText(v.value, v.numeric, PaySlip::numberFormat(v.decimals, v.yuan)),
                  QString::fromUtf8(v.shown))
            << v.shown;
}

// Set 生产人员 with six items of width 80 (基本工资 2 decimals, 绩效奖金 0,
// 津贴 5, 扣款 2, 社保 3, 实发工资 4) and the month 2024-06 of A001 张三
// and A002 李四.
class SalaryPrintWindow : public SalarySetup {
protected:
    // The base class has to prepare first, as the inserts need its database and set. The rows are
    // opened after the inserts so that they contain both employees.
    void prepare() override
    {
        SalarySetup::prepare();
        insertSet(u"生产人员"_s);
        // The number ties an item to its value column: item 3, 津贴, takes its amounts from 工资3. The
        // decimals all differ except for two items with 2, and the 5 of 津贴 brings in the fallback
        // to two.
        const struct {
            int number;
            const char *name;
            int decimals;
        } items[] = {{1, "基本工资", 2}, {2, "绩效奖金", 0}, {3, "津贴", 5}, {4, "扣款", 2}, {5, "社保", 3}, {6, "实发工资", 4}};
        for (const auto &i : items)
            db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
                        "values ('生产人员',?,?,?,80,?,'无')"_s,
                      {i.number, QString::fromUtf8(i.name), i.decimals, true});
        // The amounts of A001 are chosen to show rounding, a negative number and padding with
        // zeros, those of A002 mostly to give a second row. The two bound values are the 锁定 flags
        // of the two rows.
        db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[身份证号],"
                    "[工资1],[工资2],[工资3],[工资4],[工资5],[工资6],[锁定]) values "
                    "('生产人员','2024-06','A001','张三','总公司\\生产部','110101199001011234',"
                    "6000,987.6,12.345678,-42.5,1.5,5957.5,?),"
                    "('生产人员','2024-06','A002','李四','总公司\\生产部\\一车间','110101199202022345',5000,0,0,0,0,5000,?)"_s,
                  {false, false});
        rows = std::make_unique<RecordSet>(db());
        rows->open(u"select * from [工资管理] order by [员工编号]"_s);
        // The directory must exist before the copy, because QFile::copy does not create it.
        QDir().mkpath(folder.path(u"report"_s));
        QFile::copy(QString::fromUtf8(KORVAN_REPORT_DIR "/gongzi.json"), folder.path(u"report/gongzi.json"_s));
    }
    void TearDown() override
    {
        // The window holds a plain pointer to the rows, so it is hidden before they are released,
        // and the rows go before the base class takes down the database they were opened on. The
        // pointer is still null in a test that never calls show().
        if (w && w->isVisible())
            w->hide();
        rows.reset();
        SalarySetup::TearDown();
    }

    // The window prepared for `kind` over the rows and shown.
    TfrmselPrintGz *show(SalaryPrintKind kind)
    {
        w = windows->as<TfrmselPrintGz>(u"TfrmselPrintGz"_s);
        EXPECT_NE(w, nullptr);
        // The kind and the record set are handed over before the window appears. Hiding it first
        // makes showActive a real showing even when the window was already up, and it is a showing
        // that ticks the list afresh.
        w->prepare(kind, u"生产人员"_s, u"2024-06"_s);
        w->setDataSet(rows.get());
        w->hide();
        showActive(w);
        return w;
    }
    QTreeWidgetItem *row(const QString &title) const
    {
        // The search goes by the exact caption in the first column. A caption that is not in the
        // list gives a null pointer.
        const QList<QTreeWidgetItem *> found = w->list()->findItems(title, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    QString shown(const QString &field) const
    {
        // The grid is asked by field, but the answer carries the caption and width: 工资3 gives "津贴
        // 80". A column that does not show gives "-", so one comparison covers visibility, title
        // and width.
        const int c = w->grid()->columnOf(field);
        if (!w->grid()->isColumnVisible(c))
            return u"-"_s;
        return w->grid()->columnTitle(c) + u' ' + QString::number(w->grid()->columnWidth(c));
    }
    bool visible(const char *name) const { return child<QWidget>(w, name)->isVisible(); }
    static QStringList texts(const ReportDocument &doc)
    {
        // Collects the texts of all pages in drawing order and leaves lines out, for checks that
        // ask whether a text is printed at all and not where.
        QStringList out;
        for (const ReportPage &page : doc.pages)
            for (const DrawItem &item : page.items)
                if (item.kind == DrawItem::Kind::Text)
                    out << item.text;
        return out;
    }

    // The folder and the rows belong to the fixture. The window pointer below is borrowed from the
    // window registry and never deleted here.
    TempProgramFolder folder;
    std::unique_ptr<RecordSet> rows;
    TfrmselPrintGz *w = nullptr;
};
KORVAN_ENGINES(SalaryPrintWindow);

// One window serves both kinds. It is prepared for the slips first and for the table afterwards,
// so the second half also proves that the controls of the first kind are hidden again and that
// changed ticks do not survive a new showing.
TEST_P(SalaryPrintWindow, ListsTheColumnsAndItemsAndIsPreparedForEachButton)
{
    show(SalaryPrintKind::Slips);
    EXPECT_EQ(w->objectName(), u"TfrmselPrintGz"_s);
    EXPECT_EQ(w->windowTitle(), u"打印工资条"_s);
    EXPECT_EQ(w->Edit1()->text(), u"【生产人员】2024-06工资条"_s);
    EXPECT_FALSE(visible("BitBtn1"));
    EXPECT_TRUE(visible("BitBtn3"));
    EXPECT_TRUE(visible("BitBtn4"));
    EXPECT_EQ(child<QPushButton>(w, "BitBtn3")->text(), u"打印工资条（分行显示）"_s);
    EXPECT_EQ(child<QPushButton>(w, "BitBtn4")->text(), u"打印工资条（单行显示）"_s);
    EXPECT_TRUE(w->RadioButton1()->isVisible());
    EXPECT_TRUE(w->RadioButton1()->isChecked());
    EXPECT_EQ(w->RadioButton2()->text(), u"竖向打印"_s);
    EXPECT_TRUE(w->CheckBox1()->isVisible());
    EXPECT_TRUE(w->CheckBox1()->isChecked());
    EXPECT_EQ(w->CheckBox1()->text(), u"打印人民币符号￥"_s);
    EXPECT_EQ(w->list()->toolTip(), u"双击修改宽度"_s);
    // The hidden columns hold the field and the decimals of an entry. They are still read below as
    // part of the joined text.
    EXPECT_TRUE(w->list()->isColumnHidden(2));
    EXPECT_TRUE(w->list()->isColumnHidden(3));

    QStringList listed;
    QStringList ticked;
    for (int i = 0; i < w->list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = w->list()->topLevelItem(i);
        // An entry reads as caption, width, field and decimals: "津贴|80|工资3|5".
        listed << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u'|');
        if (item->checkState(0) == Qt::Checked)
            ticked << item->text(0);
    }
    // Nine fixed columns come first, then the six items of the set in their order, then the two
    // boxes. The five fixed columns from 职称 to 身份证号 start unticked, so 12 of the 17 entries are
    // ticked.
    EXPECT_EQ(listed, (QStringList{u"所属月份|70|所属月份|0"_s, u"员工编号|70|员工编号|0"_s, u"员工姓名|70|员工姓名|0"_s,
                                   u"所属部门|210|所属部门|0"_s, u"职称|70|职称|0"_s, u"职务|70|职务|0"_s, u"工种|70|工种|0"_s,
                                   u"等级|70|等级|0"_s, u"身份证号|120|身份证号|0"_s, u"基本工资|80|工资1|2"_s,
                                   u"绩效奖金|80|工资2|0"_s, u"津贴|80|工资3|5"_s, u"扣款|80|工资4|2"_s, u"社保|80|工资5|3"_s,
                                   u"实发工资|80|工资6|4"_s, u"备注|70|备注|0"_s, u"签名|70|签名|0"_s}));
    EXPECT_EQ(ticked, (QStringList{u"所属月份"_s, u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"基本工资"_s, u"绩效奖金"_s,
                                   u"津贴"_s, u"扣款"_s, u"社保"_s, u"实发工资"_s, u"备注"_s, u"签名"_s}));

    // The grid shows the ticked columns over the sheet's rows, with footers.
    EXPECT_EQ(w->grid()->objectName(), u"DBGridEh1"_s);
    EXPECT_EQ(w->grid()->model()->rowCount(), 2);
    EXPECT_EQ(shown(u"所属部门"_s), u"所属部门 210"_s);
    EXPECT_EQ(shown(u"工资3"_s), u"津贴 80"_s);
    EXPECT_EQ(shown(u"职称"_s), u"-"_s);
    // The set has six items, so the seventh amount has no caption or width to show under.
    EXPECT_EQ(shown(u"工资7"_s), u"-"_s);
    // 备注 is a list entry for the slips without a column in the grid, so looking it up gives -1.
    EXPECT_EQ(w->grid()->columnOf(u"备注"_s), -1);
    // Items show with their decimals, as on the sheet.
    EXPECT_EQ(w->grid()->cellText(0, w->grid()->columnOf(u"工资2"_s)), u"988"_s);
    EXPECT_EQ(w->grid()->cellText(0, w->grid()->columnOf(u"工资4"_s)), u"-42.50"_s);
    // The month column carries the label of the footer row, and the employee number column counts
    // the rows instead of adding them up.
    EXPECT_EQ(w->grid()->footerText(w->grid()->columnOf(u"所属月份"_s)), u"合计"_s);
    EXPECT_EQ(w->grid()->footerText(w->grid()->columnOf(u"员工编号"_s)), u"2"_s);

    // 全不选, 全选 and a click on a box apply at once.
    child<QPushButton>(w, "SpeedButton3")->click();
    EXPECT_EQ(shown(u"员工编号"_s), u"-"_s);
    child<QPushButton>(w, "SpeedButton1")->click();
    // 身份证号 is not among the default ticks, so its appearance proves that the button ticked
    // everything and did not just restore the start.
    EXPECT_EQ(shown(u"身份证号"_s), u"身份证号 120"_s);
    clickCheckBox(w->list(), row(u"身份证号"_s));
    EXPECT_EQ(shown(u"身份证号"_s), u"-"_s);

    // The salary table's preparation; a showing ticks the list afresh.
    w->prepare(SalaryPrintKind::Table, u"生产人员"_s, QString());
    w->hide();
    showActive(w);
    EXPECT_EQ(w->windowTitle(), u"打印工资表"_s);
    EXPECT_EQ(w->Edit1()->text(), u"【生产人员】工资表"_s);
    EXPECT_TRUE(visible("BitBtn1"));
    EXPECT_EQ(child<QPushButton>(w, "BitBtn1")->text(), u"打印工资表"_s);
    EXPECT_TRUE(visible("BitBtn2"));
    EXPECT_EQ(child<QPushButton>(w, "BitBtn2")->text(), u"调整格式(&T)"_s);
    EXPECT_FALSE(visible("BitBtn3"));
    EXPECT_FALSE(visible("BitBtn4"));
    EXPECT_FALSE(w->RadioButton1()->isVisible());
    EXPECT_FALSE(w->CheckBox1()->isVisible());
    // 职称 was ticked by the button that ticks all, so finding it unticked shows that the new
    // showing restored the defaults.
    EXPECT_EQ(row(u"职称"_s)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(row(u"实发工资"_s)->checkState(0), Qt::Checked);
}

// The refused answer comes first, so that the width is still the 80 of the set when it is
// compared. The accepted 95 must then reach the list, the grid and the columns of the slips.
TEST_P(SalaryPrintWindow, AWidthThatIsNoWholeNumberIsRefused)
{
    show(SalaryPrintKind::Slips);
    for (const auto &[answer, width, refused] : {std::tuple{"abc", "80", true}, std::tuple{"95", "95", false}}) {
        SCOPED_TRACE(answer);
        // Drops the prompts of the round before, otherwise first() and the count below would
        // include them. The answer must be queued before the double click, because the prompt
        // opens during it.
        script.clear();
        script.answerText(QString::fromUtf8(answer));
        doubleClickRow(w->list(), row(u"津贴"_s));
        ASSERT_GE(script.shown().size(), 1);
        EXPECT_EQ(script.shown().first().caption, u"宽度"_s);
        EXPECT_EQ(script.shown().first().text, u"输入列宽度"_s);
        // A refusal adds a message after the input box, making two prompts. An accepted width
        // leaves just the input box.
        EXPECT_EQ(script.shown().size(), refused ? 2 : 1);
        if (refused) {
            EXPECT_EQ(script.last().text, u"宽度输入错误！"_s);
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        }
        EXPECT_EQ(row(u"津贴"_s)->text(1), QString::fromUtf8(width));
        EXPECT_EQ(shown(u"工资3"_s), u"津贴 "_s + QString::fromUtf8(width));
        // The slips take the list's width.
        const QList<PaySlip::Column> columns = w->slipColumns();
        const auto allowance = std::find_if(columns.cbegin(), columns.cend(), [](const PaySlip::Column &c) {
            return c.caption == u"津贴"_s;
        });
        ASSERT_NE(allowance, columns.cend());
        EXPECT_EQ(allowance->width, QString::fromUtf8(width).toInt());
    }
}

TEST_P(SalaryPrintWindow, TheSalaryTablePrintsInTheGridPreviewWithTitleDateAndPageOnEveryPage)
{
    // The print date comes from the clock, so it is held at 2024-06-30 for the comparison with the
    // printed text.
    FixedClock clock(QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
    show(SalaryPrintKind::Table);
    QString name;
    QString caption;
    QStringList buttons;
    const ReportDocument doc = previewOf([&] {
        // The timer is set before the click and fires once an event loop runs while the preview is
        // up. The window's name, caption and buttons are read at that moment and kept in the
        // locals, to be compared after previewOf has returned.
        QTimer::singleShot(0, [&] {
            if (TfrmYulan *preview = PreviewCall::window()) {
                name = preview->objectName();
                caption = preview->windowTitle();
                // isHidden tells whether the button itself was hidden, whereas isVisible would
                // also depend on its parents being on screen.
                for (QToolButton *b : preview->findChildren<QToolButton *>())
                    if (!b->isHidden())
                        buttons << b->text();
            }
        });
        child<QPushButton>(w, "BitBtn1")->click();
    });
    EXPECT_EQ(name, u"TfrmYulan2"_s);
    EXPECT_EQ(caption, u"预览"_s);
    EXPECT_EQ(buttons, (QStringList{u"上页"_s, u"下页"_s, u"停止"_s, u"设置"_s, u"打印"_s, u"关闭"_s}));

    ASSERT_EQ(doc.pageCount(), 1);
    const QList<DrawItem> &items = doc.pages.first().items;
    // Finds the first item whose whole text matches, not a part of it. The result is an iterator
    // into the page's items, so it is checked against the end before it is used.
    const auto item = [&](const QString &text) {
        return std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) { return i.text == text; });
    };
    const auto title = item(u"【生产人员】2024-06工资表"_s);
    ASSERT_NE(title, items.cend());
    EXPECT_TRUE(title->align.testFlag(Qt::AlignHCenter));
    const auto date = item(u"打印日期：2024-06-30"_s);
    ASSERT_NE(date, items.cend());
    EXPECT_TRUE(date->align.testFlag(Qt::AlignRight));
    // Title and date share one line. Their centres are compared because the two boxes may differ
    // in height.
    EXPECT_NEAR(date->rect.center().y(), title->rect.center().y(), 0.01);
    const auto page = item(u"Page. 1"_s);
    ASSERT_NE(page, items.cend());
    EXPECT_GT(page->rect.top(), 150);
    for (const char *cell : {"员工姓名", "张三", "基本工资", "实发工资", "A002"})
        EXPECT_NE(item(QString::fromUtf8(cell)), items.cend()) << cell;
    EXPECT_EQ(item(u"职称"_s), items.cend());

    // The same report as a PDF file.
    const QString pdf = folder.path(u"工资表.pdf"_s);
    // writePdf gives back a text that is empty on success. Reading the file back shows that the
    // texts reach the PDF and not just the list of drawing items.
    ASSERT_EQ(writePdf(doc, pdf), QString());
    const QString text = pdfText(pdf);
    for (const char *shownText : {"【生产人员】2024-06工资表", "打印日期：2024-06-30", "Page. 1", "张三"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shownText))) << shownText;

    // Unticking 员工姓名 takes it out of the table and out of both slips.
    clickCheckBox(w->list(), row(u"员工姓名"_s));
    const ReportDocument without = previewOf([&] { child<QPushButton>(w, "BitBtn1")->click(); });
    EXPECT_FALSE(texts(without).contains(u"张三"_s));
    EXPECT_FALSE(texts(without).contains(u"员工姓名"_s));
    EXPECT_TRUE(texts(without).contains(u"A001"_s));
    // The slips are built directly here, on a window prepared for the table, which shows that both
    // outputs follow the same ticks.
    for (Layout layout : {Layout::MultiRow, Layout::SingleRow}) {
        const QStringList slip = texts(w->slipDocument(layout));
        EXPECT_FALSE(slip.contains(u"张三"_s));
        EXPECT_FALSE(slip.contains(u"员工姓名"_s));
        EXPECT_TRUE(slip.contains(u"A001"_s));
    }
}

TEST_P(SalaryPrintWindow, PaySlipsShowEachRowsValuesInItsBlock)
{
    FixedClock clock(QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
    show(SalaryPrintKind::Slips);
    // 身份证号 starts unticked, so this click adds it to the slips. It is widened afterwards through
    // the same width prompt that the list opens on a double click.
    clickCheckBox(w->list(), row(u"身份证号"_s));
    // Wide enough for all eighteen characters in any fallback font.
    script.answerText(u"150"_s);
    doubleClickRow(w->list(), row(u"身份证号"_s));
    const ReportDocument doc = previewOf([&] { child<QPushButton>(w, "BitBtn4")->click(); });
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.page.margins, QMarginsF(0, 10, 0, 10));
    const QList<DrawItem> &items = doc.pages.first().items;
    const auto cell = [&](const QString &text) {
        return std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) { return i.text == text; });
    };
    ASSERT_NE(cell(u"【生产人员】2024-06工资条"_s), items.cend());
    ASSERT_NE(cell(u"打印日期：2024-06-30"_s), items.cend());
    // The texts follow from the stored amounts and the decimals of their items: 1.5 with three
    // becomes ￥1.500, 5957.5 with four becomes ￥5,957.5000, and 12.345678 with five falls back to
    // ￥12.35.
    for (const char *shownText : {"2024-06", "A001", "张三", "总公司\\生产部", "110101199001011234", "￥6,000.00", "￥988",
                                  "￥12.35", "-￥42.50", "￥1.500", "￥5,957.5000", "A002", "￥5,000.00"}) {
        const auto found = cell(QString::fromUtf8(shownText));
        ASSERT_NE(found, items.cend()) << shownText;
        EXPECT_TRUE(found->frame) << shownText;
        EXPECT_EQ(found->fill, QColor(Qt::white)) << shownText;
        EXPECT_TRUE(found->align.testFlag(Qt::AlignHCenter)) << shownText;
    }
    // Captions on the button face above their values, 备注 and 签名 over
    // empty boxes, a line under each block.
    const auto remark = cell(u"备注"_s);
    ASSERT_NE(remark, items.cend());
    EXPECT_EQ(remark->fill, QColor(0xf0, 0xf0, 0xf0));
    // An empty box has no text to search for, so it is found by position, as the first framed item
    // below the caption with the same left edge. qFuzzyCompare compares relative to size, which
    // suits these edges because they start at the margin and not at zero.
    const auto box = std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) {
        return i.frame && qFuzzyCompare(i.rect.left(), remark->rect.left()) && i.rect.top() > remark->rect.top();
    });
    ASSERT_NE(box, items.cend());
    EXPECT_TRUE(box->text.isEmpty());
    EXPECT_NEAR(box->rect.top() - remark->rect.top(), PaySlip::unitsToMm(20), 0.01);
    const auto isLine = [](const DrawItem &i) { return i.kind == DrawItem::Kind::Line; };
    // Two rows make two blocks, and each has its own line and repeats its captions, hence two of
    // both.
    EXPECT_EQ(std::count_if(items.cbegin(), items.cend(), isLine), 2);
    EXPECT_EQ(std::count_if(items.cbegin(), items.cend(), [](const DrawItem &i) { return i.text == u"签名"_s; }), 2);

    // Without the yuan sign, on portrait paper.
    w->CheckBox1()->setChecked(false);
    // The slips are built from the controls as they stand, so unticking the sign and choosing
    // portrait take effect without a new showing.
    w->RadioButton2()->setChecked(true);
    const ReportDocument plain = w->slipDocument(Layout::SingleRow);
    EXPECT_EQ(plain.page.orientation, QPageLayout::Portrait);
    EXPECT_TRUE(texts(plain).contains(u"6000.00"_s));
    EXPECT_TRUE(texts(plain).contains(u"-42.50"_s));
    EXPECT_TRUE(texts(plain).contains(u"110101199001011234"_s));
    for (const DrawItem &item : plain.pages.first().items)
        EXPECT_LE(item.rect.right(), plain.page.size().width() + 0.01) << item.text.toStdString();

    // The multi-row slips print through the report preview.
    const ReportDocument multi = previewOf([&] { child<QPushButton>(w, "BitBtn3")->click(); });
    EXPECT_TRUE(texts(multi).contains(u"6000.00"_s));
    EXPECT_TRUE(texts(multi).contains(u"A002"_s));
}

// Slips lay out for their values: a cell is as wide as its widest value
// over the rows needs, so six-digit amounts under items 70 pixels wide, a
// department path in a 70-pixel column and the 18-digit ID number at the
// list's 120 pixels all print whole in the cells' 9 points.
TEST_P(SalaryPrintWindow, EveryValueOfASlipPrintsWholeInACellWidenedForIt)
{
    // The items at the list's usual 70 pixels, six-digit amounts for 张三.
    db().exec(u"update [工资帐套项目] set [显示宽度]=70 where [工资帐套]='生产人员'"_s);
    // -120000 is the 扣款 item with two decimals and should print as "-￥120,000.00", which needs
    // more room than 70 pixels.
    db().exec(u"update [工资管理] set [工资1]=123456.78, [工资4]=-120000,[身份证号]='330106198803150012' "
                "where [员工编号]='A001'"_s);
    // Opened again after the updates and before the window is shown, so that the cell widths are
    // worked out from the new amounts.
    rows->open(u"select * from [工资管理] order by [员工编号]"_s);
    show(SalaryPrintKind::Slips);
    // Narrows the department from its usual 210, so that the path has to be given room by its
    // value and not by the list.
    script.answerText(u"70"_s);
    doubleClickRow(w->list(), row(u"所属部门"_s));
    clickCheckBox(w->list(), row(u"身份证号"_s));
    ASSERT_TRUE(w->CheckBox1()->isChecked());

    for (const char *button : {"BitBtn4", "BitBtn3"}) {
        SCOPED_TRACE(button);
        const ReportDocument doc = previewOf([&] { child<QPushButton>(w, button)->click(); });
        ASSERT_EQ(doc.pageCount(), 1);
        const QList<DrawItem> &items = doc.pages.first().items;
        const auto cell = [&](const QString &text) {
            return std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) { return i.text == text; });
        };
        for (const char *value : {"￥123,456.78", "-￥120,000.00", "￥5,000.00", "总公司\\生产部\\一车间",
                                  "330106198803150012", "110101199202022345"}) {
            const auto found = cell(QString::fromUtf8(value));
            ASSERT_NE(found, items.cend()) << value;
            // The size must stay at 9, as a value made to fit by shrinking its font would pass the
            // other checks.
            EXPECT_EQ(found->font.size, 9) << value;
        }
        EXPECT_GT(cell(u"￥123,456.78"_s)->rect.width(), PaySlip::unitsToMm(70));
        // The width is shared by all rows: the short amount of A002 sits in a cell as wide as the
        // long one of A001 needs, which keeps the columns of the blocks aligned.
        EXPECT_EQ(cell(u"￥123,456.78"_s)->rect.width(), cell(u"￥5,000.00"_s)->rect.width());
        EXPECT_GT(cell(u"总公司\\生产部\\一车间"_s)->rect.width(), PaySlip::unitsToMm(70));
        // Every cell on the paper.
        for (const DrawItem &item : items)
            EXPECT_LE(item.rect.right(), doc.page.size().width() + 0.01) << item.text.toStdString();

        // The PDF reads every value whole.
        const QString pdf = folder.path(QString::fromLatin1(button) + u"工资条.pdf"_s);
        ASSERT_EQ(writePdf(doc, pdf), QString());
        const QString text = pdfText(pdf);
        for (const char *value : {"￥123,456.78", "-￥120,000.00", "￥5,000.00", "总公司\\生产部\\一车间",
                                  "330106198803150012", "110101199202022345"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value << "\n" << text.toStdString();
        // An ellipsis would mean that a text was cut when the PDF was drawn, even though the
        // drawing item still held all of it.
        EXPECT_FALSE(text.contains(u"…"_s));
    }
}

// A seven-digit 合计 under an item 50 pixels wide prints whole in the
// table's own size, its column widened for it, never cut with "…" or short
// of its leading digits.
TEST_P(SalaryPrintWindow, TheSalaryTablePrintsItsTotalsWhole)
{
    // Only the first item is narrowed, the one whose total is checked.
    db().exec(u"update [工资帐套项目] set [显示宽度]=50 where [工资帐套]='生产人员' and [序号]=1"_s);
    // With the 5000 of A002 the total becomes 1185185.16. The footer shows it with two decimals
    // and without grouping.
    db().exec(u"update [工资管理] set [工资1]=1180185.16 where [员工编号]='A001'"_s);
    rows->open(u"select * from [工资管理] order by [员工编号]"_s);
    show(SalaryPrintKind::Table);
    const int column = w->grid()->columnOf(u"工资1"_s);
    ASSERT_EQ(w->grid()->footerText(column), u"1185185.16"_s);

    const ReportDocument doc = previewOf([&] { child<QPushButton>(w, "BitBtn1")->click(); });
    ASSERT_GE(doc.pageCount(), 1);
    const QList<DrawItem> &items = doc.pages.first().items;
    const auto total = std::find_if(items.cbegin(), items.cend(),
                                    [](const DrawItem &i) { return i.text == u"1185185.16"_s; });
    ASSERT_NE(total, items.cend());
    // The total is marked as a number while the label in the same footer row is not.
    EXPECT_TRUE(total->number);
    EXPECT_EQ(total->font.size, 9);
    EXPECT_GT(total->rect.width(), pxToMm(50));
    // "合计" stays a text.
    const auto caption = std::find_if(items.cbegin(), items.cend(), [](const DrawItem &i) { return i.text == u"合计"_s; });
    ASSERT_NE(caption, items.cend());
    EXPECT_FALSE(caption->number);

    const QString pdf = folder.path(u"工资表合计.pdf"_s);
    ASSERT_EQ(writePdf(doc, pdf), QString());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"1185185.16"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"1185185.…"_s)) << text.toStdString();
}

// Goes through printSalary, the call that hands over the rows and opens the window itself, instead
// of through show(). The record set holds A002 alone, so a row count of 1 proves that the window
// took these rows and not the two of the fixture.
TEST_P(SalaryPrintWindow, TheSheetsPrintShowsThePreparedWindowOverItsRows)
{
    RecordSet month(db());
    month.open(u"select * from [工资管理] where [员工编号]='A002'"_s);
    auto *window = windows->as<TfrmselPrintGz>(u"TfrmselPrintGz"_s);
    ASSERT_NE(window, nullptr);
    // Starts at a value no row count can have, so the test fails if the callback never runs.
    int listedRows = -1;
    bool modal = false;
    QString title;
    bool stillOpen = false;
    // Registered before printSalary, since that call shows the window modally. The callback takes
    // its readings while the window is open and then accepts it, which lets the call return.
    whenShown(
        window,
        [&] {
            listedRows = window->grid()->model()->rowCount();
            modal = window->isModal();
            title = window->Edit1()->text();
            window->accept();
        },
        &stillOpen);
    printSalary(windows->context(), month, u"生产人员"_s, u"2024-06"_s, SalaryPrintKind::Table);
    EXPECT_EQ(listedRows, 1);
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, u"【生产人员】2024-06工资表"_s);
    EXPECT_FALSE(stillOpen);
}

} // namespace
