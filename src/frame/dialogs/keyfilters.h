#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

// The key filters of the dialogs' edit boxes. A box that takes "digits,
// backspace, tab and Enter" or "letters, backspace, tab and Enter" drops
// every other character, whether typed or pasted; editing and navigation
// keys (Delete, arrows, Home, End) and the dialog keys Enter and Esc keep
// working.

// Whether `text` holds only the digits 0-9 (the empty text too).
bool isDigitsOnly(const QString &text);
// Whether `text` holds only the letters A-Z and a-z (the empty text too).
bool isLettersOnly(const QString &text);

void acceptDigitsOnly(QLineEdit *edit);
void acceptDigitsOnly(QComboBox *editableCombo);
void acceptLettersOnly(QLineEdit *edit);
