#pragma once

#include "reportdocument.h"

#include <optional>

// Prepared reports saved from the preview and opened into it again: the
// pages exactly as laid out, pictures included, in one JSON file.

// The extension of prepared-report files, ".kpr".
QString preparedReportExtension();

// Returns the reason of a failure, empty on success.
QString savePreparedReport(const ReportDocument &doc, const QString &path);
// The document, or nullopt with `error` set.
std::optional<ReportDocument> loadPreparedReport(const QString &path, QString *error = nullptr);
