// The column list print as an operator uses it: ticking columns, changing
// widths, showing the window again and printing the caller's rows.
#include "archive/selPrintDlg.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/listclicks.h"
#include "support/previewcapture.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The tables of test data hold narrow UTF-8 strings, and this turns them into QString for SQL
// parameters and comparisons.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A ScriptedPrompt that also keeps the text an input box offered.
class WidthPrompt : public ScriptedPrompt {
public:
    QString input(const QString &caption, const QString &label, const QString &value) override
    {
        // The value is kept before the call is passed on, so it is known even when the scripted
        // answer is a cancel. Clearing the script does not reset it; it changes with the next
        // input box.
        offered = value;
        return ScriptedPrompt::input(caption, label, value);
    }
    QString offered;
};

QStringList texts(const ReportDocument &doc)
{
    // Texts come out page by page in drawing order, and other kinds of item are skipped. A text
    // drawn on several pages appears several times, which is why the tests ask whether a text is
    // contained and do not count.
    QStringList out;
    for (const ReportPage &page : doc.pages) {
        for (const DrawItem &item : page.items) {
            if (item.kind == DrawItem::Kind::Text)
                out << item.text;
        }
    }
    return out;
}

class ColumnListPrint : public DataModuleTest {
protected:
    void prepare() override
    {
        // The numbers are out of order on purpose, and the record set below sorts them. Two people
        // are directly in 生产部, one is in a workshop beneath it and one is in 销售部, so an exact
        // department filter gives two rows.
        const char *const people[][3] = {
            {"1003", "张三", "总公司\\生产部"},    {"1001", "李四", "总公司\\生产部\\一车间"},
            {"1002", "王小明", "总公司\\生产部"},  {"1004", "赵六", "总公司\\销售部"},
        };
        for (const auto &p : people)
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"_s,
                      {s(p[0]), s(p[1]), s(p[2])});
        windows = std::make_unique<WindowRegistry>(dm);
        registerSelPrint(*windows);
        rows = std::make_unique<RecordSet>(db());
        rows->open(u"select * from [人事档案] order by [编号]"_s);
    }
    void TearDown() override
    {
        // The order matters: the window is bound to the rows, and the rows read through the
        // database, so each is released before what it depends on.
        windows.reset();
        rows.reset();
        DataModuleTest::TearDown();
    }

    // The window bound to `rows` and shown.
    TfrmSelPrint *open()
    {
        // Tests that change the column table do so before calling this, because the window reads
        // the table when it is shown. The rows are bound before the showing as well.
        w = windows->as<TfrmSelPrint>(u"TfrmSelPrint"_s);
        w->setDataSet(rows.get());
        showActive(w);
        return w;
    }
    QTreeWidgetItem *row(const QString &column) const
    {
        // The search goes through hidden column 2, which holds the 列名. The visible title in column
        // 0 can be renamed in the table, as when 编号 is shown as 工号. The result is null for a
        // column the table does not list.
        const QList<QTreeWidgetItem *> found = w->list()->findItems(column, Qt::MatchExactly, 2);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The result is a column number counted from 1, as isColumnVisible and columnWidth take it,
    // while columns().at() counts from 0.
    int gridColumn(const QString &field) const { return w->grid()->columnOf(field); }
    // A click on a row's check box, and a double-click on the row.
    void tick(const QString &column) { clickCheckBox(w->list(), row(column)); }
    void doubleClick(const QString &column) { doubleClickRow(w->list(), row(column)); }
    // Visibility, width and title of every grid column.
    QStringList gridState() const
    {
        QStringList out;
        // A visible column of width 66 titled 工号 becomes "1 66 工号". The title is filled in last,
        // so a percent sign inside it cannot be taken for a placeholder.
        DataGrid *g = w->grid();
        for (int c = 1; c <= g->columns().size(); ++c)
            out << u"%1 %2 %3"_s.arg(g->isColumnVisible(c)).arg(g->columnWidth(c)).arg(g->columnTitle(c));
        return out;
    }

    TempProgramFolder folder;
    WidthPrompt script;
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<RecordSet> rows;
    TfrmSelPrint *w = nullptr;
};
KORVAN_ENGINES(ColumnListPrint);

TEST_P(ColumnListPrint, ShowsTheTableTickedAndTheGridAsTheTableSays)
{
    // Both updates must precede open(). One gives 编号 a new title and a width of 66, the other
    // removes the width of 姓名.
    db().exec(u"update [人事档案界面] set [标题名]='工号',[宽度]=66 where [列名]='编号'"_s);
    db().exec(u"update [人事档案界面] set [宽度]=null where [列名]='姓名'"_s);
    open();
    EXPECT_EQ(w->objectName(), s("TfrmSelPrint"));
    EXPECT_EQ(w->windowTitle(), s("选择员工项目打印报表"));
    EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(w->list()->objectName(), s("ListView1"));
    EXPECT_EQ(w->list()->toolTip(), s("双击修改宽度"));
    // This is the column that holds the 列名 and that row() searches.
    EXPECT_TRUE(w->list()->isColumnHidden(2));
    EXPECT_EQ(w->grid()->objectName(), s("DBGrid1"));
    EXPECT_TRUE(w->grid()->isReadOnly());
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'\n').toStdString();

    // One ticked row per table row, in 编号 order.
    const Rows table = db().query(u"select [列名] from [人事档案界面] order by [编号]"_s);
    // The count is asserted before the loop, because topLevelItem returns null past the end and
    // the checks below dereference it.
    ASSERT_EQ(w->list()->topLevelItemCount(), table.size());
    for (int i = 0; i < w->list()->topLevelItemCount(); ++i) {
        EXPECT_EQ(w->list()->topLevelItem(i)->text(2), table.value(i, u"列名"_s).toString());
        EXPECT_EQ(w->list()->topLevelItem(i)->checkState(0), Qt::Checked);
    }
    // The grid: the fixed columns in their order, over the bound rows.
    ASSERT_EQ(w->grid()->columns().size(), 60);
    // The indexes start at 0, so these are the eighth and the last of the 60 columns.
    EXPECT_EQ(w->grid()->columns().at(7).field, s("所属部门"));
    EXPECT_EQ(w->grid()->columns().at(59).field, s("数字项目4"));
    EXPECT_EQ(w->grid()->model()->rowCount(), 4);
    EXPECT_EQ(w->grid()->columnTitle(gridColumn(s("编号"))), s("工号"));
    EXPECT_EQ(w->grid()->columnWidth(gridColumn(s("编号"))), 66);
    EXPECT_EQ(w->grid()->columnWidth(gridColumn(s("身份证号"))), 120);
    // A width stored as Null leaves the column as wide as it was.
    EXPECT_EQ(row(s("姓名"))->text(1), QString());
    EXPECT_TRUE(w->grid()->isColumnVisible(gridColumn(s("姓名"))));
    EXPECT_EQ(w->grid()->columnWidth(gridColumn(s("姓名"))), GridColumn{}.width);
}

TEST_P(ColumnListPrint, TickingChoosesTheColumnsShownAndPrinted)
{
    open();
    tick(s("性别"));
    EXPECT_EQ(row(s("性别"))->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(w->grid()->isColumnVisible(gridColumn(s("性别"))));
    tick(s("性别"));
    EXPECT_TRUE(w->grid()->isColumnVisible(gridColumn(s("性别"))));

    // Custom fields beyond the fourth have no grid column.
    const QStringList before = gridState();
    // The table lists this field but the grid has no column for it. The whole grid state is
    // compared, since a failed lookup used as a column number could change some other column.
    tick(s("文本项目5"));
    EXPECT_EQ(row(s("文本项目5"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(gridState(), before);
    tick(s("文本项目5"));
    EXPECT_EQ(gridState(), before);

    // The titles are taken from the list's visible column, because a printed heading shows the
    // title and not the field name.
    QStringList named;
    for (const QString &field : SelPrint::gridFields())
        named << row(field)->text(0);
    click(w, "SpeedButton3");
    // Grid columns are numbered from 1 to 60, so both ends of the range are covered here.
    for (int c = 1; c <= 60; ++c)
        EXPECT_FALSE(w->grid()->isColumnVisible(c)) << c;
    // With no column left the report must still be produced: it has a page and its title, but no
    // headings and no data.
    const ReportDocument none = previewOf([&] { click(w, "BitBtn1"); });
    ASSERT_GE(none.pageCount(), 1);
    const QStringList printed = texts(none);
    EXPECT_TRUE(printed.contains(s("人事档案报表")));
    for (const QString &title : std::as_const(named))
        EXPECT_FALSE(printed.contains(title)) << title.toStdString();
    EXPECT_FALSE(printed.contains(s("张三")));

    click(w, "SpeedButton1");
    for (int c = 1; c <= 60; ++c)
        EXPECT_TRUE(w->grid()->isColumnVisible(c)) << c;
    // Seeing 张三 again shows that the print follows the grid's present state and kept nothing from
    // the empty report.
    EXPECT_TRUE(texts(previewOf([&] { click(w, "BitBtn1"); })).contains(s("张三")));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'\n').toStdString();
}

TEST_P(ColumnListPrint, AWidthMustBeAWholeNumber)
{
    open();
    const int column = gridColumn(s("姓名"));
    // The cases share one window, and each starts from what the one before left. The width stays
    // 70 through the refusals and the cancel, becomes 150 from " 150 " with its blanks trimmed,
    // and 150 is then what the box offers before 90 is entered. An empty answer is refused, while
    // a cancel passes without a message.
    const struct {
        const char *answer; // nullptr: the input box cancelled
        const char *listed;
        int width;
        bool refused;
    } cases[] = {
        {"abc", "70", 70, true},     {"", "70", 70, true},        {"1.5", "70", 70, true},
        {"-5", "70", 70, true},      {"0", "70", 70, true},       {"10001", "70", 70, true},
        {nullptr, "70", 70, false},  {" 150 ", "150", 150, false}, {"90", "90", 90, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "cancelled");
        script.clear();
        if (c.answer)
            script.answerText(s(c.answer));
        // The listed width must be read before the double-click, because an accepted answer
        // replaces it.
        const QString offered = row(s("姓名"))->text(1);
        doubleClick(s("姓名"));
        ASSERT_GE(script.shown().size(), 1);
        EXPECT_EQ(script.shown().first().kind, ScriptedPrompt::Kind::Input);
        EXPECT_EQ(script.shown().first().caption, s("宽度"));
        EXPECT_EQ(script.shown().first().text, s("输入列宽度"));
        EXPECT_EQ(script.offered, offered);
        if (c.refused) {
            // A refusal shows two prompts, the input box and then the message. An accepted or
            // cancelled input shows just the box.
            ASSERT_EQ(script.shown().size(), 2);
            EXPECT_EQ(script.last().text, s("宽度输入错误！"));
            EXPECT_EQ(script.last().caption, s("提示"));
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        } else {
            EXPECT_EQ(script.shown().size(), 1);
        }
        EXPECT_EQ(row(s("姓名"))->text(1), s(c.listed));
        EXPECT_EQ(w->grid()->columnWidth(column), c.width);
    }
    // Nothing of it reaches the table; the next showing starts from it again.
    EXPECT_EQ(db().scalar(u"select [宽度] from [人事档案界面] where [列名]='姓名'"_s).toInt(), 70);
    // The column is unticked first, so the new showing has two changes to discard: the width of 90
    // and the missing tick.
    tick(s("性别"));
    w->hide();
    w->show();
    EXPECT_EQ(row(s("姓名"))->text(1), s("70"));
    EXPECT_EQ(w->grid()->columnWidth(column), 70);
    EXPECT_EQ(row(s("性别"))->checkState(0), Qt::Checked);
    EXPECT_TRUE(w->grid()->isColumnVisible(gridColumn(s("性别"))));

    // With no row selected a double-click asks nothing.
    script.clear();
    // Both the current item and the selection are cleared, since Qt keeps them separately and
    // either could name a row.
    w->list()->setCurrentItem(nullptr);
    w->list()->clearSelection();
    doubleClickListRow(w->list(), nullptr);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(ColumnListPrint, PrintsTheCallersRowsUnderTheTitleAndTheDate)
{
    // The clock is fixed before the report is made, so the printed date is known to be 2024-05-06.
    FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    // The caller lists one department.
    RecordSet department(db());
    // The department is compared for equality, so 李四 in the workshop below it is left out and two
    // rows remain.
    department.open(u"select * from [人事档案] where [所属部门]=? order by [编号]"_s, {s("总公司\\生产部")});
    open();
    // This replaces the four rows that open() had bound, while the window is already showing.
    w->setDataSet(&department);
    EXPECT_EQ(w->grid()->model()->rowCount(), 2);

    const ReportDocument doc = previewOf([&] { click(w, "BitBtn1"); });
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_EQ(doc.page.paper, QPageSize::A4);
    EXPECT_EQ(doc.page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.page.margins, QMarginsF(5, 0, 0, 0));
    EXPECT_EQ(doc.title, s("人事档案报表"));
    const QStringList printed = texts(doc);
    EXPECT_TRUE(printed.contains(s("人事档案报表"))) << printed.join(u' ').toStdString();
    EXPECT_TRUE(printed.contains(s("打印日期：2024-05-06")));
    // No printed text may carry a line break, whether it is a heading, a value or the title.
    for (const QString &text : printed)
        EXPECT_FALSE(text.contains(u'\r') || text.contains(u'\n')) << text.toStdString();
    const auto title = std::find_if(doc.pages.first().items.cbegin(), doc.pages.first().items.cend(),
                                    [](const DrawItem &i) { return i.text == s("人事档案报表"); });
    // The iterator is checked before it is dereferenced below.
    ASSERT_NE(title, doc.pages.first().items.cend());
    EXPECT_EQ(title->font.color, QColor(Qt::red));
    EXPECT_TRUE(title->font.bold);
    EXPECT_TRUE(printed.contains(s("王小明")));
    EXPECT_TRUE(printed.contains(s("张三")));
    for (const char *other : {"李四", "赵六", "1001", "1004"})
        EXPECT_FALSE(printed.contains(s(other))) << other;
}

TEST_P(ColumnListPrint, TheCallersRowsMayGoBeforeTheWindow)
{
    open();
    {
        RecordSet gone(db());
        gone.open(u"select * from [人事档案] where [编号]='1001'"_s);
        // The window is bound to a record set that dies at the closing brace, while the window is
        // still open.
        w->setDataSet(&gone);
        EXPECT_EQ(w->grid()->model()->rowCount(), 1);
    }
    // The window must notice the destruction and drop its pointer. A kept pointer would be read by
    // the row count and the print that follow.
    EXPECT_EQ(w->dataSet(), nullptr);
    EXPECT_EQ(w->grid()->model()->rowCount(), 0);
    // Printing without a record set gives the title alone, with no trace of the row that was bound
    // before.
    const QStringList printed = texts(previewOf([&] { click(w, "BitBtn1"); }));
    EXPECT_TRUE(printed.contains(s("人事档案报表")));
    EXPECT_FALSE(printed.contains(s("李四")));
}

TEST_P(ColumnListPrint, AnUnreadableTableIsShownAndTheWindowGoesOn)
{
    // The table goes before the window is first shown, so its loading fails and gives the one
    // error message.
    db().exec(u"drop table [人事档案界面]"_s);
    open();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, s("错误"));
    EXPECT_EQ(w->list()->topLevelItemCount(), 0);
    // The buttons and the double-click work on an empty list here. None of them may bring a second
    // prompt, so the count stays 1.
    click(w, "SpeedButton3");
    click(w, "BitBtn2");
    doubleClickListRow(w->list(), nullptr);
    EXPECT_EQ(script.shown().size(), 1);
    // The grid keeps its columns as they are and still prints.
    EXPECT_TRUE(w->grid()->isColumnVisible(gridColumn(s("编号"))));
    // The employees' table is still there, so the rows print. With no list rows to untick,
    // SpeedButton3 has hidden nothing.
    EXPECT_TRUE(texts(previewOf([&] { click(w, "BitBtn1"); })).contains(s("张三")));
}

} // namespace
