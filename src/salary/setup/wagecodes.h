#pragma once

#include "frame/records/codepicker.h"
#include "frame/records/codetableeditor.h"

class WindowRegistry;

// The code tables piece-rate, time-rate and commission wages are entered
// against: their editors (the grid kind of the code table editor) and their
// pickers, through which the wage entry windows copy a code, its name and
// its price or ratio into an entry.
namespace WageCodes {

// The display formats of the tables' numbers.
QString pieceFormat();   // "0.00000000;-0.00000000"
QString moneyFormat();   // "￥,0.00;-￥,0.00"
QString percentFormat(); // "0.0,%"

// 计件产品 (TfrmSetJjcp), 计件工序 (TfrmSetjjGx), 计时工序 (TfrmSetjsgx)
// and 提成类型 (TfrmSetTctype).
CodeTableSpec productsSpec();
CodeTableSpec pieceProcessesSpec();
CodeTableSpec timeProcessesSpec();
CodeTableSpec commissionTypesSpec();

// Their pickers: TfrmSeljjcp, TfrmSelJjgx, TfrmSeljsgx and TfrmSeltctype.
CodePickerSpec productPicker();
CodePickerSpec pieceProcessPicker();
CodePickerSpec timeProcessPicker();
CodePickerSpec commissionTypePicker();

// Registers the four editors and the four pickers under their names.
void registerWageCodes(WindowRegistry &windows);

} // namespace WageCodes
