/*
 * Lets the user choose how a chart is printed. load() fills the widgets, and options() and
 * orientation() read them back; accepting the dialog just closes it and passes no values on, so
 * they are read from the dialog afterwards. The constructor ends with a load of default options,
 * so the getters give usable values from the start.
 */
#include "orgprintdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

OrgPrintDialog::OrgPrintDialog(QWidget *parent)
    : QDialog(parent)
    , m_fit(new QRadioButton(u"适合页面"_s, this))
    , m_scale(new QRadioButton(u"缩放比例"_s, this))
    , m_percent(new QSpinBox(this))
    , m_orientation(new QComboBox(this))
    , m_title(new QLineEdit(this))
{
    setObjectName(u"frmOrgPrint"_s);
    setWindowTitle(u"打印设计"_s);
    m_fit->setObjectName(u"rbFit"_s);
    m_scale->setObjectName(u"rbScale"_s);
    m_percent->setObjectName(u"sePercent"_s);
    m_percent->setRange(10, 1000);
    m_percent->setSuffix(u" %"_s);
    m_orientation->setObjectName(u"cbOrientation"_s);
    // Index 0 is portrait and 1 landscape; load() and orientation() rely on this order.
    m_orientation->addItems({u"纵向"_s, u"横向"_s});
    m_title->setObjectName(u"edTitle"_s);
    connect(m_scale, &QRadioButton::toggled, m_percent, &QWidget::setEnabled);

    auto *scale = new QHBoxLayout;
    scale->addWidget(m_scale);
    scale->addWidget(m_percent);
    scale->addStretch();
    auto *form = new QFormLayout;
    form->addRow(u"大小："_s, m_fit);
    form->addRow(QString(), scale);
    form->addRow(u"方向："_s, m_orientation);
    form->addRow(u"标题："_s, m_title);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"btnOk"_s);
    QPushButton *cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"btnCancel"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    load({}, QPageLayout::Landscape);
}

void OrgPrintDialog::load(const OrgPrintOptions &options, QPageLayout::Orientation orientation)
{
    m_fit->setChecked(options.fitToPage);
    m_scale->setChecked(!options.fitToPage);
    // Set directly as well, because toggled fires only on a change: on the first load with
    // fitToPage the scale button stays unchecked, no signal comes and the box would stay enabled.
    m_percent->setEnabled(!options.fitToPage);
    m_percent->setValue(options.scalePercent);
    m_orientation->setCurrentIndex(orientation == QPageLayout::Landscape ? 1 : 0);
    m_title->setText(options.title);
}

OrgPrintOptions OrgPrintDialog::options() const
{
    // The percentage is returned even when fitting is chosen. A title of blanks is trimmed to an
    // empty one, which orgChartPages() prints as no title.
    return OrgPrintOptions{m_fit->isChecked(), m_percent->value(), m_title->text().trimmed()};
}

QPageLayout::Orientation OrgPrintDialog::orientation() const
{
    return m_orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
}
