#pragma once

class WindowRegistry;

// Registers the frame's own windows: the main window, the login, the shared
// dialogs and the start notice.
void registerFrameWindows(WindowRegistry &windows);
