#include "reportframe.h"

#include "textfit.h"

#include "platform/text/clock.h"
#include "platform/text/datetext.h"

namespace {
constexpr double kBandGap = 1.0; // mm below the title and the page header
}

QString printDateHeader()
{
    return QStringLiteral("打印日期：") + DateText::date(Clock::today());
}

ReportFrame::ReportFrame(const ReportTemplate &tpl)
    : m_tpl(tpl)
    , m_area(tpl.page.printable())
    , m_today(DateText::date(Clock::today()))
{
}

QString ReportFrame::expand(const QString &text) const
{
    QString out = text;
    return out.replace(QStringLiteral("[Date]"), m_today).replace(QStringLiteral("[Title]"), m_tpl.title.trimmed());
}

bool ReportFrame::hasPageVariables(const QString &text)
{
    return text.contains(QStringLiteral("[Page]")) || text.contains(QStringLiteral("[Pages]"));
}

double ReportFrame::placeBand(ReportPage &page, const BandText &band, double top) const
{
    const QRectF rect(m_area.left(), top, m_area.width(), band.font.lineHeight());
    const std::pair<const QString *, Qt::Alignment> parts[] = {
        {&band.left, Qt::AlignLeft}, {&band.center, Qt::AlignHCenter}, {&band.right, Qt::AlignRight}};
    for (const auto &[text, align] : parts) {
        if (text->isEmpty())
            continue;
        DrawItem &item = page.addText(rect, expand(*text), band.font, align | Qt::AlignVCenter);
        item.pageVariables = hasPageVariables(item.text);
    }
    return rect.bottom();
}

double ReportFrame::startPage(ReportPage &page, bool withTitle, double top) const
{
    QString title = m_tpl.title;
    title.remove(QLatin1Char('\r'));
    if (withTitle && !title.trimmed().isEmpty()) {
        // Line breaks after the title leave their blank lines below it.
        const double height = (title.count(QLatin1Char('\n')) + 1) * m_tpl.titleFont.lineHeight();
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
    if (!m_tpl.pageFooter.isEmpty()) {
        const double top = m_area.bottom() - m_tpl.pageFooter.font.lineHeight();
        for (ReportPage &page : doc.pages)
            placeBand(page, m_tpl.pageFooter, top);
    }
    doc.resolvePageNumbers();
    fitTexts(doc);
}
