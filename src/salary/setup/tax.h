#pragma once

#include "frame/records/codetableeditor.h"

#include <functional>

class WindowRegistry;

// The income-tax brackets window TfrmSetSds ("个人所得税设置"): the rows of
// [个人所得税] in 级数 order, added and changed in the dialog TfrmAddSds. A
// bracket needs its 级数 and a 税率 other than the text "0"; any refused save
// is named as a taken 级数. 设置起征额 runs `setThreshold`.
CodeTableSpec taxBracketsSpec(std::function<void(CodeTableEditor &editor)> setThreshold);

// Registers TfrmSetSds and the threshold dialog TfrmSetSdsQ, which 设置起征额
// of the list opens as well.
void registerTaxSetup(WindowRegistry &windows);
