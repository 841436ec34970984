#pragma once

class WindowRegistry;

// Lets every subsystem register its windows with the registry and connects
// the record windows to the program's shared dialogs: the whole program's
// windows, as start-up creates them.
void registerProgramWindows(WindowRegistry &windows);
