#include "reportjson.h"

namespace ReportJson {

QJsonObject font(const FontSpec &font)
{
    return {{QStringLiteral("family"), font.family}, {QStringLiteral("size"), font.size},
            {QStringLiteral("bold"), font.bold},     {QStringLiteral("italic"), font.italic},
            {QStringLiteral("color"), color(font.color)}};
}

FontSpec font(const QJsonValue &value, const FontSpec &defaults)
{
    const QJsonObject o = value.toObject();
    FontSpec f = defaults;
    f.family = o.value(QStringLiteral("family")).toString(f.family);
    f.size = o.value(QStringLiteral("size")).toDouble(f.size);
    f.bold = o.value(QStringLiteral("bold")).toBool(f.bold);
    f.italic = o.value(QStringLiteral("italic")).toBool(f.italic);
    f.color = color(o.value(QStringLiteral("color")), f.color);
    return f;
}

QJsonObject page(const PageSetup &page)
{
    const QJsonObject margins{{QStringLiteral("left"), page.margins.left()},
                              {QStringLiteral("top"), page.margins.top()},
                              {QStringLiteral("right"), page.margins.right()},
                              {QStringLiteral("bottom"), page.margins.bottom()}};
    return {{QStringLiteral("paper"), paperName(page.paper)},
            {QStringLiteral("orientation"), page.orientation == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                                       : QStringLiteral("portrait")},
            {QStringLiteral("margins"), margins}};
}

PageSetup page(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    PageSetup p;
    p.paper = paperFromName(o.value(QStringLiteral("paper")).toString(QStringLiteral("A4")));
    p.orientation = o.value(QStringLiteral("orientation")).toString() == QLatin1String("landscape")
        ? QPageLayout::Landscape
        : QPageLayout::Portrait;
    const QJsonObject m = o.value(QStringLiteral("margins")).toObject();
    p.margins = QMarginsF(m.value(QStringLiteral("left")).toDouble(p.margins.left()),
                          m.value(QStringLiteral("top")).toDouble(p.margins.top()),
                          m.value(QStringLiteral("right")).toDouble(p.margins.right()),
                          m.value(QStringLiteral("bottom")).toDouble(p.margins.bottom()));
    return p;
}

QJsonValue color(const QColor &color)
{
    return color.isValid() ? QJsonValue(color.name()) : QJsonValue();
}

QColor color(const QJsonValue &value, const QColor &defaults)
{
    const QColor c = QColor::fromString(value.toString());
    return c.isValid() ? c : defaults;
}

QString horizontal(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (align & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

QString vertical(Qt::Alignment align)
{
    if (align & Qt::AlignTop)
        return QStringLiteral("top");
    if (align & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("center");
}

Qt::Alignment alignment(const QString &horizontalName, const QString &verticalName, Qt::Alignment defaults)
{
    Qt::Alignment h = defaults & Qt::AlignHorizontal_Mask;
    if (horizontalName == QLatin1String("left"))
        h = Qt::AlignLeft;
    else if (horizontalName == QLatin1String("center"))
        h = Qt::AlignHCenter;
    else if (horizontalName == QLatin1String("right"))
        h = Qt::AlignRight;
    Qt::Alignment v = defaults & Qt::AlignVertical_Mask;
    if (verticalName == QLatin1String("top"))
        v = Qt::AlignTop;
    else if (verticalName == QLatin1String("center"))
        v = Qt::AlignVCenter;
    else if (verticalName == QLatin1String("bottom"))
        v = Qt::AlignBottom;
    return h | v;
}

} // namespace ReportJson
