/*
 * Builds a grid of buttons that type into a formula's text box, and the box itself, which turns
 * line breaks away. The buttons come from two tables walked in order, and a click goes through
 * appendToFormula, while typed and pasted text passes through the box's two overrides.
 */
#include "formulakeypad.h"

#include "barbutton.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>

namespace {

struct Key {
    const char *objectName;
    const char *caption;
    const char *text;
};
// Order is position: Key7 lands at row 0, column 0, and KeyGreater, at index 19, at row 4, column
// 3.
const Key kKeys[] = {
    {"Key7", "7", "7"},    {"Key8", "8", "8"},      {"Key9", "9", "9"},     {"KeyPlus", "+", "+"},
    {"Key4", "4", "4"},    {"Key5", "5", "5"},      {"Key6", "6", "6"},     {"KeyMinus", "-", "-"},
    {"Key1", "1", "1"},    {"Key2", "2", "2"},      {"Key3", "3", "3"},     {"KeyTimes", "*", "*"},
    {"Key0", "0", "0"},    {"KeyPoint", ".", "."},  {"KeyEqual", "=", "="}, {"KeyDivide", "/", "/"},
    {"KeyOpen", "(", "("}, {"KeyClose", ")", ")"},  {"KeyLess", "<", "<"},  {"KeyGreater", ">", ">"},
};
const Key kConditionKeys[] = {{"KeyQuote", "'", "'"}, {"KeyAnd", "并且", " and "}, {"KeyOr", "或者", " or "}};
constexpr int kKeyColumns = 4;

} // namespace

void FormulaBox::keyPressEvent(QKeyEvent *event)
{
    // Accepted though nothing is typed, so the key does not travel on to a parent dialog and press
    // its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void FormulaBox::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    // The pair goes first, else each CR LF would leave two spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(lineBreak, QLatin1Char(' '));
    insertPlainText(text);
}

void appendToFormula(QPlainTextEdit *text, const QString &what)
{
    // Moving the cursor also drops a selection, which insertPlainText would otherwise replace.
    text->moveCursor(QTextCursor::End);
    text->insertPlainText(what);
}

QGridLayout *formulaKeypad(QWidget *parent, QPlainTextEdit *text, bool condition, const QString &namePrefix)
{
    auto *keys = new QGridLayout;
    int at = 0;
    const auto add = [&](const Key &k) {
        const QByteArray name = namePrefix.toLatin1() + k.objectName;
        QPushButton *key = dialogButton(parent, name.constData(), QString::fromUtf8(k.caption));
        key->setFixedSize(44, 28);
        const QString what = QString::fromUtf8(k.text);
        // With `text` as context, the connection ends when the box is destroyed.
        QObject::connect(key, &QPushButton::clicked, text, [text, what] { appendToFormula(text, what); });
        keys->addWidget(key, at / kKeyColumns, at % kKeyColumns);
        ++at;
    };
    for (const Key &k : kKeys)
        add(k);
    if (condition) {
        for (const Key &k : kConditionKeys)
            add(k);
    }
    return keys;
}
