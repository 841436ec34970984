#pragma once

// The options a salary formula is read with in the grammar tests.
#include "platform/expr/expr.h"

inline expr::Options formula()
{
    expr::Options o;
    o.subject = QStringLiteral("公式【应发工资】");
    o.result = expr::Type::Value;
    return o;
}
