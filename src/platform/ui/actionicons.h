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
    // The module actions of the archive, contract, attendance and salary windows.
    Customize, // 自定界面
    Renew,     // 合同续签
    Confirm,   // 员工转正
    Probation, // 转为试用
    Terminate, // 解除合同
    Restore,   // 恢复合同
    Summarise, // 数据汇总
    Clear,     // 数据清零
    Interface, // 接口数据
    Read,      // 读取数据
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
