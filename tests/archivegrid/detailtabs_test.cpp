// The archive window's lower tabs of the personnel-affairs modules list the
// current employee's rows only to an operator holding the module's 管理 or
// 查询 right, as the record form's page of the same title does.
#include "affairs/navigators.h"
#include "archive/addRenShiDlg.h"
#include "archivegrid/archivewindow_fixture.h"
#include "platform/ui/datagrid.h"
#include "support/gridtexts.h"
#include "support/paintedtexts.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Adds the employee record form to the window registry of ArchiveGrid, so that one test can hold
// the window's lower tabs and the form's pages to the same rule.
class ArchiveDetailTabs : public ArchiveGrid {
protected:
    void prepare() override
    {
        // The base setup runs first, because the registration below dereferences the registry
        // pointer.
        ArchiveGrid::prepare();
        registerArchiveRecordForm(*windows, affairsStartingValues());
    }

    // The texts the grid's cells paint, its titles left out.
    static QStringList drawnCells(DataGrid *grid)
    {
        QStringList out;
        // Only the viewport is painted. Qt's table headers are separate widgets beside it, so an
        // empty result means that no cell drew any text.
        for (const PaintedText &t : paintedTexts(grid->view()->viewport()))
            out << t.text;
        return out;
    }
    // Matches part of a painted text, whereas QStringList::contains() needs the whole text of a
    // cell to be equal.
    static bool drawnContains(const QStringList &drawn, const QString &text)
    {
        for (const QString &t : drawn) {
            if (t.contains(text))
                return true;
        }
        return false;
    }
    // Sends a real mouse click to the middle of the first tab with this title. A missing title is
    // recorded as a failure but does not end the test, so callers that depend on the tab assert
    // the current one afterwards.
    void clickTab(QTabBar *tabs, const QString &title)
    {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == title) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "no tab " << title.toStdString();
    }
};
KORVAN_ENGINES(ArchiveDetailTabs);

TEST_P(ArchiveDetailTabs, AModulesTabListsRowsOnlyWithItsManageOrQueryRight)
{
    // The two rights are tried one at a time, since either alone must be enough to list the rows.
    enum class Holds { Manage, Query, Neither };
    // One module under test. The two flags are pointers to members of OperatorState, so the loop
    // can set any module's rights through dm.op without a branch for each module.
    struct Tab {
        const char *title;
        const char *table;
        RightFlag manage;
        RightFlag query;
        // A column the tab shows first, and the row's text there before its number.
        const char *column;
        // Prefix of the marker text, which keeps the modules apart: "HT" gives "HT-1002" for the
        // contract row of employee 1002.
        const char *code;
    };
    using O = OperatorState;
    const Tab tabs[] = {
        {"合同信息", "合同管理", &O::rightHtMan, &O::rightHtFind, "职称", "HT"},
        {"保险记录", "保险管理", &O::rightBxMan, &O::rightBxFind, "职务", "BX"},
        {"调动记录", "员工调动", &O::rightDdMan, &O::rightDdFind, "原部门", "DD"},
        {"培训记录", "培训管理", &O::rightPxMan, &O::rightPxFind, "职称", "PX"},
        {"奖惩记录", "奖惩管理", &O::rightJcMan, &O::rightJcFind, "职务", "JC"},
        {"考核记录", "考核管理", &O::rightKhMan, &O::rightKhFind, "职务", "KH"},
        {"证照资料", "证照管理", &O::rightZzMan, &O::rightZzFind, "职务", "ZZ"},
    };
    for (const Tab &tab : tabs) {
        const QString marker = QLatin1String(tab.code) + u"-1002"_s;
        // Table and column names cannot be bound as SQL parameters, so they are put into the text
        // by arg(). The marker itself is bound to the question mark.
        db().exec(u"insert into [%1] ([员工编号],[员工姓名],[%2]) values ('1002','王小明',?)"_s.arg(u8(tab.table), u8(tab.column)),
                  {marker});
        // Another employee's row, never listed on 1002's tab.
        db().exec(u"insert into [%1] ([员工编号],[员工姓名],[%2]) values ('1003','张三',?)"_s.arg(u8(tab.table), u8(tab.column)),
                  {QLatin1String(tab.code) + u"-1003"_s});
    }
    // The transfer carries the pay before and after.
    db().exec(u"update [员工调动] set [原基本工资]=3170,[新基本工资]=3680"_s);

    TfrmRenShiMan *w = window();
    w->ADOQuery1().setRecNo(2);
    // Every marker expected below belongs to 1002, so the test stops here if the second record is
    // another employee.
    ASSERT_EQ(w->curEmpNo(), u"1002"_s);
    auto *tabBar = w->findChild<QTabBar *>(u"PageControl1"_s);
    auto *detail = w->findChild<DataGrid *>(u"DBGridEh2"_s);
    ASSERT_NE(tabBar, nullptr);
    ASSERT_NE(detail, nullptr);
    // Counted before any right is changed, to show later that losing a right does not remove a
    // tab.
    const int tabCount = tabBar->count();

    auto *form = windows->as<TfrmAddRenShi>(u"TfrmAddRenShi"_s);
    // The form works on the window's own record set, so both show employee 1002.
    form->bindArchive(w->ADOQuery1());
    form->show();

    for (const Tab &tab : tabs) {
        for (const Holds holds : {Holds::Manage, Holds::Query, Holds::Neither}) {
            const std::string label = std::string(tab.title) + (holds == Holds::Manage ? " 管理" : holds == Holds::Query ? " 查询" : " neither");
            // Rights are cleared for all seven modules, not just this one. Otherwise a flag left
            // from the previous round could list the rows and hide a mistake in the module being
            // tested.
            for (const Tab &t : tabs)
                dm.op.*t.manage = dm.op.*t.query = false;
            if (holds == Holds::Manage)
                dm.op.*tab.manage = true;
            else if (holds == Holds::Query)
                dm.op.*tab.query = true;
            const bool shown = holds != Holds::Neither;
            const QString marker = QLatin1String(tab.code) + u"-1002"_s;

            // The archive window: the tab chosen from 基本资料, as the operator clicks it.
            clickTab(tabBar, u"基本资料"_s);
            // Going by way of 基本资料 matters from the second round on: the module's tab is then
            // already current, and QTabBar reports no change when the current tab is clicked, so
            // the new rights would not be applied.
            clickTab(tabBar, u8(tab.title));
            ASSERT_EQ(tabBar->tabText(tabBar->currentIndex()), u8(tab.title)) << label;
            // Without the right the tab must still be there, enabled and showing its grid, and no
            // message may appear. Only the rows are missing.
            EXPECT_EQ(tabBar->count(), tabCount) << label;
            EXPECT_TRUE(tabBar->isTabEnabled(tabBar->currentIndex())) << label;
            EXPECT_TRUE(detail->isVisible()) << label;
            EXPECT_TRUE(script.shown().isEmpty()) << label;
            // The tab keeps its columns either way.
            EXPECT_GT(detail->columnOf(u8(tab.column)), 0) << label;
            const QStringList drawn = drawnCells(detail);
            if (shown) {
                // The row is checked in the grid's contents and again in what is painted, since a
                // row can be held without being visible.
                EXPECT_EQ(gridRows(detail).size(), 1) << label;
                EXPECT_EQ(wholeRowsShown(detail), 1) << label;
                EXPECT_TRUE(drawn.contains(marker)) << label << ": " << drawn.join(u'/').toStdString();
                EXPECT_FALSE(drawnContains(drawn, QLatin1String(tab.code) + u"-1003"_s)) << label;
            } else {
                EXPECT_EQ(gridRows(detail), QStringList{}) << label;
                EXPECT_EQ(wholeRowsShown(detail), 0) << label;
                EXPECT_EQ(drawn, QStringList{}) << label;
            }
            // Without a right there is no first row, so value(0) gives an empty string and both
            // searches fail, which equals shown being false. With a right both 3170 and 3680 must
            // be present; one alone fails the check.
            if (u8(tab.table) == u"员工调动"_s) {
                const QString row = gridRows(detail).value(0);
                EXPECT_EQ(row.contains(u"3170"_s) && row.contains(u"3680"_s), shown) << label << ": " << row.toStdString();
            }

            // The record form's page of the same title, by the same rule.
            QTabWidget *pages = form->pages();
            // Starting from page 0 makes the selection below a real page change, as with the tabs
            // above. If no page has the title, page 0 stays current and the assertion after the
            // loop stops the test.
            pages->setCurrentIndex(0);
            for (int i = 0; i < pages->count(); ++i) {
                if (pages->tabText(i) == u8(tab.title))
                    pages->setCurrentIndex(i);
            }
            ASSERT_EQ(pages->tabText(pages->currentIndex()), u8(tab.title)) << label;
            DataGrid *page = form->subRecordGrid();
            EXPECT_TRUE(page->isVisible()) << label;
            const QStringList pageDrawn = drawnCells(page);
            if (shown) {
                EXPECT_EQ(page->recordSet()->recordCount(), 1) << label;
                EXPECT_TRUE(drawnContains(pageDrawn, marker)) << label << ": " << pageDrawn.join(u'/').toStdString();
            } else {
                EXPECT_EQ(page->recordSet()->recordCount(), 0) << label;
                EXPECT_EQ(pageDrawn, QStringList{}) << label;
            }
        }
    }
    form->hide();
}

// An employee numbered '0' keeps his rows from an operator without the
// module's rights too: the tab's query of no rows matches no number.
TEST_P(ArchiveDetailTabs, NoRowsMeansNoneEvenForTheNumberZero)
{
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('0','零号','总公司\\生产部')"_s);
    db().exec(u"insert into [合同管理] ([员工编号],[员工姓名],[职称]) values ('0','零号','HT-0')"_s);
    TfrmRenShiMan *w = window();
    w->ADOQuery1().setRecNo(1);
    // Guards the premise that '0' comes first in the list. With another employee current, the
    // empty grid below would prove nothing.
    ASSERT_EQ(w->curEmpNo(), u"0"_s);
    auto *tabBar = w->findChild<QTabBar *>(u"PageControl1"_s);
    auto *detail = w->findChild<DataGrid *>(u"DBGridEh2"_s);
    clickTab(tabBar, u"合同信息"_s);
    // No contract right has been granted in this test so far. A query that looked for number 0 in
    // order to find nothing would list HT-0 here.
    EXPECT_EQ(gridRows(detail), QStringList{});
    EXPECT_EQ(drawnCells(detail), QStringList{});
    // The counter-check: with the query right alone the same row appears, so it was there to be
    // found. The tab has to be left and chosen again for the new right to take effect.
    dm.op.rightHtFind = true;
    clickTab(tabBar, u"基本资料"_s);
    clickTab(tabBar, u"合同信息"_s);
    EXPECT_TRUE(drawnCells(detail).contains(u"HT-0"_s));
}

} // namespace
