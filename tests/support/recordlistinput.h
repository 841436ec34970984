#pragma once

// A record list window driven as the operator drives it: the list in manage
// mode, the employees the picker hands over, the edit window of 添加, 单个修改
// or 批量修改 with the test's actions in it, and a box left for another.
#include "frame/dialogs/dialogtest.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"

#include <QToolButton>

#include <functional>

namespace RecordListInput {

// The list window `name` in manage mode over every row of `table`.
inline RecordListForm *manageList(WindowRegistry &windows, const QString &name, const QString &table)
{
    auto *list = windows.as<RecordListForm>(name);
    list->setListMode(ListMode::lmManage);
    list->openList(QStringLiteral("select * from [%1] order by [编号]").arg(table));
    return list;
}

// The employees the picker hands over to admin, in this order.
inline void pickEmployees(Db &db, const QStringList &numbers)
{
    db.exec(QStringLiteral("delete from [选择员工]"));
    for (const QString &n : numbers)
        db.exec(QStringLiteral("insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[操作员]) "
                               "select [编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],'admin' "
                               "from [人事档案] where [编号]=?"),
                {n});
}

// The list's add button (SpeedButton1); `act` runs in the shown edit window.
inline void add(RecordListForm *list, const std::function<void(RecordEditForm &)> &act)
{
    whenShown(list->editForm(), [&] { act(*list->editForm()); });
    list->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
}

// The current row in the edit window of 单个修改 or 批量修改.
inline void modify(RecordListForm *list, bool batch, const std::function<void(RecordEditForm &)> &act)
{
    whenShown(list->editForm(), [&] { act(*list->editForm()); });
    if (batch)
        list->batchEdit();
    else
        list->editRecord();
}

// The operator leaves `box` for another box of the active window.
inline void leave(QWidget *box, QWidget *next)
{
    QWidget *window = box->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    box->setFocus(Qt::TabFocusReason);
    next->setFocus(Qt::TabFocusReason);
}

} // namespace RecordListInput
