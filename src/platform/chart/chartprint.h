#pragma once

#include "platform/report/reportdocument.h"

class StatChart;
class QWidget;

// The chart drawn as the one page of a landscape document, scaled to fill
// the printable area, titled with the chart's title.
ReportDocument chartDocument(StatChart &chart);

// Prints a chart: its one page in the preview (print or save as PDF).
void printChart(StatChart &chart, QWidget *parent = nullptr);
