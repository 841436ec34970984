#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG pictures (employee photos, certificate and candidate pictures) through
// libjpeg. A decode of bytes that are not a JPEG gives a null image.
namespace Jpeg {

// As much of the picture as decodes: a damaged or cut-off JPEG shows what
// it holds (for pictures already stored).
QImage decode(const QByteArray &bytes);
// Whether the bytes are a JPEG that decodes whole, without damaged or
// missing data.
bool isWhole(const QByteArray &bytes);
QByteArray encode(const QImage &image, int quality = 90);
// The bytes of a picture file when they are a JPEG that decodes whole; empty
// when the file cannot be read, is damaged or cut off, or holds anything else
// (a PNG named .jpg, say). Every photo taken from a file passes here before
// it is stored.
QByteArray readFile(const QString &path);
// Whether the bytes begin as a JPEG does (FF D8 FF).
bool looksLikeJpeg(const QByteArray &bytes);

} // namespace Jpeg
