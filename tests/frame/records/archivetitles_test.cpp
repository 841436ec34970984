// A list over archive columns laid out by the archive's interface table at
// every showing, through the module's show hook.
#include "modules.h"

#include "frame/frame_fixture.h"
#include "frame/records/archivetitles.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"

using namespace Qt::StringLiterals;

namespace {

// Checks that titles, widths and visibility stored in [人事档案界面] reach the grid columns whose field
// they name. The test edits those rows, and each preload of the list runs the module's onShow
// hook, which calls applyArchiveTitles on the grid. The window registry is created after sign-in
// and released before the base class tears down.
class ArchiveTitles : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }
    std::unique_ptr<WindowRegistry> windows;
};
KORVAN_ENGINES(ArchiveTitles);

TEST_P(ArchiveTitles, EachNamedColumnFollowsTheTableAtEveryShowing)
{
    db().exec(u"update [人事档案界面] set [标题名]='工号',[宽度]=66 where [列名]='编号'"_s);
    db().exec(u"update [人事档案界面] set [是否显示]="_s + db().dialect().boolLiteral(false)
              + u" where [列名]='性别'"_s);
    db().exec(u"update [人事档案界面] set [宽度]=null where [列名]='姓名'"_s);
    RecordModule module = bareTransferModule();
    module.table = u"员工离职"_s;
    // The module's widths differ from the stored 66, so each number expected below tells whether
    // it came from the table or from the module.
    module.columns = {GridColumn{.field = u"编号"_s, .title = u"编号"_s, .width = 50},
                      GridColumn{.field = u"姓名"_s, .title = u"名"_s, .width = 55},
                      GridColumn{.field = u"性别"_s, .title = u"性别"_s, .width = 40},
                      GridColumn{.field = u"离职类型"_s, .title = u"类型"_s, .width = 77}};
    // The hook holds a reference to this counter, so it is declared before the list and outlives
    // it.
    int shows = 0;
    module.onShow = [&shows](Db &db, DataGrid &grid) {
        ++shows;
        applyArchiveTitles(db, grid);
    };
    RecordListForm list(windows->context(), module, u"TfrmLiZhi"_s);
    list.preload();
    EXPECT_EQ(shows, 1);
    DataGrid *grid = list.grid();
    EXPECT_EQ(grid->columnTitle(1), u"工号"_s);
    EXPECT_EQ(grid->columnWidth(1), 66);
    // Title and width are taken separately: the null width leaves 55 in place while the title 名
    // still gives way to the stored one.
    EXPECT_EQ(grid->columnTitle(2), u"姓名"_s);
    EXPECT_EQ(grid->columnWidth(2), 55) << "a width that is no number keeps the column's";
    EXPECT_FALSE(grid->isColumnVisible(3));
    EXPECT_EQ(grid->columnTitle(4), u"类型"_s) << "no row names it: as designed";
    EXPECT_EQ(grid->columnWidth(4), 77);

    // The next showing reads the table again.
    db().exec(u"update [人事档案界面] set [是否显示]="_s + db().dialect().boolLiteral(true)
              + u" where [列名]='性别'"_s);
    // No new form is built, so the column's return proves that the hook ran again on the same
    // grid.
    list.preload();
    EXPECT_EQ(shows, 2);
    EXPECT_TRUE(grid->isColumnVisible(3));
}

} // namespace
