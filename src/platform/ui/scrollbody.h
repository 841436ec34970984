#pragma once

#include <QScrollArea>

class QScreen;

// The body of a window (its boxes, pages and grids) in a scroll area, so that
// a window taller than the screen scrolls its body instead of pushing its
// buttons, laid out outside the body, off the screen. The area asks for the
// body's whole size (with room for a scroll bar when the body is taller than
// the screen); its minimum keeps the body's own minimum width (nothing is
// squeezed sideways) and only a few rows of height. The window sizes itself
// within the screen with resizeWithinScreen.
class ScrollBody : public QScrollArea {
public:
    // The area takes `body` over; `body` keeps its layout.
    explicit ScrollBody(QWidget *body, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The height a window's body has on the screen: the available height of
    // the window's screen less the window's title bar and what the window
    // lays out around the body (`around`: buttons, margins).
    static int roomOnScreen(const QWidget *window, int around);

    // The height below which the body scrolls rather than shrinks further.
    static constexpr int kMinimumHeight = 160;

private:
    int scrollBarWidth() const;
};

// Resizes `window` to `wanted`, no larger than the available area of its
// screen (its title bar included).
void resizeWithinScreen(QWidget *window, QSize wanted);
