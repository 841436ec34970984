#pragma once

#include "reportdocument.h"

#include <QScrollArea>

// The pages of a prepared report on grey ground, one under the other (or
// two side by side), at a zoom or fitted to the window; the current page is
// the one navigated to or, when scrolling, the one at the top of the view.
class ReportView : public QScrollArea {
    Q_OBJECT
public:
    enum class Fit { Zoom, PageWidth, OnePage, TwoPages };

    explicit ReportView(QWidget *parent = nullptr);
    ~ReportView() override;

    // The document is not owned and must outlive the view's use of it.
    void setDocument(const ReportDocument *doc);
    const ReportDocument *document() const { return m_doc; }
    int pageCount() const { return m_doc ? m_doc->pageCount() : 0; }

    void setZoom(int percent);
    void setFit(Fit fit);
    Fit fit() const { return m_fit; }
    // The zoom shown now, also when fitted, in percent.
    int zoomPercent() const;
    double pixelsPerMm() const;

    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    // Marks a place on a page (millimetres), e.g. a found text.
    void setHighlight(int page, const QRectF &rect);
    int highlightedPage() const { return m_highlightPage; }

    // Where a page lies on the scrolled canvas, in pixels.
    QRect pageRect(int page) const;

Q_SIGNALS:
    void currentPageChanged(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Canvas;
    friend class Canvas;

    void relayout();
    void followScroll();
    void paintCanvas(QPainter &p, const QRect &exposed) const;

    const ReportDocument *m_doc = nullptr;
    Canvas *m_canvas;
    Fit m_fit = Fit::Zoom;
    int m_zoom = 100;
    int m_current = 0;
    bool m_navigating = false;
    int m_highlightPage = -1;
    QRectF m_highlight;
};
