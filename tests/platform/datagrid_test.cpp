/*
 * Runs a data grid and a record set against database tables, changing one and checking the other,
 * the painted output or the stored values. GridTest inserts four personnel rows and shows them
 * under three data columns; PickGridTest opens the interface table with pick lists and editing
 * allowed. Grid and record set share the current row, the edit state and the row order, so a
 * change on either side has to show on the other. Grid column 0 holds the row numbers and data
 * columns start at 1; model rows count from 0, RecNo from 1. Smaller tests cover footer fonts,
 * caught paint texts and JPEG coding.
 */
#include "support/dbtest.h"
#include "support/paintcount.h"
#include "support/paintedtexts.h"

#include "platform/media/jpeg.h"
#include "platform/ui/binders.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridparts.h"
#include "platform/ui/legibletext.h"
#include "platform/ui/scriptedprompt.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QtMath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// QAbstractItemModelTester over a model while this lives: it checks the
// model at once and again on every change the model signals; what it finds
// is collected here instead of going to the log.
class ModelWatch {
public:
    // The order matters: the tester examines the model while it is being constructed, so the list
    // and the message handler must be in place first, or those findings would go to the log.
    explicit ModelWatch(QAbstractItemModel *model)
    {
        s_failures = &m_failures;
        s_previous = qInstallMessageHandler(&ModelWatch::handle);
        m_tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // The tester goes first, while the handler can still collect for it. The earlier handler is
    // restored before the shared pointer is cleared.
    ~ModelWatch()
    {
        m_tester.reset();
        qInstallMessageHandler(s_previous);
        s_failures = nullptr;
    }
    // The reports since the last call.
    QStringList take() { return std::exchange(m_failures, {}); }

private:
    // Keeps the messages of the model tester's category and passes the others on to the handler
    // that was installed before, so unrelated warnings are not swallowed.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_failures && qstrcmp(context.category, "qt.modeltest") == 0)
            s_failures->append(message);
        else if (s_previous)
            s_previous(type, context, message);
    }

    // Qt's message handler is a plain function without a context pointer, so the live watch is
    // reached through statics. For that reason only one ModelWatch may exist at a time.
    static inline QStringList *s_failures = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    QStringList m_failures;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Fixture with four people, a record set sorted by 编号 and a visible grid over it. Rows 0 to 3 are
// therefore 001 to 004 until a test sorts, deletes or reopens.
class GridTest : public DbTest {
protected:
    void prepare() override
    {
        // Inserted out of number order, so the order seen in the grid comes from the query. The
        // salaries add up to 1200.5 + 3000 + 800.25 + 0 = 5000.75, the sum the footer tests start
        // from.
        const struct {
            const char *no;
            const char *name;
            double pay;
        } rows[] = {{"003", "王五", 1200.5}, {"001", "张三", 3000}, {"002", "李四", 800.25}, {"004", "赵六", 0}};
        for (const auto &r : rows)
            db().exec(u"insert into [人事档案] ([编号],[姓名],[基本工资]) values (?,?,?)"_s,
                      {QString::fromUtf8(r.no), QString::fromUtf8(r.name), r.pay});
        rs = std::make_unique<RecordSet>(db());
        rs->open(u"select * from [人事档案] order by [编号]"_s);
        grid = std::make_unique<DataGrid>();
        grid->setRecordSet(rs.get());
        // Entry i of this list becomes grid column i + 1, because the grid puts its row-number
        // column in front. The three footers are a fixed text, a row count and a sum.
        grid->setColumns({{u"编号"_s, u"编号"_s, 80, {}, true, GridColumn::Footer::Text, u"合计"_s},
                          {u"姓名"_s, u"姓名"_s, 70, {}, true, GridColumn::Footer::Count, {}},
                          {u"基本工资"_s, u"基本工资"_s, 90, u"￥,0.00;-￥,0.00"_s, true,
                           GridColumn::Footer::Sum, {}}});
        grid->resize(600, 300);
        grid->show();
    }
    void TearDown() override
    {
        // The grid was given a bare pointer to the record set, so it goes first; the record set in
        // turn was made from db() and goes before the base class tears down.
        grid.reset();
        rs.reset();
        DbTest::TearDown();
    }
    // The texts of one grid column from the top row down, as the grid formats them.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < rs->recordCount(); ++r)
            out << grid->cellText(r, c);
        return out;
    }

    std::unique_ptr<RecordSet> rs;
    std::unique_ptr<DataGrid> grid;
};
KORVAN_ENGINES(GridTest);

TEST_P(GridTest, FooterFollowsPostsAndDeletes)
{
    EXPECT_EQ(grid->footerText(1), u"合计"_s);
    EXPECT_EQ(grid->footerText(2), u"4"_s);
    EXPECT_EQ(grid->footerText(3), u"￥5,000.75"_s);
    EXPECT_EQ(grid->cellText(0, 3), u"￥3,000.00"_s);

    // RecNo 4 is 004 with salary 0, so -100.5 turns 5,000.75 into 4,900.25. Deleting 001 with its
    // 3,000 then leaves 1,900.25 over three rows.
    rs->setRecNo(4);
    rs->setValue(u"基本工资"_s, -100.5);
    rs->post();
    EXPECT_EQ(grid->footerText(3), u"￥4,900.25"_s);
    rs->setRecNo(1);
    rs->deleteCurrent();
    EXPECT_EQ(grid->footerText(3), u"￥1,900.25"_s);
    EXPECT_EQ(grid->footerText(2), u"3"_s);
}

// Rows read again, in the same list or another, with or without a new
// column title, are laid out before the grid paints: it paints them once,
// and what it paints is the new rows.
TEST_P(GridTest, RowsReadAgainArePaintedOnce)
{
    // Paints can be counted only once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    const struct {
        const char *what;
        QString sql;
        QString title;
        QStringList numbers;
    } cases[] = {
        {"the same rows again", u"select * from [人事档案] order by [编号]"_s, {},
         {u"001"_s, u"002"_s, u"003"_s, u"004"_s}},
        {"fewer rows", u"select * from [人事档案] where [基本工资]>1000 order by [编号]"_s, {}, {u"001"_s, u"003"_s}},
        {"rows and a new title", u"select * from [人事档案] order by [编号] desc"_s, u"员工姓名"_s,
         {u"004"_s, u"003"_s, u"002"_s, u"001"_s}},
    };
    // Narrower than its columns: the scroll bar along the bottom shows.
    grid->resize(200, 300);
    settleEvents();
    QScrollBar *sideways = grid->view()->horizontalScrollBar();
    // The row numbers take 40 and the data columns 80, 70 and 90, together 280, which does not fit
    // into a grid 200 wide.
    ASSERT_TRUE(sideways->isVisible());
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.what);
        // Paints still pending from the case before must run out before the counters start.
        settleEvents();
        PaintCount paints(grid->view()->viewport());
        PaintCount barPaints(sideways);
        // The new rows and the new title both arrive before events are handled, so they have to
        // end up in one paint.
        rs->open(kase.sql);
        if (!kase.title.isEmpty())
            grid->setColumnTitle(2, kase.title);
        settleEvents();
        EXPECT_EQ(paints.count(), 1);
        EXPECT_EQ(barPaints.count(), 0) << "the scroll bar stands as it stood";
        QStringList numbers;
        // Read after the counts are checked, so painting done here cannot disturb them. Three
        // characters beginning with "00" pick out the 编号 cells and pass over row numbers, names
        // and money.
        for (const PaintedText &t : paintedTexts(grid->view()->viewport()))
            if (t.text.size() == 3 && t.text.startsWith(u"00"_s))
                numbers << t.text;
        EXPECT_EQ(numbers, kase.numbers);
    }
}

TEST_P(GridTest, TitleClicksToggleEachColumnsOwnMarker)
{
    // Ascending by salary: 0 for 004, 800.25 for 002, 1,200.50 for 003 and 3,000 for 001.
    grid->clickTitle(3);
    EXPECT_EQ(grid->sortMarker(3), DataGrid::SortMarker::Ascending);
    EXPECT_EQ(column(1), (QStringList{u"004"_s, u"002"_s, u"003"_s, u"001"_s}));
    grid->clickTitle(3);
    EXPECT_EQ(grid->sortMarker(3), DataGrid::SortMarker::Descending);
    EXPECT_EQ(column(1), (QStringList{u"001"_s, u"003"_s, u"002"_s, u"004"_s}));

    // Each marker remembers its own column's last direction, so several can show at once; the rows
    // follow the latest click.
    grid->clickTitle(1);
    EXPECT_EQ(grid->sortMarker(1), DataGrid::SortMarker::Ascending);
    EXPECT_EQ(grid->sortMarker(3), DataGrid::SortMarker::Descending) << "another column keeps its marker";
    EXPECT_EQ(column(1).first(), u"001"_s);
    // A column whose marker shows ascending sorts descending on its next click.
    grid->clickTitle(1);
    EXPECT_EQ(column(1).first(), u"004"_s);
    // Column 3 still showed descending from before, so this click turns it to ascending, although
    // column 1 was sorted in between.
    grid->clickTitle(3);
    EXPECT_EQ(grid->sortMarker(3), DataGrid::SortMarker::Ascending);
    // The row-number column has no field: nothing happens.
    grid->clickTitle(0);
    EXPECT_EQ(grid->sortMarker(0), DataGrid::SortMarker::None);
}

TEST_P(GridTest, StripesAndTheFirstColumnColour)
{
    // winColor takes red from the lowest byte: 15465709 is 0xEBFCED, which gives red ED, green FC
    // and blue EB.
    const QColor odd = winColor(15465709);
    const QColor first = winColor(13106424);
    EXPECT_EQ(odd, QColor(0xED, 0xFC, 0xEB));
    // Model rows 0 and 2, the first and third on the screen, carry the stripe; row 1 does not.
    EXPECT_EQ(grid->cellBackground(0, 2), odd);
    EXPECT_NE(grid->cellBackground(1, 2), odd);
    EXPECT_EQ(grid->cellBackground(2, 1), odd);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(grid->cellBackground(r, 0), first);
    // A module rule colours by value; column 0 keeps its colour.
    grid->addColorRule([](const RecordSet &set, int row) {
        RowStyle s;
        // The rule gets the model row, not a RecNo. Only 004 in row 3 has a salary of 0, so only
        // that row turns red.
        if (set.valueAt(row, u"基本工资"_s).toDouble() == 0)
            s.background = QColor(Qt::red);
        return s;
    });
    EXPECT_EQ(grid->cellBackground(3, 2), QColor(Qt::red));
    EXPECT_EQ(grid->cellBackground(3, 0), first);
}

TEST_P(GridTest, RowNumbersAndTheirBlankWhileTyping)
{
    EXPECT_EQ(column(0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(grid->columnTitle(0), u"序号"_s);
    EXPECT_EQ(grid->columnWidth(0), 40);
    // An open edit blanks the number, and cancelling brings it back without any reload.
    rs->edit();
    EXPECT_EQ(grid->cellText(0, 0), QString());
    rs->cancel();
    EXPECT_EQ(grid->cellText(0, 0), u"1"_s);
}

// The grid's model under QAbstractItemModelTester through everything a list
// window does to it.
// A list numbering its rows itself hides the row-number column, in the
// frozen columns too; the data columns keep their numbers, the footer its texts.
TEST_P(GridTest, RowNumbersCanBeHidden)
{
    grid->setFrozenColumns(1);
    grid->setRowNumbersVisible(false);
    // Frozen columns are drawn by a second table view inside the main one, with hidden sections of
    // its own, so both views have to be checked.
    auto *frozen = grid->view()->findChild<QTableView *>(u"frozenColumns"_s);
    EXPECT_TRUE(grid->view()->isColumnHidden(0));
    EXPECT_TRUE(frozen->isColumnHidden(0));
    EXPECT_FALSE(frozen->isColumnHidden(1));
    // Hiding column 0 renumbers nothing: 编号 is still grid column 1 and its footer text stays under
    // it.
    EXPECT_EQ(grid->columnOf(u"编号"_s), 1);
    EXPECT_EQ(grid->footerText(1), u"合计"_s);
    grid->setColumns(grid->columns());
    EXPECT_TRUE(grid->view()->isColumnHidden(0)) << "a new column list keeps the choice";
    // The snapshot carries the three data columns; the row numbers are not part of it.
    EXPECT_EQ(grid->snapshot().columns.size(), 3);
    grid->setRowNumbersVisible(true);
    EXPECT_FALSE(grid->view()->isColumnHidden(0));
}

TEST_P(GridTest, TheModelPassesTheItemModelTester)
{
    RecordSetModel *model = grid->model();
    ModelWatch watch(model);
    // Whatever the tester found at construction is taken here, so each later step answers for its
    // own reports only.
    EXPECT_EQ(watch.take(), QStringList());
    EXPECT_EQ(model->flags(QModelIndex()), Qt::NoItemFlags);

    // The steps run in this order on one record set, each starting from the rows and layout the
    // one before left. Closing comes last because nothing could be edited or sorted after it.
    const struct {
        const char *step;
        std::function<void()> act;
    } steps[] = {
        {"append and post",
         [&] {
             rs->append();
             rs->setValue(u"编号"_s, u"005"_s);
             rs->post();
         }},
        {"append and cancel", [&] { rs->append(); rs->cancel(); }},
        {"delete a middle row", [&] { rs->setRecNo(2); rs->deleteCurrent(); }},
        {"delete the first row", [&] { rs->setRecNo(1); rs->deleteCurrent(); }},
        {"sort by a title click", [&] { grid->clickTitle(3); grid->clickTitle(3); }},
        {"edit in place",
         [&] {
             grid->setReadOnly(false);
             // setData opens an edit on the current record, and the post after it closes that edit
             // before the next step begins.
             ASSERT_TRUE(model->setData(model->index(0, 2), u"钱七"_s, Qt::EditRole));
             rs->post();
         }},
        {"edit and cancel", [&] { rs->edit(); rs->cancel(); }},
        {"refresh", [&] { rs->refresh(); }},
        {"new columns", [&] { grid->setColumnsFromFields(); }},
        {"another record set", [&] { grid->setRecordSet(nullptr); grid->setRecordSet(rs.get()); }},
        {"close", [&] { rs->close(); }},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(watch.take(), QStringList());
    }
}

// The row numbers follow the rows' places: after a removal the rows below
// are numbered on, and the cells paint the new numbers, whether the
// row-number column scrolls with the grid or stays with frozen columns.
TEST_P(GridTest, RowNumbersFollowRemovalsOnTheGrid)
{
    QTableView *view = grid->view();
    // Grabs the cell from the whole grid instead of its viewport, so that frozen columns lying
    // over the main view are in the picture too.
    const auto cellImage = [&](int row) {
        const QRect cell = view->visualRect(grid->model()->index(row, 0));
        return grid->grab(QRect(view->viewport()->mapTo(grid.get(), cell.topLeft()), cell.size())).toImage();
    };
    // The loop value does two jobs. It is the number of frozen columns and also the number of rows
    // deleted so far, so the second pass starts with 4 - 1 = 3 rows.
    for (int frozen : {0, 1}) {
        SCOPED_TRACE(frozen);
        rs->refresh();
        grid->setFrozenColumns(frozen);
        ASSERT_EQ(rs->recordCount(), 4 - frozen);
        const QImage one = cellImage(0);
        const QImage two = cellImage(1);
        // If the two pictures were alike, for instance both blank, the comparisons after the
        // removal would prove nothing.
        EXPECT_TRUE(one != two) << "the numbers are painted";

        // Removing the first row moves the others up, yet the top two cells must look as before,
        // because a number belongs to the place and not to the record.
        rs->setRecNo(1);
        rs->deleteCurrent();
        EXPECT_EQ(column(0).mid(0, 2), (QStringList{u"1"_s, u"2"_s}));
        EXPECT_TRUE(cellImage(0) == one);
        EXPECT_TRUE(cellImage(1) == two);
        rs->edit();
        EXPECT_TRUE(cellImage(0) != one) << "the numbers hide while a row is being typed";
        rs->cancel();
        EXPECT_TRUE(cellImage(0) == one);
    }
}

TEST_P(GridTest, MarkedRowsComeBackInMarkingOrder)
{
    grid->markRow(2);
    grid->markRow(0);
    grid->markRow(3);
    // Marks are kept as bookmarks, which name records instead of places; rowOf turns one into its
    // present row.
    const QList<RecordSet::Bookmark> marks = grid->markedBookmarks();
    ASSERT_EQ(marks.size(), 3);
    EXPECT_EQ(rs->rowOf(marks.at(0)), 2);
    EXPECT_EQ(rs->rowOf(marks.at(1)), 0);
    // Taking out the second mark leaves the first and third, still in the order they were set.
    grid->markRow(0, false);
    EXPECT_EQ(grid->markedCount(), 2);
    // Sorting keeps the marks and their order.
    grid->clickTitle(2);
    EXPECT_EQ(grid->markedBookmarks(), (QList<RecordSet::Bookmark>{marks.at(0), marks.at(2)}));
    // The sort may have moved the record, so the highlight is looked for at its new row.
    EXPECT_TRUE(grid->view()->selectionModel()->isRowSelected(rs->rowOf(marks.at(2)), {}));
}

TEST_P(GridTest, CurrentRowFollowsBothWaysAndDoubleClickSignals)
{
    // RecNo 3 is model row 2. Setting the view's index to row 1 below gives RecNo 2 the other way
    // round.
    rs->setRecNo(3);
    EXPECT_EQ(grid->view()->currentIndex().row(), 2);
    grid->view()->setCurrentIndex(grid->model()->index(1, 1));
    EXPECT_EQ(rs->recNo(), 2);
    QSignalSpy spy(grid.get(), &DataGrid::rowDoubleClicked);
    const QRect cell = grid->view()->visualRect(grid->model()->index(3, 2));
    // A real double click starts with a single click, so both are sent. The signal then carries
    // the RecNo, 4 for model row 3.
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toInt(), 4);
}

TEST_P(GridTest, TheHighlightOfTheCurrentRowFollowsItMarkedRowsStay)
{
    struct Case {
        const char *what;
        QList<int> clicked; // rows clicked in turn, Ctrl held from the second on
        int moveTo;         // the record set's new RecNo
        QList<int> marked;  // the marked rows afterwards, in marking order
    };
    // With row 1 alone marked, moving to RecNo 4 takes the mark along to row 3. With rows 1 and 2
    // marked, moving to RecNo 1 makes row 0 current and leaves both marks alone.
    const Case cases[] = {
        {"one clicked row moves with the current row", {1}, 4, {3}},
        {"two marked rows stay", {1, 2}, 1, {1, 2}},
        {"no marked row: none appears", {}, 3, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Marks from the case before would otherwise count in this one.
        grid->clearMarks();
        // A plain click marks one row in place of the others, and a Ctrl click adds to them. The
        // rows are clicked in listed order, since marking order is compared below.
        for (qsizetype i = 0; i < c.clicked.size(); ++i) {
            const QRect cell = grid->view()->visualRect(grid->model()->index(c.clicked.at(i), 2));
            QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              cell.center());
        }
        rs->setRecNo(c.moveTo);
        EXPECT_EQ(grid->view()->currentIndex().row(), c.moveTo - 1);
        QList<int> marked;
        for (RecordSet::Bookmark b : grid->markedBookmarks())
            marked << rs->rowOf(b);
        EXPECT_EQ(marked, c.marked);
        // The view's selection knows nothing of marking order, so both lists are sorted before
        // they are compared.
        QList<int> selected;
        for (const QModelIndex &index : grid->view()->selectionModel()->selectedRows())
            selected << index.row();
        std::sort(selected.begin(), selected.end());
        QList<int> sortedMarks = c.marked;
        std::sort(sortedMarks.begin(), sortedMarks.end());
        EXPECT_EQ(selected, sortedMarks) << "what is highlighted is what is marked";
    }
}

TEST_P(GridTest, InPlaceEditingPostsWhenTheRowChanges)
{
    grid->setReadOnly(false);
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);
    // Column 0 shows a number without a field behind it, so it stays closed to editing even in a
    // writable grid.
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    // setData only opens the edit in the record set. The move to RecNo 2 posts it, and the direct
    // query then proves the name reached the table.
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, 2), u"张三丰"_s, Qt::EditRole));
    EXPECT_EQ(rs->state(), RecordSet::State::Edit);
    rs->setRecNo(2);
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]='001'"_s).toString(), u"张三丰"_s);

    // "abc" is no number for 基本工资, so by the time the current row has been moved a message naming
    // that field must have been shown.
    ScriptedPrompt script;
    grid->model()->setData(grid->model()->index(1, 3), u"abc"_s, Qt::EditRole);
    grid->view()->setCurrentIndex(grid->model()->index(2, 1));
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_TRUE(script.last().text.contains(u"基本工资"_s));
}

TEST_P(GridTest, SnapshotHasTheVisibleColumnsInGridOrder)
{
    // With 姓名 hidden, the snapshot's second column is 基本工资. The two clicks sort 编号 descending, so
    // its first row begins with 004.
    grid->setColumnVisible(2, false);
    grid->clickTitle(1);
    grid->clickTitle(1);
    const GridSnapshot s = grid->snapshot(u"人事档案"_s);
    ASSERT_EQ(s.columns.size(), 2);
    EXPECT_EQ(s.columns.at(1).title, u"基本工资"_s);
    EXPECT_TRUE(s.columns.at(1).numeric);
    ASSERT_EQ(s.rows.size(), 4);
    EXPECT_EQ(s.rows.first().first().toString(), u"004"_s);
}

// Numbers stand at the right unless their column says otherwise, on the
// screen and in the snapshot the exports write.
TEST_P(GridTest, AColumnsOwnAlignmentWinsOverTheNumbersRight)
{
    // The role's value may carry a vertical part as well, so only the horizontal bits are
    // compared.
    auto shown = [&](int column) {
        const QVariant v = grid->model()->data(grid->model()->index(0, column), Qt::TextAlignmentRole);
        return v.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(shown(3), Qt::AlignRight);
    EXPECT_EQ(grid->snapshot().columns.at(2).alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // This is a copy, and changes to it count only once it is passed to setColumns. Its entry 2 is
    // grid column 3 and its entry 0 is grid column 1.
    QList<GridColumn> columns = grid->columns();
    columns[2].alignment = Qt::AlignLeft;
    columns[0].alignment = Qt::AlignHCenter;
    grid->setColumns(columns);
    EXPECT_EQ(shown(3), Qt::AlignLeft);
    EXPECT_EQ(shown(1), Qt::AlignHCenter);
    // 姓名 was given no alignment of its own and holds text, so it stays at the left.
    EXPECT_EQ(shown(2), Qt::AlignLeft);
    EXPECT_EQ(grid->snapshot().columns.at(2).alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(grid->snapshot().columns.at(0).alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

namespace {

// A text drawn right-aligned into a box narrower than it, as a clipped cell is.
class NarrowText : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The box is 30 wide in a wider widget, so it is the box that cuts the text, not the widget's
    // edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawText(QRect(0, 0, 30, height()), Qt::AlignRight | Qt::AlignVCenter, u"296,296.29"_s);
    }
};

} // namespace

// The catcher of painted texts tells a cut text from a whole one.
TEST(PaintedTexts, ATextCutByItsBoxIsNotWhole)
{
    NarrowText widget;
    widget.resize(200, 20);
    const QList<PaintedText> texts = paintedAs(paintedTexts(&widget), u"296,296.29"_s);
    ASSERT_EQ(texts.size(), 1);
    ASSERT_TRUE(texts.first().clip.has_value());
    EXPECT_FALSE(texts.first().whole());
    // Right-aligned text that is too long runs out on the left, so its extent begins before 0.
    EXPECT_LT(texts.first().extent.left(), 0);
}

// A sum wider than its column is painted whole in a smaller font; texts that
// fit keep the footer's own font.
TEST_P(GridTest, AFooterSumWiderThanItsColumnIsPaintedWhole)
{
    // Replacing 004's salary of 0 makes the sum 5,000.75 + 291,295.54 = 296,296.29. The update
    // goes past the record set, so a refresh has to follow.
    db().exec(u"update [人事档案] set [基本工资]=291295.54 where [编号]='004'"_s);
    rs->refresh();
    // The salary column shrinks from 90 to 70, too narrow for this sum in the footer's own size.
    grid->setColumns({{u"编号"_s, u"编号"_s, 80, {}, true, GridColumn::Footer::Text, u"合计"_s},
                      {u"姓名"_s, u"姓名"_s, 70, {}, true, GridColumn::Footer::Count, {}},
                      {u"基本工资"_s, u"基本工资"_s, 70, u",0.00"_s, true, GridColumn::Footer::Sum, {}}});
    ASSERT_EQ(grid->footerText(3), u"296,296.29"_s);
    auto *footer = grid->findChild<FooterBar *>(u"gridFooter"_s);
    ASSERT_NE(footer, nullptr);
    ASSERT_TRUE(footer->isVisible());

    const QList<PaintedText> painted = paintedTexts(footer);
    const QList<PaintedText> sum = paintedAs(painted, u"296,296.29"_s);
    ASSERT_EQ(sum.size(), 1);
    EXPECT_TRUE(sum.first().whole());

    // The footer writes in its widget font made bold; that is the font a text that fits must keep.
    QFont own = footer->font();
    own.setBold(true);
    bool sawSum = false;
    // Each text must fit its area when measured in the font chosen for it. Column 3 alone may have
    // a smaller font, and its painted extent must stay within its own frame, give or take a pixel.
    for (const FooterBar::Cell &cell : footer->cells()) {
        const double advance = QFontMetricsF(cell.font, footer).horizontalAdvance(cell.text);
        EXPECT_LE(advance, cell.textArea.width()) << cell.text.toStdString();
        if (cell.column == 3) {
            sawSum = true;
            EXPECT_EQ(cell.frame.width(), 70);
            EXPECT_LT(cell.font.pointSizeF(), own.pointSizeF());
            // Drawn inside its own cell, not over its neighbours.
            EXPECT_GE(sum.first().extent.left(), cell.frame.left() - 0.5);
            EXPECT_LE(sum.first().extent.right(), cell.frame.right() + 1.5);
        } else {
            EXPECT_EQ(cell.font, own) << cell.text.toStdString();
        }
    }
    // Without this, a footer lacking the sum's cell would pass the loop unnoticed.
    EXPECT_TRUE(sawSum);
    ASSERT_EQ(paintedAs(painted, u"合计"_s).size(), 1);
    EXPECT_EQ(paintedAs(painted, u"合计"_s).first().font.pointSizeF(), own.pointSizeF());
}

// The font of a text that does not fit is the largest that lets it fit, but
// no smaller than the legible size: below that the text needs more room.
TEST(FooterFont, StepsDownToTheLargestSizeThatFitsAndNoFurtherThanLegible)
{
    QFont font;
    font.setPointSizeF(9);
    font.setBold(true);
    const QString text = u"5,880.7858"_s;
    // One pixel more than the text needs, so at this width the font has to come back unchanged.
    const int wide = qCeil(QFontMetricsF(font).horizontalAdvance(text)) + 1;
    EXPECT_EQ(wholeTextFont(text, font, wide, nullptr), font);
    const QFont legible = legibleFont(font, nullptr);
    EXPECT_EQ(legible.pointSizeF(), kLegiblePoints);
    EXPECT_TRUE(legible.bold());
    const int legibleWidth = qCeil(QFontMetricsF(legible).horizontalAdvance(text));
    // From just too narrow at full size, through a width in between and the exact legible width,
    // down to widths that even the legible size cannot fill without running over.
    for (int width : {wide - 2, (wide + legibleWidth) / 2, legibleWidth, legibleWidth - 1, 20}) {
        const QFont smaller = wholeTextFont(text, font, width, nullptr);
        EXPECT_LT(smaller.pointSizeF(), 9) << width;
        EXPECT_GE(smaller.pointSizeF(), kLegiblePoints) << width;
        EXPECT_TRUE(smaller.bold());
        // Below the legible width the answer stays the legible font and the text does not fit; the
        // caller has to find more room.
        if (width < legibleWidth) {
            EXPECT_EQ(smaller, legible) << width;
            continue;
        }
        EXPECT_LE(QFontMetricsF(smaller).horizontalAdvance(text), width) << width;
        // A tenth of a point more must already run over, which shows the chosen size is the
        // largest that fits and not merely one that does.
        QFont larger = smaller;
        larger.setPointSizeF(smaller.pointSizeF() + 0.1);
        EXPECT_GT(QFontMetricsF(larger).horizontalAdvance(text), width) << width;
    }
}

namespace {
// The field names in column order, starting at the first data column, because columns() leaves out
// the row numbers.
QStringList fieldsOf(const DataGrid &grid)
{
    QStringList out;
    for (const GridColumn &c : grid.columns())
        out << c.field;
    return out;
}
} // namespace

// What the operator drags is what columns() reports: the header hands over a
// moved title as sectionMoved and a moved edge as sectionResized.
TEST_P(GridTest, DraggedTitlesAndEdgesReachTheColumnList)
{
    QHeaderView *header = grid->view()->horizontalHeader();
    // Ascending by salary puts 赵六 with 0 on top, which is how the test sees later that the sort
    // outlives the move.
    grid->clickTitle(3);
    header->moveSection(2, 1); // 姓名 before 编号
    EXPECT_EQ(fieldsOf(*grid), (QStringList{u"姓名"_s, u"编号"_s, u"基本工资"_s}));
    // The grid takes the drag into its own column list and sets the header back, so logical and
    // visual positions agree again. The section numbers used from here on are therefore those of
    // the new order.
    EXPECT_EQ(header->visualIndex(1), 1) << "the header shows the model's order again";
    EXPECT_EQ(grid->columnTitle(1), u"姓名"_s);
    EXPECT_EQ(grid->cellText(0, 1), u"赵六"_s) << "the sort of the salary column stays";
    // Footers travel with their columns: the count of 4 is now under grid column 1 and 合计 under
    // column 2.
    EXPECT_EQ(grid->footerText(1), u"4"_s);
    EXPECT_EQ(grid->footerText(2), u"合计"_s);

    // 基本工资 is dropped on place 0, which belongs to the row numbers, so it lands on the nearest
    // place allowed, grid column 1.
    header->moveSection(3, 0); // onto the row numbers: first data column
    EXPECT_EQ(fieldsOf(*grid).first(), u"基本工资"_s);
    EXPECT_EQ(grid->sortMarker(1), DataGrid::SortMarker::Ascending) << "the marker moves with its column";
    header->moveSection(0, 2); // the row numbers stay where they are
    EXPECT_EQ(fieldsOf(*grid), (QStringList{u"基本工资"_s, u"姓名"_s, u"编号"_s}));
    EXPECT_EQ(header->logicalIndex(0), 0);

    // Section 2 is 姓名 by now, which is entry 1 of columns().
    header->resizeSection(2, 133);
    EXPECT_EQ(grid->columns().at(1).width, 133);
    // Reopening the data keeps the dragged layout.
    rs->open(u"select * from [人事档案] order by [编号]"_s);
    EXPECT_EQ(grid->columnWidth(2), 133);
    EXPECT_EQ(grid->columns().at(1).width, 133);
    EXPECT_EQ(grid->snapshot().columns.at(0).title, u"基本工资"_s);

    // Hiding a column does not lose the width it comes back with.
    grid->setColumnVisible(2, false);
    EXPECT_EQ(grid->columns().at(1).width, 133);
    grid->setColumnVisible(2, true);
    EXPECT_EQ(grid->columnWidth(2), 133);
}

TEST_P(GridTest, FrozenTitlesMoveAndResizeToo)
{
    grid->setFrozenColumns(2);
    // The frozen view has a header of its own, so drags on it arrive by another way and still have
    // to change the same column list.
    auto *frozenHeader = grid->view()->findChild<QTableView *>(u"frozenColumns"_s)->horizontalHeader();
    frozenHeader->moveSection(2, 1);
    EXPECT_EQ(fieldsOf(*grid), (QStringList{u"姓名"_s, u"编号"_s, u"基本工资"_s}));
    // 姓名 has just become column 1; the new width must show in the main grid as well as in the
    // list.
    frozenHeader->resizeSection(1, 111);
    EXPECT_EQ(grid->columnWidth(1), 111);
    EXPECT_EQ(grid->columns().at(0).width, 111);
}

TEST_P(GridTest, BoundControlsEditTheCurrentRow)
{
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *pay = new QLineEdit(&form);
    auto *photo = new QLabel(&form);
    photo->resize(60, 80);
    // Each control is filled as soon as it is bound, from the current row, which is 001.
    FieldBindings bindings(rs.get());
    bindings.bind(name, u"姓名"_s);
    bindings.bind(pay, u"基本工资"_s);
    bindings.bind(photo, u"Image"_s);
    EXPECT_EQ(name->text(), u"张三"_s);

    name->setFocus();
    name->selectAll();
    // The typed keys replace the selected name, open an edit and reach the record set before any
    // post. Cancelling then puts the stored name back into the box.
    QTest::keyClicks(name, u"Tom"_s);
    EXPECT_EQ(rs->state(), RecordSet::State::Edit);
    EXPECT_EQ(rs->value(u"姓名"_s).toString(), u"Tom"_s);
    rs->cancel();
    EXPECT_EQ(name->text(), u"张三"_s);

    rs->next();
    EXPECT_EQ(name->text(), u"李四"_s);
    QImage image(32, 40, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    // A label takes no typing, so the picture is handed to the bindings as JPEG bytes.
    bindings.setPicture(u"Image"_s, Jpeg::encode(image));
    // setText does not emit textEdited as typing does, so the box is emptied this way first and
    // the value then typed as an operator would.
    pay->setText(QString());
    QTest::keyClicks(pay, u"950"_s);
    // One post writes both the salary and the picture; each is then read back straight from the
    // table.
    rs->post();
    EXPECT_DOUBLE_EQ(db().scalar(u"select [基本工资] from [人事档案] where [编号]='002'"_s).toDouble(), 950.0);
    const QImage stored = Jpeg::decode(db().scalar(u"select [Image] from [人事档案] where [编号]='002'"_s).toByteArray());
    EXPECT_EQ(stored.size(), QSize(32, 40));
    EXPECT_FALSE(photo->pixmap().isNull());
    // 001 has no picture, so the label must be emptied and not go on showing the one of 002.
    rs->prior();
    EXPECT_TRUE(photo->pixmap().isNull());
}

// Rows: 001 张三 ￥3,000.00 / 002 李四 ￥800.25 / 003 王五 ￥1,200.50 / 004 赵六 ￥0.00.
// Each case starts on a row and looks for its text again and again.
TEST_P(GridTest, FindNextWalksTheMatchesFromTheRowAfterTheCurrentOne)
{
    // A search starts after the current row, goes round the end and tries the current row last.
    // From RecNo 2, "00" is found in rows 2, 3, 0, 1 and 2 again, while the single 李四 leads back
    // to itself. An answer of -1 means nothing was found.
    const struct {
        const char *what;
        int startRecNo;
        QString text;
        QList<int> found; // findNext's answers, in order
    } cases[] = {
        {"the next row down", 1, u"李"_s, {1}},
        {"round to the top", 3, u"张"_s, {0}},
        {"every row holds it: down, then round", 2, u"00"_s, {2, 3, 0, 1, 2}},
        {"a single match ends on itself", 2, u"李四"_s, {1, 1}},
        {"the money as the grid shows it", 1, u"1,200.50"_s, {2}},
        {"not the stored value", 1, u"1200.5"_s, {-1}},
        {"nowhere", 2, u"钱七"_s, {-1, -1}},
        {"an empty text", 3, QString(), {-1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rs->setRecNo(c.startRecNo));
        int recNo = c.startRecNo;
        for (int expected : c.found) {
            EXPECT_EQ(grid->findNext(c.text), expected);
            // A miss must leave the current row alone, so the expected RecNo changes only after a
            // hit.
            if (expected >= 0)
                recNo = expected + 1;
            EXPECT_EQ(rs->recNo(), recNo);
            EXPECT_EQ(grid->view()->currentIndex().row(), recNo - 1);
        }
    }
}

// Only what the grid shows is searched: not the row numbers, not hidden
// columns; Latin letters match in either case.
TEST_P(GridTest, FindNextLooksOnlyAtTheShownColumns)
{
    rs->setRecNo(2);
    rs->setValue(u"姓名"_s, u"Li Si"_s);
    rs->post();
    rs->setRecNo(1);
    EXPECT_EQ(grid->findNext(u"lI s"_s), 1);
    // The only match is the current row itself, so the search goes all the way round and answers
    // with row 1 again.
    EXPECT_EQ(grid->findNext(u"LI"_s), 1);

    // "4" is in 编号 004 and in row number 4 only.
    grid->setColumnVisible(1, false);
    // With 编号 hidden, the one "4" left on the screen is a row number, which does not count. The
    // current record stays at RecNo 2.
    EXPECT_EQ(grid->findNext(u"4"_s), -1);
    EXPECT_EQ(rs->recNo(), 2);
    grid->setColumnVisible(1, true);
    EXPECT_EQ(grid->findNext(u"4"_s), 3);

    // A grid without a record set has to answer "not found" as well.
    grid->setRecordSet(nullptr);
    EXPECT_EQ(grid->findNext(u"4"_s), -1);
}

TEST_P(GridTest, FindDialogOpensOnCtrlFAndReportsWhatIsNotThere)
{
    ScriptedPrompt script;
    grid->view()->setFocus();
    EXPECT_FALSE(grid->findEnabled());
    QTest::keyClick(grid->view(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(grid->findChild<QDialog *>(u"GridFindDialog"_s), nullptr) << "find is off by default";

    grid->setFindEnabled(true);
    QTest::keyClick(grid->view(), Qt::Key_F, Qt::ControlModifier);
    auto *dialog = grid->findChild<QDialog *>(u"GridFindDialog"_s);
    ASSERT_NE(dialog, nullptr);
    // The dialog is a child of the grid, found by its object name, and findDialog() returns the
    // same one.
    EXPECT_EQ(dialog, grid->findDialog());
    EXPECT_TRUE(dialog->isVisible());
    // The grid stays usable while the dialog is open.
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), u"查找"_s);
    auto *text = dialog->findChild<QLineEdit *>(u"findText"_s);
    auto *findButton = dialog->findChild<QPushButton *>(u"findNextButton"_s);
    auto *closeButton = dialog->findChild<QPushButton *>(u"closeFindButton"_s);
    ASSERT_TRUE(text && findButton && closeButton);
    EXPECT_EQ(findButton->text(), u"查找下一个"_s);
    EXPECT_TRUE(findButton->isDefault());
    EXPECT_EQ(closeButton->text(), u"关闭"_s);
    auto *label = dialog->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), u"查找内容："_s);
    EXPECT_EQ(label->buddy(), text);

    // The button and Enter in the box both find the next row holding the text.
    QTest::keyClicks(text, u"00"_s);
    QTest::mouseClick(findButton, Qt::LeftButton);
    EXPECT_EQ(rs->recNo(), 2);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(rs->recNo(), 3);
    EXPECT_TRUE(script.shown().isEmpty());

    text->setText(u"钱七"_s);
    QTest::mouseClick(findButton, Qt::LeftButton);
    // After a miss the current record is where it was, and the one message names the text looked
    // for.
    EXPECT_EQ(rs->recNo(), 3);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"没有找到“钱七”！"_s);
    EXPECT_EQ(script.last().caption, u"查找"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";

    QTest::mouseClick(closeButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // The box is emptied while the dialog is hidden. Ctrl+F must bring back the last text searched
    // for, selected, so that typing replaces it.
    text->clear();
    QTest::keyClick(grid->view(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(text->text(), u"钱七"_s);
    EXPECT_EQ(text->selectedText(), u"钱七"_s);

    // Turned off, the dialog goes and Ctrl+F no longer brings it back.
    grid->setFindEnabled(false);
    EXPECT_FALSE(dialog->isVisible());
    QTest::keyClick(grid->view(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(dialog->isVisible());
}

// The interface table's columns: a read-only name, a width picked from a
// list that also takes typed values, a yes/no picked as 是/否, a check box.
class PickGridTest : public DbTest {
protected:
    // Nothing is inserted here: the tests work on the rows the interface table already has.
    void prepare() override
    {
        rs = std::make_unique<RecordSet>(db());
        rs->open(u"select * from [人事档案界面] order by [编号]"_s);
        grid = std::make_unique<DataGrid>();
        grid->setRecordSet(rs.get());
        grid->setColumns({
            GridColumn{.field = u"列名"_s, .title = u"列名"_s, .readOnly = true, .color = winColor(13106424)},
            GridColumn{.field = u"宽度"_s, .title = u"宽度"_s,
                       .pickList = {u"30"_s, u"40"_s, u"50"_s}},
            GridColumn{.field = u"是否显示"_s, .title = u"是否显示"_s,
                       .pickList = {u"是"_s, u"否"_s}},
            GridColumn{.field = u"查询依据"_s, .title = u"查询依据"_s},
        });
        // Opens the grid as a whole to editing; a column's own readOnly still holds.
        grid->setReadOnly(false);
        grid->resize(600, 300);
        grid->show();
    }
    void TearDown() override
    {
        grid.reset();
        rs.reset();
        DbTest::TearDown();
    }
    // Opens the editor of a cell with F2 as an operator does.
    QWidget *openEditor(int row, int column)
    {
        QTableView *view = grid->view();
        view->setCurrentIndex(grid->model()->index(row, column));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        // An open editor is a direct, visible child of the viewport. If F2 opened none, the result
        // is nullptr, which the read-only test relies on.
        for (QWidget *w : view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    // Confirms the open editor with Enter; the view takes it back once events are handled.
    void confirm(QWidget *editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // processEvents leaves deferred deletions undone. Without this line the closed editor
        // would remain a child of the viewport.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A column name cannot be bound as a parameter, so it is put into the SQL text, while the
    // row's number is bound. The value comes from the table, so an edit not yet posted does not
    // show.
    QVariant stored(const char *field, int number)
    {
        return db().scalar(u"select [%1] from [人事档案界面] where [编号]=?"_s.arg(QString::fromUtf8(field)), {number});
    }

    std::unique_ptr<RecordSet> rs;
    std::unique_ptr<DataGrid> grid;
};
KORVAN_ENGINES(PickGridTest);

TEST_P(PickGridTest, AReadOnlyColumnRefusesEditing)
{
    ModelWatch watch(grid->model());
    const QModelIndex name = grid->model()->index(0, 1);
    EXPECT_FALSE(grid->model()->flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->model()->setData(name, u"改名"_s, Qt::EditRole));
    // Neither F2 nor plain typing may open an editor here, and the record set must stay in Browse.
    EXPECT_EQ(openEditor(0, 1), nullptr);
    QTest::keyClicks(grid->view(), u"abc"_s);
    EXPECT_EQ(rs->state(), RecordSet::State::Browse);
    EXPECT_EQ(grid->cellText(0, 1), u"编号"_s);
    // Its own colour on every row, instead of the stripes.
    EXPECT_EQ(grid->cellBackground(0, 1), winColor(13106424));
    EXPECT_EQ(grid->cellBackground(1, 1), winColor(13106424));
    // The column's colour ends at the column: its neighbour in the same row does not take it.
    EXPECT_NE(grid->cellBackground(0, 2), winColor(13106424));
    // The other columns of the row still take edits.
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(watch.take().isEmpty());
}

TEST_P(PickGridTest, APickListColumnOffersItsChoices)
{
    auto *widths = qobject_cast<QComboBox *>(openEditor(0, 2));
    ASSERT_NE(widths, nullptr);
    EXPECT_EQ(widths->objectName(), u"gridPickList"_s);
    QStringList items;
    for (int i = 0; i < widths->count(); ++i)
        items << widths->itemText(i);
    EXPECT_EQ(items, (QStringList{u"30"_s, u"40"_s, u"50"_s}));
    EXPECT_TRUE(widths->isEditable());
    // Index 1 is "40". Enter only opens the record's edit; moving to RecNo 2 posts it, and only
    // then can it be read from the table.
    widths->setCurrentIndex(1);
    confirm(widths);
    EXPECT_EQ(rs->state(), RecordSet::State::Edit);
    rs->setRecNo(2);
    EXPECT_EQ(stored("宽度", 1).toInt(), 40);

    // A value outside the list may still be typed.
    auto *typed = qobject_cast<QComboBox *>(openEditor(1, 2));
    ASSERT_NE(typed, nullptr);
    typed->setEditText(u"65"_s);
    confirm(typed);
    rs->setRecNo(1);
    EXPECT_EQ(stored("宽度", 2).toInt(), 65);
}

TEST_P(PickGridTest, AYesNoPickListShowsAndStoresItsWords)
{
    // The same kind of yes/no value has two faces: with a pick list it is an editable text without
    // a check state, and without one, as in column 4, it is a check box.
    const QModelIndex shown = grid->model()->index(0, 3);
    EXPECT_EQ(grid->cellText(0, 3), u"是"_s);
    EXPECT_FALSE(shown.data(Qt::CheckStateRole).isValid());
    EXPECT_TRUE(grid->model()->flags(shown) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->model()->flags(shown) & Qt::ItemIsUserCheckable);
    // Without a list a yes/no stays a check box.
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 4)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(grid->model()->index(0, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    auto *choice = qobject_cast<QComboBox *>(openEditor(0, 3));
    ASSERT_NE(choice, nullptr);
    // Unlike the widths, a yes/no offers its two words only, so nothing else can be typed.
    EXPECT_FALSE(choice->isEditable());
    EXPECT_EQ(choice->currentText(), u"是"_s);
    EXPECT_EQ(choice->count(), 2);
    // Index 1 is 否, which is stored as false once the row is left.
    choice->setCurrentIndex(1);
    confirm(choice);
    EXPECT_EQ(grid->cellText(0, 3), u"否"_s);
    rs->setRecNo(2);
    EXPECT_FALSE(stored("是否显示", 1).toBool());

    // Only the list's words stand for yes and no.
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(1, 3), u"也许"_s, Qt::EditRole));
    // A refused word must not leave an edit open behind it.
    EXPECT_EQ(rs->state(), RecordSet::State::Browse);
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(1, 3), u"否"_s, Qt::EditRole));
    rs->post();
    EXPECT_FALSE(stored("是否显示", 2).toBool());
}

TEST(Jpeg, RoundTripAndRefusal)
{
    QImage image(20, 10, QImage::Format_RGB888);
    image.fill(QColor(200, 10, 10));
    const QByteArray bytes = Jpeg::encode(image);
    // FF D8 are the two bytes every JPEG stream begins with.
    ASSERT_TRUE(bytes.startsWith("\xFF\xD8"));
    const QImage back = Jpeg::decode(bytes);
    ASSERT_EQ(back.size(), QSize(20, 10));
    // JPEG is lossy, so the red of 200 may come back up to 8 away.
    EXPECT_NEAR(back.pixelColor(5, 5).red(), 200, 8);
    // Bytes that are no JPEG give a null image, which callers can test for.
    EXPECT_TRUE(Jpeg::decode(QByteArray("not a picture at all")).isNull());
}

} // namespace
