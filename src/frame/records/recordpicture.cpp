#include "recordpicture.h"

#include "frame/dialogs/showPicDlg.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/media/jpeg.h"
#include "platform/shell/shell.h"
#include "platform/text/guardedfile.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace RecordPicture {

Jpeg::Taken jpegFromFile(const QString &path)
{
    // A JPEG keeps its own bytes: nothing is lost to a second encoding. A
    // JPEG that does not decode whole is refused here, not handed to another
    // decoder that would fill its missing part with grey; so is a file over
    // the cap, whatever it holds.
    Jpeg::Taken jpeg = Jpeg::readFile(path);
    if (jpeg.refusal != Jpeg::Refusal::NotAPicture)
        return jpeg;
    GuardedFile file(path);
    if (!file.open(QIODevice::ReadOnly) || Jpeg::looksLikeJpeg(file.read(3)))
        return jpeg;
    file.seek(0);
    // Other formats are judged by the size their header declares before
    // their pixels are read; a format that cannot tell is held to the memory
    // a picture within the caps takes (eight bytes a pixel at most).
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(int(Jpeg::maxPixels * 8 / (1024 * 1024)) + 1);
    if (const QSize declared = reader.size(); declared.isValid() && !Jpeg::fitsCaps(declared))
        return Jpeg::Taken::refused(Jpeg::Refusal::TooManyPixels);
    const QImage image = reader.read();
    if (image.isNull())
        return jpeg;
    if (!Jpeg::fitsCaps(image.size()))
        return Jpeg::Taken::refused(Jpeg::Refusal::TooManyPixels);
    const QByteArray encoded = Jpeg::encode(image);
    if (encoded.isEmpty())
        return jpeg;
    return {.bytes = encoded, .refusal = Jpeg::Refusal::None};
}

QString fileFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(u"*."_s + QString::fromLatin1(format));
    // JPEG is read by the program's own decoder, with or without Qt's plugin.
    for (const QString &own : {u"*.jpeg"_s, u"*.jpg"_s}) {
        if (!patterns.contains(own))
            patterns.prepend(own);
    }
    return u"图片文件 (%1);;所有文件 (*)"_s.arg(patterns.join(QLatin1Char(' ')));
}

bool isPicture(const QByteArray &jpeg)
{
    return !jpeg.isEmpty() && !Jpeg::decode(jpeg).isNull();
}

QByteArray ofCurrentRow(RecordSet &rows, const QString &column)
{
    if (!rows.isOpen() || rows.recNo() == 0)
        return {};
    return rows.blob(column);
}

QString openedFile()
{
    return QDir(QDir::tempPath()).filePath(u"1.jpg"_s);
}

bool open(const QByteArray &jpeg)
{
    if (!isPicture(jpeg))
        return false;
    const QString path = openedFile();
    GuardedFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(jpeg) != jpeg.size()) {
        prompt().message(u"无法写入图片文件【%1】：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString()),
                         u"提示"_s, Prompt::Icon::Exclamation);
        return false;
    }
    file.close();
    return Shell::openFileOrSay(path);
}

void zoom(WindowRegistry &windows, const QByteArray &jpeg, bool showEmpty)
{
    auto *viewer = windows.as<TfrmshowPic>(u"TfrmshowPic"_s);
    if (!viewer)
        return;
    if (!isPicture(jpeg)) {
        viewer->clearPicture();
        if (!showEmpty)
            return;
    } else {
        viewer->setJpeg(jpeg);
    }
    viewer->exec();
}

} // namespace RecordPicture
