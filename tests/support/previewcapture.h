#pragma once

// Catching what a print puts into the preview: the preview is modal, so the
// document is read from a timer once the window shows, and the window closed.
#include "platform/report/frmyulan.h"
#include "platform/report/previewcall.h"

#include <QTimer>

#include <functional>

// Runs `print`, which opens the preview, and returns the document the preview
// showed (empty when none showed while `print` ran).
inline ReportDocument previewOf(const std::function<void()> &print)
{
    ReportDocument shown;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&shown, &timer] {
        TfrmYulan *preview = PreviewCall::window();
        if (!preview || !preview->isVisible())
            return;
        timer.stop();
        shown = preview->document();
        preview->done(QDialog::Accepted);
    });
    timer.start(10);
    print();
    return shown;
}
