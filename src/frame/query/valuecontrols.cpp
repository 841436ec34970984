/*
 * Builds the text, number and date inputs of a condition and connects them to the caller's
 * actions. One event filter watches the key presses of the text and number boxes: Return adds a
 * condition, and unwanted characters are swallowed before the box sees them. Picking from the text
 * list also adds, while a click on the date box goes through its own callback. The actions are
 * optional, and each is tested before it is called or connected.
 */
#include "valuecontrols.h"

#include "platform/ui/barbutton.h"
#include "platform/ui/datebox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

bool isReturn(const QKeyEvent *key)
{
    // Qt reports the main Return key and the keypad Enter as different keys.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool numberKeyAllowed(const QKeyEvent *key)
{
    // Combinations such as Ctrl+C are commands rather than typed characters, so they pass
    // unchecked.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    // Keys without text, such as the arrows, skip the loop and are allowed. A typed "5" or "."
    // passes, while "-" or a letter is refused.
    for (const QChar c : key->text()) {
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
            || c == QLatin1Char('\b') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
        if (!allowed)
            return false;
    }
    return true;
}

// The keys and clicks of the three controls.
class ValueControlsFilter : public QObject {
public:
    ValueControlsFilter(const ValueControls &controls, ValueControlActions actions, QObject *parent)
        : QObject(parent)
        , m_controls(controls)
        , m_actions(std::move(actions))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // In an editable combo box the typing happens in its inner line edit, so that is the
            // object to compare with.
            if (watched == m_controls.text->lineEdit()) {
                if (isReturn(key)) {
                    if (m_actions.addText)
                        m_actions.addText();
                    // Returning true consumes the key even when no action is set, so it cannot go
                    // on to press a dialog's default button.
                    return true;
                }
                return m_actions.dropQuoteKey && key->text() == u"'"_s;
            }
            if (watched == m_controls.number) {
                if (isReturn(key)) {
                    if (m_actions.addNumber)
                        m_actions.addNumber();
                    return true;
                }
                return !numberKeyAllowed(key);
            }
        }
        return false;
    }

private:
    ValueControls m_controls;
    ValueControlActions m_actions;
};

} // namespace

ValueControls makeValueControls(QWidget *parent, const ValueControlActions &actions)
{
    // A click on the date box opens the date dialog once the builder has one.
    const auto clickDate = [actions](QLineEdit *) {
        if (actions.dateDialogAtHand && actions.dateDialogAtHand() && actions.clickDate)
            actions.clickDate();
    };
    ValueControls c{new QComboBox(parent), new QLineEdit(parent), new DateBox(clickDate, parent)};
    c.text->setObjectName(u"ComboBox10"_s);
    // This creates the inner line edit, so it must come before the disconnect and the filter
    // installation below, which both use it.
    c.text->setEditable(true);
    // Without NoInsert, Return could add the typed text to the list of offered values.
    c.text->setInsertPolicy(QComboBox::NoInsert);
    c.text->setToolTip(u"单击或敲回车"_s);
    c.number->setObjectName(u"Edit2"_s);
    c.number->setToolTip(u"敲回车"_s);
    c.date->setObjectName(u"DateTimePicker1"_s);

    // The filter belongs to parent, like the controls, and keeps its own copy of the actions, so
    // the caller's object need not outlive this call.
    auto *filter = new ValueControlsFilter(c, actions, parent);
    // Using the filter as context ends the connection when the filter is destroyed. The picked
    // index is dropped because the action takes no argument.
    if (actions.addText)
        QObject::connect(c.text, &QComboBox::activated, filter, [add = actions.addText](int) { add(); });
    // An editable combo box also "activates" a typed text that matches an
    // item when it loses the focus; only a pick from the list may add.
    QObject::disconnect(c.text->lineEdit(), &QLineEdit::editingFinished, c.text, nullptr);
    c.text->lineEdit()->installEventFilter(filter);
    c.number->installEventFilter(filter);
    return c;
}

