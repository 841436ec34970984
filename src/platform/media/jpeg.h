#pragma once

#include <QByteArray>
#include <QImage>

// JPEG pictures (employee photos, certificate and candidate pictures) through
// libjpeg. A decode of bytes that are not a JPEG gives a null image.
namespace Jpeg {

QImage decode(const QByteArray &bytes);
QByteArray encode(const QImage &image, int quality = 90);

} // namespace Jpeg
