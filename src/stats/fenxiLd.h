#pragma once

#include "statform.h"
#include "turnover.h"

class DateBox;
class QRadioButton;
class TfrmfenxiLdGs;

// 人员流动分析: per department row, for a range of days, the head count at
// its start and end and the joiners, re-hires, leavers and transfers in and
// out, then the company row 全部, with the rates 新进率 and 离职率 computed
// from the stored formulas, into the operator's rows of [统计分析流动]. The
// current row is drawn in the three charts; the formulas are edited in
// TfrmfenxiLdGs.
class TfrmFenxiLd : public StatForm {
    Q_OBJECT
public:
    explicit TfrmFenxiLd(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmFenxiLd() override;

    QRadioButton *firstLevelButton() const { return m_firstLevel; }
    QRadioButton *expandedButton() const { return m_expanded; }
    DateBox *fromDate() const { return m_from; }
    DateBox *toDate() const { return m_to; }
    // The background a row gets: odd rows, or the first-level rows of
    // 展开部门, in 16711407; the row 全部 in 13106424 in every view.
    QColor rowColour(int row) const;

public Q_SLOTS:
    // 按一级部门, and the range from the first day of the month to today.
    void FormShow();
    // 开始统计: the counts, the company row and the two rates.
    void runStat();
    // 新进率公式 / 离职率公式: edits the stored formula and stores it.
    void editFormula(const QString &rate);
    // The three charts drawn for the current row.
    void DataSource1DataChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TfrmfenxiLdGs *editor();

    QRadioButton *m_firstLevel = nullptr;
    QRadioButton *m_expanded = nullptr;
    DateBox *m_from = nullptr;
    DateBox *m_to = nullptr;
};
