/*
 * Draws prepared report pages through QPainter onto a picture, a PDF file or a printer.
 * paintPage() turns the millimetre box of each item into device pixels and picks the drawing by
 * the item's kind; items are painted in list order, so later ones cover earlier ones. renderPage()
 * calls it for one page and paintDocument() for a range. writePdf() and printDocument() prepare
 * their device and leave the page loop to paintDocument().
 */
#include "reportrender.h"

#include "platform/text/guardedfile.h"

#include <QDir>
#include <QFileInfo>
#include <QPageRanges>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Scales first, then shifts: with origin (10, 20) and k = 4, a box at (5, 5) of 50 x 10 mm lands
// at (30, 40) with 200 x 40 pixels.
QRectF toDevice(const QRectF &mm, const QPointF &origin, double k)
{
    return QRectF(origin.x() + mm.x() * k, origin.y() + mm.y() * k, mm.width() * k, mm.height() * k);
}

QPen linePen(const DrawItem &item, double k)
{
    QPen pen(item.lineColor);
    // The floor keeps thin lines visible at small scales: 0.3 mm at 1 pixel per millimetre becomes
    // 0.5. It also avoids width 0, which Qt draws as a one-pixel line at any scale.
    pen.setWidthF(std::max(item.lineWidth * k, 0.5));
    return pen;
}

void paintText(QPainter &p, const DrawItem &item, const QRectF &box, double k)
{
    if (item.fill.isValid())
        p.fillRect(box, item.fill);
    if (item.frame) {
        p.setPen(linePen(item, k));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
    // Fill and frame are already painted, so an empty cell still shows its ground and border.
    if (item.text.isEmpty())
        return;
    QFont font = item.font.font();
    // Point sizes are relative to the paper: scale by this device's pixels per millimetre.
    font.setPointSizeF(item.font.size * kMmPerPoint * k * 72.0 / p.device()->logicalDpiY());
    p.setFont(font);
    p.setPen(item.font.color);
    // The text was fitted to this area when the report was laid out (textfit.h).
    const QRectF inner = box.adjusted(kTextInsetX * k, kTextInsetY * k, -kTextInsetX * k, -kTextInsetY * k);
    p.save();
    p.setClipRect(box);
    int flags = static_cast<int>(item.align);
    if (item.wrap)
        flags |= Qt::TextWordWrap;
    p.drawText(inner, flags, item.text);
    p.restore();
}

QPainterPath boxOutline(const QRectF &box, BoxShape shape)
{
    QPainterPath path;
    switch (shape) {
    case BoxShape::Rectangle:
        path.addRect(box);
        break;
    case BoxShape::RoundRect: {
        // A quarter of the shorter side leaves a straight stretch on every edge: a 40 x 20 box
        // gets a radius of 5.
        const double radius = std::min(box.width(), box.height()) / 4;
        path.addRoundedRect(box, radius, radius);
        break;
    }
    case BoxShape::Ellipse:
        path.addEllipse(box);
        break;
    case BoxShape::Diamond:
        // Runs clockwise through the middles of the four sides; closing the subpath draws the last
        // edge and joins it to the first.
        path.moveTo(box.center().x(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.center().x(), box.bottom());
        path.lineTo(box.left(), box.center().y());
        path.closeSubpath();
        break;
    }
    return path;
}

void paintPicture(QPainter &p, const DrawItem &item, const QRectF &box)
{
    if (item.image.isNull())
        return;
    // The whole picture, as large as the box allows, centred in it.
    QSizeF size = item.image.size();
    // A 400 x 300 picture in a 100 x 100 box becomes 100 x 75, with 12.5 left free above and
    // below.
    size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(box.center());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, item.image);
}

} // namespace

void paintPage(QPainter &p, const ReportPage &page, const QPointF &origin, double k)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const DrawItem &item : page.items) {
        const QRectF box = toDevice(item.rect, origin, k);
        // A clip without width or height is not valid and leaves the item unclipped. The same test
        // after the switch keeps save() and restore() paired.
        if (item.clip.isValid()) {
            p.save();
            p.setClipRect(toDevice(item.clip, origin, k), Qt::IntersectClip);
        }
        switch (item.kind) {
        case DrawItem::Kind::Text:
            paintText(p, item, box, k);
            break;
        case DrawItem::Kind::Box:
            p.setPen(linePen(item, k));
            p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.shape == BoxShape::Rectangle)
                p.drawRect(box);
            else
                p.drawPath(boxOutline(box, item.shape));
            break;
        case DrawItem::Kind::Line:
            p.setPen(linePen(item, k));
            // A box of zero height thus gives a horizontal line, one of zero width a vertical
            // line.
            p.drawLine(box.topLeft(), box.bottomRight());
            break;
        case DrawItem::Kind::Picture:
            paintPicture(p, item, box);
            break;
        }
        if (item.clip.isValid())
            p.restore();
    }
    p.restore();
}

QImage renderPage(const ReportDocument &doc, int page, double pxPerMm)
{
    const QSizeF paper = doc.page.size() * pxPerMm;
    QImage image(paper.toSize(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled even when `page` is out of range and the
    // sheet stays blank.
    image.fill(Qt::white);
    if (page >= 0 && page < doc.pageCount()) {
        QPainter p(&image);
        paintPage(p, *doc.pages.page(page), QPointF(0, 0), pxPerMm);
    }
    return image;
}

bool paintDocument(QPagedPaintDevice &device, const ReportDocument &doc, int from, int to)
{
    // Set before begin(), so that the first sheet already has the document's paper.
    device.setPageLayout(doc.page.paperLayout());
    if (to < 0 || to >= doc.pageCount())
        to = doc.pageCount() - 1;
    from = std::max(from, 0);
    QPainter p;
    if (!p.begin(&device))
        return false;
    // A 600 dpi device gives 600 / 25.4, about 23.6 pixels per millimetre.
    const double k = device.logicalDpiX() / kMmPerInch;
    for (int i = from; i <= to; ++i) {
        // begin() has already opened the first sheet; a newPage() before the first page would put
        // out a blank one.
        if (i > from)
            device.newPage();
        // Each page is laid out as it is printed (ReportPages).
        paintPage(p, *doc.pages.page(i), QPointF(0, 0), k);
    }
    return p.end();
}

QString writePdf(const ReportDocument &doc, const QString &path)
{
    // Written aside and moved into place, so a failure keeps an older file.
    GuardedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        // The block ends the writer's life before commit(), so nothing writes to the file any more
        // when it is moved into place. The early return skips commit() altogether.
        QPdfWriter writer(&file);
        writer.setTitle(doc.title);
        writer.setCreator(u"Korvane"_s);
        if (!paintDocument(writer, doc))
            return u"无法生成 PDF 文件"_s;
    }
    return file.commit() ? QString() : file.errorString();
}

bool printDocument(const ReportDocument &doc, QPrinter &printer)
{
    // Puts the painter's origin at the paper's corner instead of the printer's printable area, as
    // paintPage() expects.
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    int from = 0;
    int to = doc.pageCount() - 1;
    const QPageRanges ranges = printer.pageRanges();
    if (!ranges.isEmpty()) {
        // Printer ranges count from 1, paintDocument() from 0: "2-9" of a five-page document
        // becomes 1 to 4.
        from = ranges.firstPage() - 1;
        to = std::min(ranges.lastPage() - 1, to);
    }
    return paintDocument(printer, doc, from, to);
}
