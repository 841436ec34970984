#pragma once

#include <QString>

class QComboBox;
class DateBox;
class QLabel;
class QWidget;

// The small named controls the statistics windows put beside their ranges
// and choices; the object name is how callers and tests find them.

QLabel *namedLabel(QWidget *parent, const char *name, const QString &text);
// A drop-down list at least 120 px wide.
QComboBox *dropDownList(QWidget *parent, const char *name);
// The shared date box: 'yyyy-MM-dd' typed, or picked in the date dialog a
// click opens.
DateBox *dateBox(QWidget *parent, const char *name);
