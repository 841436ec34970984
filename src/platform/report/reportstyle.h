#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

// Millimetres are the unit of every report geometry; grid widths come in
// screen pixels at 96 dots per inch.
constexpr double kMmPerInch = 25.4;
constexpr double kMmPerPoint = kMmPerInch / 72.0;
constexpr double pxToMm(double px) { return px * kMmPerInch / 96.0; }

// A report font: a family with fallbacks that carry Chinese glyphs on any
// machine, a size in points, weight, slant and colour.
struct FontSpec {
    QString family = QStringLiteral("宋体");
    double size = 9;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;

    // The font at its point size, its family followed by the CJK fallbacks.
    QFont font() const;
    // Height of one line of text in millimetres.
    double lineHeight() const;

    bool operator==(const FontSpec &) const = default;
};

// `family` first, then families that hold Chinese glyphs (and, for Latin
// families, their usual metric twins).
QStringList fallbackFamilies(const QString &family);

// Paper, orientation and margins of a report. The margins enclose the
// printable area that bands are placed in.
struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};

    QSizeF size() const;
    QRectF printable() const;
    // The paper with no margins of its own: our margins are drawn inside.
    QPageLayout paperLayout() const;
    // Paper and orientation of a printer's layout; the margins stay ours.
    PageSetup withPaperOf(const QPageLayout &layout) const;

    bool operator==(const PageSetup &) const = default;
};

// Paper names as templates write them ("A4", "A3", "Letter" ...).
QString paperName(QPageSize::PageSizeId paper);
QPageSize::PageSizeId paperFromName(const QString &name, bool *ok = nullptr);
// The papers the designer offers, in its list order.
QList<QPageSize::PageSizeId> designerPapers();
