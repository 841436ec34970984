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

namespace {

using S = QString;
using PaySlip::Column;
using PaySlip::Layout;

// A4 in report units: 297 and 210 mm at 96 dots per inch.
constexpr int kLandscape = 1122;
constexpr int kPortrait = 793;

// The list's default ticks with `items` items of `width`.
QList<Column> defaultTicks(int items, int width)
{
    QList<Column> out{{S("所属月份"), 70, S("所属月份")},
                      {S("员工编号"), 70, S("员工编号")},
                      {S("员工姓名"), 70, S("员工姓名")},
                      {S("所属部门"), 210, S("所属部门")}};
    for (int n = 1; n <= items; ++n)
        out.append(Column{S("项目%1").arg(n), width, S("工资%1").arg(n), n % 7});
    out.append(Column{S("备注"), 70, S("备注")});
    out.append(Column{S("签名"), 70, S("签名")});
    return out;
}

// "left/top" of every caption cell, then of every value cell.
QStringList places(const PaySlip::Block &block, bool captions)
{
    QStringList out;
    for (const PaySlip::Cell &cell : block.cells) {
        if (cell.caption == captions)
            out << S("%1/%2").arg(cell.left).arg(cell.top);
    }
    return out;
}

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
         {S("20/100"), S("90/100"), S("160/100"), S("230/100"), S("440/100"), S("520/100"), S("600/100"), S("680/100"),
          S("760/100"), S("840/100"), S("920/100"), S("990/100")},
         150,
         60},
        {Layout::MultiRow,
         {S("20/100"), S("90/100"), S("160/100"), S("230/100"), S("20/140"), S("100/140"), S("180/140"), S("260/140"),
          S("340/140"), S("420/140"), S("500/140"), S("570/140")},
         190,
         100},
    };
    for (const auto &c : cases) {
        const PaySlip::Block block = PaySlip::layoutBlock(ticked, c.layout, kLandscape, true);
        EXPECT_EQ(places(block, true), c.captions);
        QStringList values;
        for (const QString &place : c.captions) {
            const QStringList parts = place.split(u'/');
            values << S("%1/%2").arg(parts.at(0)).arg(parts.at(1).toInt() + 20);
        }
        EXPECT_EQ(places(block, false), values);
        EXPECT_EQ(block.lineTop, c.lineTop);
        EXPECT_EQ(block.height, c.height);
        // Captions carry the list's captions; 备注 and 签名 stay empty boxes.
        const auto value = [&](const QString &caption) {
            for (qsizetype i = 0; i + 1 < block.cells.size(); i += 2) {
                if (block.cells.at(i).text == caption)
                    return block.cells.at(i + 1);
            }
            return PaySlip::Cell{};
        };
        EXPECT_EQ(value(S("员工姓名")).field, S("员工姓名"));
        EXPECT_EQ(value(S("项目3")).field, S("工资3"));
        for (const char *box : {"备注", "签名"}) {
            EXPECT_TRUE(value(S::fromUtf8(box)).field.isEmpty()) << box;
            EXPECT_EQ(value(S::fromUtf8(box)).width, 70) << box;
        }
        // The fixed columns carry no number format on the multi-row slip;
        // on the single-row slip only 员工编号 and 身份证号 go without.
        EXPECT_EQ(value(S("员工编号")).format, S());
        EXPECT_EQ(value(S("所属月份")).format.isEmpty(), c.layout == Layout::MultiRow);
        EXPECT_EQ(value(S("项目2")).format, S("￥,0.00;-￥,0.00"));
        EXPECT_EQ(value(S("项目5")).format, S("￥,0.00;-￥,0.00"));
        EXPECT_EQ(value(S("项目4")).format, S("￥,0.0000;-￥,0.0000"));
    }
}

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
        ASSERT_EQ(block.cells.size(), 2 * ticked.size());
        int lastTop = 0;
        for (qsizetype i = 0; i < block.cells.size(); i += 2) {
            const PaySlip::Cell &caption = block.cells.at(i);
            const PaySlip::Cell &value = block.cells.at(i + 1);
            EXPECT_LE(caption.left + caption.width, c.pageWidth - PaySlip::kMargin) << caption.text.toStdString();
            EXPECT_GE(caption.left, PaySlip::kMargin);
            EXPECT_EQ(value.top, caption.top + 20);
            EXPECT_EQ(value.left, caption.left);
            EXPECT_EQ((caption.top - 100) % 40, 0);
            // Cells go on left to right, a new pair starting at the margin.
            if (i > 0 && caption.top != lastTop) {
                EXPECT_EQ(caption.left, PaySlip::kMargin);
                EXPECT_EQ(caption.top, lastTop + 40);
            }
            lastTop = caption.top;
        }
        // The four fixed columns stay on the first pair.
        for (qsizetype i = 0; i < 8; ++i)
            EXPECT_EQ(block.cells.at(i).top, i % 2 ? 120 : 100);
        EXPECT_EQ(lastTop, c.lastCaptionTop);
        EXPECT_EQ(block.lineTop, lastTop + 20 + 30);
        EXPECT_EQ(block.bottom(), lastTop + 20 + 40);
    }
}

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
        EXPECT_EQ(PaySlip::numberFormat(f.decimals, f.yuan), S::fromUtf8(f.format)) << f.decimals << f.yuan;

    const struct {
        QVariant value;
        bool numeric;
        int decimals;
        bool yuan;
        const char *shown;
    } values[] = {
        {6000.0, true, 2, true, "￥6,000.00"},     {6000.0, true, 2, false, "6000.00"},
        {987.6, true, 0, true, "￥988"},           {-42.5, true, 2, true, "-￥42.50"},
        {12.345678, true, 5, true, "￥12.35"},     {S("张三"), false, 2, true, "张三"},
        {S("A001"), false, 0, true, "A001"},       {S("2024-06"), false, 0, true, "2024-06"},
        {QVariant(), true, 2, true, ""},
    };
    for (const auto &v : values)
        EXPECT_EQ(PaySlip::valueText(v.value, v.numeric, PaySlip::numberFormat(v.decimals, v.yuan)),
                  S::fromUtf8(v.shown))
            << v.shown;
}

// Set 生产人员 with six items of width 80 (基本工资 2 decimals, 绩效奖金 0,
// 津贴 5, 扣款 2, 社保 3, 实发工资 4) and the month 2024-06 of A001 张三
// and A002 李四.
class SalaryPrintWindow : public SalarySetup {
protected:
    void prepare() override
    {
        SalarySetup::prepare();
        insertSet(S("生产人员"));
        const struct {
            int number;
            const char *name;
            int decimals;
        } items[] = {{1, "基本工资", 2}, {2, "绩效奖金", 0}, {3, "津贴", 5}, {4, "扣款", 2}, {5, "社保", 3}, {6, "实发工资", 4}};
        for (const auto &i : items)
            db().exec(S("insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
                        "values ('生产人员',?,?,?,80,?,'无')"),
                      {i.number, S::fromUtf8(i.name), i.decimals, true});
        db().exec(S("insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[身份证号],"
                    "[工资1],[工资2],[工资3],[工资4],[工资5],[工资6],[锁定]) values "
                    "('生产人员','2024-06','A001','张三','总公司\\生产部','110101199001011234',"
                    "6000,987.6,12.345678,-42.5,1.5,5957.5,?),"
                    "('生产人员','2024-06','A002','李四','总公司\\生产部\\一车间','110101199202022345',5000,0,0,0,0,5000,?)"),
                  {false, false});
        rows = std::make_unique<RecordSet>(db());
        rows->open(S("select * from [工资管理] order by [员工编号]"));
        QDir().mkpath(folder.path(S("report")));
        QFile::copy(S(KORVAN_REPORT_DIR "/gongzi.json"), folder.path(S("report/gongzi.json")));
    }
    void TearDown() override
    {
        if (w && w->isVisible())
            w->hide();
        rows.reset();
        SalarySetup::TearDown();
    }

    // The window prepared for `kind` over the rows and shown.
    TfrmselPrintGz *show(SalaryPrintKind kind)
    {
        w = windows->as<TfrmselPrintGz>("TfrmselPrintGz");
        EXPECT_NE(w, nullptr);
        w->prepare(kind, S("生产人员"), S("2024-06"));
        w->setDataSet(rows.get());
        w->hide();
        showActive(w);
        return w;
    }
    QTreeWidgetItem *row(const QString &title) const
    {
        const QList<QTreeWidgetItem *> found = w->list()->findItems(title, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    QString shown(const QString &field) const
    {
        const int c = w->grid()->columnOf(field);
        if (!w->grid()->isColumnVisible(c))
            return S("-");
        return w->grid()->columnTitle(c) + u' ' + QString::number(w->grid()->columnWidth(c));
    }
    bool visible(const char *name) const { return child<QWidget>(w, name)->isVisible(); }
    static QStringList texts(const ReportDocument &doc)
    {
        QStringList out;
        for (const ReportPage &page : doc.pages)
            for (const DrawItem &item : page.items)
                if (item.kind == DrawItem::Kind::Text)
                    out << item.text;
        return out;
    }

    TempProgramFolder folder;
    std::unique_ptr<RecordSet> rows;
    TfrmselPrintGz *w = nullptr;
};
KORVAN_ENGINES(SalaryPrintWindow);

TEST_P(SalaryPrintWindow, ListsTheColumnsAndItemsAndIsPreparedForEachButton)
{
    show(SalaryPrintKind::Slips);
    EXPECT_EQ(w->objectName(), S("TfrmselPrintGz"));
    EXPECT_EQ(w->windowTitle(), S("打印工资条"));
    EXPECT_EQ(w->Edit1()->text(), S("【生产人员】2024-06工资条"));
    EXPECT_FALSE(visible("BitBtn1"));
    EXPECT_TRUE(visible("BitBtn3"));
    EXPECT_TRUE(visible("BitBtn4"));
    EXPECT_EQ(child<QPushButton>(w, "BitBtn3")->text(), S("打印工资条（分行显示）"));
    EXPECT_EQ(child<QPushButton>(w, "BitBtn4")->text(), S("打印工资条（单行显示）"));
    EXPECT_TRUE(w->RadioButton1()->isVisible());
    EXPECT_TRUE(w->RadioButton1()->isChecked());
    EXPECT_EQ(w->RadioButton2()->text(), S("竖向打印"));
    EXPECT_TRUE(w->CheckBox1()->isVisible());
    EXPECT_TRUE(w->CheckBox1()->isChecked());
    EXPECT_EQ(w->CheckBox1()->text(), S("打印人民币符号￥"));
    EXPECT_EQ(w->list()->toolTip(), S("双击修改宽度"));
    EXPECT_TRUE(w->list()->isColumnHidden(2));
    EXPECT_TRUE(w->list()->isColumnHidden(3));

    QStringList listed;
    QStringList ticked;
    for (int i = 0; i < w->list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = w->list()->topLevelItem(i);
        listed << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u'|');
        if (item->checkState(0) == Qt::Checked)
            ticked << item->text(0);
    }
    EXPECT_EQ(listed, (QStringList{S("所属月份|70|所属月份|0"), S("员工编号|70|员工编号|0"), S("员工姓名|70|员工姓名|0"),
                                   S("所属部门|210|所属部门|0"), S("职称|70|职称|0"), S("职务|70|职务|0"), S("工种|70|工种|0"),
                                   S("等级|70|等级|0"), S("身份证号|120|身份证号|0"), S("基本工资|80|工资1|2"),
                                   S("绩效奖金|80|工资2|0"), S("津贴|80|工资3|5"), S("扣款|80|工资4|2"), S("社保|80|工资5|3"),
                                   S("实发工资|80|工资6|4"), S("备注|70|备注|0"), S("签名|70|签名|0")}));
    EXPECT_EQ(ticked, (QStringList{S("所属月份"), S("员工编号"), S("员工姓名"), S("所属部门"), S("基本工资"), S("绩效奖金"),
                                   S("津贴"), S("扣款"), S("社保"), S("实发工资"), S("备注"), S("签名")}));

    // The grid shows the ticked columns over the sheet's rows, with footers.
    EXPECT_EQ(w->grid()->objectName(), S("DBGridEh1"));
    EXPECT_EQ(w->grid()->model()->rowCount(), 2);
    EXPECT_EQ(shown(S("所属部门")), S("所属部门 210"));
    EXPECT_EQ(shown(S("工资3")), S("津贴 80"));
    EXPECT_EQ(shown(S("职称")), S("-"));
    EXPECT_EQ(shown(S("工资7")), S("-"));
    EXPECT_EQ(w->grid()->columnOf(S("备注")), -1);
    // Items show with their decimals, as on the sheet.
    EXPECT_EQ(w->grid()->cellText(0, w->grid()->columnOf(S("工资2"))), S("988"));
    EXPECT_EQ(w->grid()->cellText(0, w->grid()->columnOf(S("工资4"))), S("-42.50"));
    EXPECT_EQ(w->grid()->footerText(w->grid()->columnOf(S("所属月份"))), S("合计"));
    EXPECT_EQ(w->grid()->footerText(w->grid()->columnOf(S("员工编号"))), S("2"));

    // 全不选, 全选 and a click on a box apply at once.
    child<QPushButton>(w, "SpeedButton3")->click();
    EXPECT_EQ(shown(S("员工编号")), S("-"));
    child<QPushButton>(w, "SpeedButton1")->click();
    EXPECT_EQ(shown(S("身份证号")), S("身份证号 120"));
    clickCheckBox(w->list(), row(S("身份证号")));
    EXPECT_EQ(shown(S("身份证号")), S("-"));

    // The salary table's preparation; a showing ticks the list afresh.
    w->prepare(SalaryPrintKind::Table, S("生产人员"), S());
    w->hide();
    showActive(w);
    EXPECT_EQ(w->windowTitle(), S("打印工资表"));
    EXPECT_EQ(w->Edit1()->text(), S("【生产人员】工资表"));
    EXPECT_TRUE(visible("BitBtn1"));
    EXPECT_EQ(child<QPushButton>(w, "BitBtn1")->text(), S("打印工资表"));
    EXPECT_TRUE(visible("BitBtn2"));
    EXPECT_EQ(child<QPushButton>(w, "BitBtn2")->text(), S("调整格式(&T)"));
    EXPECT_FALSE(visible("BitBtn3"));
    EXPECT_FALSE(visible("BitBtn4"));
    EXPECT_FALSE(w->RadioButton1()->isVisible());
    EXPECT_FALSE(w->CheckBox1()->isVisible());
    EXPECT_EQ(row(S("职称"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(row(S("实发工资"))->checkState(0), Qt::Checked);
}

TEST_P(SalaryPrintWindow, AWidthThatIsNoWholeNumberIsRefused)
{
    show(SalaryPrintKind::Slips);
    for (const auto &[answer, width, refused] : {std::tuple{"abc", "80", true}, std::tuple{"95", "95", false}}) {
        SCOPED_TRACE(answer);
        script.clear();
        script.answerText(S::fromUtf8(answer));
        doubleClickRow(w->list(), row(S("津贴")));
        ASSERT_GE(script.shown().size(), 1);
        EXPECT_EQ(script.shown().first().caption, S("宽度"));
        EXPECT_EQ(script.shown().first().text, S("输入列宽度"));
        EXPECT_EQ(script.shown().size(), refused ? 2 : 1);
        if (refused) {
            EXPECT_EQ(script.last().text, S("宽度输入错误！"));
            EXPECT_EQ(script.last().caption, S("提示"));
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        }
        EXPECT_EQ(row(S("津贴"))->text(1), S::fromUtf8(width));
        EXPECT_EQ(shown(S("工资3")), S("津贴 ") + S::fromUtf8(width));
        // The slips take the list's width.
        const QList<PaySlip::Column> columns = w->slipColumns();
        const auto allowance = std::find_if(columns.cbegin(), columns.cend(), [](const PaySlip::Column &c) {
            return c.caption == S("津贴");
        });
        ASSERT_NE(allowance, columns.cend());
        EXPECT_EQ(allowance->width, S::fromUtf8(width).toInt());
    }
}

TEST_P(SalaryPrintWindow, TheSalaryTablePrintsInTheGridPreviewWithTitleDateAndPageOnEveryPage)
{
    FixedClock clock(QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
    show(SalaryPrintKind::Table);
    QString name;
    QString caption;
    QStringList buttons;
    const ReportDocument doc = previewOf([&] {
        QTimer::singleShot(0, [&] {
            if (TfrmYulan *preview = PreviewCall::window()) {
                name = preview->objectName();
                caption = preview->windowTitle();
                for (QToolButton *b : preview->findChildren<QToolButton *>())
                    if (!b->isHidden())
                        buttons << b->text();
            }
        });
        child<QPushButton>(w, "BitBtn1")->click();
    });
    EXPECT_EQ(name, S("TfrmYulan2"));
    EXPECT_EQ(caption, S("预览"));
    EXPECT_EQ(buttons, (QStringList{S("上页"), S("下页"), S("停止"), S("设置"), S("打印"), S("关闭")}));

    ASSERT_EQ(doc.pageCount(), 1);
    const QList<DrawItem> &items = doc.pages.first().items;
    const auto item = [&](const QString &text) {
        return std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) { return i.text == text; });
    };
    const auto title = item(S("【生产人员】2024-06工资表"));
    ASSERT_NE(title, items.cend());
    EXPECT_TRUE(title->align.testFlag(Qt::AlignHCenter));
    const auto date = item(S("打印日期：2024-06-30"));
    ASSERT_NE(date, items.cend());
    EXPECT_TRUE(date->align.testFlag(Qt::AlignRight));
    EXPECT_NEAR(date->rect.center().y(), title->rect.center().y(), 0.01);
    const auto page = item(S("Page. 1"));
    ASSERT_NE(page, items.cend());
    EXPECT_GT(page->rect.top(), 150);
    for (const char *cell : {"员工姓名", "张三", "基本工资", "实发工资", "A002"})
        EXPECT_NE(item(S::fromUtf8(cell)), items.cend()) << cell;
    EXPECT_EQ(item(S("职称")), items.cend());

    // The same report as a PDF file.
    const QString pdf = folder.path(S("工资表.pdf"));
    ASSERT_EQ(writePdf(doc, pdf), QString());
    const QString text = pdfText(pdf);
    for (const char *shownText : {"【生产人员】2024-06工资表", "打印日期：2024-06-30", "Page. 1", "张三"})
        EXPECT_TRUE(text.contains(S::fromUtf8(shownText))) << shownText;

    // Unticking 员工姓名 takes it out of the table and out of both slips.
    clickCheckBox(w->list(), row(S("员工姓名")));
    const ReportDocument without = previewOf([&] { child<QPushButton>(w, "BitBtn1")->click(); });
    EXPECT_FALSE(texts(without).contains(S("张三")));
    EXPECT_FALSE(texts(without).contains(S("员工姓名")));
    EXPECT_TRUE(texts(without).contains(S("A001")));
    for (Layout layout : {Layout::MultiRow, Layout::SingleRow}) {
        const QStringList slip = texts(w->slipDocument(layout));
        EXPECT_FALSE(slip.contains(S("张三")));
        EXPECT_FALSE(slip.contains(S("员工姓名")));
        EXPECT_TRUE(slip.contains(S("A001")));
    }
}

TEST_P(SalaryPrintWindow, PaySlipsShowEachRowsValuesInItsBlock)
{
    FixedClock clock(QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
    show(SalaryPrintKind::Slips);
    clickCheckBox(w->list(), row(S("身份证号")));
    // Wide enough for all eighteen characters in any fallback font.
    script.answerText(S("150"));
    doubleClickRow(w->list(), row(S("身份证号")));
    const ReportDocument doc = previewOf([&] { child<QPushButton>(w, "BitBtn4")->click(); });
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.page.margins, QMarginsF(0, 10, 0, 10));
    const QList<DrawItem> &items = doc.pages.first().items;
    const auto cell = [&](const QString &text) {
        return std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) { return i.text == text; });
    };
    ASSERT_NE(cell(S("【生产人员】2024-06工资条")), items.cend());
    ASSERT_NE(cell(S("打印日期：2024-06-30")), items.cend());
    for (const char *shownText : {"2024-06", "A001", "张三", "总公司\\生产部", "110101199001011234", "￥6,000.00", "￥988",
                                  "￥12.35", "-￥42.50", "￥1.500", "￥5,957.5000", "A002", "￥5,000.00"}) {
        const auto found = cell(S::fromUtf8(shownText));
        ASSERT_NE(found, items.cend()) << shownText;
        EXPECT_TRUE(found->frame) << shownText;
        EXPECT_EQ(found->fill, QColor(Qt::white)) << shownText;
        EXPECT_TRUE(found->align.testFlag(Qt::AlignHCenter)) << shownText;
    }
    // Captions on the button face above their values, 备注 and 签名 over
    // empty boxes, a line under each block.
    const auto remark = cell(S("备注"));
    ASSERT_NE(remark, items.cend());
    EXPECT_EQ(remark->fill, QColor(0xf0, 0xf0, 0xf0));
    const auto box = std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) {
        return i.frame && qFuzzyCompare(i.rect.left(), remark->rect.left()) && i.rect.top() > remark->rect.top();
    });
    ASSERT_NE(box, items.cend());
    EXPECT_TRUE(box->text.isEmpty());
    EXPECT_NEAR(box->rect.top() - remark->rect.top(), PaySlip::unitsToMm(20), 0.01);
    const auto isLine = [](const DrawItem &i) { return i.kind == DrawItem::Kind::Line; };
    EXPECT_EQ(std::count_if(items.cbegin(), items.cend(), isLine), 2);
    EXPECT_EQ(std::count_if(items.cbegin(), items.cend(), [](const DrawItem &i) { return i.text == S("签名"); }), 2);

    // Without the yuan sign, on portrait paper.
    w->CheckBox1()->setChecked(false);
    w->RadioButton2()->setChecked(true);
    const ReportDocument plain = w->slipDocument(Layout::SingleRow);
    EXPECT_EQ(plain.page.orientation, QPageLayout::Portrait);
    EXPECT_TRUE(texts(plain).contains(S("6000.00")));
    EXPECT_TRUE(texts(plain).contains(S("-42.50")));
    EXPECT_TRUE(texts(plain).contains(S("110101199001011234")));
    for (const DrawItem &item : plain.pages.first().items)
        EXPECT_LE(item.rect.right(), plain.page.size().width() + 0.01) << item.text.toStdString();

    // The multi-row slips print through the report preview.
    const ReportDocument multi = previewOf([&] { child<QPushButton>(w, "BitBtn3")->click(); });
    EXPECT_TRUE(texts(multi).contains(S("6000.00")));
    EXPECT_TRUE(texts(multi).contains(S("A002")));
}

TEST_P(SalaryPrintWindow, AmountsTooWideForTheirCellsPrintWholeAndLongTextsAreCut)
{
    // The items at the list's usual 70 pixels, six-digit amounts for 张三.
    db().exec(S("update [工资帐套项目] set [显示宽度]=70 where [工资帐套]='生产人员'"));
    db().exec(S("update [工资管理] set [工资1]=123456.78, [工资4]=-120000 where [员工编号]='A001'"));
    rows->open(S("select * from [工资管理] order by [员工编号]"));
    show(SalaryPrintKind::Slips);
    script.answerText(S("70"));
    doubleClickRow(w->list(), row(S("所属部门")));
    ASSERT_TRUE(w->CheckBox1()->isChecked());

    const ReportDocument doc = previewOf([&] { child<QPushButton>(w, "BitBtn4")->click(); });
    ASSERT_EQ(doc.pageCount(), 1);
    const QList<DrawItem> &items = doc.pages.first().items;
    const auto cell = [&](const QString &text) {
        return std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) { return i.text == text; });
    };
    for (const char *amount : {"￥123,456.78", "-￥120,000.00", "￥5,000.00"}) {
        const auto found = cell(S::fromUtf8(amount));
        ASSERT_NE(found, items.cend()) << amount;
        EXPECT_TRUE(found->number) << amount;
        EXPECT_NEAR(found->rect.width(), PaySlip::unitsToMm(70), 0.01) << amount;
    }
    EXPECT_LT(cell(S("￥123,456.78"))->font.size, 9);
    // The department is a text: cut in its narrow cell, marked with "…".
    const auto department = std::find_if(items.cbegin(), items.cend(), [](const DrawItem &i) {
        return i.text.startsWith(S("总公司")) && i.text.endsWith(S("…"));
    });
    ASSERT_NE(department, items.cend());
    EXPECT_FALSE(department->number);
    EXPECT_EQ(department->font.size, 9);

    // The PDF reads every amount whole, and the department as cut.
    const QString pdf = folder.path(S("工资条.pdf"));
    ASSERT_EQ(writePdf(doc, pdf), QString());
    const QString text = pdfText(pdf);
    for (const char *amount : {"￥123,456.78", "-￥120,000.00", "￥5,000.00"})
        EXPECT_TRUE(text.contains(S::fromUtf8(amount))) << amount << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(department->text)) << text.toStdString();
    EXPECT_FALSE(text.contains(S("总公司\\生产部\\一车间")));
}

TEST_P(SalaryPrintWindow, TheSheetsPrintShowsThePreparedWindowOverItsRows)
{
    RecordSet month(db());
    month.open(S("select * from [工资管理] where [员工编号]='A002'"));
    auto *window = windows->as<TfrmselPrintGz>("TfrmselPrintGz");
    ASSERT_NE(window, nullptr);
    int listedRows = -1;
    bool modal = false;
    QString title;
    bool stillOpen = false;
    whenShown(
        window,
        [&] {
            listedRows = window->grid()->model()->rowCount();
            modal = window->isModal();
            title = window->Edit1()->text();
            window->accept();
        },
        &stillOpen);
    printSalary(windows->context(), month, S("生产人员"), S("2024-06"), SalaryPrintKind::Table);
    EXPECT_EQ(listedRows, 1);
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, S("【生产人员】2024-06工资表"));
    EXPECT_FALSE(stillOpen);
}

} // namespace
