#pragma once

#include "crosstab.h"
#include "fieldstats.h"
#include "statform.h"

class QLabel;

// The cross-tab window: one row per department row or dictionary value, one
// count column per category value (字段1..字段20), the row's total, and in
// the archive's configuration its average age and share of all employees.
// Each showing runs the statistic into the operator's rows of [统计分析高级].
class CrossTabForm : public StatForm {
    Q_OBJECT
public:
    enum class Kind { Archive, Module };
    CrossTabForm(ShellContext &ctx, Kind kind, QWidget *parent = nullptr);
    ~CrossTabForm() override;

    Kind kind() const { return m_kind; }
    // Set by the caller before showing; they stay until set again.
    QString rowField;
    QString colField;
    // The module table counted (the archive counts [人事档案]).
    QString tabName;

    // The callers' way in: setStatistic and the caption, then shown
    // modally. A database error reading the department rows is shown and
    // nothing opens.
    int open(const QString &row, const QString &col, const QString &caption);
    // The fields set and, for 一级部门 or 展开部门, the department rows read
    // for the runs (which write them into [部门名] with their counts). A
    // database error reading them is shown and false returned.
    bool setStatistic(const QString &row, const QString &col);

    // The run last shown (titles, left-out values, rows).
    const CrossTab &lastRun() const { return m_run; }
    int employeeTotal() const { return m_totals.total; }

public Q_SLOTS:
    // Labels (archive), the title of column 0, the footer rule, then the run.
    void FormShow();
    // The run: a database error is shown with its message, the previous rows
    // and columns stay and the wait window is closed. More than 20 category
    // values: a notice names those left out.
    void getGjData();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showColumns();

    Kind m_kind;
    // The department rows of a department view (setStatistic).
    QList<DepRow> m_deps;
    CrossTab m_run;
    ArchiveTotals m_totals;
    QLabel *m_count = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_average = nullptr;
};

// 高级人事分析: the archive's cross-tab over [人事档案].
class TfrmFenxiGj : public CrossTabForm {
    Q_OBJECT
public:
    explicit TfrmFenxiGj(ShellContext &ctx, QWidget *parent = nullptr);
};

// 高级统计分析: the cross-tab over a table of personnel affairs (`tabName`).
class TfrmfenxiGjelse : public CrossTabForm {
    Q_OBJECT
public:
    explicit TfrmfenxiGjelse(ShellContext &ctx, QWidget *parent = nullptr);
};
