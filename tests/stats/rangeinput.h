#pragma once

// What an operator does to a grouped statistic's range and pages.
#include "stats/monthrange.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabWidget>

// Types the four texts of the range: year and month from, year and month to.
inline void typeMonthRange(MonthRangeBar *range, const QString &yearFrom, const QString &monthFrom, const QString &yearTo,
                           const QString &monthTo)
{
    const QString texts[] = {yearFrom, monthFrom, yearTo, monthTo};
    for (int i = 0; i < 4; ++i)
        range->box(static_cast<MonthRange::Box>(i))->setCurrentText(texts[i]);
}

// Makes the page captioned `caption` current, as a click on its tab does; a
// missing page fails the test.
inline void openStatPage(QTabWidget *pages, const QString &caption)
{
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i) == caption) {
            pages->setCurrentIndex(i);
            return;
        }
    FAIL() << caption.toStdString();
}
