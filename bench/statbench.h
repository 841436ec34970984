#pragma once

#include "company.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "stats/statwindows.h"

// What a statistics window needs to run in a benchmark as it does in the
// program: the data module on a second connection to the benchmark's
// database, signed in as admin, and the statistics windows registered.
struct StatBenchShell {
    explicit StatBenchShell(const BenchDatabase &bench)
        : windows(dm)
    {
        dm.adopt(bench.openAgain());
        dm.op.oprName = QStringLiteral("admin");
        registerStatWindows(windows);
    }

    TDataModule1 dm;
    WindowRegistry windows;
};
