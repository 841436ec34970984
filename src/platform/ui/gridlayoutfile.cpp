#include "gridlayoutfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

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
    return GridColumn::Footer::None;
}

} // namespace

bool saveGridColumns(const QString &path, const QList<GridColumn> &columns)
{
    QJsonArray list;
    for (const GridColumn &c : columns) {
        list.append(QJsonObject{{QStringLiteral("field"), c.field},
                                {QStringLiteral("title"), c.title},
                                {QStringLiteral("width"), c.width},
                                {QStringLiteral("visible"), c.visible},
                                {QStringLiteral("format"), c.format},
                                {QStringLiteral("footer"), footerName(c.footer)},
                                {QStringLiteral("footerText"), c.footerText}});
    }
    // Written whole or not at all: a half-written file would lose the layout.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("columns"), list}}).toJson());
    return file.commit();
}

std::optional<QList<GridColumn>> loadGridColumns(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.object().value(QStringLiteral("columns")).isArray())
        return std::nullopt;
    QList<GridColumn> columns;
    for (const QJsonValue &v : doc.object().value(QStringLiteral("columns")).toArray()) {
        const QJsonObject o = v.toObject();
        GridColumn c;
        c.field = o.value(QStringLiteral("field")).toString();
        if (c.field.isEmpty())
            return std::nullopt;
        c.title = o.value(QStringLiteral("title")).toString(c.field);
        c.width = o.value(QStringLiteral("width")).toInt(c.width);
        c.visible = o.value(QStringLiteral("visible")).toBool(true);
        c.format = o.value(QStringLiteral("format")).toString();
        c.footer = footerOf(o.value(QStringLiteral("footer")).toString());
        c.footerText = o.value(QStringLiteral("footerText")).toString();
        columns.append(c);
    }
    return columns;
}
