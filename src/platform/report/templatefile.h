#pragma once

#include "reporttemplate.h"

#include <QJsonObject>

#include <optional>

// Templates as JSON objects and files under report/ of the program folder.

QJsonObject templateToJson(const ReportTemplate &tpl);
// Throws std::runtime_error naming what is wrong with the object.
ReportTemplate templateFromJson(const QJsonObject &object);

// report/<name>.json of the program folder.
QString templatePath(const QString &name);

// A template read from its file: `missing` when there is no such file,
// `error` when one exists but cannot be read as a template.
struct TemplateLoad {
    std::optional<ReportTemplate> tpl;
    bool missing = false;
    QString error;
};
TemplateLoad loadTemplate(const QString &path);

// Writes the file whole or not at all (the folder is made when missing);
// returns the reason of a failure, empty on success.
QString saveTemplate(const ReportTemplate &tpl, const QString &path);
