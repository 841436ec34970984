#pragma once

#include <QWidget>

// The title bar of a dialog that closes only through its own buttons: a
// caption and no close, minimise or maximise button (`extra` adds hints such
// as Qt::MSWindowsFixedSizeDialogHint). Under X11 the window manager is told
// that the window offers no close function; managers that honour it (GNOME,
// KDE, Xfce) draw no close button.
inline Qt::WindowFlags withoutCloseButtonFlags(Qt::WindowFlags extra = {})
{
    return (Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | extra) & ~Qt::WindowCloseButtonHint
        & ~Qt::WindowSystemMenuHint & ~Qt::WindowMinMaxButtonsHint;
}

inline void setWithoutCloseButton(QWidget *window, Qt::WindowFlags extra = {})
{
    window->setWindowFlags(withoutCloseButtonFlags(extra));
}

// The title bar of a dialog the operator may maximise: caption, maximise and
// close buttons, all named, since a window manager draws only the buttons a
// customised title bar names (a lone maximise hint loses the close button).
inline Qt::WindowFlags withMaximiseButtonFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

// A dialog with a dialog border: the size it was given (its layout's size
// when it was given none), never less than its layout needs, and not
// resizable, so the window manager draws no resize handle under its buttons.
inline void fixDialogSize(QWidget *window)
{
    const QSize given = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    window->setFixedSize(given.expandedTo(window->minimumSizeHint()));
}
