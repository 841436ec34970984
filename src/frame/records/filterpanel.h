#pragma once

class QComboBox;
class QString;
class QWidget;

// The strip above a grid or a tree with a label and a combo ("Panel2",
// "ComboBox1"): a sheet's months, a module tree's filter.
QWidget *buildFilterPanel(QWidget *parent, const QString &label, QComboBox *&combo);
