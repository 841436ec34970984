#pragma once

#include "platform/media/jpeg.h"

#include <QByteArray>
#include <QString>

class RecordSet;
class WindowRegistry;

// The picture of a record module's row: JPEG bytes in a blob column, shown
// under the list's trees and in the edit window, enlarged in the picture
// viewer and opened with the desktop's handler through a fixed file.
namespace RecordPicture {

// A picture file as JPEG: a JPEG is taken as Jpeg::readFile takes it (its own
// bytes up to its end-of-image marker), any other picture Qt reads is encoded
// as JPEG. The file and the picture its header declares are judged against
// the photo caps (Jpeg::maxFileBytes, Jpeg::maxSide, Jpeg::maxPixels) before
// it is decoded. Refused when the file cannot be read, holds no picture, is a
// JPEG that does not decode whole, or is beyond the caps; the refusal's
// message says which.
Jpeg::Taken jpegFromFile(const QString &path);

// The open-file filter of the picture choice: the pictures Qt reads, then all files.
QString fileFilter();

// Whether the bytes are a JPEG picture that decodes.
bool isPicture(const QByteArray &jpeg);

// The column's bytes on the current row; empty without a row. Throws DbError.
QByteArray ofCurrentRow(RecordSet &rows, const QString &column);

// The fixed file a picture is opened through: 1.jpg in the system's
// temporary folder.
QString openedFile();

// Writes the picture to openedFile(), replacing it, and hands that file to
// the shell opener. Without a picture it does nothing; a file that cannot be
// written is said ("提示"). Returns whether the picture was opened.
bool open(const QByteArray &jpeg);

// Shows the picture viewer TfrmshowPic with the picture, modally. Without a
// picture the viewer is cleared and shown empty when `showEmpty`, else only
// cleared. Does nothing when no viewer is registered.
void zoom(WindowRegistry &windows, const QByteArray &jpeg, bool showEmpty);

} // namespace RecordPicture
