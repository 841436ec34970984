/*
 * Wraps a body widget in a scroll area and reports sizes that let the window be lower than the
 * body. sizeHint asks for the whole body, minimumSizeHint caps the height demanded, and
 * resizeWithinScreen then fits the window between that minimum and the screen.
 */
#include "scrollbody.h"

#include "dialogplacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// The result can still be null when there is no screen at all, so callers test it.
QScreen *screenOf(const QWidget *widget)
{
    QScreen *screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

ScrollBody::ScrollBody(QWidget *body, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(u"scrollBody"_s);
    setFrameShape(QFrame::NoFrame);
    // Lets the body grow with the area; otherwise it would keep its own size in a larger window.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(body);
}

int ScrollBody::scrollBarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int ScrollBody::roomOnScreen(const QWidget *window, int around)
{
    const QScreen *screen = screenOf(window);
    const int available = screen ? screen->availableGeometry().height() : 728;
    // With 728 available, a title bar of 28 and 600 around the body, 100 would remain, so
    // kMinimumHeight is returned.
    return std::max(kMinimumHeight, available - titleBarHeight(window) - around);
}

QSize ScrollBody::sizeHint() const
{
    const QWidget *body = widget();
    if (!body)
        return QScrollArea::sizeHint();
    const QSize whole = body->sizeHint().expandedTo(body->minimumSizeHint());
    // A body taller than the screen will scroll: room for the scroll bar
    // beside it. The window is sized within the screen (resizeWithinScreen).
    if (whole.height() > roomOnScreen(window(), 0))
        return {whole.width() + scrollBarWidth(), whole.height()};
    return whole;
}

QSize ScrollBody::minimumSizeHint() const
{
    const QWidget *body = widget();
    if (!body)
        return QScrollArea::minimumSizeHint();
    const QSize least = body->minimumSizeHint().expandedTo(body->minimumSize());
    if (least.height() <= kMinimumHeight)
        return least;
    // The body scrolls upright: the scroll bar stands beside its full width.
    return {least.width() + scrollBarWidth(), kMinimumHeight};
}

void resizeWithinScreen(QWidget *window, QSize wanted)
{
    const QScreen *screen = screenOf(window);
    if (screen) {
        const QSize room = screen->availableGeometry().size() - QSize(0, titleBarHeight(window));
        // The minimum is applied last and so wins over the screen: a window that needs more than
        // the room keeps its minimum size.
        wanted = wanted.boundedTo(room).expandedTo(window->minimumSizeHint());
    }
    window->resize(wanted);
}
