#pragma once

class QComboBox;
class QWidget;

// An editable drop-down for a part of a date (year, month or day) in large
// blue bold text, its list offered but never completed into: a typed "3"
// stays 3. The caller fills the list.
QComboBox *datePartBox(QWidget *parent, const char *objectName);
