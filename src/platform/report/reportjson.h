#pragma once

#include "reportstyle.h"

#include <QJsonObject>
#include <QJsonValue>

// The JSON forms shared by template files and prepared-report files. Readers
// take what is present and keep the defaults for the rest.
namespace ReportJson {

QJsonObject font(const FontSpec &font);
FontSpec font(const QJsonValue &value, const FontSpec &defaults = {});

QJsonObject page(const PageSetup &page);
PageSetup page(const QJsonValue &value);

// "#rrggbb"; an invalid colour is written as nothing and read back invalid.
QJsonValue color(const QColor &color);
QColor color(const QJsonValue &value, const QColor &defaults = {});

// "left" / "center" / "right" and "top" / "center" / "bottom".
QString horizontal(Qt::Alignment align);
QString vertical(Qt::Alignment align);
Qt::Alignment alignment(const QString &horizontal, const QString &vertical, Qt::Alignment defaults);

} // namespace ReportJson
