/*
 * Prints records as cards. layoutCards() picks the rows, lets a page flow find room for each card
 * and has placeItem() turn the card's items into draw items, shifted from card to page
 * coordinates. Row -1 stands for a blank card: no record is read for it, but its lines, frames and
 * fixed texts are still drawn.
 */
#include "cardlayout.h"

#include "reportframe.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString kDefaultPictureField = u"Image"_s;

void placeItem(ReportPage &page, const CardItem &item, const QPointF &origin, const ReportData &data, int row,
               const ReportFrame &frame)
{
    const QRectF rect = item.rect.translated(origin);
    switch (item.kind) {
    case CardItemKind::Line:
        page.addLine(rect.topLeft(), rect.bottomRight(), item.lineWidth);
        return;
    case CardItemKind::Picture: {
        const QString field = item.text.isEmpty() ? kDefaultPictureField : item.text;
        DrawItem &picture = page.addPicture(rect, row >= 0 ? data.picture(row, field) : QImage());
        picture.text = item.name;
        if (item.frame)
            page.addBox(rect, item.lineWidth);
        return;
    }
    case CardItemKind::Text:
    case CardItemKind::Field:
        break;
    }
    // Fixed text goes through the frame's expansion before the fields are filled in, so brackets
    // inside a record's value are not seen by that expansion.
    const QString text = item.kind == CardItemKind::Field
        ? (row >= 0 ? data.text(row, item.text, item.format) : QString())
        : expandFields(frame.expand(item.text), data, row);
    DrawItem &drawn = page.addText(rect, text, item.font, item.align);
    drawn.wrap = true;
    drawn.number = item.kind == CardItemKind::Field && row >= 0 && data.isNumeric(item.text);
    drawn.frame = item.frame;
    drawn.fill = item.fill;
    drawn.lineWidth = item.lineWidth;
    drawn.pageVariables = item.kind == CardItemKind::Text && ReportFrame::hasPageVariables(text);
}

} // namespace

QString expandFields(const QString &text, const ReportData &data, int row)
{
    static const QRegularExpression bracketed(u"\\[([^\\[\\]]+)\\]"_s);
    QString out;
    qsizetype done = 0;
    for (auto it = bracketed.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString field = m.captured(1);
        // An unknown word is skipped without moving `done`, so it goes out with the next stretch
        // of text. With a field ID of 7 and no field Page, "No. [ID] of [Page]" gives "No. " and
        // "7", `done` becomes 8, and the tail " of [Page]" follows unchanged.
        if (!data.hasField(field))
            continue;
        out += text.mid(done, m.capturedStart() - done);
        out += row >= 0 ? data.text(row, field, QString()) : QString();
        done = m.capturedEnd();
    }
    return out + text.mid(done);
}

ReportDocument layoutCards(const ReportTemplate &tpl, const ReportData &data)
{
    ReportDocument doc;
    doc.title = tpl.title.trimmed();
    doc.page = tpl.page;
    const ReportFrame frame(tpl);
    // A card that has a page of its own is a form of its own: each carries
    // the title. Cards that share pages are a list under one title.
    const bool titleOnEveryCard = tpl.card.pageBreak;
    PageFlow flow(
        doc,
        [&](ReportPage &page, int index, double top) {
            return frame.startPage(page, index == 0 || titleOnEveryCard, top);
        },
        frame.footerHeight());
    flow.page();

    const QList<int> rows = tpl.rows == RowRange::None ? QList<int>{-1} : data.rows(tpl.rows == RowRange::Current);
    const CardLayout &card = tpl.card;
    for (int i = 0; i < rows.size(); ++i) {
        // The first card uses the page already begun; a break before it would leave an empty page.
        if (card.pageBreak && i > 0)
            flow.newPage();
        // The gap after a card belongs to its band, so cards never touch.
        const double top = flow.place(card.height + card.gap);
        const QPointF origin(flow.left(), top);
        // Fetched after place(), which may have moved on to a new page.
        ReportPage &page = flow.page();
        for (const CardItem &item : card.items)
            placeItem(page, item, origin, data, rows.at(i), frame);
    }
    frame.finish(doc);
    return doc;
}
