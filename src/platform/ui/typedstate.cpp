/*
 * Takes a snapshot of a dialog's editable widgets as a plain list of strings. The values carry no
 * widget identity, so two snapshots can be compared meaningfully only while the dialog keeps the
 * same widgets in the same order.
 */
#include "typedstate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

TypedState TypedState::of(const QWidget *dialog)
{
    TypedState state;
    // The search is recursive and includes hidden widgets, so boxes on a page not currently shown
    // count too.
    for (const QWidget *w : dialog->findChildren<QWidget *>()) {
        // A combo's own line edit is read through the combo.
        if (qobject_cast<const QComboBox *>(w->parentWidget()))
            continue;
        if (const auto *line = qobject_cast<const QLineEdit *>(w))
            state.m_values << line->text();
        else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
            state.m_values << memo->toPlainText();
        else if (const auto *rich = qobject_cast<const QTextEdit *>(w))
            state.m_values << rich->toPlainText();
        else if (const auto *combo = qobject_cast<const QComboBox *>(w))
            state.m_values << combo->currentText();
        else if (const auto *tick = qobject_cast<const QCheckBox *>(w))
            state.m_values << (tick->isChecked() ? u"1"_s : u"0"_s);
    }
    return state;
}
