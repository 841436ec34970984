/*
 * Supplies camera sources: the installed factory's when there is one, otherwise a source over the
 * default video input. The system source builds its camera, capture session and video widget on
 * the first successful start, then keeps them for later starts. Frames arrive by signal from the
 * widget's sink and wait in one image, which a still is taken from.
 */
#include "camera.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace {

CameraSourceFactory &factory()
{
    // Built on first use, so a factory can be installed before anything else here has run; it
    // starts empty.
    static CameraSourceFactory theFactory;
    return theFactory;
}

// The default video input through Qt Multimedia: the picture in a video
// widget laid over the view, the newest frame kept from the widget's sink.
class SystemCamera : public CameraSource {
public:
    ~SystemCamera() override { stop(); }

    bool start(QWidget *view) override
    {
        if (m_camera && m_camera->isActive())
            return true;
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull() || !view)
            return false;
        // A start after a stop reuses the camera and the widget, which stays in the view it was
        // first laid in.
        if (!m_camera) {
            m_camera = std::make_unique<QCamera>(device);
            m_session.setCamera(m_camera.get());
            m_widget = new QVideoWidget(view);
            if (!view->layout()) {
                auto *layout = new QVBoxLayout(view);
                layout->setContentsMargins(0, 0, 0, 0);
            }
            view->layout()->addWidget(m_widget);
            m_session.setVideoOutput(m_widget);
            // Each frame replaces the last. The widget is the context object, so the connection
            // ends with it.
            QObject::connect(m_widget->videoSink(), &QVideoSink::videoFrameChanged, m_widget,
                             [this](const QVideoFrame &frame) { m_frame = frame.toImage(); });
        }
        m_widget->show();
        m_camera->start();
        return m_camera->isAvailable();
    }

    void stop() override
    {
        if (m_camera)
            m_camera->stop();
    }

    bool isRunning() const override { return m_camera && m_camera->isActive(); }
    QImage frame() const override { return m_frame; }

private:
    std::unique_ptr<QCamera> m_camera;
    QMediaCaptureSession m_session;
    QVideoWidget *m_widget = nullptr; // owned by the view
    QImage m_frame;
};

} // namespace

std::unique_ptr<CameraSource> makeCameraSource()
{
    if (factory())
        return factory()();
    return std::make_unique<SystemCamera>();
}

void setCameraSourceFactory(CameraSourceFactory theFactory)
{
    factory() = std::move(theFactory);
}
