#pragma once

#include "frame/records/fieldvalues.h"

class WindowRegistry;

// The navigator pages of personnel affairs: training, transfers with
// resignations and re-hiring, contracts, rewards and penalties, assessments,
// certificates and insurance.
void registerAffairsPages(WindowRegistry &windows);

// The starting values of a new row of each personnel-affairs table, by table
// name: the employee record form adds rows to these tables from its pages.
StartingValuesByTable affairsStartingValues();
