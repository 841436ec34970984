#pragma once

#include "operatorstate.h"

#include <QString>

#include <span>

// One right column of [管理员]. The table of all 57 drives the login (which
// flag each column sets and in which order it is read) and the users-and-rights
// form (its check boxes and their places in the 13 x 4 grid "权限分配").
struct RightColumn {
    const char *column;              // column name (UTF-8)
    bool OperatorState::*flag;       // nullptr: a column nothing reads
    int loadOrder;                   // 1..52: when the login reads it; 0: never
    const char *checkBox;            // objectName of the form's check box; nullptr: none
    const char *caption;             // check box caption where it differs from the column
    int row;                         // place in the grid, 1-based; 0: no check box
    int col;

    QString name() const { return QString::fromUtf8(column); }
    QString checkBoxCaption() const { return QString::fromUtf8(caption ? caption : column); }
};

// The 57 right columns in the order a new operator's rights are written.
std::span<const RightColumn> rightColumns();

// The 52 columns with a flag, in the order the login reads them.
std::span<const RightColumn *const> rightsInLoadOrder();
