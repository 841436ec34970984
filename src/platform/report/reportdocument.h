#pragma once

#include "reportstyle.h"

#include "platform/ui/gridsnapshot.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <iterator>
#include <memory>
#include <optional>

// Room between a text item's box and its text, in millimetres.
constexpr double kTextInsetX = 0.8;
constexpr double kTextInsetY = 0.3;

// The outline of a box item.
enum class BoxShape { Rectangle, RoundRect, Ellipse, Diamond };

// One thing drawn on a page; geometry in millimetres from the paper's corner.
struct DrawItem {
    enum class Kind { Text, Box, Line, Picture };

    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    // A number or an amount: printed whole, its font stepped down when its
    // box is too narrow, never cut short like a text (textfit.h).
    bool number = false;
    bool frame = false;
    QColor fill;              // invalid: none
    QColor lineColor = Qt::black;
    double lineWidth = 0.2;   // mm
    QImage image;
    // [Page] and [Pages] in the text are replaced once the page count is known.
    bool pageVariables = false;
    // The outline of a Box item.
    BoxShape shape = BoxShape::Rectangle;
    // Nothing of the item is painted outside this area; invalid: no limit.
    QRectF clip;

    // Where a text item's text goes: its box less the insets.
    QRectF textRect() const { return rect.adjusted(kTextInsetX, kTextInsetY, -kTextInsetX, -kTextInsetY); }

    bool operator==(const DrawItem &) const = default;
};
// Every member moves by its bytes: pages of many items grow without copies.
Q_DECLARE_TYPEINFO(DrawItem, Q_RELOCATABLE_TYPE);

// A page of a prepared report: items in painting order.
struct ReportPage {
    QList<DrawItem> items;

    DrawItem &addText(const QRectF &rect, const QString &text, const FontSpec &font,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // A framed cell with an optional fill and a centred-by-default text.
    DrawItem &addCell(const QRectF &rect, const QString &text, const FontSpec &font, Qt::Alignment align,
                      const QColor &fill = {});
    DrawItem &addLine(const QPointF &from, const QPointF &to, double width = 0.2);
    DrawItem &addBox(const QRectF &rect, double width = 0.2);
    DrawItem &addPicture(const QRectF &rect, const QImage &image);

    // Replaces [Page] and [Pages] in the items that carry them: this page is
    // page `number` (1-based) of `total`.
    void resolvePageNumbers(int number, int total);

    bool operator==(const ReportPage &) const = default;
};

// Lays out the pages of a report one at a time, as they are asked for: it
// knows their number before any is built.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // Page `index` (0-based) complete: page footer, page numbers and texts
    // fitted, as laying out every page at once gives it.
    virtual ReportPage page(int index) const = 0;
};

// The pages of a prepared report: either held, or laid out by a PageSource
// when they are asked for. Of those only the last few asked for are kept, so
// that showing, printing or saving a report of thousands of pages builds
// each page when it is drawn and holds a few at a time.
//
// Reading works alike on both. A page reference from at(), first(), last()
// or the iterators of a report laid out on demand stays valid until more
// than kKeptPages other pages have been asked for since; page() hands out a
// page that stays valid as long as it is held (of held pages: as long as
// the document is neither changed nor gone). Changing the pages (append,
// the non-const accessors) first lays out and holds every page.
class ReportPages {
public:
    static constexpr int kKeptPages = 8;

    ReportPages() = default;
    ReportPages(QList<ReportPage> pages);
    explicit ReportPages(std::shared_ptr<const PageSource> source);

    qsizetype size() const;
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    // True when the pages are laid out as they are asked for.
    bool onDemand() const { return m_source != nullptr; }

    std::shared_ptr<const ReportPage> page(qsizetype index) const;
    const ReportPage &at(qsizetype index) const;
    const ReportPage &operator[](qsizetype index) const { return at(index); }
    // The page, or an empty page when there is none at `index`.
    ReportPage value(qsizetype index) const;
    const ReportPage &first() const { return at(0); }
    const ReportPage &last() const { return at(size() - 1); }

    ReportPage &operator[](qsizetype index);
    ReportPage &first();
    ReportPage &last();
    void append(ReportPage page);

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ReportPage;
        using difference_type = qsizetype;
        using pointer = const ReportPage *;
        using reference = const ReportPage &;

        const_iterator() = default;
        const_iterator(const ReportPages *pages, qsizetype index)
            : m_pages(pages)
            , m_index(index)
        {
        }
        reference operator*() const { return m_pages->at(m_index); }
        pointer operator->() const { return &m_pages->at(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const ReportPages *m_pages = nullptr;
        qsizetype m_index = 0;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    QList<ReportPage>::iterator begin();
    QList<ReportPage>::iterator end();

    bool operator==(const ReportPages &other) const;
    bool operator==(const QList<ReportPage> &other) const;

private:
    // Lays out and holds every page of a report laid out on demand.
    void hold();

    struct Kept;
    QList<ReportPage> m_pages;
    std::shared_ptr<const PageSource> m_source;
    // The pages last built, shared by the copies of the document.
    std::shared_ptr<Kept> m_kept;
};

// The rows of a table report as a grid, for the Excel, text and web-page
// files: held, or made each time it is asked for from the rows the report
// keeps, so that a report of many rows does not hold a second copy of them
// while it is shown. Read like an optional grid.
class ReportTable {
public:
    ReportTable() = default;
    ReportTable(GridSnapshot grid);
    explicit ReportTable(std::function<GridSnapshot()> make);

    bool has_value() const { return m_grid || m_make; }
    explicit operator bool() const { return has_value(); }
    // The grid; only when has_value().
    GridSnapshot operator*() const { return *get(); }
    std::shared_ptr<const GridSnapshot> operator->() const { return get(); }
    std::shared_ptr<const GridSnapshot> get() const;

private:
    std::shared_ptr<const GridSnapshot> m_grid;
    std::function<GridSnapshot()> m_make;
};

// A prepared report: what the preview shows, prints and saves.
struct ReportDocument {
    QString title;
    PageSetup page;
    ReportPages pages;
    // The rows of a table report as a grid, for the Excel, text and web-page
    // files; reports without one are saved from their pages' texts.
    ReportTable table;

    int pageCount() const { return static_cast<int>(pages.size()); }

    // Replaces [Page] and [Pages] in the items that carry them.
    void resolvePageNumbers();

    struct Hit {
        int page = -1;
        int item = -1;
        bool found() const { return page >= 0; }
    };
    // The first text item holding `text` (case-insensitive) after item
    // `afterItem` of page `fromPage`, searching on to the end and then from
    // the first page.
    Hit find(const QString &text, int fromPage = 0, int afterItem = -1) const;

    // The texts of the pages as a grid: one row per line of text items (items
    // whose tops meet), left to right; the table when the report has one.
    GridSnapshot textGrid() const;
};

// Places bands of known height down the printable area of a document's
// pages, starting a new page when a band does not fit. `onNewPage` draws
// what every page starts with (page header, column titles) and returns the
// first free position; `reserveBottom` keeps room for a page footer.
class PageFlow {
public:
    using PageStart = std::function<double(ReportPage &page, int pageIndex, double top)>;

    explicit PageFlow(ReportDocument &doc, PageStart onNewPage = {}, double reserveBottom = 0);

    // The top of a band of `height`; a band taller than a whole page is
    // placed at the top of a fresh page and cut off at its end.
    double place(double height);
    // Space left below the last band on the current page.
    double remaining() const;
    void newPage();
    ReportPage &page();
    int pageIndex() const { return m_pageIndex; }
    bool pageIsFresh() const { return m_fresh; }
    double left() const { return m_area.left(); }
    double width() const { return m_area.width(); }

private:
    ReportDocument &m_doc;
    PageStart m_onNewPage;
    QRectF m_area;
    double m_y = 0;
    int m_pageIndex = -1;
    bool m_fresh = false;
};
