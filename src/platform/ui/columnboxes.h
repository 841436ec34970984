#pragma once

#include <QList>
#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

// The text boxes of a window that writes text columns itself (not through a
// record set's own check): each box takes the length of its column from the
// schema, and the save checks every box before any SQL runs, refusing at the
// box with a message naming the field.

// Lets `box` take at most `maxLength` characters, counted as the database
// counts them (a character outside the Basic Multilingual Plane, such as 𠀀,
// once): typing or pasting past the limit is refused by the box. A text the
// program puts in (a stored value) is never cut: the save refuses it instead,
// naming the limit. A character filter the box has already (digits only ...)
// keeps working; set the limit after it. 0 or less takes the limit away.
void limitLength(QLineEdit *box, int maxLength);

// The limit limitLength gave `box`; 0 when it has none.
int lengthLimit(const QLineEdit *box);

// limitLength with the length of the text column `table`.`column` of the
// schema (none for a memo or a column that holds no text).
void limitToColumn(QLineEdit *box, const QString &table, const QString &column);

// A box that writes a text column: the box (a QLineEdit, a QComboBox or a
// QPlainTextEdit), the name its messages give the field, and the column.
struct ColumnBox {
    QWidget *box = nullptr;
    QString field;
    QString table;
    QString column;
};

// Gives each line edit and editable combo of `boxes` its column's length.
void limitToColumns(const QList<ColumnBox> &boxes);

// The text a box shows: a line edit's, a combo's current text, a memo's
// plain text; empty for any other widget.
QString boxText(const QWidget *box);

// Checks the text of each box in order against its column
// (columnTextProblem): the first that cannot be stored is refused at its box
// (refuseAtBox) and false returned; true when every text can be stored.
bool columnBoxesStorable(const QList<ColumnBox> &boxes);

// Says `problem`, when there is one, as a refusal at `box`: caption "提示",
// the exclamation icon, then the focus on the box with its text selected.
// True when there is no problem.
bool refuseAtBox(QWidget *box, const std::optional<QString> &problem);

// The width `box` needs to show `sample` whole in its own font: the text's
// advance, the box's text margins and its frame as the style draws it.
int widthShowing(const QLineEdit *box, const QString &sample);
// Makes `box` never narrower than widthShowing(box, sample): an ID number
// or a report's title shows whole however its row is laid out.
void showWhole(QLineEdit *box, const QString &sample);
