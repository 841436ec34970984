#pragma once

class WindowRegistry;

// Registers the frame's own windows: the main window and the login.
void registerFrameWindows(WindowRegistry &windows);
