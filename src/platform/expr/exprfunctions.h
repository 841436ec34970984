#pragma once

// Internal to the grammar: the functions it knows and the kinds of their
// arguments. Each exists on both engines (registered on the SQLite handle or
// built in / created by the schema tool on PostgreSQL).

#include "exprnode.h"

#include <QString>

#include <vector>

namespace expr::detail {

struct FunctionSpec {
    const char *name;
    std::vector<Type> args;
    // How the messages show its use.
    const char *usage;
};

const std::vector<FunctionSpec> &functionSpecs();
// nullptr when the grammar has no function of that name (any case).
const FunctionSpec *findFunction(const QString &name);

} // namespace expr::detail
