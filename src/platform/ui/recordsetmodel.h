#pragma once

#include "platform/db/recordset.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <optional>

// One column of a grid bound to a record set field.
struct GridColumn {
    enum class Footer { None, Text, Count, Sum };

    // Every member has its own initializer, so a designated list may name
    // only the members it sets.
    QString field = {};
    QString title = {};
    int width = 80;
    // Display format of numbers, e.g. "￥,0.00;-￥,0.00".
    QString format = {};
    bool visible = true;
    Footer footer = Footer::None;
    // The footer's static text (Footer::Text).
    QString footerText = {};
    // Shown but never edited, even when the grid is editable.
    bool readOnly = false;
    // Values offered in a drop-down list when the cell is edited. Over a
    // yes/no field the first stands for yes and the second for no, and the
    // cell shows them as text instead of a check box; over other fields the
    // list only proposes values and any text may still be typed.
    QStringList pickList = {};
    // The column's own background; invalid: the row's stripe colour.
    QColor color = {};
    // The field holds a Windows colour value ($00BBGGRR): the cell is filled
    // with that colour instead of showing the number (a Null stays empty).
    bool colorSwatch = false;
    // The column's text colour (invalid: the grid's) and weight; a module
    // rule's text colour for the row still wins.
    QColor textColor = {};
    bool bold = false;
    // The cells' alignment; none set: numbers right, everything else left.
    Qt::Alignment alignment = {};
    // The column holds amounts whatever kind its field is (a total kept in
    // a decimal column): it shows in the grid's amount format like a money
    // column (RecordSetModel::setAmountFormat).
    bool amount = false;
};

// Colours a rule gives a row; unset members leave the colour as it was.
struct RowStyle {
    std::optional<QColor> background;
    std::optional<QColor> foreground;
};

// A module's colouring of rows by their values (contract state, expiry, ...).
using RowColorRule = std::function<RowStyle(const RecordSet &rs, int row)>;

// Rows coloured by the value of `column`: a value of `painted` takes its
// colour on every row, the value `striped` keeps the stripe of odd rows, and
// any other value (none included) stays plain.
RowColorRule colourByValue(const QString &column, const QList<std::pair<QString, QColor>> &painted, const QString &striped);

// A Windows colour value ($00BBGGRR) as a QColor, and back.
QColor winColor(int bgr);
int winColorValue(const QColor &color);

// The digits after the point of a result column that no table holds (a
// sum, an average, a computed alias) as the select of `rs` computes it: the
// largest scale of the schema's money and decimal columns its expression
// reads, so that "sum([奖惩金额]) as [金额]" keeps the four of [奖惩金额] and
// not the binary noise a double sum adds on the local file. -1 when the
// field is a stored column, is not computed from decimal columns, or the
// statement names no table the schema knows.
int computedDecimals(const RecordSet &rs, const QString &field);

// The table model of a grid: column 0 is the row number ("序号"), the
// others are the configured fields of the record set.
//
// A column the record set knows no kind of (a computed alias) whose cells
// hold numbers is shown as numbers, right-aligned and through the column's
// format, never as the raw text of a double.
//
// A row number belongs to the row's place, not to the row: when a row is
// inserted or removed the rows below keep their data but change number. So
// column 0 holds no display data; its text comes in RowNumberRole, which the
// grid paints (and AccessibleTextRole, which screen readers read).
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { RowNumberRole = Qt::UserRole + 1 };

    explicit RecordSetModel(QObject *parent = nullptr);

    void setRecordSet(RecordSet *rs);
    RecordSet *recordSet() const { return m_rs; }
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    GridColumn &column(int gridColumn) { return m_columns[gridColumn - 1]; }
    // The record set field index of a model column, -1 for column 0.
    int fieldIndexOf(int modelColumn) const;
    // The choices a model column's editor offers (its pick list); empty
    // when the cell is edited as free text or is no bound column.
    QStringList pickListOf(int modelColumn) const;
    // Whether the pick list of a model column is the only choice: over a
    // yes/no field nothing else can be stored.
    bool isClosedPickList(int modelColumn) const;

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setOddRowColor(const QColor &c) { m_oddRow = c; }
    void setFirstColColor(const QColor &c) { m_firstCol = c; }
    // The column painted in the first column's colour, over every other
    // colour: 0 (the row numbers), or 1 where they are hidden.
    void setFirstColColorColumn(int modelColumn) { m_firstColColumn = modelColumn; }
    void addColorRule(const RowColorRule &rule) { m_rules.append(rule); }
    void clearColorRules() { m_rules.clear(); }

    // The display format of amounts: a numeric column without a format of
    // its own whose field is money (a money column, declared or stored, or
    // a result computed from money columns, "sum([奖惩金额]) as [金额]") or
    // that says it holds amounts (GridColumn::amount) shows through it.
    // Empty (the default): amounts show as stored.
    void setAmountFormat(const QString &format);
    const QString &amountFormat() const { return m_amountFormat; }
    bool isAmount(int modelColumn) const;
    // Whether a bound model column shows numbers.
    bool isNumeric(int modelColumn) const
    {
        return fieldIndexOf(modelColumn) >= 0 && m_numeric.at(modelColumn - 1) && !m_boolean.at(modelColumn - 1);
    }
    // The format a model column shows its numbers in: its own, else the
    // amount format for an amount; empty for none.
    QString formatOf(int modelColumn) const;

    // The text a cell shows, as painted; the row number in column 0 (blank
    // while a row is being typed).
    QString displayText(int row, int modelColumn) const;
    // The sum of a column's cells as its footer shows it: added exactly as
    // decimals (each cell of a computed column first rounded to its source
    // decimals, as it shows), then through the column's display format.
    QString sumText(int modelColumn) const;
    QColor background(int row, int modelColumn) const;
    QColor foreground(int row, int modelColumn) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // A row typed into the grid that the database did not store, as the
    // operator is told it before the engine's words.
    static inline const QString kRowNotSaved = QStringLiteral("保存正在修改的行失败，没有保存任何内容。");

Q_SIGNALS:
    // An in-place edit the record set refused, with the refusal in the
    // operator's words (a failure of the engine as kRowNotSaved tells it).
    void editRefused(const QString &message);

private:
    void rebind();
    RowStyle styleOf(int row) const;
    // A yes/no field edited through its two-entry pick list.
    bool isBooleanPick(int modelColumn) const;
    // A cell's number as the column shows it: rounded to the column's
    // source decimals where it has them, then through its display format.
    QString numberText(int modelColumn, double value) const;

    RecordSet *m_rs = nullptr;
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndex;
    QList<bool> m_numeric;
    QList<bool> m_boolean;
    // The digits after the point a computed column keeps: those of the
    // decimal columns its expression reads; -1 for a stored column or none.
    QList<int> m_decimals;
    // Whether a column holds money (setAmountFormat).
    QList<bool> m_amount;
    QString m_amountFormat;
    bool m_readOnly = true;
    QColor m_oddRow;
    QColor m_firstCol;
    int m_firstColColumn = 0;
    QList<RowColorRule> m_rules;
    QList<QMetaObject::Connection> m_connections;
};
