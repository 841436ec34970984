/*
 * Stores a grid's columns as a JSON object whose "columns" array keeps their order, and rebuilds
 * the list from it; both directions share one table of footer names.
 */
#include "gridlayoutfile.h"

#include "platform/text/boundedfile.h"
#include "platform/text/guardedfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Indexed by the numeric value of GridColumn::Footer: a new value needs its name here and a higher
// bound in footerOf, or footerName reads past the end.
const char *const kFooters[] = {"none", "text", "count", "sum"};

QString footerName(GridColumn::Footer f)
{
    return QString::fromLatin1(kFooters[static_cast<int>(f)]);
}

GridColumn::Footer footerOf(const QString &name)
{
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(kFooters[i]))
            return static_cast<GridColumn::Footer>(i);
    // An unknown or missing name costs only the footer, not the whole layout.
    return GridColumn::Footer::None;
}

} // namespace

bool saveGridColumns(const QString &path, const QList<GridColumn> &columns)
{
    QJsonArray list;
    for (const GridColumn &c : columns) {
        list.append(QJsonObject{{u"field"_s, c.field},
                                {u"title"_s, c.title},
                                {u"width"_s, c.width},
                                {u"visible"_s, c.visible},
                                {u"format"_s, c.format},
                                {u"footer"_s, footerName(c.footer)},
                                {u"footerText"_s, c.footerText}});
    }
    // Written whole or not at all: a half-written file would lose the layout.
    GuardedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{u"columns"_s, list}}).toJson());
    return file.commit();
}

std::optional<QList<GridColumn>> loadGridColumns(const QString &path)
{
    const BoundedFile file = readBoundedFile(path, FileCaps::settings);
    if (!file.read())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.bytes, &error);
    // A root that is not an object yields an empty one and fails here too; an empty array passes
    // and gives an empty list, not nullopt.
    if (error.error != QJsonParseError::NoError || !doc.object().value(u"columns"_s).isArray())
        return std::nullopt;
    QList<GridColumn> columns;
    for (const QJsonValue &v : doc.object().value(u"columns"_s).toArray()) {
        const QJsonObject o = v.toObject();
        GridColumn c;
        c.field = o.value(u"field"_s).toString();
        // One entry without a field name, or one that is no object, rejects the whole file.
        if (c.field.isEmpty())
            return std::nullopt;
        c.title = o.value(u"title"_s).toString(c.field);
        // Missing or fractional widths, such as 80.5, keep the default of a new GridColumn.
        c.width = o.value(u"width"_s).toInt(c.width);
        c.visible = o.value(u"visible"_s).toBool(true);
        c.format = o.value(u"format"_s).toString();
        c.footer = footerOf(o.value(u"footer"_s).toString());
        c.footerText = o.value(u"footerText"_s).toString();
        columns.append(c);
    }
    return columns;
}
