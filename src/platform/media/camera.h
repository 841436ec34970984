#pragma once

#include <QImage>

#include <functional>
#include <memory>

class QWidget;

// A video camera's live picture, shown in a widget, and still frames taken
// from it (what the video-capture window did). The program makes its sources
// through makeCameraSource(); tests put in a factory of fakes.
class CameraSource {
public:
    virtual ~CameraSource() = default;

    // Shows the camera's picture filling `view`; false when there is no camera
    // (the view stays empty).
    virtual bool start(QWidget *view) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // The newest frame; a null image when none has arrived.
    virtual QImage frame() const = 0;
};

using CameraSourceFactory = std::function<std::unique_ptr<CameraSource>()>;

// A source over the system's default camera (Qt Multimedia), or the
// installed factory's.
std::unique_ptr<CameraSource> makeCameraSource();
// Installs a factory; an empty one puts back the system's camera.
void setCameraSourceFactory(CameraSourceFactory factory);
