#pragma once

#include "platform/db/dberror.h"

// A stored formula the grammar refuses, met by a month-wide run before it
// writes anything. message() is the whole text shown to the operator:
// "公式错误：导致不能继续进行！原因为：\r\n<item>：<reason>".
namespace expr {

class FormulaRefused : public DbError {
public:
    FormulaRefused(const QString &itemName, const QString &reason)
        : DbError(QStringLiteral("read the formulas"),
                  QStringLiteral("公式错误：导致不能继续进行！原因为：\r\n") + itemName + QStringLiteral("：") + reason)
        , m_itemName(itemName)
    {
    }

    const QString &itemName() const { return m_itemName; }

private:
    QString m_itemName;
};

} // namespace expr
