#include "dialogplacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// Set on a dialog this placement put where it is, with the position it had
// when it was last hidden: a different position at the next showing means
// the program moved it meanwhile.
constexpr char kPlaced[] = "korvanPlaced";
constexpr char kHiddenAt[] = "korvanHiddenAt";

const QWidget *anchorOf(const QDialog *dialog)
{
    if (const QWidget *parent = dialog->parentWidget())
        return parent->window();
    const QWidget *active = QApplication::activeWindow();
    return active && active != dialog && active->isVisible() ? active : nullptr;
}

} // namespace

int titleBarHeight(const QWidget *window)
{
    if (window && window->isVisible() && window->frameGeometry().height() > window->height())
        return window->frameGeometry().height() - window->height();
    const QStyle *style = window ? window->style() : nullptr;
    return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) + 8 : 32;
}

QSize DialogPlacement::frameSize(const QWidget *window)
{
    if (window->isVisible() && window->frameGeometry().size() != window->size())
        return window->frameGeometry().size();
    return window->size() + QSize(0, titleBarHeight(window));
}

QPoint DialogPlacement::keptOnScreen(const QWidget *window, QPoint frameTopLeft)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return frameTopLeft;
    const QRect available = screen->availableGeometry();
    const QSize frame = frameSize(window);
    frameTopLeft.setX(std::clamp(frameTopLeft.x(), available.left(),
                                 std::max(available.left(), available.right() - frame.width() + 1)));
    frameTopLeft.setY(std::clamp(frameTopLeft.y(), available.top(),
                                 std::max(available.top(), available.bottom() - frame.height() + 1)));
    return frameTopLeft;
}

void DialogPlacement::centre(QDialog *dialog, const QWidget *anchor)
{
    QScreen *screen = anchor ? anchor->screen() : dialog->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect over = anchor ? anchor->frameGeometry() : available;
    // The dialog's inside is centred: its frame is known only once it has
    // been shown, and move() places the frame when it is known and the
    // inside before, so the frame's offset is taken off to land the inside
    // on the same spot at every opening.
    const QSize size = dialog->size();
    QPoint inside = over.center() - QPoint(size.width() / 2, size.height() / 2);
    inside.setX(std::clamp(inside.x(), available.left(), std::max(available.left(), available.right() - size.width() + 1)));
    inside.setY(std::clamp(inside.y(), available.top(), std::max(available.top(), available.bottom() - size.height() + 1)));
    const QPoint frameOffset = dialog->geometry().topLeft() - dialog->pos();
    dialog->move(inside - frameOffset);
}

bool DialogPlacement::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide)
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    if (type == QEvent::Hide) {
        if (dialog->property(kPlaced).toBool())
            dialog->setProperty(kHiddenAt, dialog->pos());
        return false;
    }
    if (dialog->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return false;
    const bool placedBefore = dialog->property(kPlaced).toBool();
    const bool movedByTheProgram = placedBefore ? dialog->property(kHiddenAt).toPoint() != dialog->pos()
                                                : dialog->testAttribute(Qt::WA_Moved);
    if (movedByTheProgram) {
        dialog->setProperty(kPlaced, false);
        return false;
    }
    centre(dialog, anchorOf(dialog));
    dialog->setProperty(kPlaced, true);
    return false;
}
