#pragma once

#include "platform/db/dberror.h"

#include <QString>
#include <QVariant>

#include <optional>

class Db;

// The stock of the office items ([物品管理].[数量]) and the amount of an item
// row, as the item, issue and return forms compute them.
namespace Stock {


// `itemAmount`: the price text times the quantity text; nothing when either
// is no number (the amount is then left as it is).
std::optional<double> itemAmount(const QString &price, const QString &quantity);

// Whether the item of this number keeps its stock ([计算库存] = '是'); an
// unknown number keeps none. Throws DbError.
bool keepsStock(Db &db, const QString &itemNumber);

// A move that would leave the stock beyond what [数量] keeps, as any number
// beyond its column is refused: more than 15 digits before the point. The
// message says so: "库存超出允许的范围（整数部分最多15位）。".
class OutOfRange : public DbError {
public:
    explicit OutOfRange(const QString &message);
};

// Moves the stock of the item of this number by `sign` × `quantity` (a
// relative update the database evaluates, values bound) when the item
// keeps its stock; an unknown item or one with 计算库存 '否' stays as it is,
// and nothing checks that the stock suffices. Within the caller's
// transaction, which a refusal leaves to be rolled back: throws OutOfRange
// when the stock it leaves is beyond its column, DbError when the database
// refuses the move.
void move(Db &db, const QString &itemNumber, double quantity, int sign);

} // namespace Stock
