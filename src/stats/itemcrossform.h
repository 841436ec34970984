#pragma once

#include "itemcross.h"
#include "statform.h"

class MonthRangeBar;
class DateBox;
class QRadioButton;
class QToolButton;

// The per-employee item cross-tab windows: the grid DBGridEh1 over the
// operator's rows of [统计分析奖惩] with 68 fixed columns (员工编号, 员工姓名 frozen,
// 所属部门, the value columns 考勤1..考勤60 hidden until the layout uses them, then
// 职称, 职务, 工种, 等级, 身份证号), a count footer and sum footers, no row stripes.
// Every showing lays the value columns out from the current items and
// empties the grid when they differ from those of its rows; 开始统计 runs
// the window's statistic, 按部门统计 opens the department summary.
class ItemCrossForm : public StatForm {
    Q_OBJECT
public:
    enum class Kind { Rewards, Insurance };
    ItemCrossForm(ShellContext &ctx, Kind kind, QWidget *parent = nullptr);
    ~ItemCrossForm() override;

    Kind kind() const { return m_kind; }
    // The last run shown (its layout and rows).
    const ItemCrossRun &lastRun() const { return m_run; }
    // The grid column (from 1) of value column k (1..60).
    static int valueGridColumn(int k);

public Q_SLOTS:
    // The controls preset, the value columns laid out from the items, the
    // last run forgotten and, when the layout is not that of the rows shown,
    // the rows closed; a database error is shown and the grid stays as it
    // was.
    void FormShow();
    // 开始统计: the window's checks, then the run; a database error is shown
    // and the grid keeps the last result. Items past the 60 positions: a
    // notice names them after the grid shows.
    void runStat();
    // 按部门统计: "请先点击【开始统计】！" when the window has not run since it
    // was opened or another run (of either window) has replaced its rows;
    // otherwise the summary TfrmFenxibxBm of the visible value columns.
    void countByDepartment();

protected:
    void showEvent(QShowEvent *event) override;
    // The window's own controls preset at every showing.
    virtual void presetControls() = 0;
    // The window's checks of its controls before anything runs; a failing
    // check has shown its message.
    virtual bool checkInputs() { return true; }
    // The window's run once its checks passed, its rows opened into
    // `shown`. Throws DbError.
    virtual ItemCrossRun compute(const ItemCross &cross, RecordSet &shown) = 0;
    ItemCross cross() const;
    // The row above the grid for the window's controls.
    QHBoxLayout *controlRow() const { return m_controls; }

private:
    void applyLayout(const ItemCrossLayout &layout);

    Kind m_kind;
    ItemCrossRun m_run;
    // The layout the grid's columns show, which its rows (if any) were written by.
    ItemCrossLayout m_shownLayout;
    QHBoxLayout *m_controls;
};

// 奖惩横向统计: amounts and numbers per reward and penalty item over a month range.
class TfrmFenxiJchx : public ItemCrossForm {
    Q_OBJECT
public:
    explicit TfrmFenxiJchx(ShellContext &ctx, QWidget *parent = nullptr);
    MonthRangeBar *range() const { return m_range; }

protected:
    void presetControls() override;
    bool checkInputs() override;
    ItemCrossRun compute(const ItemCross &cross, RecordSet &shown) override;

private:
    MonthRangeBar *m_range;
    // The range checked last ('yyyy-mm' from and to).
    std::pair<QString, QString> m_months;
};

// 保险横向统计: base and shares per insurance type, this month or accumulated.
class TfrmfenxibxHx : public ItemCrossForm {
    Q_OBJECT
public:
    explicit TfrmfenxibxHx(ShellContext &ctx, QWidget *parent = nullptr);
    QRadioButton *currentMonth() const { return m_current; }
    QRadioButton *accumulated() const { return m_accumulated; }
    DateBox *fromDate() const { return m_from; }
    DateBox *toDate() const { return m_to; }

protected:
    void presetControls() override;
    // Both date boxes hold dates.
    bool checkInputs() override;
    ItemCrossRun compute(const ItemCross &cross, RecordSet &shown) override;

private:
    QRadioButton *m_current;
    QRadioButton *m_accumulated;
    DateBox *m_from;
    DateBox *m_to;
    // The range checked last.
    std::pair<QDate, QDate> m_dates;
};

// 按部门统计: the caller's value columns summed per department path, under
// the caller's titles, with 合计 and sum footers; print, export, title sort.
class TfrmFenxibxBm : public StatForm {
    Q_OBJECT
public:
    explicit TfrmFenxibxBm(ShellContext &ctx, QWidget *parent = nullptr);

    // Opens the summary's rows (ADOQuery5), one column per value column of
    // the cross-tab (its field, title and whether it holds amounts), fits
    // the widths and shows the window modally. A database error is shown and
    // nothing opens.
    int open(const ItemCrossStatement &statement, const QList<GridColumn> &values);
};
