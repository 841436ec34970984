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
#include "support/recordlistinput.h"
#include "support/scopedrecordservices.h"

#include <QDateTime>
#include <QPushButton>
#include <QToolButton>

class WageWindows : public SalarySetup {
protected:
    void prepare() override
    {
        SalarySetup::prepare();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
        RecordServices::current().pickEmployees = [] { return true; };
        db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]) values "
                    "('1001','张三','总公司\\生产部','工人','技师','车工','一级','110101199001011234'),"
                    "('1002','李四','总公司\\生产部','组长','助工','钳工','二级','110101199002021234'),"
                    "('1003','王五','总公司\\生产部','工人',null,'焊工','三级','110101199003031234')"));
    }
    void TearDown() override
    {
        SalarySetup::TearDown();
        clock.reset();
    }

    // The list window `window` in manage mode over every row of `table`.
    RecordListForm *manageList(const char *window, const char *table)
    {
        return RecordListInput::manageList(*windows, QString::fromLatin1(window), QString::fromUtf8(table));
    }
    // The employees the picker hands over, in this order.
    void pick(const QStringList &numbers) { RecordListInput::pickEmployees(db(), numbers); }
    // The list's add button for the picked `numbers`; `act` runs in the shown edit window.
    void add(RecordListForm *list, const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        pick(numbers);
        RecordListInput::add(list, act);
    }
    // The current row in the edit window of 单个修改 or 批量修改.
    void modify(RecordListForm *list, bool batch, const std::function<void(RecordEditForm &)> &act)
    {
        RecordListInput::modify(list, batch, act);
    }
    static QLineEdit *line(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static void save(RecordEditForm &e) { e.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click(); }
    static void leave(QWidget *box, QWidget *next) { RecordListInput::leave(box, next); }
    QStringList rows(const char *table, const QStringList &columns)
    {
        return tableRows(db(), QString::fromUtf8(table), columns, QStringLiteral("order by [编号]"));
    }

    std::unique_ptr<FixedClock> clock;
    ScopedRecordServices services;
};
