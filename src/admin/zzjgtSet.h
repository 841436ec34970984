#pragma once

#include <QDialog>

class OrgChartView;
class QCheckBox;
class QSpinBox;
struct ShellContext;

// The chart's parameters ("参数设置"): indents X and Y, the line width, the
// expand buttons and dragging, read from the chart each time the dialog
// opens. 保存 applies them at once; nothing is stored, so the next start
// shows indents of 20 without buttons or dragging.
class TfrmZzjgtSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZzjgtSet(ShellContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    void applySettings(); // 保存
    void cancel(); // 取消

protected:
    void showEvent(QShowEvent *event) override;

private:
    OrgChartView *chart() const;
    void FormActivate();

    ShellContext &m_ctx;
    QSpinBox *m_x;
    QSpinBox *m_y;
    QSpinBox *m_lineWidth;
    QCheckBox *m_buttons;
    QCheckBox *m_canDrag;
};
