#pragma once

class WindowRegistry;

// Registers the frame's own windows: the main window, the login and the
// shared dialogs.
void registerFrameWindows(WindowRegistry &windows);
