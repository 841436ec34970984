#pragma once

class WindowRegistry;

// The recruitment page. Recruitment lists are not limited by the scope.
void registerRecruitPages(WindowRegistry &windows);
