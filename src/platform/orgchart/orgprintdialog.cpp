#include "orgprintdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

OrgPrintDialog::OrgPrintDialog(QWidget *parent)
    : QDialog(parent)
    , m_fit(new QRadioButton(QStringLiteral("适合页面"), this))
    , m_scale(new QRadioButton(QStringLiteral("缩放比例"), this))
    , m_percent(new QSpinBox(this))
    , m_orientation(new QComboBox(this))
    , m_title(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmOrgPrint"));
    setWindowTitle(QStringLiteral("打印设计"));
    m_fit->setObjectName(QStringLiteral("rbFit"));
    m_scale->setObjectName(QStringLiteral("rbScale"));
    m_percent->setObjectName(QStringLiteral("sePercent"));
    m_percent->setRange(10, 1000);
    m_percent->setSuffix(QStringLiteral(" %"));
    m_orientation->setObjectName(QStringLiteral("cbOrientation"));
    m_orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    m_title->setObjectName(QStringLiteral("edTitle"));
    connect(m_scale, &QRadioButton::toggled, m_percent, &QWidget::setEnabled);

    auto *scale = new QHBoxLayout;
    scale->addWidget(m_scale);
    scale->addWidget(m_percent);
    scale->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("大小："), m_fit);
    form->addRow(QString(), scale);
    form->addRow(QStringLiteral("方向："), m_orientation);
    form->addRow(QStringLiteral("标题："), m_title);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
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
    m_percent->setEnabled(!options.fitToPage);
    m_percent->setValue(options.scalePercent);
    m_orientation->setCurrentIndex(orientation == QPageLayout::Landscape ? 1 : 0);
    m_title->setText(options.title);
}

OrgPrintOptions OrgPrintDialog::options() const
{
    return OrgPrintOptions{m_fit->isChecked(), m_percent->value(), m_title->text().trimmed()};
}

QPageLayout::Orientation OrgPrintDialog::orientation() const
{
    return m_orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
}
