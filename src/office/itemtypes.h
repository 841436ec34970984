#pragma once

#include "frame/records/codetableeditor.h"

class WindowRegistry;

// The item types TfrmSetWptype (物品类型设置): the rows of [物品类型] edited in
// place, in the order they were entered.
CodeTableSpec itemTypesSpec();

// Registers TfrmSetWptype.
void registerItemTypes(WindowRegistry &windows);
