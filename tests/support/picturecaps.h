#pragma once

// Pictures that test the photo caps: small files whose header declares a huge
// picture, pictures followed by padding, and the growth of the process's
// peak memory while one is judged.
#include "platform/media/jpeg.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdint>

// A small JPEG (about 3 KB) of a picture with detail.
inline QByteArray smallJpeg(int width = 48, int height = 48)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y * 7) % 256, (x * 5 + y * 53) % 256));
    return Jpeg::encode(image, 90);
}

// `jpeg` with the frame header (SOF0) patched to declare width x height: the
// file stays small, its header speaks of a huge picture.
inline QByteArray jpegDeclaring(int width, int height, QByteArray jpeg = smallJpeg())
{
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg.at(at)) == 0xFF) {
        const uchar marker = uchar(jpeg.at(at + 1));
        if (marker == 0xC0) {
            qToBigEndian<quint16>(quint16(height), jpeg.data() + at + 5);
            qToBigEndian<quint16>(quint16(width), jpeg.data() + at + 7);
            return jpeg;
        }
        at += 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
    }
    return {};
}

// A small PNG whose header (IHDR, with its checksum) is patched to declare
// `declared`.
inline QByteArray pngDeclaring(QSize declared)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray png = buffer.data();
    // Signature (8), length (4), "IHDR" at 12, width at 16, height at 20, CRC at 29.
    qToBigEndian<quint32>(quint32(declared.width()), png.data() + 16);
    qToBigEndian<quint32>(quint32(declared.height()), png.data() + 20);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 12; i < 29; ++i) {
        crc ^= uchar(png.at(i));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    qToBigEndian<quint32>(crc ^ 0xFFFFFFFFu, png.data() + 29);
    return png;
}

// `bytes` followed by `count` zero bytes.
inline QByteArray padded(const QByteArray &bytes, qsizetype count)
{
    return bytes + QByteArray(count, '\0');
}

// How much the process's peak resident memory grows from its making to
// growth(): the kernel's peak is reset where it allows it (clear_refs 5),
// else growth() counts from the peak so far.
class PeakMemoryGrowth {
public:
    PeakMemoryGrowth()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        m_start = peak();
    }
    qint64 growth() const { return peak() - m_start; }

    static qint64 peak()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
        return 0;
    }

private:
    qint64 m_start = 0;
};

inline constexpr qint64 kHundredMegabytes = 100LL * 1024 * 1024;
