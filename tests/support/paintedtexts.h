#pragma once

// What a widget paints as text, caught by a paint device of our own: the
// widget is rendered into it, and each run of text its painter draws is
// kept with the font it was drawn in, where it lies and the clip it was
// drawn under. A text cut by its clip shows only part of it, whatever the
// string handed to the painter was; `whole` tells the two apart.
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <optional>

struct PaintedText {
    QString text;
    QFont font;
    // Where the run's glyphs stand, from its start to its advance and from
    // its ascent to its descent, in the widget's pixels.
    QRectF extent;
    // The area the painter let it show in, in the widget's pixels; none
    // when it drew without a clip.
    std::optional<QRectF> clip;

    // Every glyph of the run is inside its clip: the text reads as it was given.
    bool whole() const
    {
        if (!clip)
            return true;
        constexpr double tolerance = 0.5;
        return extent.left() >= clip->left() - tolerance && extent.right() <= clip->right() + tolerance;
    }
};

class TextCatchingEngine : public QPaintEngine {
public:
    TextCatchingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // Measured in the painter's logical coordinates, where the clip is
        // kept too, then taken to the device.
        const QFontMetricsF metrics(item.font(), paintDevice());
        const QRectF extent(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()),
                            metrics.ascent() + metrics.descent());
        const QTransform toDevice = painter()->deviceTransform();
        PaintedText caught{item.text(), item.font(), toDevice.mapRect(extent), std::nullopt};
        if (painter()->hasClipping())
            caught.clip = toDevice.mapRect(painter()->clipBoundingRect());
        texts.append(caught);
    }

    QList<PaintedText> texts;
};

class TextCatchingDevice : public QPaintDevice {
public:
    // A device of `widget`'s size and resolution, so that fonts measure as on it.
    explicit TextCatchingDevice(const QWidget *widget)
        : m_size(widget->size())
        , m_dpiX(widget->logicalDpiX())
        , m_dpiY(widget->logicalDpiY())
    {
    }
    // A device of `size` pixels at `dpi`, like an image painted for print.
    TextCatchingDevice(QSize size, int dpi)
        : m_size(size)
        , m_dpiX(dpi)
        , m_dpiY(dpi)
    {
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<PaintedText> &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / m_dpiX);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / m_dpiY);
        case PdmNumColors:
            return 1 << 24;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_size;
    int m_dpiX;
    int m_dpiY;
    mutable TextCatchingEngine m_engine;
};

// The texts `widget` and its children paint, in painting order.
inline QList<PaintedText> paintedTexts(QWidget *widget)
{
    TextCatchingDevice device(widget);
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.texts();
}

// The painted runs that read exactly `text`.
inline QList<PaintedText> paintedAs(const QList<PaintedText> &texts, const QString &text)
{
    QList<PaintedText> out;
    for (const PaintedText &t : texts) {
        if (t.text == text)
            out.append(t);
    }
    return out;
}
