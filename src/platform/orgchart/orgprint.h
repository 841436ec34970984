#pragma once

#include "orgdrawing.h"

#include "platform/report/preparedreport.h"

// How a chart is put on paper: fitted to one page, or at a scale over as
// many pages as it needs; with an optional title over the chart.
struct OrgPrintOptions {
    bool fitToPage = true;
    int scalePercent = 100;
    QString title;

    bool operator==(const OrgPrintOptions &) const = default;
};

// A4 landscape; margins 25.4 mm left, right and bottom, 10 mm at the top.
PageSetup orgChartPageSetup();
// Where the page header and footer stand from the paper's edges.
constexpr double kOrgHeaderDistance = 6.35; // mm

// The whole chart, every box expanded, laid out with `options` and drawn
// with `look` (its line width and 3D boxes), on the pages of `page`.
ReportDocument orgChartPages(const OrgTree &tree, const OrgLayoutOptions &options, const OrgChartLook &look,
                             const PageSetup &page, const OrgPrintOptions &print);

// The same as a report for the preview, laid out again for other paper.
PreparedReport prepareOrgChartReport(const OrgTree &tree, const OrgLayoutOptions &options, const OrgChartLook &look,
                                     const PageSetup &page, const OrgPrintOptions &print);
