#pragma once

#include "company.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "stats/groupstatform.h"
#include "stats/monthrange.h"
#include "stats/statwindows.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTabWidget>

// What a statistics window needs to run in a benchmark as it does in the
// program: the data module on a second connection to the benchmark's
// database, signed in as admin, and the statistics windows registered; the
// bare side runs in that connection's session meanwhile.
struct StatBenchShell {
    explicit StatBenchShell(BenchDatabase &bench)
        : windows(dm)
        , bareBeside(bench, adoptedConnection(dm, bench))
    {
        dm.op.oprName = QStringLiteral("admin");
        registerStatWindows(windows);
    }

    static const Db &adoptedConnection(TDataModule1 &dm, const BenchDatabase &bench)
    {
        dm.adopt(bench.openAgain());
        return dm.db();
    }

    TDataModule1 dm;
    WindowRegistry windows;
    BareInSession bareBeside;
};

// A grouped statistic's range set to the year 2024, the year the benchmark
// records fill: 2024-01 to 2024-12.
inline void setYear2024(GroupStatForm &w)
{
    const QString texts[] = {QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("2024"), QStringLiteral("12")};
    for (int i = 0; i < 4; ++i)
        w.range()->box(static_cast<MonthRange::Box>(i))->setCurrentText(texts[i]);
}

// Makes the page captioned `caption` current without running it.
inline void selectPageQuietly(GroupStatForm &w, const QString &caption)
{
    QTabWidget *pages = w.PageControl1();
    const QSignalBlocker quiet(pages);
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i) == caption)
            pages->setCurrentIndex(i);
}
