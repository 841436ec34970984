/*
 * Holds the pages of a prepared report as lists of draw items and gives them to the code that
 * shows, searches or saves them. ReportPages either owns its pages or asks a PageSource for them
 * one by one, keeping a few in a cache its copies share; the first change turns the second form
 * into the first. In ReportDocument the search and the text grid only read pages, while resolving
 * page numbers changes them. PageFlow fills a document, appending pages and handing out the top of
 * each band.
 */
#include "reportdocument.h"

#include <QMap>

#include <deque>
#include <mutex>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// The reference returned points into the item list, so further fields must be set through it
// before another item is added, which may move the list.
DrawItem &ReportPage::addText(const QRectF &rect, const QString &text, const FontSpec &font, Qt::Alignment align)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.align = align;
    items.append(item);
    return items.last();
}

DrawItem &ReportPage::addCell(const QRectF &rect, const QString &text, const FontSpec &font, Qt::Alignment align,
                              const QColor &fill)
{
    DrawItem &item = addText(rect, text, font, align);
    item.frame = true;
    item.fill = fill;
    return item;
}

DrawItem &ReportPage::addLine(const QPointF &from, const QPointF &to, double width)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Line;
    // The rectangle keeps the line's direction: (50, 10) to (20, 10) has a width of -30.
    // Normalizing it would turn a rising diagonal into a falling one.
    item.rect = QRectF(from, to);
    item.lineWidth = width;
    items.append(item);
    return items.last();
}

DrawItem &ReportPage::addBox(const QRectF &rect, double width)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Box;
    item.rect = rect;
    item.frame = true;
    item.lineWidth = width;
    items.append(item);
    return items.last();
}

DrawItem &ReportPage::addPicture(const QRectF &rect, const QImage &image)
{
    DrawItem item;
    item.kind = DrawItem::Kind::Picture;
    item.rect = rect;
    item.image = image;
    items.append(item);
    return items.last();
}

// Clearing the flag makes a second call leave the item alone. On page 2 of 5, "[Page]/[Pages]"
// becomes "2/5".
void ReportPage::resolvePageNumbers(int number, int total)
{
    const QString pages = QString::number(total);
    const QString page = QString::number(number);
    for (DrawItem &item : items) {
        if (!item.pageVariables)
            continue;
        item.text.replace(u"[Pages]"_s, pages).replace(u"[Page]"_s, page);
        item.pageVariables = false;
    }
}

struct ReportPages::Kept {
    std::mutex lock;
    // The pages built last, the latest at the back.
    std::deque<std::pair<qsizetype, std::shared_ptr<const ReportPage>>> pages;
};

ReportPages::ReportPages(QList<ReportPage> pages)
    : m_pages(std::move(pages))
{
}

// The cache exists exactly when there is a source; hold() drops both together.
ReportPages::ReportPages(std::shared_ptr<const PageSource> source)
    : m_source(std::move(source))
    , m_kept(std::make_shared<Kept>())
{
}

qsizetype ReportPages::size() const
{
    return m_source ? m_source->pageCount() : m_pages.size();
}

std::shared_ptr<const ReportPage> ReportPages::page(qsizetype index) const
{
    // An aliasing pointer without an owner: it costs no copy of the page, but does not keep it
    // alive either.
    if (!m_source)
        return std::shared_ptr<const ReportPage>(std::shared_ptr<void>(), &m_pages.at(index));
    Q_ASSERT(index >= 0 && index < size());
    // The lock stays held while a page is built, so two threads never lay out the same page twice.
    // The source must not ask these same pages for one meanwhile, as the mutex is not recursive.
    const std::lock_guard<std::mutex> guard(m_kept->lock);
    auto &kept = m_kept->pages;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->first != index)
            continue;
        // A page asked for again moves to the back, so the front is the one unused for longest.
        if (std::next(it) != kept.end()) {
            auto latest = std::move(*it);
            kept.erase(it);
            kept.push_back(std::move(latest));
        }
        return kept.back().second;
    }
    kept.emplace_back(index, std::make_shared<const ReportPage>(m_source->page(static_cast<int>(index))));
    // Dropping a page gives up only the cache's share; callers still holding it keep it. With
    // pages 0 to 7 kept, asking for 8 drops 0, or drops 1 if 0 was asked for again in between.
    while (kept.size() > kKeptPages)
        kept.pop_front();
    return kept.back().second;
}

const ReportPage &ReportPages::at(qsizetype index) const
{
    return m_source ? *page(index) : m_pages.at(index);
}

ReportPage ReportPages::value(qsizetype index) const
{
    return index >= 0 && index < size() ? at(index) : ReportPage();
}

void ReportPages::hold()
{
    if (!m_source)
        return;
    // The pages are gathered in a local list because size() and page() read through the source
    // until it is reset below. Copies of this object keep their own source and cache.
    QList<ReportPage> all;
    all.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        all.append(*page(i));
    m_pages = std::move(all);
    m_source.reset();
    m_kept.reset();
}

ReportPage &ReportPages::operator[](qsizetype index)
{
    hold();
    return m_pages[index];
}

ReportPage &ReportPages::first()
{
    hold();
    return m_pages.first();
}

ReportPage &ReportPages::last()
{
    hold();
    return m_pages.last();
}

void ReportPages::append(ReportPage page)
{
    hold();
    m_pages.append(std::move(page));
}

// A range-for over a non-const ReportPages comes here and so lays out every page; over a const one
// it uses const_iterator and builds them in turn.
QList<ReportPage>::iterator ReportPages::begin()
{
    hold();
    return m_pages.begin();
}

QList<ReportPage>::iterator ReportPages::end()
{
    hold();
    return m_pages.end();
}

bool ReportPages::operator==(const ReportPages &other) const
{
    if (size() != other.size())
        return false;
    for (qsizetype i = 0; i < size(); ++i) {
        if (*page(i) != *other.page(i))
            return false;
    }
    return true;
}

bool ReportPages::operator==(const QList<ReportPage> &other) const
{
    return *this == ReportPages(other);
}

ReportTable::ReportTable(GridSnapshot grid)
    : m_grid(std::make_shared<const GridSnapshot>(std::move(grid)))
{
}

ReportTable::ReportTable(std::function<GridSnapshot()> make)
    : m_make(std::move(make))
{
}

std::shared_ptr<const GridSnapshot> ReportTable::get() const
{
    Q_ASSERT(has_value());
    // Without a held grid each call runs m_make again, and so does each use of * or ->. Keep the
    // returned pointer when reading more than one thing.
    return m_grid ? m_grid : std::make_shared<const GridSnapshot>(m_make());
}

void ReportDocument::resolvePageNumbers()
{
    const int total = pageCount();
    // The non-const access makes a report laid out on demand hold all its pages.
    for (int p = 0; p < total; ++p)
        pages[p].resolvePageNumbers(p + 1, total);
}

// The start page is visited twice. With 3 pages, fromPage 1 and afterItem 4, the search reads page
// 1 from item 5, page 2, page 0, then items 0 to 4 of page 1, so the item it started from is found
// again last.
ReportDocument::Hit ReportDocument::find(const QString &text, int fromPage, int afterItem) const
{
    if (text.isEmpty() || pages.isEmpty())
        return {};
    fromPage = std::clamp(fromPage, 0, pageCount() - 1);
    // One round over every page, starting inside `fromPage` and ending in
    // its items before the start.
    for (int step = 0; step <= pageCount(); ++step) {
        const int p = (fromPage + step) % pageCount();
        const std::shared_ptr<const ReportPage> shown = pages.page(p);
        const QList<DrawItem> &items = shown->items;
        const int first = step == 0 ? afterItem + 1 : 0;
        const int last = step == pageCount() ? afterItem : static_cast<int>(items.size()) - 1;
        for (int i = std::max(first, 0); i <= last; ++i)
            if (items.at(i).kind == DrawItem::Kind::Text && items.at(i).text.contains(text, Qt::CaseInsensitive))
                return {p, i};
    }
    return {};
}

GridSnapshot ReportDocument::textGrid() const
{
    if (table)
        return *table;
    GridSnapshot grid;
    grid.title = title;
    int widest = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const std::shared_ptr<const ReportPage> sheet = pages.page(p);
        // Lines by the top of their items, rounded to a tenth of a millimetre.
        QMap<long, QList<const DrawItem *>> lines;
        // The map's order puts the lines from top to bottom: tops of 12.31 and 12.34 share key
        // 123, while 12.36 gets 124. The pointers stay valid because `sheet` holds the page.
        for (const DrawItem &item : sheet->items)
            if (item.kind == DrawItem::Kind::Text && !item.text.trimmed().isEmpty())
                lines[std::lround(item.rect.top() * 10)].append(&item);
        for (QList<const DrawItem *> &line : lines) {
            // Items with the same left edge keep their painting order, as the left, centre and
            // right texts of a ReportFrame band do, each spanning the full width.
            std::stable_sort(line.begin(), line.end(),
                             [](const DrawItem *a, const DrawItem *b) { return a->rect.left() < b->rect.left(); });
            QVariantList row;
            for (const DrawItem *item : std::as_const(line))
                row.append(item->text);
            widest = std::max(widest, static_cast<int>(row.size()));
            grid.rows.append(row);
        }
    }
    // Short rows are filled up at the right, so a cell's column is its rank in the line, not its
    // place on the page.
    for (QVariantList &row : grid.rows)
        while (row.size() < widest)
            row.append(QVariant());
    for (int c = 0; c < widest; ++c)
        grid.columns.append(GridSnapshot::Column{QString(), QString(), false, 80, Qt::AlignLeft | Qt::AlignVCenter});
    return grid;
}

// The area is read from the document's page setup once, here, so the setup must be complete
// before. The document must outlive the flow.
PageFlow::PageFlow(ReportDocument &doc, PageStart onNewPage, double reserveBottom)
    : m_doc(doc)
    , m_onNewPage(std::move(onNewPage))
    , m_area(doc.page.printable().adjusted(0, 0, 0, -reserveBottom))
{
}

ReportPage &PageFlow::page()
{
    if (m_pageIndex < 0)
        newPage();
    return m_doc.pages[m_pageIndex];
}

void PageFlow::newPage()
{
    m_doc.pages.append(ReportPage());
    m_pageIndex = m_doc.pageCount() - 1;
    m_y = m_area.top();
    if (m_onNewPage)
        m_y = m_onNewPage(m_doc.pages[m_pageIndex], m_pageIndex, m_y);
    // Set after the page start is drawn, so a page holding only its header still counts as fresh.
    m_fresh = true;
}

double PageFlow::remaining() const
{
    // Before the first page this is the whole area, with nothing taken off for what onNewPage will
    // draw.
    return m_pageIndex < 0 ? m_area.height() : m_area.bottom() - m_y;
}

double PageFlow::place(double height)
{
    // The small tolerance keeps rounding in summed heights from pushing out a band that just fits.
    // A fresh page takes a band of any height, or one too tall would leave blank pages behind:
    // with 250 mm free, a 300 mm band is placed and remaining() becomes -50, so the next band
    // starts a new page.
    if (m_pageIndex < 0 || (height > remaining() + 1e-6 && !m_fresh))
        newPage();
    const double top = m_y;
    m_y += height;
    m_fresh = false;
    return top;
}
