#pragma once

#include "frame/currency.h"
#include "frame/records/recordmodule.h"

class WindowRegistry;

namespace Insurance {

// One share of an insurance: the part of the base paid by the employee or
// the company, `ratio` per cent of the base plus a fixed `amount`, both
// taken as single-precision numbers as the type table holds them; the
// product is formed in double, made a four-place money value (halves to
// even) and rounded to two places (halves away from zero). A share beyond
// what a money value holds comes back as computed, for the save to refuse
// when its column cannot hold it either; nothing wraps.
double contribution(double base, double ratio, double amount);

// What choosing a type or leaving the base box sets in the row: [保险周期]
// from the type and both contributions from `base`; [保险金额] is left as it is.
void applyType(RecordSet &row, const WrittenRow &type, double base);

// The rules of a saved row: [所属月份] the 'yyyy-mm' of its own [生效时间]
// (a row without one keeps its month), [保险状态] '投保中'.
void deriveRow(RecordSet &row);

} // namespace Insurance

// The insurance list TfrmBaoXian and its edit window TfrmAddBx.
RecordModule insuranceModule();
// A new insurance's starting values: all amounts 0, registered and in force
// today, running out on the same day a year later (the month's last day when
// that month is shorter).
FieldValues newInsuranceValues(const QDate &today);

void registerInsurance(WindowRegistry &windows);
