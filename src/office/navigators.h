#pragma once

class WindowRegistry;

// The office assistant page and the office items page.
void registerOfficePages(WindowRegistry &windows);
