/*
 * Turns font and page settings into the Qt objects and millimetre sizes used for layout and
 * painting, and maps paper ids to names. The kPapers table serves the name writer, the name reader
 * and the designer's list alike, so an entry added there reaches all three, and its order is the
 * list's order.
 */
#include "reportstyle.h"

using namespace Qt::StringLiterals;

QStringList fallbackFamilies(const QString &family)
{
    QStringList families{family};
    const QString latin = family.toLower();
    if (latin == QLatin1String("arial") || latin == QLatin1String("helvetica"))
        families << u"Liberation Sans"_s << u"DejaVu Sans"_s;
    else if (latin == QLatin1String("times new roman"))
        families << u"Liberation Serif"_s << u"DejaVu Serif"_s;
    // Windows names of the common Chinese faces, then what Linux desktops ship.
    families << u"SimSun"_s << u"宋体"_s << u"Microsoft YaHei"_s
             << u"WenQuanYi Micro Hei"_s << u"Noto Sans CJK SC"_s
             << u"Noto Serif CJK SC"_s << u"AR PL UMing CN"_s;
    // Keeps the first of equal names, so the requested family stays in front even when it is one
    // of the fallbacks.
    families.removeDuplicates();
    return families;
}

QFont FontSpec::font() const
{
    QFont f;
    f.setFamilies(fallbackFamilies(family));
    // A size of zero or less counts as 9 here and in lineHeight(); both must use the same
    // substitute, or lines would be measured for another font size than the one drawn.
    f.setPointSizeF(size > 0 ? size : 9);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

double FontSpec::lineHeight() const
{
    // 9 pt is 3.175 mm, times 1.4 for the line spacing gives 4.445 mm.
    return (size > 0 ? size : 9) * kMmPerPoint * 1.4;
}

QSizeF PageSetup::size() const
{
    const QSizeF portrait = QPageSize(paper).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QRectF PageSetup::printable() const
{
    // Portrait A4 with 10 mm margins leaves 190 x 277 mm, starting at (10, 10).
    return QRectF(QPointF(0, 0), size()).marginsRemoved(margins);
}

QPageLayout PageSetup::paperLayout() const
{
    // The paper goes in unrotated, since QPageLayout applies the orientation itself.
    return QPageLayout(QPageSize(paper), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PageSetup PageSetup::withPaperOf(const QPageLayout &layout) const
{
    PageSetup s = *this;
    const QPageSize::PageSizeId id = layout.pageSize().id();
    // A custom size has no id that could be stored, so the present paper stays; the orientation is
    // taken over regardless.
    if (id != QPageSize::Custom)
        s.paper = id;
    s.orientation = layout.orientation();
    return s;
}

namespace {
struct PaperName {
    QPageSize::PageSizeId id;
    const char *name;
};
constexpr PaperName kPapers[] = {
    {QPageSize::A4, "A4"},     {QPageSize::A3, "A3"},         {QPageSize::A5, "A5"},
    {QPageSize::B5, "B5"},     {QPageSize::JisB5, "JIS-B5"}, {QPageSize::Letter, "Letter"},
    {QPageSize::Legal, "Legal"},
};
} // namespace

QString paperName(QPageSize::PageSizeId paper)
{
    for (const PaperName &p : kPapers)
        if (p.id == paper)
            return QString::fromLatin1(p.name);
    return QPageSize::key(paper);
}

QPageSize::PageSizeId paperFromName(const QString &name, bool *ok)
{
    for (const PaperName &p : kPapers) {
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            if (ok)
                *ok = true;
            return p.id;
        }
    }
    if (ok)
        *ok = false;
    // The same result as for a real "A4"; only `ok` tells the two apart.
    return QPageSize::A4;
}

QList<QPageSize::PageSizeId> designerPapers()
{
    QList<QPageSize::PageSizeId> ids;
    for (const PaperName &p : kPapers)
        ids.append(p.id);
    return ids;
}
