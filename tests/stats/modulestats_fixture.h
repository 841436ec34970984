/*
 * Drives the field statistics windows as a user would and reads back what they show as plain
 * string lists. A test inserts its rows first, then calls open() for the window and click() for a
 * tree item, and compares the grid, footer or chart labels with literal lists. The data has to be
 * in place before the click, since the results shown are those of the last run. Prompts raised on
 * the way collect in a scripted prompt that the tests inspect.
 */
#pragma once

// The fixture of the field statistics windows: the window registry with the
// statistics windows, the tree, grid, footer and chart readers, and rows of
// the module tables and of [员工离职].
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"

#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "stats/fieldstatform.h"
#include "stats/statwindows.h"

#include <QTreeWidget>

class ModuleStats : public DataModuleTest {
protected:
    // The sign-in comes first, so that the registry and its windows are set up on a data module
    // that already has its operator and database.
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
    }
    // The windows go before the base closes down the database they work on. It also means they are
    // gone before prompts, which as the later member would otherwise be destroyed ahead of them.
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }
    // Hides the form first, so that a window already open is shown anew. It returns a value, which
    // rules out ASSERT: an unknown name is reported and yields null.
    FieldStatForm *open(const char *window)
    {
        auto *form = windows->as<FieldStatForm>(QString::fromLatin1(window));
        EXPECT_NE(form, nullptr) << window;
        if (form) {
            form->hide();
            showActive(form);
        }
        return form;
    }
    // The exact match keeps 合同类型 from finding 按一级部门|合同类型. If a text occurs more than once the
    // first match is taken; null if there is none.
    static QTreeWidgetItem *treeItem(FieldStatForm *form, const QString &text)
    {
        const auto found = form->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    static void click(FieldStatForm *form, const QString &text)
    {
        QTreeWidgetItem *item = treeItem(form, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        clickListRow(form->tree(), item);
    }
    static QStringList children(QTreeWidgetItem *node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }
    // The grid's rows as "cell|cell|...", and its footer likewise.
    static QStringList rows(FieldStatForm *form)
    {
        QStringList out;
        DataGrid *g = form->grid();
        // Rows count from 0 but columns from 1. A Null and an empty text both read as an empty
        // cell, so their rows look alike here, as "|1".
        for (int r = 0; r < g->recordSet()->recordCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= g->columns().size(); ++c)
                cells << g->cellText(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static QStringList footer(FieldStatForm *form)
    {
        QStringList cells;
        for (int c = 1; c <= form->grid()->columns().size(); ++c)
            cells << form->grid()->footerText(c);
        return cells;
    }
    static QStringList labels(const StatChart *chart)
    {
        QStringList out;
        for (const ChartPoint &p : chart->points())
            out << p.label;
        return out;
    }
    // [合同管理]: 合同名称 M four times, K twice, P once, one empty text, one Null.
    void addContracts()
    {
        const QVariantList names = {QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("K"), QStringLiteral("K"), QStringLiteral("P"), QStringLiteral(""), QVariant()};
        int no = 0;
        for (const QVariant &name : names) {
            ++no;
            // The numbers run from 1 to 9, and 3, 6 and 9 get 终止: three ended contracts against
            // six 执行中. The default QVariant is bound as Null, unlike the empty string before it.
            db().exec(QStringLiteral("insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[合同名称],[合同状态]) values (?,?,?,?,?)"),
                      {QString::number(no), QString::number(no), QStringLiteral("总公司\\生产部"), name, no % 3 == 0 ? QStringLiteral("终止") : QStringLiteral("执行中")});
        }
    }
    void addTraining(const char *course, double fee)
    {
        db().exec(QStringLiteral("insert into [培训管理] ([员工编号],[员工姓名],[培训课程],[培训费用]) values (?,?,?,?)"),
                  {QStringLiteral("1"), QStringLiteral("甲"), QString::fromUtf8(course), fee});
    }
    // Number, name and education are the same for each leaver; only date, kind and department can
    // differ.
    void addLeaver(const char *date, const char *kind, const char *dep = "总公司\\生产部")
    {
        db().exec(QStringLiteral("insert into [员工离职] ([编号],[姓名],[离职时间],[离职类型],[所属部门],[第一学历]) values (?,?,?,?,?,?)"),
                  {QStringLiteral("L"), QStringLiteral("乙"), QString::fromUtf8(date), QString::fromUtf8(kind), QString::fromUtf8(dep), QStringLiteral("本科")});
    }

    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt prompts;
};
