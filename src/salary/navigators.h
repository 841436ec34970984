#pragma once

class WindowRegistry;

// The salary page with its six sub-pages.
void registerSalaryPages(WindowRegistry &windows);
