#pragma once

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

// Moves the stock of the item of this number by `sign` × `quantity` (a
// relative update the database evaluates, values bound) when the item
// keeps its stock; an unknown item or one with 计算库存 '否' stays as it is,
// and nothing checks that the stock suffices. Throws DbError.
void move(Db &db, const QString &itemNumber, double quantity, int sign);

} // namespace Stock
