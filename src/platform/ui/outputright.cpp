/*
 * Keeps one process-wide test in a function-local static; nested scopes must end in reverse order,
 * or an outdated test returns.
 */
#include "outputright.h"

#include <utility>

namespace {
OutputRight::Test &installed()
{
    static OutputRight::Test test;
    return test;
}
} // namespace

namespace OutputRight {

Scope::Scope(Test test)
    : m_previous(std::exchange(installed(), std::move(test)))
{
}

Scope::~Scope()
{
    installed() = std::move(m_previous);
}

bool granted()
{
    const Test &test = installed();
    return !test || test();
}

} // namespace OutputRight
