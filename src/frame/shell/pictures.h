#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The interface pictures beside the program (report/*.jpg); a missing or
// unreadable file gives a null pixmap and the area stays plain.
QPixmap programPicture(const QString &relative);

enum class BannerIcon { Reminder, Lock, Help, Exit };
// The banner's picture buttons, drawn for this program.
QPixmap bannerIcon(BannerIcon icon, QSize size);

// A widget painted with a picture beside the program, stretched; a soft
// gradient when the picture is missing.
class PictureBackground : public QWidget {
    Q_OBJECT
public:
    PictureBackground(const QString &relative, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
