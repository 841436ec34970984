#pragma once

#include "frame/records/codetableeditor.h"

class WindowRegistry;

// The position list 岗位职务设置 over the dictionary [职务].
CodeTableSpec positionListSpec();

// Registers "TfrmSetZhiwu".
void registerPositionList(WindowRegistry &windows);
