#include "textfit.h"

#include "platform/ui/legibletext.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

// The fitting helpers are named rather than anonymous because TextFitter's
// state holds them.
namespace textfit {

// Texts are measured at the resolution of our PDF files: widths scale with
// the resolution, so what fits here fits on paper and on screen alike.
constexpr double kMeasureDpi = 1200;
constexpr double kPxPerMm = kMeasureDpi / kMmPerInch;
// Rounding of glyph positions must not cut a text that fits.
constexpr double kTolerancePx = 0.5;

const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(kMeasureDpi * 1000 / kMmPerInch);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

const QString kEllipsis = u"…"_s;

// A line cut at `width` pixels to end in "…"; a line that fits is unchanged.
QString elideLine(const QString &line, const QFontMetricsF &metrics, double width)
{
    if (metrics.horizontalAdvance(line) <= width + kTolerancePx)
        return line;
    const QString cut = metrics.elidedText(line, Qt::ElideRight, width);
    // A box narrower than the ellipsis still shows that something is there.
    return cut.isEmpty() ? kEllipsis : cut;
}

QString chopTrailingSpace(QString text)
{
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator))
        text.chop(1);
    return text;
}

QString fitSingleLines(const QString &text, const QFontMetricsF &metrics, double width)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    bool changed = false;
    for (QString &line : lines) {
        const QString cut = elideLine(line, metrics, width);
        changed = changed || cut != line;
        line = cut;
    }
    return changed ? lines.join(QLatin1Char('\n')) : text;
}

QString fitWrapped(const QString &text, const QFont &font, const QFontMetricsF &metrics, double width, double height)
{
    // Broken as QPainter::drawText breaks a wrapped text: at word
    // boundaries, at line breaks, each line after the font's leading.
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font, &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    struct Line {
        int start;
        int length;
        double width;
        double bottom;
    };
    std::vector<Line> lines;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        y += metrics.leading();
        line.setPosition(QPointF(0, y));
        y += line.height();
        lines.push_back(Line{line.textStart(), line.textLength(), line.naturalTextWidth(), y});
    }
    layout.endLayout();

    size_t visible = 0;
    while (visible < lines.size() && (visible == 0 || lines[visible].bottom <= height + kTolerancePx))
        ++visible;
    QStringList out;
    bool changed = false;
    for (size_t i = 0; i < visible; ++i) {
        const Line &line = lines[i];
        if (i + 1 == visible && visible < lines.size()) {
            // The last line that shows carries on with the rest of the text,
            // cut at the width: it ends in "…" unless the rest fits there.
            QString rest = text.mid(line.start);
            rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
            out.append(elideLine(chopTrailingSpace(rest), metrics, width));
            changed = true;
            break;
        }
        QString piece = chopTrailingSpace(text.mid(line.start, line.length));
        if (line.width > width + kTolerancePx) {
            piece = elideLine(piece, metrics, width);
            changed = true;
        }
        out.append(piece);
    }
    return changed ? out.join(QLatin1Char('\n')) : text;
}

// The bottom of the last line of `text` laid out as fitWrapped lays it out.
double wrappedHeight(const QString &text, const QFont &font, const QFontMetricsF &metrics, double width)
{
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font, &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        y += metrics.leading();
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// A font at the measuring resolution.
struct Measure {
    FontSpec spec;
    QFont font;
    QFontMetricsF metrics;

    explicit Measure(const FontSpec &f)
        : spec(f)
        , font(f.font())
        , metrics(font, &measureDevice())
    {
    }
};

QString fitWith(const QString &text, const Measure &m, const QSizeF &size, bool wrap)
{
    if (text.isEmpty())
        return text;
    const double width = std::max(size.width(), 0.0) * kPxPerMm;
    if (!wrap)
        return fitSingleLines(text, m.metrics, width);
    return fitWrapped(text, m.font, m.metrics, width, std::max(size.height(), 0.0) * kPxPerMm);
}

// The size a number never steps below, unless its font is smaller already.
double smallestNumberPoints(const FontSpec &font)
{
    return std::min(font.size, kLegiblePoints);
}

double widestLine(const QString &text, const QFontMetricsF &metrics)
{
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

FontSpec wholeNumberFontWith(const QString &text, const Measure &m, double widthMm)
{
    const double width = std::max(widthMm, 0.0) * kPxPerMm;
    const double widest = widestLine(text, m.metrics);
    if (widest <= width + kTolerancePx)
        return m.spec;
    // Advances grow about in proportion to the size, but hinting does not
    // quite: start there and move by tenths of a point to the largest size
    // that fits, below the font's own.
    FontSpec smaller = m.spec;
    const auto fits = [&](int tenths) {
        smaller.size = tenths / 10.0;
        return widestLine(text, Measure(smaller).metrics) <= width + kTolerancePx;
    };
    const int smallest = qRound(smallestNumberPoints(m.spec) * 10);
    const int largest = std::max(smallest, static_cast<int>(std::ceil(m.spec.size * 10)) - 1);
    int tenths = std::clamp(static_cast<int>(std::floor(m.spec.size * width / widest * 10)), smallest, largest);
    if (fits(tenths)) {
        while (tenths < largest && fits(tenths + 1))
            ++tenths;
    } else {
        do
            --tenths;
        while (tenths > smallest && !fits(tenths));
    }
    smaller.size = std::max(tenths, smallest) / 10.0;
    return smaller;
}

} // namespace textfit

using namespace textfit;

double wrappedBoxHeight(const QString &text, const FontSpec &font, double width)
{
    const Measure m(font);
    const double inner = std::max(width - 2 * kTextInsetX, 0.0) * kPxPerMm;
    const double lines = text.isEmpty() ? m.metrics.height() : wrappedHeight(text, m.font, m.metrics, inner);
    return (lines + kTolerancePx) / kPxPerMm + 2 * kTextInsetY;
}

FontSpec wholeNumberFont(const QString &text, const FontSpec &font, double width)
{
    return wholeNumberFontWith(text, Measure(font), width);
}

double legibleNumberWidth(const QString &text, const FontSpec &font)
{
    FontSpec smallest = font;
    smallest.size = smallestNumberPoints(font);
    return widestLine(text, Measure(smallest).metrics) / kPxPerMm + 2 * kTextInsetX + kTolerancePx / kPxPerMm;
}

QString oneLineText(const QString &text)
{
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator;
    };
    if (std::none_of(text.cbegin(), text.cend(), isBreak))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue; // CR LF is one break
        out.append(isBreak(c) ? QLatin1Char(' ') : c);
    }
    return out;
}

QString fittedText(const QString &text, const FontSpec &font, const QSizeF &size, bool wrap)
{
    return fitWith(text, Measure(font), size, wrap);
}

namespace textfit {

// What a fit depends on: the text, the font (by its place among the fitter's
// fonts), the box and how the text is fitted. A single line does not depend
// on the height of its box, so its height is left out.
struct FitKey {
    QString text;
    int font = 0;
    double width = 0;
    double height = 0;
    bool wrap = false;
    bool number = false;

    bool operator==(const FitKey &) const = default;
};

size_t qHash(const FitKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.height, key.wrap, key.number);
}

// A fitted text, or the font a number prints in.
struct Fit {
    QString text;
    FontSpec font;
};

} // namespace textfit

struct TextFitter::State {
    qsizetype capacity = 0;
    // A report uses a handful of fonts over thousands of cells.
    std::vector<std::unique_ptr<Measure>> fonts;
    QHash<FitKey, Fit> fits;

    int fontIndex(const FontSpec &spec)
    {
        for (size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i]->spec == spec)
                return static_cast<int>(i);
        }
        fonts.push_back(std::make_unique<Measure>(spec));
        return static_cast<int>(fonts.size() - 1);
    }

    template<typename Measured>
    const Fit &remembered(FitKey key, Measured measured)
    {
        const auto found = fits.constFind(key);
        if (found != fits.cend())
            return *found;
        if (fits.size() >= capacity)
            fits.clear();
        return *fits.insert(std::move(key), measured());
    }
};

TextFitter::TextFitter(qsizetype capacity)
    : m_state(std::make_unique<State>())
{
    m_state->capacity = std::max<qsizetype>(capacity, 1);
}

TextFitter::~TextFitter() = default;

qsizetype TextFitter::size() const
{
    return m_state->fits.size();
}

QString TextFitter::fittedText(const QString &text, const FontSpec &font, const QSizeF &size, bool wrap)
{
    if (text.isEmpty())
        return text;
    const int f = m_state->fontIndex(font);
    const Measure &m = *m_state->fonts[f];
    return m_state
        ->remembered(FitKey{text, f, size.width(), wrap ? size.height() : 0, wrap, false},
                     [&] { return Fit{fitWith(text, m, size, wrap), FontSpec()}; })
        .text;
}

FontSpec TextFitter::wholeNumberFont(const QString &text, const FontSpec &font, double width)
{
    const int f = m_state->fontIndex(font);
    const Measure &m = *m_state->fonts[f];
    return m_state
        ->remembered(FitKey{text, f, width, 0, false, true},
                     [&] { return Fit{QString(), wholeNumberFontWith(text, m, width)}; })
        .font;
}

void TextFitter::fit(ReportPage &page)
{
    for (DrawItem &item : page.items) {
        if (item.kind != DrawItem::Kind::Text || item.text.isEmpty())
            continue;
        if (item.number) {
            item.font = wholeNumberFont(item.text, item.font, item.textRect().width());
            // Where even the smallest legible size does not hold it.
            item.text = fittedText(item.text, item.font, item.textRect().size(), false);
        } else
            item.text = fittedText(item.text, item.font, item.textRect().size(), item.wrap);
    }
}

void fitTexts(ReportDocument &doc)
{
    TextFitter fitter;
    for (ReportPage &page : doc.pages)
        fitter.fit(page);
}

struct LineMeasure::State {
    explicit State(const FontSpec &spec)
        : measure(spec)
    {
    }

    Measure measure;
    qsizetype capacity = 0;
    QHash<char16_t, double> advances;
    QHash<QString, double> widths;

    // The sum of the advances of the text's characters, in pixels: the
    // text's width where no two characters kern; -1 for a text of several
    // lines or with characters outside the basic plane.
    double estimate(const QString &text)
    {
        double sum = 0;
        for (const QChar c : text) {
            if (c.isSurrogate() || c == QLatin1Char('\n'))
                return -1;
            auto found = advances.constFind(c.unicode());
            if (found == advances.cend())
                found = advances.insert(c.unicode(), measure.metrics.horizontalAdvance(c));
            sum += *found;
        }
        return sum;
    }

    // The widest line of `text` in pixels, measured whole.
    double exact(const QString &text)
    {
        const auto found = widths.constFind(text);
        if (found != widths.cend())
            return *found;
        if (widths.size() >= capacity)
            widths.clear();
        return *widths.insert(text, widestLine(text, measure.metrics));
    }
};

LineMeasure::LineMeasure(const FontSpec &font, qsizetype capacity)
    : m_state(std::make_unique<State>(font))
{
    m_state->capacity = std::max<qsizetype>(capacity, 1);
}

LineMeasure::~LineMeasure() = default;

const FontSpec &LineMeasure::font() const
{
    return m_state->measure.spec;
}

double LineMeasure::boxWidth(const QString &text)
{
    return (m_state->exact(text) + kTolerancePx) / kPxPerMm + 2 * kTextInsetX;
}

bool LineMeasure::fits(const QString &text, double width)
{
    if (text.isEmpty())
        return true;
    const double inner = (width - 2 * kTextInsetX) * kPxPerMm;
    // Well inside by the sum of its characters' advances: kerning only
    // brings characters closer, a little slack covers the rounding.
    const double estimate = m_state->estimate(text);
    if (estimate >= 0 && estimate * 1.02 + 1 <= inner)
        return true;
    return m_state->exact(text) <= inner + kTolerancePx;
}

QString LineMeasure::brokenText(const QString &text, double width)
{
    if (fits(text, width))
        return text;
    const Measure &m = m_state->measure;
    const double inner = std::max(width - 2 * kTextInsetX, 0.0) * kPxPerMm;
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, m.font, &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(inner);
        QString piece = text.mid(line.textStart(), line.textLength());
        piece.replace(QLatin1Char('\n'), QString());
        lines.append(chopTrailingSpace(piece));
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}
