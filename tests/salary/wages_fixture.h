#pragma once

// The wage windows as an operator drives them: admin signed in to
// 总公司\生产部 on 2024-06-15, the salary pages registered, three workers in
// the archive, and the employee picker handing over the picks the test
// wrote into [选择员工].
#include "setup_fixture.h"

#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "platform/ui/datagrid.h"

#include <QDateTime>
#include <QPushButton>
#include <QToolButton>

class WageWindows : public SalarySetup {
protected:
    void prepare() override
    {
        SalarySetup::prepare();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
        services = RecordServices::current();
        RecordServices::current().pickEmployees = [] { return true; };
        db().exec(S("insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]) values "
                    "('1001','张三','总公司\\生产部','工人','技师','车工','一级','110101199001011234'),"
                    "('1002','李四','总公司\\生产部','组长','助工','钳工','二级','110101199002021234'),"
                    "('1003','王五','总公司\\生产部','工人',null,'焊工','三级','110101199003031234')"));
    }
    void TearDown() override
    {
        RecordServices::current() = services;
        SalarySetup::TearDown();
        clock.reset();
    }

    // The list window `window` in manage mode over every row of `table`.
    RecordListForm *manageList(const char *window, const char *table)
    {
        auto *list = windows->as<RecordListForm>(S::fromLatin1(window));
        list->setListMode(ListMode::lmManage);
        list->openList(S("select * from [%1] order by [编号]").arg(S::fromUtf8(table)));
        return list;
    }
    // The employees the picker hands over, in this order.
    void pick(const QStringList &numbers)
    {
        db().exec(S("delete from [选择员工]"));
        for (const S &n : numbers)
            db().exec(S("insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[操作员]) "
                        "select [编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],'admin' from [人事档案] where [编号]=?"),
                      {n});
    }
    // The list's add button for the picked `numbers`; `act` runs in the shown edit window.
    void add(RecordListForm *list, const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        pick(numbers);
        whenShown(list->editForm(), [&] { act(*list->editForm()); });
        list->findChild<QToolButton *>(S("SpeedButton1"))->click();
    }
    // The current row in the edit window of 单个修改 or 批量修改.
    void modify(RecordListForm *list, bool batch, const std::function<void(RecordEditForm &)> &act)
    {
        whenShown(list->editForm(), [&] { act(*list->editForm()); });
        if (batch)
            list->batchEdit();
        else
            list->editRecord();
    }
    static QLineEdit *line(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(S::fromLatin1(name)); }
    static void save(RecordEditForm &e) { e.findChild<QPushButton *>(S("BitBtn1"))->click(); }
    // The operator leaves `box` for another box of the active window.
    static void leave(QWidget *box, QWidget *next)
    {
        QWidget *window = box->window();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        box->setFocus(Qt::TabFocusReason);
        next->setFocus(Qt::TabFocusReason);
    }
    QStringList rows(const char *table, const QStringList &columns)
    {
        return tableRows(db(), S::fromUtf8(table), columns, S("order by [编号]"));
    }

    std::unique_ptr<FixedClock> clock;
    RecordServices services;
};
