#pragma once

#include "platform/media/jpeg.h"

#include <QByteArray>
#include <QImage>

// A candidate's small photo: a 16 x 12 JPEG of one colour, as the camera
// or a picked file would store it.
inline QByteArray candidatePhoto(Qt::GlobalColor colour)
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    return Jpeg::encode(image, 90);
}
