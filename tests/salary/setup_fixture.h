/*
 * Gives the salary tests a signed-in data module, a window registry and helpers that write rows
 * straight into the salary tables. prepare() has to run before open(), which looks windows up in
 * the registry built there. The windows open() shows are remembered so that TearDown() can hide
 * them. The insert helpers go through db() without a dialog, and allRows() and countOf() read the
 * same tables back, so a test can compare what is stored before and after an action.
 */
#pragma once

// The salary set-up as an operator reaches it: the salary pages registered,
// the sets and items windows opened from the registry, rows filed under sets.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "salary/navigators.h"
#include "support/tablerows.h"

#include <QAbstractButton>
#include <QLineEdit>

class SalarySetup : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerSalaryPages(*windows);
    }
    void TearDown() override
    {
        for (QWidget *w : std::as_const(opened)) {
            if (w->isVisible())
                w->hide();
        }
        // The registry was built on dm, so it goes before the base class tears down, and after the
        // windows it handed out are hidden.
        windows.reset();
        DataModuleTest::TearDown();
    }
    template <typename W>
    W *open(const char *name)
    {
        auto *w = windows->as<W>(QString::fromLatin1(name));
        if (w) {
            w->show();
            opened << w;
        }
        return w;
    }
    void insertSet(const QString &name)
    {
        db().exec(QStringLiteral("insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"), {name, false});
    }
    // An item of `set`, its id.
    qint64 insertItem(const QString &set, int number, const QString &name)
    {
        db().exec(QStringLiteral("insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
                    "values (?,?,?,2,70,?,?)"),
                  {set, number, name, true, QStringLiteral("无")});
        // The highest id is the new item's as long as ids rise and no other connection inserts an
        // item in between.
        return db().scalar(QStringLiteral("select max([id]) from [工资帐套项目]")).toLongLong();
    }
    void insertFormula(qint64 item, const QString &formula)
    {
        db().exec(QStringLiteral("insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件]) values (?,?,?,?)"),
                  {item, formula, formula, QStringLiteral("")});
    }
    // A member and a salary row of `set` for the employee `number`.
    void insertMemberAndSalary(const QString &set, const QString &number)
    {
        db().exec(QStringLiteral("insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名]) values (?,?,?)"), {set, number, QStringLiteral("张三")});
        db().exec(QStringLiteral("insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名]) values (?,?,?,?)"),
                  {set, QStringLiteral("2024-05"), number, QStringLiteral("张三")});
    }
    // Every row the set-up and the payroll file under sets.
    QStringList allRows()
    {
        QStringList rows;
        // Only the columns named here are compared: a change to 密码 or to a salary amount does not
        // show in the result.
        rows << tableRows(db(), QStringLiteral("工资帐套"), {QStringLiteral("工资帐套"), QStringLiteral("帐套编号"), QStringLiteral("备注说明")}, QStringLiteral("order by [sid]"))
             << tableRows(db(), QStringLiteral("工资帐套项目"), {QStringLiteral("id"), QStringLiteral("工资帐套"), QStringLiteral("序号"), QStringLiteral("工资项目")}, QStringLiteral("order by [id]"))
             << tableRows(db(), QStringLiteral("工资帐套员工"), {QStringLiteral("工资帐套"), QStringLiteral("员工编号")}, QStringLiteral("order by [sid]"))
             << tableRows(db(), QStringLiteral("工资管理"), {QStringLiteral("工资帐套"), QStringLiteral("员工编号")}, QStringLiteral("order by [编号]"))
             << tableRows(db(), QStringLiteral("工资计算公式"), {QStringLiteral("gsid"), QStringLiteral("计算公式")}, QStringLiteral("order by [sid]"));
        return rows;
    }
    int countOf(const char *table, const QString &set)
    {
        // A table name cannot be bound, so it is put into the text and has to be a fixed name from
        // the test. The set is bound, so the quote in 王's班组 needs no escaping.
        return db().scalar(QStringLiteral("select count(*) from [%1] where [工资帐套]=?").arg(QString::fromUtf8(table)), {set}).toInt();
    }

    std::unique_ptr<WindowRegistry> windows;
    QList<QWidget *> opened;
    ScriptedPrompt script;
};
