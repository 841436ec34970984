#pragma once

#include "frame/records/recordmodule.h"

#include <QVariant>

#include <optional>

class WindowRegistry;

// Piece-rate, time-rate and commission wages: one row per earning in
// [计件工资档案], [计时工资档案] and [提成工资档案], each kind listed in its
// RecordListForm (TfrmGzjj, TfrmGzjs, TfrmGztc) and added and changed in its
// RecordEditForm (TfrmAddgzjj, TfrmAddgzjs, TfrmAddgztc).
namespace WageEntries {

// How a kind computes its amount from two of its columns: the price (or
// the percentage) and the quantity (or the business volume).
struct AmountRule {
    QString factor;   // "单价" / "提成比例"
    QString quantity; // "数量" / "业务量"
    QString amount;   // "金额" / "提成金额"
    // The factor is a percentage: amount = quantity × (factor / 100).
    bool percent = false;

    // The amount of two values, numbers or texts as typed; nullopt when
    // either is no number (Null and empty text included). Computed in
    // floating point, not rounded.
    std::optional<double> of(const QVariant &factorValue, const QVariant &quantityValue) const;
};

AmountRule pieceAmount();
AmountRule commissionAmount();

// What every save of an entry derives from the row: the amount, when the
// factor and the quantity are numbers (else the amount stays), and
// [所属月份], 'yyyy-mm' of [日期].
void deriveRow(const AmountRule &rule, RecordSet &row);

// The three kinds.
RecordModule pieceModule();
RecordModule timeModule();
RecordModule commissionModule();

} // namespace WageEntries

// Registers the wage code editors and pickers and the three list windows.
void registerWageWindows(WindowRegistry &windows);
