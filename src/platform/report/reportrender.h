#pragma once

#include "reportdocument.h"

#include <QImage>
#include <QPointF>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// Paints one page with the paper's top-left corner at `origin` (device
// pixels), at `pxPerMm` device pixels to the millimetre. Fonts keep their
// point sizes relative to the paper whatever the device's resolution.
void paintPage(QPainter &painter, const ReportPage &page, const QPointF &origin, double pxPerMm);

// A page as a picture at `pxPerMm`, on white paper.
QImage renderPage(const ReportDocument &doc, int page, double pxPerMm);

// Pages `from` to `to` (0-based, inclusive; -1 for the last) onto a paged
// device whose page layout becomes the document's paper, one page per sheet.
// Returns false when painting could not start on the device.
bool paintDocument(QPagedPaintDevice &device, const ReportDocument &doc, int from = 0, int to = -1);

// Writes the document as a PDF file; returns the reason of a failure, empty on success.
QString writePdf(const ReportDocument &doc, const QString &path);

// Prints on `printer`, within the page range chosen in its print dialog.
bool printDocument(const ReportDocument &doc, QPrinter &printer);
