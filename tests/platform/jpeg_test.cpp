// Pictures judged before they are decoded: a JPEG taken as a photo is refused
// by the size its header declares and by the size of its file, in bounded
// memory; bytes after its end-of-image marker are not kept; a stored picture
// beyond the caps is shown reduced or not at all; a camera frame is scaled
// down to the caps.
#include "platform/media/jpeg.h"
#include "support/picturecaps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <jpeglib.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kTooManyPixels = u"照片太大：宽高不能超过 5000 像素，总共不能超过 1600 万像素。"_s;
const QString kFileTooLarge = u"照片文件太大：文件不能超过 8 MB。"_s;

QImage plainPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
}

class PictureFile {
public:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

private:
    QTemporaryDir m_dir;
};

TEST(JpegCaps, AHeaderBeyondTheCapsIsRefusedInBoundedMemory)
{
    const struct Case {
        const char *name;
        int width;
        int height;
    } cases[] = {
        {"65000 a side", 65000, 65000}, {"20000 a side", 20000, 20000}, {"too wide", 5001, 10},
        {"too high", 10, 5001},          {"too many pixels", 4001, 4000},
    };
    PictureFile files;
    const PeakMemoryGrowth memory;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = jpegDeclaring(c.width, c.height);
        ASSERT_FALSE(jpeg.isEmpty());
        ASSERT_LT(jpeg.size(), 4096) << "a small file";
        const Jpeg::Taken taken = Jpeg::readFile(files.write(u"huge.jpg"_s, jpeg));
        EXPECT_FALSE(taken.ok());
        EXPECT_EQ(taken.refusal, Jpeg::Refusal::TooManyPixels);
        EXPECT_EQ(taken.message(), kTooManyPixels);
        EXPECT_TRUE(taken.bytes.isEmpty());
        EXPECT_FALSE(Jpeg::isWhole(jpeg));
    }
    EXPECT_LT(memory.growth(), kHundredMegabytes);
}

TEST(JpegCaps, WholePicturesAreTakenUpToTheCaps)
{
    const struct Case {
        const char *name;
        QSize size;
        bool taken;
    } cases[] = {
        {"a photo", {300, 400}, true},         {"5000 wide", {5000, 10}, true},
        {"6000 wide", {6000, 10}, false},      {"6000 high", {10, 6000}, false},
        {"16 million pixels", {4000, 4000}, true},
    };
    PictureFile files;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = Jpeg::encode(plainPicture(c.size.width(), c.size.height()));
        const Jpeg::Taken taken = Jpeg::readFile(files.write(u"photo.jpg"_s, jpeg));
        EXPECT_EQ(taken.ok(), c.taken);
        EXPECT_EQ(Jpeg::fitsCaps(c.size), c.taken);
        if (c.taken) {
            EXPECT_EQ(taken.bytes, jpeg) << "a JPEG keeps its own bytes";
            EXPECT_TRUE(taken.message().isEmpty());
        } else {
            EXPECT_EQ(taken.message(), kTooManyPixels);
        }
    }
}

TEST(JpegCaps, BytesAfterTheEndOfImageAreCutOffAndAFileOverTheCapIsNotRead)
{
    const QByteArray jpeg = smallJpeg();
    const struct Case {
        const char *name;
        QByteArray file;
        Jpeg::Refusal refusal;
    } cases[] = {
        {"no trailer", jpeg, Jpeg::Refusal::None},
        {"3 MB of zeros", padded(jpeg, 3 * 1024 * 1024), Jpeg::Refusal::None},
        {"a trailer of text", jpeg + QByteArray("hidden data after the picture"), Jpeg::Refusal::None},
        {"up to the cap", padded(jpeg, Jpeg::maxFileBytes - jpeg.size()), Jpeg::Refusal::None},
        {"one byte over the cap", padded(jpeg, Jpeg::maxFileBytes - jpeg.size() + 1), Jpeg::Refusal::FileTooLarge},
        {"12 MB of zeros", padded(jpeg, 12 * 1024 * 1024), Jpeg::Refusal::FileTooLarge},
    };
    PictureFile files;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Jpeg::Taken taken = Jpeg::readFile(files.write(u"padded.jpg"_s, c.file));
        EXPECT_EQ(taken.refusal, c.refusal);
        if (c.refusal == Jpeg::Refusal::None) {
            EXPECT_EQ(taken.bytes, jpeg) << "the bytes end at the end-of-image marker";
        } else {
            EXPECT_EQ(taken.message(), kFileTooLarge);
            EXPECT_TRUE(taken.bytes.isEmpty());
        }
    }
}

TEST(JpegCaps, OtherRefusalsKeepTheirMessage)
{
    const QByteArray whole = smallJpeg();
    const QByteArray cases[] = {QByteArray("not a picture at all"), whole.left(whole.size() * 2 / 3), pngDeclaring({16, 16})};
    PictureFile files;
    for (const QByteArray &bytes : cases) {
        const Jpeg::Taken taken = Jpeg::readFile(files.write(u"bad.jpg"_s, bytes));
        EXPECT_EQ(taken.refusal, Jpeg::Refusal::NotAPicture);
        EXPECT_EQ(taken.message(), u"照片格式不对！"_s);
    }
    // No such file is no wrong format: the file is named.
    const Jpeg::Taken none = Jpeg::readFile(files.path(u"none.jpg"_s));
    EXPECT_EQ(none.refusal, Jpeg::Refusal::Missing);
    EXPECT_EQ(none.message(), u"文件【%1】不存在，无法读取！"_s.arg(QDir::toNativeSeparators(files.path(u"none.jpg"_s))));
}

TEST(JpegCaps, AStoredPictureBeyondTheCapsIsShownReducedOrNotAtAll)
{
    const struct Case {
        const char *name;
        QByteArray stored;
        QSize shown; // invalid: not shown
    } cases[] = {
        {"within the caps", Jpeg::encode(plainPicture(300, 400)), {300, 400}},
        {"6000 wide: a half", Jpeg::encode(plainPicture(6000, 10)), {3000, 5}},
        {"a header of 16000 a side: a quarter", jpegDeclaring(16000, 16000), {4000, 4000}},
        {"a header of 20000 a side", jpegDeclaring(20000, 20000), {}},
        {"a header of 65000 a side", jpegDeclaring(65000, 65000), {}},
        {"padding after the picture", padded(smallJpeg(), 4096), {48, 48}},
    };
    const PeakMemoryGrowth memory;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Jpeg::decode(c.stored);
        EXPECT_EQ(image.isNull() ? QSize() : image.size(), c.shown);
    }
    EXPECT_LT(memory.growth(), kHundredMegabytes);
}

TEST(JpegCaps, ACameraFrameIsScaledDownToTheCaps)
{
    const struct Case {
        QSize frame;
        QSize scaled;
    } cases[] = {
        {{640, 480}, {640, 480}},
        {{8000, 100}, {5000, 62}},
        {{100, 8000}, {62, 5000}},
        {{5000, 5000}, {4000, 4000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame.width());
        const QImage scaled = Jpeg::withinCaps(plainPicture(c.frame.width(), c.frame.height()));
        EXPECT_EQ(scaled.size(), c.scaled);
        EXPECT_TRUE(Jpeg::fitsCaps(scaled.size()));
    }
    EXPECT_TRUE(Jpeg::withinCaps(QImage()).isNull());
}

// The JPEG libjpeg writes of a width x height picture of `components` (3:
// RGB, 4: CMYK), set up by `configure` after the defaults, each row's
// samples given by `fill(y, row)`.
QByteArray compressedJpeg(int width, int height, int components,
                          const std::function<void(jpeg_compress_struct &)> &configure,
                          const std::function<void(int y, std::vector<JSAMPLE> &row)> &fill)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * size_t(components));
    while (info.next_scanline < info.image_height) {
        fill(int(info.next_scanline), row);
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// A CMYK JPEG as a scanner or Photoshop writes it (an Adobe marker, the
// inks stored inverted): the left half pure red (no cyan and black, full
// magenta and yellow), the right half white (no ink).
QByteArray cmykJpeg(int width, int height)
{
    return compressedJpeg(
        width, height, 4, [](jpeg_compress_struct &info) { jpeg_set_quality(&info, 95, TRUE); },
        [width](int, std::vector<JSAMPLE> &row) {
            for (int x = 0; x < width; ++x) {
                const bool red = x < width / 2;
                // Inverted: 255 is no ink.
                row[size_t(x) * 4 + 0] = 255;
                row[size_t(x) * 4 + 1] = red ? 0 : 255;
                row[size_t(x) * 4 + 2] = red ? 0 : 255;
                row[size_t(x) * 4 + 3] = 255;
            }
        });
}

// A scanned CMYK photo is taken as it is, small or as large as the caps
// take, and shown in its colours.
TEST(JpegCaps, ACmykPhotoIsTakenAndShownInItsColours)
{
    for (const QSize size : {QSize(64, 64), QSize(4000, 3000)}) {
        SCOPED_TRACE(size.width());
        const QByteArray jpeg = cmykJpeg(size.width(), size.height());
        const Jpeg::Taken taken = Jpeg::take(jpeg);
        ASSERT_TRUE(taken.ok()) << taken.message().toStdString();
        EXPECT_EQ(taken.bytes, jpeg);
        const QImage shown = Jpeg::decode(taken.bytes);
        ASSERT_FALSE(shown.isNull());
        const QColor left = shown.pixelColor(shown.width() / 4, shown.height() / 2);
        const QColor right = shown.pixelColor(shown.width() * 3 / 4, shown.height() / 2);
        EXPECT_GT(left.red(), 230);
        EXPECT_LT(left.green(), 25);
        EXPECT_LT(left.blue(), 25);
        EXPECT_GT(right.red(), 230);
        EXPECT_GT(right.green(), 230);
        EXPECT_GT(right.blue(), 230);
    }
}

// A progressive JPEG as a camera or an editor saving for the web writes it:
// `components` 3 (RGB, colour subsampled 2x2 unless `fullColour`) or 4
// (CMYK), smooth gradients.
QByteArray progressiveJpeg(int width, int height, int components, bool fullColour)
{
    return compressedJpeg(
        width, height, components,
        [fullColour](jpeg_compress_struct &info) {
            jpeg_set_quality(&info, 75, TRUE);
            if (fullColour) {
                for (int c = 0; c < info.num_components; ++c)
                    info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
            }
            jpeg_simple_progression(&info);
        },
        [components](int y, std::vector<JSAMPLE> &row) {
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = JSAMPLE((i % size_t(components) * 60 + i / size_t(components) / 16 + size_t(y) / 16) % 256);
        });
}

// A progressive picture keeps all its coefficients while it decodes, at any
// scale: it is taken only while they stay within maxDecoderBytes, so taking
// and showing one costs a bounded amount of memory whatever its file says.
TEST(JpegCaps, AProgressivePictureIsTakenOnlyWhileItsCoefficientsFitTheDecoder)
{
    const QString refused = u"照片太大：这张渐进式 JPEG 照片解码需要的内存超过 48 MB。请用图片程序缩小，或另存为普通（非渐进式）JPEG 后再选择。"_s;
    const struct Case {
        const char *name;
        int width, height, components;
        bool fullColour, taken;
    } cases[] = {
        // 4096 x 2048 without subsampling: 512 x 256 blocks of three components, 48 MB.
        {"at the cap", 4096, 2048, 3, true, true},
        {"one row of blocks over", 4096, 2056, 3, true, false},
        {"5000 x 3200 without subsampling", 5000, 3200, 3, true, false},
        {"4000 x 3000 CMYK", 4000, 3000, 4, true, false},
        {"16 million pixels subsampled as cameras write it", 4000, 4000, 3, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = progressiveJpeg(c.width, c.height, c.components, c.fullColour);
        ASSERT_LT(jpeg.size(), Jpeg::maxFileBytes);
        const PeakMemoryGrowth memory;
        const Jpeg::Taken taken = Jpeg::take(jpeg);
        EXPECT_EQ(taken.ok(), c.taken) << taken.message().toStdString();
        if (c.taken) {
            EXPECT_EQ(taken.bytes, jpeg);
            // Shown in a photo box, and whole.
            EXPECT_EQ(Jpeg::decode(taken.bytes, QSize(240, 320)).isNull(), false);
            EXPECT_EQ(Jpeg::decode(taken.bytes).size(), QSize(c.width, c.height));
        } else {
            EXPECT_EQ(taken.refusal, Jpeg::Refusal::DecoderMemory);
            EXPECT_EQ(taken.message(), refused);
            EXPECT_TRUE(Jpeg::decode(jpeg).isNull()) << "a stored one is not decoded either";
        }
        EXPECT_LT(memory.growth(), kHundredMegabytes);
    }
}

} // namespace
