#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG pictures (employee photos, certificate and candidate pictures) through
// libjpeg. A decode of bytes that are not a JPEG gives a null image.
namespace Jpeg {

QImage decode(const QByteArray &bytes);
QByteArray encode(const QImage &image, int quality = 90);
// The bytes of a picture file when they are a JPEG that decodes; empty when
// the file cannot be read or holds anything else (a PNG named .jpg, say).
QByteArray readFile(const QString &path);

} // namespace Jpeg
