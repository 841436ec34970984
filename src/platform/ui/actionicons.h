#pragma once

#include <QIcon>
#include <QString>

class QAbstractButton;

// What a toolbar or banner button does, as far as its picture goes: every
// window shows the same picture for the same kind of action.
enum class ActionKind {
    None, // no picture of its own
    Add,
    Edit,
    Delete,
    Save,
    Open,
    Cancel,
    Ok,
    Print,
    Preview,
    Design,
    Export,
    Import,
    Find,
    Refresh,
    Close,
    Up,
    Down,
    Settings,
    Chart,
    Help,
    Tree,
    Calculate,
    ZoomIn,
    ZoomOut,
    First,
    Previous,
    Next,
    Last,
};

// The picture of `kind`: the desktop icon theme's icon of its freedesktop
// name when the theme has one, else the program's own picture. The same
// icon object every time (one cacheKey per kind); null for None.
QIcon actionIcon(ActionKind kind);
// The freedesktop icon name of `kind` ("list-add"); empty for None.
QString actionThemeName(ActionKind kind);
// The program's own picture of `kind` (":/icons/add.png"); empty for None.
QString actionFallbackFile(ActionKind kind);

// The action a caption names, for buttons not built from a description:
// "添加员工" Add, "报表打印" Print, "关闭(&Q)" Close; None when it names none.
ActionKind actionForCaption(const QString &caption);

// Gives `button` the picture of `kind` (none for None).
void setActionIcon(QAbstractButton *button, ActionKind kind);
