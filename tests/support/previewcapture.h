#pragma once

// Catching what a print puts into the preview: the preview is modal, so the
// document is read from a timer once the window shows, and the window closed.
#include "platform/report/frmyulan.h"
#include "platform/report/previewcall.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

// Runs `print`, which opens the preview, and returns the document the preview
// showed (empty when none showed within five seconds).
inline ReportDocument previewOf(const std::function<void()> &print)
{
    ReportDocument shown;
    auto *timer = new QTimer;
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [&shown, timer, elapsed] {
        TfrmYulan *preview = PreviewCall::window();
        if ((!preview || !preview->isVisible()) && elapsed->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        if (preview && preview->isVisible()) {
            shown = preview->document();
            preview->done(QDialog::Accepted);
        }
    });
    timer->start(10);
    print();
    return shown;
}
