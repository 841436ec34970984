#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>

class CameraSource;
class QLabel;
class QPushButton;
class RecordSet;

// Where a snapshot of the camera goes: the opener's name field (the base of
// the photo files), its photo box and the row the picture is stored into.
// The employee record form and the talent form each supply one.
struct CameraTarget {
    std::function<QString()> name;
    QPointer<QLabel> photo;
    QPointer<RecordSet> rows;
    QString blobField; // "Image" of [人事档案], "image" of [人才储备]
};

// The camera dialog (caption "照相机"): the live picture in Panel1, 启动视频
// (SpeedButton1), 停止视频 (SpeedButton2) and, of its three 保存图像 buttons,
// the one its opener asks for. A snapshot for a person is written as
// photo/<name>.bmp and, as a JPEG of quality 75, photo/<name>.jpg, shown in
// the opener's photo box and loaded into the current row's picture column
// (the row is put into editing; nothing is posted). The office page's
// snapshot is written as photo/Velkaro人事照相.bmp and opened with the shell.
class TfrmZhaoxiang : public QDialog {
    Q_OBJECT
public:
    enum class Use { Employee, Talent, Office };

    explicit TfrmZhaoxiang(QWidget *parent = nullptr);
    ~TfrmZhaoxiang() override;

    // Shows the 保存图像 of `use` alone and takes the target of a person's photo.
    void prepare(Use use, CameraTarget target = {});

    // The photo files of a name: inside photo/ whatever the name holds.
    static QString photoBase(const QString &name);

public Q_SLOTS:
    void startVideo(); // 启动视频
    void stopVideo(); // 停止视频
    void saveEmployeePhoto(); // 保存图像: employee
    void saveTalentPhoto(); // 保存图像: talent
    void saveOfficePhoto(); // 保存图像: office

protected:
    // Closing the dialog, however it is closed, disconnects the camera.
    void done(int result) override;

private:
    void savePersonPhoto();
    // Writes the newest frame, scaled down to the photo caps, as a bitmap and
    // returns it; a null image (with the message) when it could not be written.
    QImage saveFrame(const QString &bmpPath);
    void disconnectCamera();

    QWidget *m_panel;
    QPushButton *m_save3;
    QPushButton *m_save7;
    QPushButton *m_save8;
    std::unique_ptr<CameraSource> m_source;
    bool m_running = false;
    CameraTarget m_target;
};
