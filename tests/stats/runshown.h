#pragma once

// Acting on a statistics window that runs while it shows: the wait window of
// its run lets events through, so the window is visible before its rows are.
#include "frame/dialogs/dialogtest.h"

#include "platform/ui/waitwindow.h"

// whenShown, once the window is visible and no wait window is open any more.
inline void whenRunShown(QDialog *dialog, std::function<void()> act, bool *stillOpen = nullptr)
{
    whenShown(dialog, std::move(act), stillOpen, [] { return WaitWindow::openCount() == 0; });
}
