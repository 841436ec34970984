/*
 * Draws what surrounds a report's content: title and page header at the top of a page, page footer
 * at its bottom. A layout calls startPage for each new page and keeps footerHeight free below.
 * Once the page count is known, finish or finishPage adds the footers, fills in the page numbers
 * and fits the texts. That last step belongs once to each page, since it appends the footer items
 * anew on every call.
 */
#include "reportframe.h"

#include "textfit.h"

#include "platform/text/clock.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace {
constexpr double kBandGap = 1.0; // mm below the title and the page header
}

QString printDateHeader()
{
    return u"打印日期："_s + DateText::date(Clock::today());
}

// Only a reference to the template is kept, so it must outlive the frame. The date is taken once,
// so pages laid out past midnight still agree.
ReportFrame::ReportFrame(const ReportTemplate &tpl)
    : m_tpl(tpl)
    , m_area(tpl.page.printable())
    , m_today(DateText::date(Clock::today()))
{
}

QString ReportFrame::expand(const QString &text) const
{
    QString out = text;
    return out.replace(u"[Date]"_s, m_today).replace(u"[Title]"_s, m_tpl.title.trimmed());
}

bool ReportFrame::hasPageVariables(const QString &text)
{
    return text.contains(u"[Page]"_s) || text.contains(u"[Pages]"_s);
}

double ReportFrame::placeBand(ReportPage &page, const BandText &band, double top) const
{
    // A text of several lines puts each on a line of its own; the band is as
    // high as its longest text, and shorter texts sit in its middle. Lines
    // of nothing but spaces only take their room.
    const double line = band.font.lineHeight();
    const std::pair<const QString *, Qt::Alignment> parts[] = {
        {&band.left, Qt::AlignLeft}, {&band.center, Qt::AlignHCenter}, {&band.right, Qt::AlignRight}};
    qsizetype lines = 1;
    for (const auto &[text, align] : parts)
        lines = std::max(lines, text->count(QLatin1Char('\n')) + 1);
    for (const auto &[text, align] : parts) {
        if (text->isEmpty())
            continue;
        QString plain = *text;
        const QStringList split = plain.remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        // Centres a shorter text in the band: with 3 lines of 5 mm from top 10, a single line
        // starts at 15 and a text of two lines at 12.5.
        const double first = top + (lines - split.size()) * line / 2;
        for (qsizetype i = 0; i < split.size(); ++i) {
            if (split.at(i).trimmed().isEmpty())
                continue;
            const QRectF rect(m_area.left(), first + i * line, m_area.width(), line);
            DrawItem &item = page.addText(rect, expand(split.at(i)), band.font, align | Qt::AlignVCenter);
            // Tested after expansion, so a [Page] that came in through [Title] is found too.
            item.pageVariables = hasPageVariables(item.text);
        }
    }
    return top + lines * line;
}

double ReportFrame::startPage(ReportPage &page, bool withTitle, double top) const
{
    QString title = m_tpl.title;
    title.remove(QLatin1Char('\r'));
    if (withTitle && !title.trimmed().isEmpty()) {
        // Line breaks after the title leave their blank lines below it.
        const double height = (title.count(QLatin1Char('\n')) + 1) * m_tpl.titleFont.lineHeight();
        // The height counts the line breaks that trimming removes from the text: a title ending in
        // one break takes two lines of room and is drawn in the upper one.
        DrawItem &item = page.addText(QRectF(m_area.left(), top, m_area.width(), height), expand(title).trimmed(),
                                      m_tpl.titleFont, Qt::AlignHCenter | Qt::AlignTop);
        item.pageVariables = hasPageVariables(item.text);
        top += height + kBandGap;
    }
    if (!m_tpl.pageHeader.isEmpty())
        top = placeBand(page, m_tpl.pageHeader, top) + kBandGap;
    return top;
}

double ReportFrame::footerHeight() const
{
    return m_tpl.pageFooter.isEmpty() ? 0 : m_tpl.pageFooter.font.lineHeight() + kBandGap;
}

void ReportFrame::finish(ReportDocument &doc) const
{
    // One fitter serves all the pages.
    TextFitter fitter;
    const int count = doc.pageCount();
    for (int p = 0; p < count; ++p)
        finishPage(doc.pages[p], p, count, fitter);
}

void ReportFrame::finishPage(ReportPage &page, int index, int count, TextFitter &fitter) const
{
    if (!m_tpl.pageFooter.isEmpty())
        placeBand(page, m_tpl.pageFooter, m_area.bottom() - m_tpl.pageFooter.font.lineHeight());
    // The footer must already be on the page for its [Page] to be replaced, and fitting comes last
    // because the final digits decide how wide a text is.
    page.resolvePageNumbers(index + 1, count);
    fitter.fit(page);
}
