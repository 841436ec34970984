#pragma once

class WindowRegistry;

// The attendance page.
void registerAttendancePages(WindowRegistry &windows);
