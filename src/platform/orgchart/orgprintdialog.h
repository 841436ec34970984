#pragma once

#include "orgprint.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The chart's print design ("打印设计"): fitted to one page or at a scale
// over several, the paper's orientation and a title over the chart.
class OrgPrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit OrgPrintDialog(QWidget *parent = nullptr);

    void load(const OrgPrintOptions &options, QPageLayout::Orientation orientation);
    OrgPrintOptions options() const;
    QPageLayout::Orientation orientation() const;

private:
    QRadioButton *m_fit;
    QRadioButton *m_scale;
    QSpinBox *m_percent;
    QComboBox *m_orientation;
    QLineEdit *m_title;
};
