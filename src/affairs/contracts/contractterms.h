#pragma once

#include "frame/records/fieldvalues.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

// The contract periods and the due selections, as plain rules.
namespace Contracts {

// The last day of a term of `months` calendar months from `start`: the day
// `months` months later (the month's last day when that day does not
// exist), minus one day. termEnd(2024-01-15, 3) = 2024-04-14,
// termEnd(2024-01-31, 1) = 2024-02-28.
QDate termEnd(const QDate &start, int months);

// The columns a new contract signed on `today` starts with, in the order
// they are set: not confirmed, three months' probation and a twelve months'
// contract both starting today, ending by termEnd, both pays 0.
FieldValues newContractValues(const QDate &today);

// A term typed as text: its whole number of months, nullopt when the text
// is no whole number.
std::optional<int> termMonths(const QString &text);

// The conditions of the due contracts on `today` (fixed-term only, no lead
// days), for "select * from [合同管理] <scope> and ...": probation ending
// by today, a regular contract ending by today, and either.
QString probationDue(const QDate &today);
QString contractDue(const QDate &today);
QString anyDue(const QDate &today);

} // namespace Contracts
