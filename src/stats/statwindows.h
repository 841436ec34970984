#pragma once

class WindowRegistry;

// The statistics windows.
void registerStatWindows(WindowRegistry &windows);
