#pragma once

class WindowRegistry;

// Registers the set members window TfrmSetGzztYG, the set chooser
// TfrmGongziOpen with its password dialog TfrmInputPass and the salary
// months window TfrmGongziMonth.
void registerSalaryMonthWindows(WindowRegistry &windows);
