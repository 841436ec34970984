#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

class QDialog;
class QWidget;

// The height of the title bar the window manager adds above `window`: the
// real one once the window shows with it, else the style's estimate.
int titleBarHeight(const QWidget *window);

// Opens every dialog centred on the window it is opened from, at each
// opening: the program keeps its dialogs and shows them again, and a window
// manager that places a shown-again window by its own rules (or by the
// frame it added) would otherwise open it a little further down and right
// each time. A dialog the program positions itself (a date picker under
// its box) keeps that position; a maximised one is left alone.
class DialogPlacement : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Where `dialog` opens: centred on `anchor`'s frame (the screen's
    // available area without one), kept inside that screen.
    static void centre(QDialog *dialog, const QWidget *anchor);
    // The size of `window` with the frame the window manager adds: the
    // frame's own once the window has been shown with it, else the window's
    // size with an estimated title bar.
    static QSize frameSize(const QWidget *window);
    // `frameTopLeft` moved as little as needed for the frame of `window`
    // (frameSize) to lie inside its screen's available area.
    static QPoint keptOnScreen(const QWidget *window, QPoint frameTopLeft);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
