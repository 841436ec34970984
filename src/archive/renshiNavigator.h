#pragma once

class WindowRegistry;

// The archive's windows and its navigator page.
void registerArchivePages(WindowRegistry &windows);
