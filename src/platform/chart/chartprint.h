#pragma once

#include "platform/report/reportdocument.h"

#include <QSize>

class StatChart;
class QPainter;
class QWidget;

// Draws `chart` onto `painter` laid out at `pixels`, as the printed page
// shows it, then gives the chart its own size back. Returns whether every
// label was drawn in full at that size (StatChart::drawnWhole).
bool renderChart(StatChart &chart, QPainter &painter, const QSize &pixels);

// The size in pixels a printed chart is laid out at: about 4 pixels per
// millimetre of the landscape page's printable area.
QSize printedChartPixels();

// The chart drawn as the first page of a landscape document, scaled to fill
// the printable area, titled with the chart's title. Where a label could
// not be drawn in full, further pages give the key: each point's number,
// its whole name and its value(s).
ReportDocument chartDocument(StatChart &chart);

// Prints a chart: its pages in the preview (print or save as PDF).
void printChart(StatChart &chart, QWidget *parent = nullptr);
