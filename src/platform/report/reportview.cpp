/*
 * Shows report pages on a scrolled canvas and keeps track of the current page. pixelsPerMm()
 * supplies the scale from which relayout(), pageRect() and paintCanvas() work, so canvas size,
 * navigation and painting agree. A new document, zoom or fit first runs relayout() and then
 * setCurrentPage(), because the scroll bar's range depends on the new canvas size. User scrolling
 * comes in through followScroll(), which `m_navigating` silences while setCurrentPage() moves the
 * bar.
 */
#include "reportview.h"

#include "reportrender.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int kMargin = 12; // pixels around and between pages
}

// The widget that the scroll area moves about. Its own coordinates are those of pageRect(), so
// painting needs no scroll offset.
class ReportView::Canvas : public QWidget {
public:
    explicit Canvas(ReportView *view)
        : QWidget(view)
        , m_view(view)
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        m_view->paintCanvas(p, event->rect());
    }

private:
    ReportView *m_view;
};

ReportView::ReportView(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new Canvas(this))
{
    setObjectName(u"frPreview1"_s);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Bars that came and went would change the viewport's size, and with it the fitted scale that
    // decides whether they are needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackgroundRole(QPalette::Dark);
    setWidget(m_canvas);
    // relayout() sizes the canvas; the scroll area must not resize it as well.
    setWidgetResizable(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportView::followScroll);
}

ReportView::~ReportView() = default;

void ReportView::setDocument(const ReportDocument *doc)
{
    m_doc = doc;
    m_current = 0;
    // Matches no page, so a mark from the previous document is not painted on the new one.
    m_highlightPage = -1;
    relayout();
    setCurrentPage(0);
}

void ReportView::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 5, 800);
    m_fit = Fit::Zoom;
    relayout();
    setCurrentPage(m_current);
}

void ReportView::setFit(Fit fit)
{
    m_fit = fit;
    relayout();
    setCurrentPage(m_current);
}

double ReportView::pixelsPerMm() const
{
    const double atHundred = logicalDpiX() / kMmPerInch;
    if (!m_doc || m_fit == Fit::Zoom)
        return atHundred * m_zoom / 100.0;
    const QSizeF paper = m_doc->page.size();
    const QSize room = viewport()->size();
    const double across = m_fit == Fit::TwoPages ? 2 : 1;
    // Two pages need three margins: 876 pixels of room give (876 - 36) / 420 = 2 pixels per
    // millimetre for portrait A4.
    const double byWidth = (room.width() - (across + 1) * kMargin) / (across * paper.width());
    const double byHeight = (room.height() - 2 * kMargin) / paper.height();
    const double k = m_fit == Fit::PageWidth ? byWidth : std::min(byWidth, byHeight);
    // In a tiny window the margins can exceed the room and make k negative; the floor is 5 %, the
    // same as in setZoom().
    return std::max(k, atHundred * 0.05);
}

int ReportView::zoomPercent() const
{
    return qRound(pixelsPerMm() / (logicalDpiX() / kMmPerInch) * 100);
}

QRect ReportView::pageRect(int page) const
{
    if (!m_doc || page < 0 || page >= pageCount())
        return {};
    const double k = pixelsPerMm();
    const QSize size = (m_doc->page.size() * k).toSize();
    const int across = m_fit == Fit::TwoPages ? 2 : 1;
    const int rowWidth = across * size.width() + (across - 1) * kMargin;
    // Centres the row on the canvas, but never closer to the left edge than the margin.
    const int left = std::max(kMargin, (m_canvas->width() - rowWidth) / 2);
    // With two across, page 5 falls in column 1 of row 2, all counted from 0.
    const int column = page % across;
    const int row = page / across;
    return QRect(left + column * (size.width() + kMargin), kMargin + row * (size.height() + kMargin), size.width(),
                 size.height());
}

void ReportView::relayout()
{
    if (!m_doc || pageCount() == 0) {
        m_canvas->resize(viewport()->size());
        m_canvas->update();
        return;
    }
    const double k = pixelsPerMm();
    const QSize page = (m_doc->page.size() * k).toSize();
    const int across = m_fit == Fit::TwoPages ? 2 : 1;
    // Rounds up, so five pages two across take three rows.
    const int rows = (pageCount() + across - 1) / across;
    const int width = across * page.width() + (across + 1) * kMargin;
    const int height = rows * (page.height() + kMargin) + kMargin;
    // At least as large as the viewport, so the dark ground fills the window and small pages can
    // be centred.
    m_canvas->resize(std::max(width, viewport()->width()), std::max(height, viewport()->height()));
    m_canvas->update();
}

void ReportView::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    // setValue() calls followScroll() at once, which could pick another page, for example when the
    // bar stops at its end before reaching this one.
    m_navigating = true;
    verticalScrollBar()->setValue(pageRect(page).top() - kMargin);
    m_navigating = false;
    const bool changed = page != m_current;
    // Stored before the signal, so that a slot asking currentPage() gets the new page.
    m_current = page;
    if (changed)
        Q_EMIT currentPageChanged(page);
}

void ReportView::followScroll()
{
    if (m_navigating || pageCount() == 0)
        return;
    // The page that covers the upper third of the view.
    const int line = verticalScrollBar()->value() + viewport()->height() / 3;
    int page = 0;
    // With pages 400 pixels high, page 0 ends at 411; a line at 500 is past 411 + 12, so page 1 is
    // current. Two pages side by side end at the same height, so the left one of the row is
    // chosen.
    while (page + 1 < pageCount() && pageRect(page).bottom() + kMargin < line)
        ++page;
    if (page != m_current) {
        m_current = page;
        Q_EMIT currentPageChanged(page);
    }
}

void ReportView::setHighlight(int page, const QRectF &rect)
{
    m_highlightPage = page;
    m_highlight = rect;
    m_canvas->update();
}

void ReportView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
    // A fitted scale may have changed and moved the pages, so the current one is brought back; a
    // fixed zoom keeps its scroll position.
    if (m_fit != Fit::Zoom)
        setCurrentPage(m_current);
}

void ReportView::paintCanvas(QPainter &p, const QRect &exposed) const
{
    p.fillRect(exposed, palette().color(QPalette::Dark));
    const double k = pixelsPerMm();
    for (int i = 0; i < pageCount(); ++i) {
        const QRect rect = pageRect(i);
        if (!rect.intersects(exposed))
            continue;
        // Painted before the white sheet, so only a 3-pixel shadow at the right and bottom remains
        // visible.
        p.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 90));
        p.fillRect(rect, Qt::white);
        p.save();
        p.setClipRect(rect);
        // Only the pages in sight are laid out (ReportPages).
        paintPage(p, *m_doc->pages.page(i), rect.topLeft(), k);
        // Drawn over the page in a translucent colour, which leaves the marked text readable.
        if (i == m_highlightPage) {
            const QRectF mark(rect.left() + m_highlight.x() * k, rect.top() + m_highlight.y() * k,
                              m_highlight.width() * k, m_highlight.height() * k);
            p.fillRect(mark, QColor(255, 220, 0, 110));
        }
        p.restore();
    }
}
