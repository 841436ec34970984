#pragma once

#include "reportdocument.h"
#include "reporttemplate.h"

#include <QDate>

class TextFitter;

// "打印日期：" and today as 'yyyy-mm-dd': the page header of printed lists.
QString printDateHeader();

// What every laid-out report shares: the variables of its texts, the title
// printed once at the start, the page header at the top and the page footer
// at the bottom of every page.
class ReportFrame {
public:
    explicit ReportFrame(const ReportTemplate &tpl);

    // [Date] and [Title] replaced; [Page] and [Pages] wait for the page count.
    QString expand(const QString &text) const;
    static bool hasPageVariables(const QString &text);

    // Draws the title (when `withTitle`) and the page header from `top` down;
    // returns the first free position below them.
    double startPage(ReportPage &page, bool withTitle, double top) const;
    // Room the page footer takes at the bottom of the printable area.
    double footerHeight() const;
    // Page footers on every page, then the page numbers resolved and every
    // text fitted to its box (fitTexts).
    void finish(ReportDocument &doc) const;
    // finish for one page, page `index` (0-based) of `count`, its texts
    // fitted by `fitter`: the same page as finish makes of it.
    void finishPage(ReportPage &page, int index, int count, TextFitter &fitter) const;

private:
    double placeBand(ReportPage &page, const BandText &band, double top) const;

    const ReportTemplate &m_tpl;
    QRectF m_area;
    QString m_today;
};
