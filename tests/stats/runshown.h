#pragma once

// Acting on a statistics window that runs while it shows: the wait window of
// its run lets events through, so the window is visible before its rows are.
#include "frame/dialogs/dialogtest.h"

#include "platform/ui/waitwindow.h"

// whenShown, once the window is visible and no wait window is open any more.
inline void whenRunShown(QDialog *dialog, std::function<void()> act, bool *stillOpen = nullptr)
{
    auto *timer = new QTimer;
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (WaitWindow::openCount() > 0 || (!dialog->isVisible() && elapsed->elapsed() < 5000))
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog->isVisible())
            act();
        if (stillOpen)
            *stillOpen = dialog->isVisible();
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    timer->start(10);
}
