#include "filterpanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

QWidget *buildFilterPanel(QWidget *parent, const QString &label, QComboBox *&combo)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel(label, panel));
    combo = new QComboBox(panel);
    combo->setObjectName(QStringLiteral("ComboBox1"));
    combo->setMinimumWidth(120);
    row->addWidget(combo);
    row->addStretch();
    return panel;
}
