#include "keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

// Accepts a text when every character passes `allowed`; anything else is
// refused whole, so a refused key or paste leaves the box as it was.
class CharacterFilter : public QValidator {
public:
    CharacterFilter(bool (*allowed)(const QString &), QObject *parent)
        : QValidator(parent)
        , m_allowed(allowed)
    {
    }

    State validate(QString &input, int &) const override { return m_allowed(input) ? Acceptable : Invalid; }

private:
    bool (*m_allowed)(const QString &);
};

// Drops a typed character that `allowed` refuses before the box sees it, so
// the box keeps its text and selection. Control characters (backspace, tab,
// Enter, Esc, Ctrl+V ...) pass; a paste is then judged by the validator.
class KeyDropper : public QObject {
public:
    KeyDropper(bool (*allowed)(const QString &), QObject *parent)
        : QObject(parent)
        , m_allowed(allowed)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const QString text = static_cast<QKeyEvent *>(event)->text();
        const bool typed = !text.isEmpty()
            && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
        return typed && !m_allowed(text);
    }

private:
    bool (*m_allowed)(const QString &);
};

void filter(QLineEdit *edit, bool (*allowed)(const QString &))
{
    edit->setValidator(new CharacterFilter(allowed, edit));
    edit->installEventFilter(new KeyDropper(allowed, edit));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

bool isDigitsOnly(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), isAsciiDigit);
}

bool isLettersOnly(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), isAsciiLetter);
}

void acceptDigitsOnly(QLineEdit *edit)
{
    filter(edit, isDigitsOnly);
}

void acceptDigitsOnly(QComboBox *editableCombo)
{
    editableCombo->setValidator(new CharacterFilter(isDigitsOnly, editableCombo));
    editableCombo->installEventFilter(new KeyDropper(isDigitsOnly, editableCombo));
    if (QLineEdit *edit = editableCombo->lineEdit())
        edit->installEventFilter(new KeyDropper(isDigitsOnly, edit));
}

void acceptLettersOnly(QLineEdit *edit)
{
    filter(edit, isLettersOnly);
}
