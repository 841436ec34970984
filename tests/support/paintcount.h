#pragma once

// How often a widget is painted while a PaintCount watches it: the paint
// events it receives, whatever asked for them.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget *widget)
    {
        widget->installEventFilter(this);
    }

    int count() const { return m_count; }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Lets the event loop run until what it was asked to do is done: the posted
// layouts, timers and paints, each of which may post the next.
inline void settleEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
