#pragma once

class WindowRegistry;

// The settings navigator page (系统设置) and the settings windows it opens.
void registerAdminPages(WindowRegistry &windows);
