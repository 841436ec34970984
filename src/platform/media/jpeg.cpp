#include "jpeg.h"

#include "platform/text/guardedfile.h"
#include "platform/text/livedatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

using namespace Qt::StringLiterals;

namespace {

// libjpeg reports fatal errors through a callback; jump back instead of
// exiting. With `stopOnWarning` a warning (damaged or missing data) jumps back
// too: a picture being taken is refused at its first one, without decoding
// the rest of a damaged file.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool stopOnWarning = false;
};

void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

void onEmit(j_common_ptr info, int level)
{
    auto *err = reinterpret_cast<ErrorManager *>(info->err);
    if (level >= 0)
        return;
    ++err->base.num_warnings;
    if (err->stopOnWarning)
        std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr) {}

// What libjpeg may hold beside the picture: a progressive picture keeps all
// its coefficients (two bytes a sample) while it decodes. Enough for a photo
// within the caps; beyond it libjpeg stops with an error instead of asking
// for gigabytes.
constexpr long kDecoderMemory = 160L * 1024 * 1024;

// A picture of several scans (progressive) keeps every coefficient of every
// component, two bytes each, for the whole decode, whatever the scale it is
// decoded at: the bytes its header asks for. (A single-scan picture decodes
// a row of blocks at a time.)
qint64 coefficientBytes(const jpeg_decompress_struct &info)
{
    if (!jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct *>(&info)))
        return 0;
    qint64 bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info &component = info.comp_info[c];
        const qint64 wide = (qint64(component.width_in_blocks) + component.h_samp_factor - 1) / component.h_samp_factor
            * component.h_samp_factor;
        const qint64 high = (qint64(component.height_in_blocks) + component.v_samp_factor - 1) / component.v_samp_factor
            * component.v_samp_factor;
        bytes += wide * high * DCTSIZE2 * qint64(sizeof(JCOEF));
    }
    return bytes;
}

bool fits(JDIMENSION width, JDIMENSION height)
{
    return Jpeg::fitsCaps(QSize(static_cast<int>(qMin<JDIMENSION>(width, INT_MAX)),
                                static_cast<int>(qMin<JDIMENSION>(height, INT_MAX))));
}

// The output size of the next reduction (libjpeg rounds up).
QSize halved(const jpeg_decompress_struct &info)
{
    const unsigned denom = info.scale_denom * 2;
    return QSize(static_cast<int>((info.image_width + denom - 1) / denom),
                 static_cast<int>((info.image_height + denom - 1) / denom));
}

} // namespace

namespace Jpeg {

namespace {

// How a decode goes: a picture being taken is refused beyond the caps and
// when damaged; a stored one is reduced until it fits (and, shown in a box,
// as long as it still covers the box) and shows what it holds.
enum class Purpose { Take, Show };

struct Outcome {
    bool decoded = false;
    bool tooLarge = false;
    // A progressive picture whose coefficients would take more than
    // maxDecoderBytes.
    bool decoderMemory = false;
    // How many bytes libjpeg read, up to and including the end-of-image marker.
    qsizetype end = 0;
};

// `width` CMYK pixels into RGB. Adobe's writers store CMYK inverted (0 is
// full ink), as their marker tells.
void cmykToRgb(const JSAMPLE *cmyk, uchar *rgb, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int c = inverted ? cmyk[0] : 255 - cmyk[0];
        const int m = inverted ? cmyk[1] : 255 - cmyk[1];
        const int y = inverted ? cmyk[2] : 255 - cmyk[2];
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        rgb[0] = uchar(c * k / 255);
        rgb[1] = uchar(m * k / 255);
        rgb[2] = uchar(y * k / 255);
    }
}

// The libjpeg part of decoding, kept free of C++ objects with destructors so
// that a jump back from an error leaves nothing half-destroyed. `image` and
// `outcome` live in the caller. The header is read first and judged before
// anything the size of the picture is allocated. libjpeg decodes damaged data
// with warnings only (a cut-off file ends in grey rows); taking refuses a
// picture at the first.
void decodeInto(const QByteArray &bytes, Purpose purpose, QSize box, QImage *image, Outcome *outcome)
{
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onEmit;
    err.base.output_message = onMessage;
    err.stopOnWarning = purpose == Purpose::Take;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kDecoderMemory;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // A scanned photo may be CMYK (or YCCK), which libjpeg gives as CMYK
    // only: its rows are turned into RGB below.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    if (coefficientBytes(info) > Jpeg::maxDecoderBytes) {
        outcome->decoderMemory = true;
        jpeg_destroy_decompress(&info);
        return;
    }
    if (purpose == Purpose::Show) {
        while (!fits(info.output_width, info.output_height) && info.scale_denom < 4) {
            info.scale_denom *= 2;
            jpeg_calc_output_dimensions(&info);
        }
    }
    if (!fits(info.output_width, info.output_height)) {
        outcome->tooLarge = true;
        jpeg_destroy_decompress(&info);
        return;
    }
    if (purpose == Purpose::Show && box.isValid()) {
        const QSize shown = QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height))
                                .scaled(box, Qt::KeepAspectRatio);
        while (info.scale_denom < 8 && halved(info).width() >= shown.width() && halved(info).height() >= shown.height()) {
            info.scale_denom *= 2;
            jpeg_calc_output_dimensions(&info);
        }
    }
    // A picture being taken is decoded to be judged, not kept: at an eighth
    // of its size, which reads every coefficient all the same.
    if (purpose == Purpose::Take) {
        info.scale_num = 1;
        info.scale_denom = 8;
        jpeg_calc_output_dimensions(&info);
    }
    jpeg_start_decompress(&info);
    *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    if (image->isNull()) {
        jpeg_destroy_decompress(&info);
        return;
    }
    // One CMYK row, from libjpeg's own pool (freed with the decompressor).
    JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                          info.output_width * 4, 1)
                              : nullptr;
    while (info.output_scanline < info.output_height) {
        uchar *rgb = image->scanLine(static_cast<int>(info.output_scanline));
        if (!cmyk) {
            JSAMPROW row = rgb;
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&info, cmykRow, 1);
        cmykToRgb(cmykRow[0], rgb, info.output_width, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    outcome->end = bytes.size() - static_cast<qsizetype>(info.src->bytes_in_buffer);
    jpeg_destroy_decompress(&info);
    outcome->decoded = true;
}

QImage decoded(const QByteArray &bytes, Purpose purpose, QSize box, Outcome *outcome)
{
    if (bytes.size() < 4)
        return {};
    QImage image;
    decodeInto(bytes, purpose, box, &image, outcome);
    return outcome->decoded ? image : QImage();
}

} // namespace

bool fitsCaps(QSize size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= maxSide && size.height() <= maxSide
        && qint64(size.width()) * size.height() <= maxPixels;
}

QImage withinCaps(const QImage &image)
{
    if (image.isNull() || fitsCaps(image.size()))
        return image;
    QSize size = image.size().scaled(maxSide, maxSide, Qt::KeepAspectRatio);
    if (const qint64 pixels = qint64(size.width()) * size.height(); pixels > maxPixels) {
        const double shrink = std::sqrt(double(maxPixels) / double(pixels));
        size = QSize(qMax(1, qRound(size.width() * shrink)), qMax(1, qRound(size.height() * shrink)));
        // Rounding may leave it a row or a column over.
        while (qint64(size.width()) * size.height() > maxPixels) {
            if (size.width() >= size.height())
                size.rwidth()--;
            else
                size.rheight()--;
        }
    }
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString Taken::message() const
{
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::NotAPicture:
        return u"照片格式不对！"_s;
    case Refusal::TooManyPixels:
        return u"照片太大：宽高不能超过 %1 像素，总共不能超过 %2 万像素。"_s.arg(QString::number(maxSide),
                                                                                  QString::number(maxPixels / 10000));
    case Refusal::DecoderMemory:
        return u"照片太大：这张渐进式 JPEG 照片解码需要的内存超过 %1 MB。请用图片程序缩小，或另存为普通（非渐进式）JPEG 后再选择。"_s.arg(
            QString::number(maxDecoderBytes / (1024 * 1024)));
    case Refusal::FileTooLarge:
        return u"照片文件太大：文件不能超过 %1 MB。"_s.arg(QString::number(maxFileBytes / (1024 * 1024)));
    case Refusal::LiveDatabase:
        return LiveDatabase::refusalText(path);
    case Refusal::Missing:
        return u"文件【%1】不存在，无法读取！"_s.arg(QDir::toNativeSeparators(path));
    }
    return {};
}

Taken take(const QByteArray &bytes)
{
    if (bytes.size() > maxFileBytes)
        return Taken::refused(Refusal::FileTooLarge);
    Outcome outcome;
    const QImage image = decoded(bytes, Purpose::Take, QSize(), &outcome);
    if (outcome.tooLarge)
        return Taken::refused(Refusal::TooManyPixels);
    if (outcome.decoderMemory)
        return Taken::refused(Refusal::DecoderMemory);
    if (image.isNull())
        return Taken::refused(Refusal::NotAPicture);
    return {.bytes = bytes.left(outcome.end), .refusal = Refusal::None};
}

Taken readFile(const QString &path)
{
    if (LiveDatabase::isLive(path))
        return {.bytes = {}, .refusal = Refusal::LiveDatabase, .path = path};
    if (!QFileInfo::exists(path))
        return {.bytes = {}, .refusal = Refusal::Missing, .path = path};
    if (QFileInfo(path).size() > maxFileBytes)
        return Taken::refused(Refusal::FileTooLarge);
    GuardedFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Taken::refused(Refusal::NotAPicture);
    // A file that grew since it was measured, or a device, is read no further
    // than one byte past the cap.
    return take(file.read(maxFileBytes + 1));
}

QImage readImage(const QString &path)
{
    const Taken picture = readFile(path);
    return picture.ok() ? decode(picture.bytes) : QImage();
}

QImage decode(const QByteArray &bytes, QSize box)
{
    Outcome outcome;
    return decoded(bytes, Purpose::Show, box, &outcome);
}

bool isWhole(const QByteArray &bytes)
{
    return take(bytes).ok();
}

QByteArray encode(const QImage &source, int quality)
{
    if (source.isNull())
        return {};
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return {};
    jpeg_compress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.output_message = onMessage;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar *>(image.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray out(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return out;
}

bool looksLikeJpeg(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayLiteral("\xFF\xD8\xFF"));
}

} // namespace Jpeg
