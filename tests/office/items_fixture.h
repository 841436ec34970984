#pragma once

// The office items as an operator drives them: admin signed in to
// 总公司\生产部 on 2024-06-15 with the print right, the item windows
// registered, four employees in the archive, and the employee picker handing
// over the picks the test wrote into [选择员工].
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "office/itemissues.h"
#include "office/items.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/waitwindow.h"
#include "support/recordlistinput.h"
#include "support/scopedrecordservices.h"
#include "support/tablerows.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

class OfficeItems : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        dm.op.rightPrint = true;
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
        windows = std::make_unique<WindowRegistry>(dm);
        registerItems(*windows);
        registerItemIssues(*windows);
        RecordServices::current().pickEmployees = [] { return true; };
        db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门]) values "
                    "('1001','张三','总公司\\生产部'),('1002','李四','总公司\\生产部'),"
                    "('1003','王五','总公司\\生产部'),('1004','赵六','总公司\\生产部\\一组')"));
    }
    void TearDown() override
    {
        windows.reset();
        clock.reset();
        DataModuleTest::TearDown();
    }

    void addItem(const QString &number, double price, double quantity, const QString &keep, const QString &type = QStringLiteral("文具"))
    {
        db().exec(QStringLiteral("insert into [物品管理] ([物品编号],[物品名称],[物品类型],[单价],[数量],[金额],[计算库存]) values (?,?,?,?,?,?,?)"),
                  {number, number + QStringLiteral("名"), type, price, quantity, price * quantity, keep});
    }
    double stock(const QString &number)
    {
        return db().scalar(QStringLiteral("select [数量] from [物品管理] where [物品编号]=?"), {number}).toDouble();
    }
    // The employees the picker hands over, in this order.
    void pick(const QStringList &numbers) { RecordListInput::pickEmployees(db(), numbers); }
    // The list `name` in manage mode over every row of its table.
    RecordListForm *list(const QString &name, const QString &table) { return RecordListInput::manageList(*windows, name, table); }
    // The list's add button for the picked `numbers`; `act` runs in the shown edit window.
    void add(RecordListForm *l, const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        pick(numbers);
        RecordListInput::add(l, act);
    }
    void modify(RecordListForm *l, bool batch, const std::function<void(RecordEditForm &)> &act)
    {
        RecordListInput::modify(l, batch, act);
    }
    static QLineEdit *line(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static void leave(QWidget *box, QWidget *next) { RecordListInput::leave(box, next); }
    // Whether a wait window shows.
    static bool waitWindowShown()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TfrmDaoChu *>(w) && w->isVisible())
                return true;
        }
        return false;
    }
    QStringList rows(const QString &table, const QStringList &columns)
    {
        return tableRows(db(), table, columns, QStringLiteral("order by [编号]"));
    }

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<WindowRegistry> windows;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
