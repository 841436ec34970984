#pragma once

#include "reportstyle.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// A font as the designer edits it: family, size in points, bold. Its parts
// are named <prefix>Family, <prefix>Size and <prefix>Bold.
class FontEditor : public QWidget {
    Q_OBJECT
public:
    FontEditor(const QString &prefix, QWidget *parent = nullptr);

    void setFontSpec(const FontSpec &font);
    // The edited font; colour and slant stay as they were set.
    FontSpec fontSpec() const;

private:
    FontSpec m_font;
    QComboBox *m_family;
    QDoubleSpinBox *m_size;
    QCheckBox *m_bold;
};

// The designer's controls, named for tests and readers.
QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent);
// A length in millimetres from `minimum` to `maximum`, one decimal.
QDoubleSpinBox *millimetreBox(const QString &name, double minimum, double maximum, QWidget *parent);
// A table of one line per column or item, whole lines selected one at a time.
QTableWidget *designerTable(const QString &name, const QStringList &headers, int stretchColumn, QWidget *parent);

// Helpers for the designer's tables: cells with texts, numbers, choices and ticks.
namespace DesignerCells {

void setText(QTableWidget *table, int row, int column, const QString &text);
QString text(const QTableWidget *table, int row, int column);
void setNumber(QTableWidget *table, int row, int column, double value);
// After an edit of a number cell: a number of at least `minimum` is kept,
// anything else is refused with `message` and the cell shows its last number.
void checkNumber(QTableWidget *table, QTableWidgetItem *item, const QString &message, double minimum);
// The number in a cell; `fallback` when the cell holds none.
double number(const QTableWidget *table, int row, int column, double fallback);
// A list of choices in a cell, `editable` for free text besides them.
QComboBox *setChoice(QTableWidget *table, int row, int column, const QStringList &choices, const QString &current,
                     bool editable = false);
QString choice(const QTableWidget *table, int row, int column);
void setTick(QTableWidget *table, int row, int column, bool ticked);
bool tick(const QTableWidget *table, int row, int column);
// Swaps two rows with their cell widgets.
void swapRows(QTableWidget *table, int a, int b);

} // namespace DesignerCells

// Alignment names of the designer's lists: 左, 中, 右.
QStringList alignmentChoices();
QString alignmentChoice(Qt::Alignment align);
Qt::Alignment alignmentFromChoice(const QString &choice, Qt::Alignment vertical);
