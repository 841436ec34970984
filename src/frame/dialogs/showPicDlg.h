#pragma once

#include "frame/pickercall.h"

#include <QByteArray>
#include <QImage>

class QLabel;
class RecordSet;

// The photo viewer (caption "员工照片"): a sizeable window whose
// light-yellow panel Panel2 shows "没有图片" until Image1, stretched over it,
// shows a picture. It keeps the last picture until a caller replaces it. It
// has no handlers of its own and returns nothing.
class TfrmshowPic : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmshowPic(QWidget *parent = nullptr);

    // Shows a JPEG picture (decoded with libjpeg); empty bytes, or bytes that
    // are no JPEG, clear the picture.
    void setJpeg(const QByteArray &jpeg);
    // Shows a picture field of the current row of a record set (the blob
    // column Image of [人事档案], say); a Null field clears the picture.
    void setFromRecord(RecordSet &rs, const QString &field = QStringLiteral("Image"));
    void clearPicture();

    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }

private:
    void showPicture();

    QLabel *m_panel;
    QLabel *m_image;
    QImage m_picture;
};
