#pragma once

#include <QPlainTextEdit>
#include <QString>

class QGridLayout;
class QKeyEvent;
class QMimeData;
class QWidget;

// The text box of a formula or a condition. Its text is one expression that
// is stored as typed, so Enter types no line break there, and the line
// breaks of a pasted or dropped text come in as spaces.
class FormulaBox : public QPlainTextEdit {
public:
    explicit FormulaBox(QWidget *parent = nullptr)
        : QPlainTextEdit(parent)
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
};

// The keypad of the formula editors: digits, the point (a full-width "。"
// that types an ASCII point), = ( ) < > + - * /, and for conditions also
// ' 并且 (" and ") 或者 (" or "). Each key types its text at the end of
// `text`. Keys are named Key7, KeyPlus, KeyPoint, KeyQuote, KeyAnd ...,
// after `namePrefix` ("Cond" for a condition page beside a formula page).
QGridLayout *formulaKeypad(QWidget *parent, QPlainTextEdit *text, bool condition = false,
                           const QString &namePrefix = {});

// Types `what` at the end of `text`, as the keypad and the lists do.
void appendToFormula(QPlainTextEdit *text, const QString &what);
