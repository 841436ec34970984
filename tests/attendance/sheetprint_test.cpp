// The attendance sheet's column print as an operator uses it: the sheet's
// columns and items ticked at every showing, widths, ticking, the print with
// its title and date, and the sheet's 报表打印 showing it over the sheet's rows;
// and the same lists for another monthly sheet.
#include "attendance/sheetprint.h"
#include "frame/columnprint/columnPrintDlg.h"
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

// A ScriptedPrompt that also keeps the text an input box offered.
class WidthPrompt : public ScriptedPrompt {
public:
    // The offered text is stored before the base class gives the scripted answer. Each further
    // input box overwrites it, so compare it right after the box under test.
    QString input(const QString &caption, const QString &label, const QString &value) override
    {
        offered = value;
        return ScriptedPrompt::input(caption, label, value);
    }
    QString offered;
};

// One list row as "title|width|column".
QString rowText(const QTreeWidgetItem *item)
{
    // The third text is the grid field the row stands for. Its column is hidden in the list but
    // still holds the text, so a row tied to the wrong field shows up in a comparison.
    return item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
}

// Writes a row built without a window in the same form as a row read from the list widget, so both
// kinds can be checked against the same sort of expected strings.
QString rowText(const SelPrint::ListRow &row)
{
    return row.title + u'|' + row.width + u'|' + row.column;
}

// Fixture that fills the item and sheet tables, registers the print window and opens a record set
// over the sheet. A test calls open() first, which sets w; the helpers from row() to doubleClick()
// all go through w and cannot be used before that.
class SheetColumnPrint : public DataModuleTest {
protected:
    void prepare() override
    {
        // The numbers are deliberately out of order, so a list in insertion order would fail.
        // Number 61 lies past the 60 item columns, and 旷工 has a Null width; the tests rely on both
        // edge cases.
        const struct {
            int number;
            const char *name;
            QVariant width;
        } items[] = {{2, "迟到", 80}, {1, "事假", 60}, {61, "超出", 50}, {3, "旷工", QVariant()}};
        for (const auto &i : items)
            db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[初始值]) values (?,?,?)"_s,
                      {i.number, QString::fromUtf8(i.name), i.width});
        const char *const people[][4] = {
            {"0001", "张三", "总公司\\生产部", "110101199001011234"},
            {"0002", "李四", "总公司\\生产部\\一车间", "110101199202022345"},
        };
        for (const auto &p : people)
            db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[员工姓名],[所属部门],[身份证号],[考勤1],[考勤2]) "
                        "values ('2024-06',?,?,?,?,1.5,2)"_s,
                      {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]), QString::fromUtf8(p[3])});
        windows = std::make_unique<WindowRegistry>(dm);
        registerSheetPrint(*windows);
        // Both employees are in this set, which is why a window opened through open() has two grid
        // rows.
        rows = std::make_unique<RecordSet>(db());
        rows->open(u"select * from [考勤管理] order by [所属月份] desc,员工编号"_s);
    }
    void TearDown() override
    {
        // The window keeps a pointer to the record set, so the windows go first, then the record
        // set, and only then the base class's database. Leaving it to the destructor would reverse
        // the first two, since rows is declared after windows.
        windows.reset();
        rows.reset();
        DataModuleTest::TearDown();
    }

    // The window bound to `rows` and shown.
    TfrmSelPrint *open()
    {
        w = windows->as<TfrmSelPrint>(u"TfrmSelprintKq"_s);
        EXPECT_NE(w, nullptr);
        // The rows are bound before the window is shown, so the first showing already has its
        // data.
        w->setDataSet(rows.get());
        showActive(w);
        return w;
    }
    // Matches the whole title in the first column and gives null when nothing matches. The tests
    // use the result without checking it, so pass only titles that are listed.
    QTreeWidgetItem *row(const QString &title) const
    {
        const QList<QTreeWidgetItem *> found = w->list()->findItems(title, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < w->list()->topLevelItemCount(); ++i)
            out << rowText(w->list()->topLevelItem(i));
        return out;
    }
    int gridColumn(const QString &field) const { return w->grid()->columnOf(field); }
    // "title width" of a shown grid column, "-" for a hidden one.
    QString shown(const QString &field) const
    {
        const int c = gridColumn(field);
        if (!w->grid()->isColumnVisible(c))
            return u"-"_s;
        return w->grid()->columnTitle(c) + u' ' + QString::number(w->grid()->columnWidth(c));
    }
    // Grid columns are numbered from 1, so the loop includes size() itself. The list returned by
    // columns() is indexed from 0, so the same column has two different numbers in these tests.
    int visibleColumns() const
    {
        int n = 0;
        for (int c = 1; c <= w->grid()->columns().size(); ++c)
            n += w->grid()->isColumnVisible(c) ? 1 : 0;
        return n;
    }
    // A click on a row's check box, and a double-click on the row.
    void tick(const QString &title) { clickCheckBox(w->list(), row(title)); }
    void doubleClick(const QString &title) { doubleClickRow(w->list(), row(title)); }

    TempProgramFolder folder;
    WidthPrompt script;
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<RecordSet> rows;
    TfrmSelPrint *w = nullptr;
};
KORVAN_ENGINES(SheetColumnPrint);

TEST_P(SheetColumnPrint, ListsTheSheetsColumnsAndItemsTickedAtEveryShowing)
{
    open();
    EXPECT_EQ(w->objectName(), u"TfrmSelprintKq"_s);
    EXPECT_EQ(w->windowTitle(), u"考勤档案打印"_s);
    EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(w->list()->objectName(), u"ListView1"_s);
    EXPECT_EQ(w->list()->toolTip(), u"双击修改宽度"_s);
    EXPECT_TRUE(w->list()->isColumnHidden(2));
    EXPECT_EQ(w->grid()->objectName(), u"DBGrid1"_s);
    EXPECT_TRUE(w->grid()->isReadOnly());
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'\n').toStdString();

    // The items by 序号 with 初始值 as their width; 序号 61 names no column.
    const QStringList expected{
        u"所属月份|70|所属月份"_s, u"员工编号|70|员工编号"_s, u"员工姓名|70|员工姓名"_s, u"所属部门|100|所属部门"_s,
        u"事假|60|考勤1"_s,        u"迟到|80|考勤2"_s,        u"旷工||考勤3"_s,        u"超出|50|"_s,
        u"职称|70|职称"_s,         u"职务|70|职务"_s,         u"工种|70|工种"_s,        u"等级|70|等级"_s,
        u"身份证号|120|身份证号"_s,
    };
    // Thirteen rows: four leading columns, the four items and five trailing columns. The items
    // come as 1, 2, 3, 61 although they were inserted as 2, 1, 61, 3.
    EXPECT_EQ(listed(), expected);
    for (int i = 0; i < w->list()->topLevelItemCount(); ++i)
        EXPECT_EQ(w->list()->topLevelItem(i)->checkState(0), Qt::Checked) << i;

    // The grid: every column of the sheet in its order, over the sheet's rows.
    const QList<GridColumn> &columns = w->grid()->columns();
    // 4 leading columns, 60 item columns and 5 trailing ones make 69, however few items are
    // defined.
    ASSERT_EQ(columns.size(), 69);
    QStringList fields;
    for (const GridColumn &column : columns)
        fields << column.field;
    EXPECT_EQ(fields.mid(0, 5), (QStringList{u"所属月份"_s, u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"考勤1"_s}));
    // Index 63 is the 4 leading columns plus 59, the last item column; the trailing columns
    // therefore start at index 64.
    EXPECT_EQ(fields.at(63), u"考勤60"_s);
    EXPECT_EQ(fields.mid(64), (QStringList{u"职称"_s, u"职务"_s, u"工种"_s, u"等级"_s, u"身份证号"_s}));
    EXPECT_EQ(w->grid()->model()->rowCount(), 2);
    // Shown with the list's titles and widths; a Null width leaves the
    // column as wide as the sheet has it; items without an item stay hidden.
    EXPECT_EQ(shown(u"所属部门"_s), u"所属部门 100"_s);
    EXPECT_EQ(shown(u"考勤1"_s), u"事假 60"_s);
    EXPECT_EQ(shown(u"考勤2"_s), u"迟到 80"_s);
    EXPECT_EQ(shown(u"考勤3"_s), u"旷工 70"_s);
    EXPECT_EQ(shown(u"身份证号"_s), u"身份证号 120"_s);
    // No item has a number from 4 to 60, so these columns exist in the grid but must not be
    // visible.
    for (int n = 4; n <= 60; ++n)
        EXPECT_EQ(shown(u"考勤%1"_s.arg(n)), u"-"_s) << n;
    // All 13 list rows are ticked, but 超出 has no grid column, which leaves 12.
    EXPECT_EQ(visibleColumns(), 12);

    // The next showing reads the items again and ticks every row.
    tick(u"事假"_s);
    EXPECT_EQ(shown(u"考勤1"_s), u"-"_s);
    // The items change while the window is still showing the old ones, so the new values can only
    // come from the reading at the next showing.
    db().exec(u"delete from [考勤项目] where [序号]=2"_s);
    db().exec(u"update [考勤项目] set [初始值]=65 where [序号]=1"_s);
    w->hide();
    w->show();
    // Skips the four leading rows. With item 2 deleted three items are left, and 旷工 moves up but
    // stays tied to 考勤3, because the field follows the item's number and not its place in the
    // list.
    EXPECT_EQ(listed().mid(4, 3), (QStringList{u"事假|65|考勤1"_s, u"旷工||考勤3"_s, u"超出|50|"_s}));
    EXPECT_EQ(row(u"事假"_s)->checkState(0), Qt::Checked);
    EXPECT_EQ(shown(u"考勤1"_s), u"事假 65"_s);
    // This column was visible at the first showing. The new showing has to hide it, not just show
    // the columns that are listed now.
    EXPECT_EQ(shown(u"考勤2"_s), u"-"_s);
}

TEST_P(SheetColumnPrint, TickingChoosesTheColumnsShown)
{
    open();
    tick(u"员工姓名"_s);
    EXPECT_EQ(row(u"员工姓名"_s)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(shown(u"员工姓名"_s), u"-"_s);
    tick(u"迟到"_s);
    EXPECT_EQ(shown(u"考勤2"_s), u"-"_s);
    tick(u"迟到"_s);
    EXPECT_EQ(shown(u"考勤2"_s), u"迟到 80"_s);
    // An item without a column changes no column.
    tick(u"超出"_s);
    // 12 less 员工姓名, which is still unticked, gives 11; 迟到 was ticked again and 超出 counts for
    // nothing.
    EXPECT_EQ(visibleColumns(), 11);

    // 调整(&T) shows the grid as the list says again.
    w->grid()->setColumnVisible(gridColumn(u"考勤1"_s), false);
    // The grid is now wrong in both directions, with a ticked column hidden and an unlisted one
    // visible, so the button must show the one and hide the other.
    w->grid()->setColumnVisible(gridColumn(u"考勤9"_s), true);
    click(w, "BitBtn2");
    EXPECT_EQ(shown(u"考勤1"_s), u"事假 60"_s);
    EXPECT_EQ(shown(u"考勤9"_s), u"-"_s);

    click(w, "SpeedButton3");
    for (int i = 0; i < w->list()->topLevelItemCount(); ++i)
        EXPECT_EQ(w->list()->topLevelItem(i)->checkState(0), Qt::Unchecked) << i;
    EXPECT_EQ(visibleColumns(), 0);
    click(w, "SpeedButton1");
    // 员工姓名 was unticked on its own earlier and is counted again here, so the button ticks every
    // row and does not bring back the earlier choice.
    EXPECT_EQ(visibleColumns(), 12);
    EXPECT_EQ(shown(u"员工姓名"_s), u"员工姓名 70"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'\n').toStdString();
}

TEST_P(SheetColumnPrint, AWidthMustBeAWholeNumber)
{
    open();
    const struct {
        const char *answer;
        const char *listed;
        const char *shown;
        bool refused;
    } cases[] = {
        {"abc", "80", "迟到 80", true},
        {"150", "150", "迟到 150", false},
    };
    // The cases share one window and depend on their order: the refused "abc" leaves 80, so the
    // second box must offer 80 again before 150 is accepted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // Clears the prompts of the case before, so that the counts below, two for a refusal and
        // one for an accepted width, belong to this case alone.
        script.clear();
        script.answerText(QString::fromUtf8(c.answer));
        // Read before the double-click, because an accepted answer replaces this text.
        const QString offered = row(u"迟到"_s)->text(1);
        doubleClick(u"迟到"_s);
        ASSERT_GE(script.shown().size(), 1);
        EXPECT_EQ(script.shown().first().kind, ScriptedPrompt::Kind::Input);
        EXPECT_EQ(script.shown().first().caption, u"宽度"_s);
        EXPECT_EQ(script.shown().first().text, u"输入列宽度"_s);
        EXPECT_EQ(script.offered, offered);
        if (c.refused) {
            ASSERT_EQ(script.shown().size(), 2);
            EXPECT_EQ(script.last().text, u"宽度输入错误！"_s);
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        } else {
            EXPECT_EQ(script.shown().size(), 1);
        }
        EXPECT_EQ(row(u"迟到"_s)->text(1), QString::fromUtf8(c.listed));
        EXPECT_EQ(shown(u"考勤2"_s), QString::fromUtf8(c.shown));
    }
    // The item keeps its stored width.
    EXPECT_EQ(db().scalar(u"select [初始值] from [考勤项目] where [序号]=2"_s).toInt(), 80);
}

TEST_P(SheetColumnPrint, PrintsTheShownColumnsUnderTheTitleAndTheDate)
{
    // Fixes the current date, so the printed date can be compared as literal text.
    FixedClock clock(QDateTime(QDate(2024, 6, 30), QTime(16, 45)));
    open();
    tick(u"员工姓名"_s);
    const ReportDocument doc = previewOf([&] { click(w, "BitBtn1"); });
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_EQ(doc.page.paper, QPageSize::A4);
    EXPECT_EQ(doc.page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.page.margins, QMarginsF(5, 0, 0, 0));
    EXPECT_EQ(doc.title, u"考勤档案报表"_s);

    const QList<DrawItem> &items = doc.pages.first().items;
    // Finds a text item on the first page whose whole text is equal to the wanted one. It gives
    // cend() when there is none, so check the result before reading through it.
    const auto text = [&](const QString &wanted) {
        return std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) {
            return i.kind == DrawItem::Kind::Text && i.text == wanted;
        });
    };
    ASSERT_NE(text(u"考勤档案报表"_s), items.cend());
    const auto date = text(u"打印日期：2024-06-30"_s);
    ASSERT_NE(date, items.cend());
    EXPECT_TRUE(date->align.testFlag(Qt::AlignRight));
    for (const DrawItem &item : items)
        EXPECT_FALSE(item.text.contains(u'\r') || item.text.contains(u'\n')) << item.text.toStdString();
    // Framed cells: the shown columns' titles and the sheet's rows.
    for (const char *cell : {"事假", "迟到", "所属部门", "身份证号", "0001", "0002", "2024-06"}) {
        const auto found = text(QString::fromUtf8(cell));
        ASSERT_NE(found, items.cend()) << cell;
        EXPECT_TRUE(found->frame) << cell;
    }
    // 员工姓名 is unticked, so its title and both names must be gone; 考勤4 has no item, and 超出 is
    // ticked but has no column to print.
    for (const char *hidden : {"员工姓名", "张三", "李四", "考勤4", "超出"})
        EXPECT_EQ(text(QString::fromUtf8(hidden)), items.cend()) << hidden;
    ASSERT_TRUE(doc.table.has_value());
    // The 12 columns visible at opening less the unticked 员工姓名.
    EXPECT_EQ(doc.table->columns.size(), 11);
    EXPECT_EQ(doc.table->rows.size(), 2);

    // With no column ticked the title and the date still print.
    click(w, "SpeedButton3");
    const ReportDocument none = previewOf([&] { click(w, "BitBtn1"); });
    ASSERT_GE(none.pageCount(), 1);
    EXPECT_TRUE(none.find(u"考勤档案报表"_s).found());
    EXPECT_TRUE(none.find(u"打印日期：2024-06-30"_s).found());
    // With no columns left, the employees' rows are not printed either.
    EXPECT_FALSE(none.find(u"0001"_s).found());
}

TEST_P(SheetColumnPrint, TheSheetsPrintShowsOverTheSheetsRows)
{
    RecordSet month(db());
    // Only one of the two employees is selected, so a grid with one row shows that the window uses
    // this set and not the fixture's.
    month.open(u"select * from [考勤管理] where [员工编号]='0002'"_s);
    auto *window = windows->as<TfrmSelPrint>(u"TfrmSelprintKq"_s);
    bool stillOpen = false;
    // Starts at a count no grid can have, so the check below fails if the callback never runs.
    int listedRows = -1;
    bool modal = false;
    // Set up before the print is called, because the window is examined and closed from inside
    // this callback while it is being shown.
    whenShown(
        window,
        [&] {
            listedRows = window->grid()->model()->rowCount();
            modal = window->isModal();
            window->accept();
        },
        &stillOpen);
    printSheetColumns(windows->context(), month);
    EXPECT_EQ(window->dataSet(), &month);
    EXPECT_EQ(listedRows, 1);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(stillOpen);
}

// Another monthly sheet configures the same lists: the salary sheet's items
// of one account set, sized by 显示宽度, naming 工资<序号>.
TEST_P(SheetColumnPrint, AnotherSheetListsItsOwnItems)
{
    // The items are again out of order, and 计件 also has an item numbered 1, which would appear in
    // the list if the account set were not bound to the query.
    for (const auto &[set, number, name, width] :
         {std::tuple{"月薪", 2, "奖金", 90}, std::tuple{"月薪", 1, "基本工资", 80}, std::tuple{"计件", 1, "计件工资", 60}})
        db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[显示宽度]) values (?,?,?,?)"_s,
                  {QString::fromUtf8(set), number, QString::fromUtf8(name), width});
    const SelPrint::SheetColumns salary{
        .leading = {{u"所属月份"_s}, {u"员工编号"_s}},
        .itemsSql = u"select * from [工资帐套项目] where [工资帐套]=? order by [序号]"_s,
        .itemParams = {u"月薪"_s},
        .itemNameColumn = u"工资项目"_s,
        .itemWidthColumn = u"显示宽度"_s,
        .itemPrefix = u"工资"_s,
        .itemCount = 60,
        .trailing = {{u"银行账号"_s, 120, 150}},
    };
    QStringList listed;
    for (const SelPrint::ListRow &r : SelPrint::sheetListRows(db(), salary))
        listed << rowText(r);
    EXPECT_EQ(listed, (QStringList{u"所属月份|70|所属月份"_s, u"员工编号|70|员工编号"_s, u"基本工资|80|工资1"_s,
                                   u"奖金|90|工资2"_s, u"银行账号|120|银行账号"_s}));
    const QList<GridColumn> grid = SelPrint::sheetGridColumns(salary);
    // 2 leading columns, 60 item columns and 1 trailing one; the items therefore take indexes 2 to
    // 61.
    ASSERT_EQ(grid.size(), 63);
    EXPECT_EQ(grid.at(2).field, u"工资1"_s);
    EXPECT_EQ(grid.at(61).field, u"工资60"_s);
    EXPECT_EQ(grid.at(62).field, u"银行账号"_s);
    // The trailing column was given two widths: 120 appears in the list and 150 in the grid, so
    // the two must not be swapped.
    EXPECT_EQ(grid.at(62).width, 150);

    // The attendance sheet's grid: width 70, 所属部门 200.
    for (const GridColumn &column : SelPrint::sheetGridColumns(SheetPrint::attendanceColumns()))
        EXPECT_EQ(column.width, column.field == u"所属部门"_s ? 200 : 70) << column.field.toStdString();
}

} // namespace
