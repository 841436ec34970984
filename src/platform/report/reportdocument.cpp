#include "reportdocument.h"

#include <QMap>

#include <algorithm>
#include <cmath>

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

void ReportDocument::resolvePageNumbers()
{
    const QString total = QString::number(pages.size());
    for (int p = 0; p < pages.size(); ++p) {
        const QString number = QString::number(p + 1);
        for (DrawItem &item : pages[p].items) {
            if (!item.pageVariables)
                continue;
            item.text.replace(QStringLiteral("[Pages]"), total).replace(QStringLiteral("[Page]"), number);
            item.pageVariables = false;
        }
    }
}

ReportDocument::Hit ReportDocument::find(const QString &text, int fromPage, int afterItem) const
{
    if (text.isEmpty() || pages.isEmpty())
        return {};
    fromPage = std::clamp(fromPage, 0, pageCount() - 1);
    // One round over every page, starting inside `fromPage` and ending in
    // its items before the start.
    for (int step = 0; step <= pageCount(); ++step) {
        const int p = (fromPage + step) % pageCount();
        const QList<DrawItem> &items = pages.at(p).items;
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
    for (const ReportPage &sheet : pages) {
        // Lines by the top of their items, rounded to a tenth of a millimetre.
        QMap<long, QList<const DrawItem *>> lines;
        for (const DrawItem &item : sheet.items)
            if (item.kind == DrawItem::Kind::Text && !item.text.trimmed().isEmpty())
                lines[std::lround(item.rect.top() * 10)].append(&item);
        for (QList<const DrawItem *> &line : lines) {
            std::stable_sort(line.begin(), line.end(),
                             [](const DrawItem *a, const DrawItem *b) { return a->rect.left() < b->rect.left(); });
            QVariantList row;
            for (const DrawItem *item : std::as_const(line))
                row.append(item->text);
            widest = std::max(widest, static_cast<int>(row.size()));
            grid.rows.append(row);
        }
    }
    for (QVariantList &row : grid.rows)
        while (row.size() < widest)
            row.append(QVariant());
    for (int c = 0; c < widest; ++c)
        grid.columns.append(GridSnapshot::Column{QString(), QString(), false, 80, Qt::AlignLeft | Qt::AlignVCenter});
    return grid;
}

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
    m_fresh = true;
}

double PageFlow::remaining() const
{
    return m_pageIndex < 0 ? m_area.height() : m_area.bottom() - m_y;
}

double PageFlow::place(double height)
{
    if (m_pageIndex < 0 || (height > remaining() + 1e-6 && !m_fresh))
        newPage();
    const double top = m_y;
    m_y += height;
    m_fresh = false;
    return top;
}
