#pragma once

#include "fieldstats.h"
#include "statform.h"

class QLabel;
class QMenu;

// The archive's employee total and average age read and shown as
// "员工总人数：n" and "总平均年龄：a"; a database error is shown and gives
// zero totals.
ArchiveTotals showArchiveTotals(Db &db, QLabel *total, QLabel *average);

// 人事统计分析: the archive's field statistics. A simple item of the analysis
// tree counts the employees per value of one archive field, or per
// department row, split by sex with shares and average ages, into the
// operator's rows of [统计分析], the grid and the four charts.
class TfrmFenxi : public StatForm {
    Q_OBJECT
public:
    explicit TfrmFenxi(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmFenxi() override;

    // The points of Series1 (male bars), Series2 (female bars), Series3
    // (bars), Series4 (pie) and Series5 (line).
    QList<ChartPoint> series(int number) const;
    int employeeTotal() const { return m_totals.total; }

public Q_SLOTS:
    // Takes the employee total and average, resets labels and charts and
    // rebuilds the analysis tree.
    void FormShow();
    // Runs the clicked item; a group node does nothing.
    void showStat(QTreeWidgetItem *item);
    // One simple statistic; a database error is shown and the previous rows stay.
    void getData(const QString &item);
    // Reorders the rows by 项目名称, 男, 女, 总人数 or 平均年龄, "asc" or "desc".
    void dataSort(const QString &field, const QString &direction);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildTree();
    void drawCharts();
    QMenu *sortMenu(const QString &name, const QString &suffix, const QString &direction);

    ArchiveTotals m_totals;
    QLabel *m_count = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_average = nullptr;
    QMenu *m_ascending = nullptr;
    QMenu *m_descending = nullptr;
};
