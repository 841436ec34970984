// A list over archive columns laid out by the archive's interface table at
// every showing, through the module's show hook.
#include "modules.h"

#include "frame/frame_fixture.h"
#include "frame/records/archivetitles.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"

namespace {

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
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]='工号',[宽度]=66 where [列名]='编号'"));
    db().exec(QStringLiteral("update [人事档案界面] set [是否显示]=") + db().dialect().boolLiteral(false)
              + QStringLiteral(" where [列名]='性别'"));
    db().exec(QStringLiteral("update [人事档案界面] set [宽度]=null where [列名]='姓名'"));
    RecordModule module = bareTransferModule();
    module.table = QStringLiteral("员工离职");
    module.columns = {GridColumn{.field = QStringLiteral("编号"), .title = QStringLiteral("编号"), .width = 50},
                      GridColumn{.field = QStringLiteral("姓名"), .title = QStringLiteral("名"), .width = 55},
                      GridColumn{.field = QStringLiteral("性别"), .title = QStringLiteral("性别"), .width = 40},
                      GridColumn{.field = QStringLiteral("离职类型"), .title = QStringLiteral("类型"), .width = 77}};
    int shows = 0;
    module.onShow = [&shows](Db &db, DataGrid &grid) {
        ++shows;
        applyArchiveTitles(db, grid);
    };
    RecordListForm list(windows->context(), module, QStringLiteral("TfrmLiZhi"));
    list.preload();
    EXPECT_EQ(shows, 1);
    DataGrid *grid = list.grid();
    EXPECT_EQ(grid->columnTitle(1), QStringLiteral("工号"));
    EXPECT_EQ(grid->columnWidth(1), 66);
    EXPECT_EQ(grid->columnTitle(2), QStringLiteral("姓名"));
    EXPECT_EQ(grid->columnWidth(2), 55) << "a width that is no number keeps the column's";
    EXPECT_FALSE(grid->isColumnVisible(3));
    EXPECT_EQ(grid->columnTitle(4), QStringLiteral("类型")) << "no row names it: as designed";
    EXPECT_EQ(grid->columnWidth(4), 77);

    // The next showing reads the table again.
    db().exec(QStringLiteral("update [人事档案界面] set [是否显示]=") + db().dialect().boolLiteral(true)
              + QStringLiteral(" where [列名]='性别'"));
    list.preload();
    EXPECT_EQ(shows, 2);
    EXPECT_TRUE(grid->isColumnVisible(3));
}

} // namespace
