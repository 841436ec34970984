#pragma once

#include "frame/records/codepicker.h"

class WindowRegistry;

// The item picker TfrmSelWp (选择物品): every item in number order, filtered
// by number (Edit1) or by name (Edit2), with the sums of 数量 and 金额.
CodePickerSpec itemPickerSpec();

// Registers TfrmSelWp.
void registerItemPicker(WindowRegistry &windows);
