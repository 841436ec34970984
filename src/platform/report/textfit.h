#pragma once

#include "reportdocument.h"

#include <QSizeF>
#include <QString>

#include <memory>

// A text as it fits in an area of `size` millimetres in `font`: unchanged
// when it fits; otherwise cut so that what is printed ends in "…" where
// text is missing. A single-line text (`wrap` false) is cut at the width,
// each of its lines on its own. A wrapped text keeps the lines that fit in
// the height, broken as the painter breaks them, and its last visible line
// (or a word too wide for its line) ends in "…".
QString fittedText(const QString &text, const FontSpec &font, const QSizeF &size, bool wrap);

// The height in millimetres of a box (its insets included) in which `text`
// in `font`, wrapped at the inner width of a box `width` millimetres wide as
// the painter wraps it, prints whole: one line's box for a text that fits
// on one line.
double wrappedBoxHeight(const QString &text, const FontSpec &font, double width);

// The font a number or an amount prints in within an area `width`
// millimetres wide: `font` when each of its lines fits, else the same font
// stepped down by tenths of a point to the largest size in which the widest
// line fits, so that every digit is printed, but never below kLegiblePoints
// (a font smaller than that already keeps its size). A number that does not
// fit even then is cut with "…" like a text (TextFitter::fit); tables widen
// a column for its footer sum (legibleNumberWidth), so sums always print
// whole.
FontSpec wholeNumberFont(const QString &text, const FontSpec &font, double width);

// The width in millimetres of a box (its insets included) in which `text`
// prints whole in the smallest size wholeNumberFont steps `font` down to.
double legibleNumberWidth(const QString &text, const FontSpec &font);

// A text for a cell of one line: each line break (CR LF, CR, LF, the
// Unicode line and paragraph separators) becomes one blank, so that the
// whole text stands on the cell's line and is cut with "…" like any long
// line, instead of spilling over the cell's borders.
QString oneLineText(const QString &text);

// Measures texts on one line in one font, as the fitting measures them, for
// laying out a table for its values: how wide a box must be to hold a text
// whole, and a text broken into lines for a box narrower than that. It
// remembers the advance of each character and the widths it measured whole,
// so that a column of thousands of rows is measured quickly; it keeps at
// most `capacity` widths and starts afresh when it has that many.
class LineMeasure {
public:
    explicit LineMeasure(const FontSpec &font, qsizetype capacity = 50000);
    ~LineMeasure();
    LineMeasure(const LineMeasure &) = delete;
    LineMeasure &operator=(const LineMeasure &) = delete;

    const FontSpec &font() const;
    // The width in millimetres of a box (its insets included) in which
    // `text` prints on one line, each of its lines whole.
    double boxWidth(const QString &text);
    // Whether `text` prints whole on one line in a box `width` millimetres wide.
    bool fits(const QString &text, double width);
    // `text` as it prints whole in a box `width` millimetres wide: as it is
    // when it fits on one line, else broken into lines ("\n") that each fit,
    // at word boundaries or, within a word wider than the box (a long
    // number), between any two characters.
    QString brokenText(const QString &text, double width);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Fits texts as fittedText and wholeNumberFont do, remembering what it
// measured: a report prints the same texts (departments, positions, dates,
// empty cells) in the same columns over and over, and each distinct text in
// a font and a box is measured once. It keeps at most `capacity` fits and
// starts afresh when it has that many, so its memory stays bounded however
// many pages it fits.
class TextFitter {
public:
    explicit TextFitter(qsizetype capacity = 50000);
    ~TextFitter();
    TextFitter(const TextFitter &) = delete;
    TextFitter &operator=(const TextFitter &) = delete;

    QString fittedText(const QString &text, const FontSpec &font, const QSizeF &size, bool wrap);
    FontSpec wholeNumberFont(const QString &text, const FontSpec &font, double width);
    // Every text item of the page fitted to the area inside its box: texts
    // cut as fittedText cuts them, numbers (DrawItem::number) whole in the
    // font of wholeNumberFont, or cut as a text where even its smallest
    // size does not hold them.
    void fit(ReportPage &page);

    // Fits remembered now.
    qsizetype size() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Every text item of the document fitted to the area inside its box (TextFitter::fit).
void fitTexts(ReportDocument &doc);
