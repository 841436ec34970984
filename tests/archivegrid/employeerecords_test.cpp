// The archive window's print menu opens a module's list window on the current
// employee's rows: the module's own window, with its add, modify and delete
// buttons, shown modally; a save there shows in the archive afterwards.
#include "archivewindow_fixture.h"

#include "affairs/navigators.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "platform/ui/datagrid.h"
#include "support/scopedrecordservices.h"
#include "support/widgets.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class EmployeeRecordLists : public ArchiveGrid {
protected:
    void prepare() override
    {
        ArchiveGrid::prepare();
        // An operator who manages each module.
        grantAllRights();
        registerAffairsPages(*windows);
        for (const char *table : {"员工调动", "合同管理", "培训管理", "奖惩管理", "考核管理", "证照管理", "保险管理"}) {
            const QString t = QString::fromUtf8(table);
            // One row of the employee shown first and one of another employee.
            db().exec(u"insert into [%1] ([员工编号],[员工姓名],[所属部门]) values "
                        "('1002','王小明','总公司\\生产部'),('1003','张三','总公司\\生产部')"_s
                          .arg(t));
        }
    }
    ScopedRecordServices services;
};
KORVAN_ENGINES(EmployeeRecordLists);

TEST_P(EmployeeRecordLists, EachItemOpensItsModuleListOnTheCurrentEmployeesRows)
{
    struct Case {
        const char *item;
        const char *objectName;
        const char *window;
        const char *caption;
    };
    const Case cases[] = {
        {"调动记录报表", "transferRecords", "TfrmDiaoDong", "员工调动管理"},
        {"合同记录报表", "contractRecords", "TfrmHeTong", "合同管理"},
        {"培训记录报表", "trainingRecords", "TfrmPeiXun", "培训管理"},
        {"奖惩记录报表", "rewardRecords", "TfrmJiangCheng", "奖惩管理"},
        {"考核记录报表", "assessmentRecords", "TfrmKaohe", "考核管理"},
        {"证照资料报表", "certificateRecords", "TfrmZhengZhao", "证照管理"},
        {"保险记录报表", "insuranceRecords", "TfrmBaoXian", "保险管理"},
    };
    TfrmRenShiMan *w = window();
    auto *menu = w->findChild<QMenu *>(u"PopupMenu2"_s);
    ASSERT_NE(menu, nullptr);
    w->ADOQuery1().locate(u"编号"_s, u"1002"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        QAction *item = nullptr;
        for (QAction *a : menu->actions())
            item = a->objectName() == QString::fromLatin1(c.objectName) ? a : item;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf8(c.item));
        auto *list = windows->as<RecordListForm>(QString::fromLatin1(c.window));
        bool shown = false;
        whenShown(list, [&] {
            shown = true;
            EXPECT_TRUE(list->isModal());
            EXPECT_EQ(list->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(list->recordSet().recordCount(), 1);
            EXPECT_EQ(list->recordSet().value(u"员工编号"_s).toString(), u"1002"_s);
            // The full toolbar: its add, modify and delete buttons.
            auto *toolbar = list->findChild<QWidget *>(u"Image1"_s);
            ASSERT_NE(toolbar, nullptr);
            EXPECT_TRUE(toolbar->isVisible());
            QStringList captions;
            for (const QToolButton *b : toolbar->findChildren<QToolButton *>())
                captions << b->text();
            const QString bar = captions.join(u" "_s);
            EXPECT_TRUE(bar.contains(u"添加"_s) || bar.contains(u"新签"_s)) << bar.toStdString();
            for (const char *word : {"修改", "删除"})
                EXPECT_TRUE(bar.contains(QString::fromUtf8(word))) << word << " in " << bar.toStdString();
            list->reject();
        });
        item->trigger();
        EXPECT_TRUE(shown);
    }
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u" / "_s).toStdString();

    // What a save in the list changed in the archive (a transfer's new
    // department) shows when it closes, on the same employee.
    auto *transfers = windows->as<RecordListForm>(u"TfrmDiaoDong"_s);
    whenShown(transfers, [&] {
        db().exec(u"update [人事档案] set [职务]='组长' where [编号]='1002'"_s);
        transfers->reject();
    });
    for (QAction *a : menu->actions()) {
        if (a->objectName() == u"transferRecords"_s)
            a->trigger();
    }
    EXPECT_EQ(w->ADOQuery1().value(u"编号"_s).toString(), u"1002"_s);
    EXPECT_EQ(w->ADOQuery1().value(u"职务"_s).toString(), u"组长"_s);
}

} // namespace
