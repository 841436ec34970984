/*
 * Drives the grouped salary statistics as an operator would, on top of stored sets and sheet rows.
 * A test inserts rows, opens a window from the registry, picks set and item, types the range and
 * clicks run; the readers then turn grid, footer, chart and print into string lists to compare.
 * The windows come from one registry built on the test's data module, so a window opened twice is
 * the same object. Messages are collected in prompts instead of waiting for an answer.
 */
#pragma once

// The salary analyses driven through their widgets: the sets and sheet rows
// of the grouped statistics plus set 分析 with 基本工资 (序号 1), 绩效 (序号 2)
// and 津贴 (序号 3), the registered windows and the helpers that pick, set
// the range, run and read the grid.
#include "rangeinput.h"
#include "support/gridtexts.h"
#include "salarystats_fixture.h"

#include "frame/dialogs/dialogtest.h"
#include "support/previewcapture.h"
#include "support/tablerows.h"

#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "salary/navigators.h"
#include "stats/groupstatform.h"
#include "stats/monthrange.h"
#include "stats/statwindows.h"

#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

class SalaryAnalysisWindows : public SalaryStatData {
protected:
    void prepare() override
    {
        SalaryStatData::prepare();
        // An item's number selects its sheet column: item 1 reads [工资1], item 2 [工资2] and item 3
        // [工资3], the three columns insertAnalysisRow fills.
        insertSet(QStringLiteral("分析"));
        insertItem(QStringLiteral("分析"), 1, QStringLiteral("基本工资"));
        insertItem(QStringLiteral("分析"), 2, QStringLiteral("绩效"));
        insertItem(QStringLiteral("分析"), 3, QStringLiteral("津贴"));
        dm.op.rightGzMan = true;
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        registerSalaryPages(*windows);
    }
    void TearDown() override
    {
        // Windows are hidden first, then the registry goes, and the data module it was built on
        // comes last. A window opened twice is listed twice, which the visibility check makes
        // harmless.
        for (QWidget *w : shownWindows)
            if (w->isVisible())
                w->hide();
        windows.reset();
        DataModuleTest::TearDown();
    }
    template<class W>
    W *open(const char *name)
    {
        W *w = windows->as<W>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        if (!w)
            return nullptr;
        // Hidden first, so that opening a window already on screen still counts as a new showing.
        w->hide();
        showActive(w);
        shownWindows << w;
        return w;
    }
    // A row of set 分析 with 基本工资, 绩效 and 津贴 (Null when none).
    void insertAnalysisRow(const QString &no, const QString &month, double basic, double bonus, const QVariant &extra = {},
                           const QString &set = QStringLiteral("分析"))
    {
        // The name is derived from the number, so E1 becomes 姓名E1, and the department is the same
        // for every row. An omitted extra is an invalid QVariant and is stored as null.
        db().exec(QStringLiteral("insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[工资1],[工资2],[工资3]) "
                    "values (?,?,?,?,?,?,?,?)"),
                  {set, month, no, QStringLiteral("姓名") + no, QStringLiteral("总公司\\生产部"), basic, bonus, extra});
    }
    static void pick(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which Qt reserves for a user's choice.
        Q_EMIT box->activated(i);
    }
    static void setRange(GroupStatForm *f, const QString &from, const QString &to)
    {
        // Expects yyyy-mm: "2024-04" gives "2024" from the first four characters and "04" from
        // position 5 on, skipping the dash.
        typeMonthRange(f->range(), from.left(4), from.mid(5), to.left(4), to.mid(5));
    }
    static void goToPage(GroupStatForm *f, const QString &caption) { openStatPage(f->PageControl1(), caption); }
    static QStringList tabs(GroupStatForm *f)
    {
        QStringList out;
        for (int i = 0; i < f->PageControl1()->count(); ++i)
            out << f->PageControl1()->tabText(i);
        return out;
    }
    static void run(GroupStatForm *f) { child<QToolButton>(f, "SpeedButton1")->click(); }
    static QStringList titles(GroupStatForm *f) { return gridTitles(f->grid()); }
    static QStringList rows(GroupStatForm *f) { return gridRows(f->grid()); }
    static QStringList footer(GroupStatForm *f) { return gridFooter(f->grid()); }
    static QStringList bars(GroupStatForm *f)
    {
        QStringList out;
        // QString::number keeps six significant digits by default, so 6000 reads "6000" but a
        // total in the millions would turn into exponent form.
        for (const ChartPoint &p : f->sideChart()->points())
            out << p.label + QStringLiteral("=") + QString::number(p.value);
        return out;
    }
    static bool hasText(const ReportDocument &doc, const QString &text)
    {
        for (const ReportPage &p : doc.pages)
            for (const DrawItem &i : p.items)
                if (i.text == text)
                    return true;
        return false;
    }
    static QString printedTitle(GroupStatForm *f)
    {
        // Clicks the print button and returns the first drawn text with 至, the word between the
        // two months, or an empty string when there is none.
        const ReportDocument doc = previewOf([&] { child<QToolButton>(f, "SpeedButton10")->click(); });
        for (const ReportPage &p : doc.pages)
            for (const DrawItem &i : p.items)
                if (i.text.contains(QStringLiteral("至")))
                    return i.text.trimmed();
        return {};
    }
    QStringList history() { return tableRows(db(), QStringLiteral("历史记录"), {QStringLiteral("操作内容")}, QStringLiteral("order by [sid]")); }
    // Opens a navigator entry as the operator clicks it; the window is closed once shown.
    OpenOutcome clickEntry(const char *page, const char *image, QDialog *window, const std::function<void()> &whileShown = {})
    {
        auto *panel = windows->as<NavigatorPanel>(QString::fromLatin1(page));
        EXPECT_NE(panel, nullptr) << page;
        if (!panel)
            return OpenOutcome::NoRight;
        // A null window is for entries expected to be refused. The lambda copies its captures, as
        // it runs later than this line.
        if (window)
            whenShown(window, [window, whileShown] {
                if (whileShown)
                    whileShown();
                window->close();
            });
        return panel->clickEntry(QString::fromLatin1(image));
    }

    std::unique_ptr<WindowRegistry> windows;
    QList<QWidget *> shownWindows;
    ScriptedPrompt prompts;
};
