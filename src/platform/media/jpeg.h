#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// JPEG pictures (employee photos, certificate and candidate pictures) through
// libjpeg. A decode of bytes that are not a JPEG gives a null image.
//
// A picture taken from outside (a file, a camera) is judged by the size its
// header declares and by the size of its file before anything is decoded or
// allocated: at most maxSide pixels a side and maxPixels in all, in a file of
// at most maxFileBytes. Bytes after the end-of-image marker are cut off: the
// picture is taken and stored without them (a photo with a camera's or an
// editor's trailer still goes in, and no hidden data rides along).
namespace Jpeg {

inline constexpr int maxSide = 5000;
inline constexpr qint64 maxPixels = 16'000'000;
inline constexpr qint64 maxFileBytes = 8 * 1024 * 1024;
// What a progressive JPEG's coefficients may take while it decodes (two
// bytes a sample of every component at full size): a picture of the caps
// with its colour subsampled as cameras write it fits (46 MB); one without
// subsampling, or CMYK, of more than about eight million pixels does not.
// Shown whole, such a picture with its coefficients stays under 100 MB.
inline constexpr qint64 maxDecoderBytes = 48 * 1024 * 1024;

// Whether a picture of this size is within the caps.
bool fitsCaps(QSize size);
// The image scaled down, keeping its proportions, until it fits the caps; the
// image itself when it fits already.
QImage withinCaps(const QImage &image);

// Why a picture was not taken.
enum class Refusal {
    None,
    // Not a JPEG (or not a picture), damaged, cut off or unreadable: 照片格式不对！
    NotAPicture,
    // Declared wider, higher or with more pixels than the caps.
    TooManyPixels,
    // A file larger than maxFileBytes.
    FileTooLarge,
    // A progressive JPEG whose decoding would take more than maxDecoderBytes.
    DecoderMemory,
    // The program's own open database file: never opened as a picture.
    LiveDatabase,
    // No file of that name: 文件【<path>】不存在，无法读取！
    Missing,
};

// A picture taken from outside: its JPEG bytes, or why it was refused.
struct Taken {
    QByteArray bytes;
    Refusal refusal = Refusal::None;
    // The file refused, where the message names it.
    QString path = {};

    static Taken refused(Refusal why) { return {.bytes = {}, .refusal = why}; }
    bool ok() const { return refusal == Refusal::None; }
    // What the operator is told when the picture is refused (caption 提示).
    QString message() const;
};

// The bytes of a JPEG taken as a photo: within the caps by its header, and
// decoding whole, without damaged or missing data; the bytes end at the
// end-of-image marker.
Taken take(const QByteArray &bytes);
// A picture file as a photo: a file over maxFileBytes is refused before it is
// read, then take() judges what it holds (a PNG named .jpg is no picture
// here). Every photo taken from a file passes here before it is stored.
Taken readFile(const QString &path);

// A picture file of the program's own (under report/), decoded as readFile()
// takes it; a null image when it is missing or refused.
QImage readImage(const QString &path);

// A stored picture, as much of it as decodes: a damaged or cut-off JPEG shows
// what it holds. One larger than the caps is decoded reduced by libjpeg (to a
// half or a quarter a side) until it fits; one that does not fit even so, or
// that needs more memory than a photo does, gives a null image. With `box`
// (where the picture is shown, scaled to fit), libjpeg reduces it further (to
// at most an eighth a side) as long as it still covers the box, so a thumbnail
// never costs the whole picture's memory.
QImage decode(const QByteArray &bytes, QSize box = {});
// Whether the bytes are a JPEG within the caps that decodes whole (take()).
bool isWhole(const QByteArray &bytes);
QByteArray encode(const QImage &image, int quality = 90);
// Whether the bytes begin as a JPEG does (FF D8 FF).
bool looksLikeJpeg(const QByteArray &bytes);

} // namespace Jpeg
