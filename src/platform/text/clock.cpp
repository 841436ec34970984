/*
 * Returns the fixed moment while it is valid, otherwise the system's local time.
 */
#include "clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    if (g_fixed.isValid())
        return g_fixed;
    return QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment)
{
    g_fixed = moment;
}

void Clock::reset()
{
    g_fixed = QDateTime();
}
