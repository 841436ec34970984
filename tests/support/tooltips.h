#pragma once

// The tooltip a widget shows where the pointer rests, read as the operator
// reads it: a help event at that point, then the tooltip that came up.
#include <QApplication>
#include <QHelpEvent>
#include <QString>
#include <QToolTip>
#include <QWidget>

// Hides a tooltip at once, as leaving the window does (QToolTip::hideText
// lets it linger a moment, and a lingering tip would be read again).
inline void hideToolTipNow()
{
    QObject elsewhere;
    QEvent leaving(QEvent::WindowDeactivate);
    QApplication::sendEvent(&elsewhere, &leaving);
}

// The tooltip `widget` shows for the pointer resting at `pos`; empty for none.
inline QString toolTipAt(QWidget *widget, const QPoint &pos)
{
    hideToolTipNow();
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    hideToolTipNow();
    return tip;
}
