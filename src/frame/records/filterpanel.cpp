/*
 * Builds a strip with a label and a combo, handing the combo back through the reference parameter
 * for the caller to fill. The panel belongs to `parent`.
 */
#include "filterpanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

QWidget *buildFilterPanel(QWidget *parent, const QString &label, QComboBox *&combo)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(u"Panel2"_s);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel(label, panel));
    combo = new QComboBox(panel);
    combo->setObjectName(u"ComboBox1"_s);
    combo->setMinimumWidth(120);
    row->addWidget(combo);
    row->addStretch();
    return panel;
}
