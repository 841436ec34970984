/*
 * Converts fonts, page setups, colours and alignments to JSON values and back. Writer and reader
 * of a pair have to agree on keys and words, because a reader reports no error: a missing key or a
 * value of the wrong type just leaves a default standing. Fonts, colours and alignments take that
 * default from the caller, page setups from a default-constructed PageSetup.
 */
#include "reportjson.h"

using namespace Qt::StringLiterals;

namespace ReportJson {

QJsonObject font(const FontSpec &font)
{
    return {{u"family"_s, font.family}, {u"size"_s, font.size},
            {u"bold"_s, font.bold},     {u"italic"_s, font.italic},
            {u"color"_s, color(font.color)}};
}

FontSpec font(const QJsonValue &value, const FontSpec &defaults)
{
    const QJsonObject o = value.toObject();
    FontSpec f = defaults;
    // Each field offers its current value as the fallback, so it changes only when the JSON type
    // matches: a size stored as the string "12" leaves the default size.
    f.family = o.value(u"family"_s).toString(f.family);
    f.size = o.value(u"size"_s).toDouble(f.size);
    f.bold = o.value(u"bold"_s).toBool(f.bold);
    f.italic = o.value(u"italic"_s).toBool(f.italic);
    f.color = color(o.value(u"color"_s), f.color);
    return f;
}

QJsonObject page(const PageSetup &page)
{
    const QJsonObject margins{{u"left"_s, page.margins.left()},
                              {u"top"_s, page.margins.top()},
                              {u"right"_s, page.margins.right()},
                              {u"bottom"_s, page.margins.bottom()}};
    return {{u"paper"_s, paperName(page.paper)},
            {u"orientation"_s, page.orientation == QPageLayout::Landscape ? u"landscape"_s
                                                                                       : u"portrait"_s},
            {u"margins"_s, margins}};
}

PageSetup page(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    PageSetup p;
    // A missing name and one paperFromName() doesn't know both end as A4.
    p.paper = paperFromName(o.value(u"paper"_s).toString(u"A4"_s));
    // The comparison is exact and case-sensitive, so a missing or unknown word means portrait.
    p.orientation = o.value(u"orientation"_s).toString() == QLatin1String("landscape")
        ? QPageLayout::Landscape
        : QPageLayout::Portrait;
    const QJsonObject m = o.value(u"margins"_s).toObject();
    p.margins = QMarginsF(m.value(u"left"_s).toDouble(p.margins.left()),
                          m.value(u"top"_s).toDouble(p.margins.top()),
                          m.value(u"right"_s).toDouble(p.margins.right()),
                          m.value(u"bottom"_s).toDouble(p.margins.bottom()));
    return p;
}

QJsonValue color(const QColor &color)
{
    return color.isValid() ? QJsonValue(color.name()) : QJsonValue();
}

QColor color(const QJsonValue &value, const QColor &defaults)
{
    // Null, a value that is no string and an unreadable name all give an invalid colour here, so
    // all end in `defaults`.
    const QColor c = QColor::fromString(value.toString());
    return c.isValid() ? c : defaults;
}

QString horizontal(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return u"center"_s;
    if (align & Qt::AlignRight)
        return u"right"_s;
    // Left is the fallback, also for justified text or no horizontal flag.
    return u"left"_s;
}

QString vertical(Qt::Alignment align)
{
    if (align & Qt::AlignTop)
        return u"top"_s;
    if (align & Qt::AlignBottom)
        return u"bottom"_s;
    // Here the centre is the fallback, so an alignment without a vertical flag is written as
    // "center".
    return u"center"_s;
}

Qt::Alignment alignment(const QString &horizontalName, const QString &verticalName, Qt::Alignment defaults)
{
    // Each axis is settled on its own: "right" with an unknown vertical word and the defaults left
    // and vertically centred gives right and vertically centred.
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
