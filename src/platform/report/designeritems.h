#pragma once

#include "reporttemplate.h"

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QTableWidget;
class QTableWidgetItem;

// The designer's page of a card layout: the card's height, the gap between
// cards and whether each card takes a page, and one line per placed item
// (kind, name, text or field, position and size in millimetres, font size,
// bold, frame, alignment).
class CardItemsEditor : public QWidget {
    Q_OBJECT
public:
    explicit CardItemsEditor(const QStringList &fields, QWidget *parent = nullptr);

    void load(const CardLayout &card);
    void store(CardLayout &card) const;

    QTableWidget *table() const { return m_table; }
    void addItem();
    void removeItem();

private:
    // `origin` is the item's place in the loaded layout, -1 for a new one.
    void setRow(int row, const CardItem &item, int origin);
    void checkNumber(QTableWidgetItem *item);

    QStringList m_fields;
    QTableWidget *m_table;
    QDoubleSpinBox *m_height;
    QDoubleSpinBox *m_gap;
    QCheckBox *m_pageBreak;
    // The items as loaded: what the table does not show (colours, line
    // widths, formats) is kept from them; added items take the defaults.
    QList<CardItem> m_loaded;
};

// The designer's list names of item kinds: 文字, 字段, 图片, 线条.
QStringList itemKindChoices();
