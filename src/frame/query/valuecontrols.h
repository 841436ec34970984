#pragma once

// The value controls of the builders' text, number and date rows (the
// condition builders and the archive's batch modify builder), with the
// behaviour they share.

#include <QString>

#include <functional>

class QComboBox;
class DateBox;
class QLineEdit;
class QPushButton;
class QWidget;

struct ValueControls {
    QComboBox *text;   // ComboBox10: typed text or a pick from its value list
    QLineEdit *number; // Edit2
    DateBox *date;     // DateTimePicker1, the shared date box ('yyyy-MM-dd')
};

struct ValueControlActions {
    // A pick from the value list, or Enter in it.
    std::function<void()> addText;
    // Enter in the number box.
    std::function<void()> addNumber;
    // Whether a click on the date box opens the date dialog, and what the
    // click then does.
    std::function<bool()> dateDialogAtHand;
    std::function<void()> clickDate;
    // The value box drops the quote key.
    bool dropQuoteKey = false;
};

// Makes the three controls, children of `parent`:
// - the value box is editable, adds on a pick from its list or Enter, but
//   not when it loses the focus on a text that matches an item;
// - the number box takes the typed digits, "." and the editing keys only
//   (a shortcut such as Ctrl+V passes: pasted text is checked when added);
// - the date box keeps what is typed; a click on it runs `clickDate` while
//   the dialog is at hand.
ValueControls makeValueControls(QWidget *parent, const ValueControlActions &actions);
