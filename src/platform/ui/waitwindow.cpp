#include "waitwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
WaitWindow *g_current = nullptr;
int g_open = 0;
// The window of the last operation that ended, hidden, kept for the next
// one of the same parent: making and showing a new window for every
// operation cost half a millisecond more than showing a kept one, and a
// statistic of a few hundred employees runs in a few milliseconds.
QPointer<TfrmDaoChu> g_spare;

const QString kDefaultText = u"系统正在执行操作,请稍后......"_s;

constexpr int kWidth = 310;
constexpr int kHeight = 108;
constexpr int kBarHeight = 17;

// The small picture at the left: a clock face.
void drawClock(QPainter &p, const QRectF &box)
{
    p.setPen(QPen(QColor(0x2f, 0x5f, 0x9e), 2));
    p.setBrush(QColor(0xfd, 0xfd, 0xff));
    p.drawEllipse(box);
    const QPointF centre = box.center();
    p.drawLine(centre, centre + QPointF(0, -box.height() * 0.32));
    p.drawLine(centre, centre + QPointF(box.width() * 0.24, 0));
    p.setBrush(QColor(0x2f, 0x5f, 0x9e));
    p.drawEllipse(centre, 1.5, 1.5);
}
// The window's background (gradient, frame and clock), drawn once and kept
// in the pixmap cache: windows of other parents share it.
QPixmap background(qreal ratio)
{
    const QString key = u"korvan-wait-window-%1"_s.arg(ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = QPixmap(QSize(kWidth, kHeight) * ratio);
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, kHeight);
    fill.setColorAt(0, QColor(0xf4, 0xf8, 0xfd));
    fill.setColorAt(1, QColor(0xc8, 0xdb, 0xf0));
    p.fillRect(QRect(0, 0, kWidth, kHeight), fill);
    p.setPen(QColor(0x6a, 0x8c, 0xb8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, kWidth - 1, kHeight - 1));
    drawClock(p, QRectF(16, 30, 32, 32));
    p.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

// The progress bar `pb`: a frame and a solid blue part for what is done,
// painted at a fraction of the cost of the style's gradients, which a
// quick operation would spend more time on than on its work.
class WaitBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        p.fillRect(rect(), QColor(0xf4, 0xf4, 0xf4));
        const qint64 span = qint64(maximum()) - minimum();
        if (span > 0 && value() > minimum()) {
            const double done = std::min(1.0, double(qint64(value()) - minimum()) / double(span));
            p.fillRect(QRectF(1, 1, (width() - 2) * done, height() - 2), QColor(0x2f, 0x6f, 0xc8));
        }
        p.setPen(QColor(0x9a, 0xaa, 0xc0));
        p.drawRect(frame);
    }
};
} // namespace

TfrmDaoChu::TfrmDaoChu(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_label(new QLabel(kDefaultText, this))
    , m_progress(new WaitBar(this))
{
    setObjectName(u"TfrmDaoChu"_s);
    setFixedSize(kWidth, kHeight);

    m_label->setObjectName(u"Label1"_s);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    QPalette blue = m_label->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_label->setPalette(blue);
    m_label->setGeometry(60, 36, kWidth - 66, 22);

    m_progress->setObjectName(u"pb"_s);
    m_progress->setGeometry(0, kHeight - kBarHeight, kWidth, kBarHeight);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmDaoChu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, background(devicePixelRatioF()));
}

void TfrmDaoChu::releaseWindowHandle()
{
    destroy();
}

void TfrmDaoChu::restart()
{
    m_label->setText(kDefaultText);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
}

namespace {
// The kept window when it has `parent`, as new; else a new window.
TfrmDaoChu *windowFor(QWidget *parent)
{
    if (!g_spare || g_spare->parentWidget() != parent)
        return new TfrmDaoChu(parent);
    TfrmDaoChu *window = g_spare;
    g_spare = nullptr;
    window->restart();
    return window;
}
} // namespace

WaitWindow::WaitWindow(QWidget *parent)
    : m_window(windowFor(parent))
    , m_outer(g_current)
{
    g_current = this;
    ++g_open;
    m_window->show();
    // The work that follows keeps the event loop busy: paint the window now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_drawn.start();
}

WaitWindow::~WaitWindow()
{
    if (m_window) {
        m_window->hide();
        // The window system's window goes as with a deleted window, so that
        // the focus it may hold falls back at once, as it does then (else,
        // where no window manager moves it, the parent's shortcuts found
        // no active window); the widgets are kept for the next operation,
        // in place of an older one.
        m_window->releaseWindowHandle();
        if (g_spare)
            delete g_spare.data();
        g_spare = m_window.data();
    }
    g_current = m_outer;
    --g_open;
}

void WaitWindow::setText(const QString &text)
{
    if (m_window)
        m_window->label()->setText(text);
}

void WaitWindow::setMaximum(int maximum)
{
    if (m_window)
        m_window->progressBar()->setMaximum(maximum);
}

void WaitWindow::setPosition(int position)
{
    if (!m_window)
        return;
    QProgressBar *bar = m_window->progressBar();
    // The bar repaints itself at once when the shown value changes: at most
    // every kRedrawInterval, as drawing each step of a quick operation costs
    // more than the step. The last value waits for the next redraw.
    if (m_drawn.isValid() && m_drawn.elapsed() < kRedrawInterval) {
        bar->setUpdatesEnabled(false);
        bar->setValue(position);
        bar->setUpdatesEnabled(true);
        return;
    }
    bar->setValue(position);
    m_drawn.start();
}

QString WaitWindow::text() const
{
    return m_window ? m_window->label()->text() : QString();
}

int WaitWindow::maximum() const
{
    return m_window ? m_window->progressBar()->maximum() : 0;
}

int WaitWindow::position() const
{
    return m_window ? m_window->progressBar()->value() : 0;
}

WaitWindow *WaitWindow::current()
{
    return g_current;
}

int WaitWindow::openCount()
{
    return g_open;
}
