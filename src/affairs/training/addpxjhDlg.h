#pragma once

#include "platform/ui/columnboxes.h"

// TfrmAddpxjh ("添加培训计划中的人员"): turns every participant of a
// training plan into a training record. The operator chooses a plan (its
// course, hours, cost and dates fill the boxes, its participants the grid),
// may drop participants from the plan, settles hours, cost, dates, result
// and remark, and 保存 writes one row per participant. The window starts
// clean at every showing and writes through PlanAdd, not through a list.

#include "platform/db/recordset.h"

#include <QDialog>

class DataGrid;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
struct ShellContext;

class TfrmAddpxjh : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddpxjh(ShellContext &ctx, QWidget *parent = nullptr);

    // The participants of the chosen plan (closed until a plan is chosen).
    RecordSet &participants() { return m_participants; }

public Q_SLOTS:
    // A plan chosen in the plan box.
    void planChosen();
    // 删除人员: the current participant leaves the plan.
    void removeParticipant();
    // 保存.
    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *numberBox(const char *name);
    // The typed boxes and the columns of [培训管理] they are written to.
    QList<ColumnBox> columnBoxes() const;
    void resetBoxes();
    void refuse(const QString &text, QWidget *focus);

    ShellContext &m_ctx;
    RecordSet m_participants;
    QString m_chosenPlan;
    QComboBox *m_plan;
    QLineEdit *m_course;
    QLineEdit *m_hours;
    QLineEdit *m_cost;
    QLineEdit *m_start;
    QLineEdit *m_end;
    QLineEdit *m_result;
    QPlainTextEdit *m_remark;
    DataGrid *m_grid;
};
