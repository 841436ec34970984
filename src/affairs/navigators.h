#pragma once

class WindowRegistry;

// The navigator pages of personnel affairs: training, transfers with
// resignations and re-hiring, contracts, rewards and penalties, assessments,
// certificates and insurance.
void registerAffairsPages(WindowRegistry &windows);
