#pragma once

#include "reportdocument.h"

#include <optional>

// The files a prepared report is saved to from the preview.
enum class ReportFileType { Pdf, Excel, Web, Text, Prepared };

// The save dialog's filter: PDF, Excel, web page, text and prepared report.
QString reportSaveFilter();
// The open dialog's filter: prepared reports.
QString reportOpenFilter();

// The type a file name's extension stands for; nullopt for any other.
std::optional<ReportFileType> reportFileType(const QString &path);
// The chosen name as it is saved: with ".pdf" appended unless its extension
// already names one of the types.
QString reportSaveTarget(const QString &chosenName);

// Writes `doc` to `path` in the type its extension names (PDF for others).
// Excel, web-page and text files hold the report's table, or the lines of
// text of its pages. Returns the reason of a failure, empty on success.
QString saveReportFile(const ReportDocument &doc, const QString &path);
