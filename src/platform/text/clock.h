#pragma once

#include <QDate>
#include <QDateTime>

// "Now" for the whole program. Tests fix it; the program reads the system clock.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    static void setFixed(const QDateTime &moment);
    static void reset();
};
