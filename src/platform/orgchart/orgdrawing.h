#pragma once

#include "orglayout.h"

#include "platform/report/reportdocument.h"

// How a chart is drawn beyond its layout.
struct OrgChartLook {
    int lineWidth = 1;        // connectors, in pixels
    bool threeD = false;      // boxes cast a shadow
    bool showButtons = false; // expand buttons on boxes with children
    bool rotated = false;     // where the buttons sit
    QSet<int> expanded;       // which buttons show "-" rather than "+"
    int current = 0;          // the box marked as chosen, 0 for none
    int dropTarget = 0;       // the box marked as the drop target, 0 for none
};

// The font of the box texts.
FontSpec orgChartFont();

// The chart as drawing items: the layout's pixels at 96 dots per inch in
// millimetres, so the same items paint the screen and a page.
ReportPage drawOrgChart(const OrgTree &tree, const OrgLayout &layout, const OrgChartLook &look);

// Where a box's text goes: the part of the box its shape leaves clear.
QRectF textArea(const QRectF &box, BoxShape shape);

// Every item scaled by `factor` about the corner and moved by `offset`
// millimetres: boxes, lines, fonts and clip areas alike.
ReportPage transformedPage(const ReportPage &page, double factor, const QPointF &offset);
