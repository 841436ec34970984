#pragma once

class WindowRegistry;

// Connects the record windows to the program's shared dialogs.
void wireRecordServices(WindowRegistry &windows);
