#pragma once

// What the grammar tests share: the options a salary formula is read with,
// the columns of an attendance sheet, and a text's SQL.
#include "platform/expr/expr.h"

#include <gtest/gtest.h>

#include <optional>

inline expr::Options formula()
{
    expr::Options o;
    o.subject = QStringLiteral("公式【应发工资】");
    o.result = expr::Type::Value;
    return o;
}

// The columns of an attendance sheet: 考勤1 .. 考勤60.
inline std::optional<QString> attendanceColumn(const QString &name)
{
    const QString number = name.mid(2);
    const int n = number.toInt();
    if (name.startsWith(QStringLiteral("考勤")) && n >= 1 && n <= 60 && QString::number(n) == number)
        return name;
    return std::nullopt;
}

// The SQL of an accepted text; a refusal fails the test.
inline QString sql(const QString &text, const expr::Options &options = {})
{
    try {
        return expr::parse(text, options).sql();
    } catch (const expr::ExprError &e) {
        ADD_FAILURE() << "refused: " << e.message().toStdString();
        return {};
    }
}
