// Opening the employee archive window on a company of 20,000 employees: the
// layout from [人事档案界面], the trees and the scoped list, measured against
// the bare fetch of the same rows on a connection held across the runs, with
// the memory the window holds (the heap in use and the blocks mapped apart).
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/archive_bench [--rows N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "archive/renshiManDlg.h"
#include "archive/renshiNavigator.h"
#include "frame/dm.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Heap bytes held, in KiB: the allocator's blocks in use and the large ones
// it mapped apart (freed memory the allocator keeps does not count).
long heapKiB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

// The bare fetch on a connection held across runs, as the program holds its own.
double bareFetch(QSqlDatabase &db, int rows)
{
    QElapsedTimer t;
    t.start();
    const qsizetype fetched = bareFetchArchive(db).size();
    const double ms = msSince(t);
    if (fetched != rows)
        throw std::runtime_error("the bare fetch lists other rows than the company holds");
    return ms;
}

void measure(Engine engine, int rows)
{
    BenchDatabase bench(engine);
    std::printf("%s: generating %d employees...\n", engine == Engine::Sqlite ? "sqlite" : "postgres", rows);
    createCompany(bench.db(), rows);

    std::vector<double> bare;
    std::vector<double> window;
    long heldKiB = 0;
    TDataModule1 dm;
    dm.adopt(bench.openAgain());
    const BareInSession bareBeside(bench, dm.db());
    for (int run = 0; run < 3; ++run) {
        bare.push_back(bareFetch(bench.heldBare(), rows));
        dm.op.depRight = u"总公司"_s;
        dm.op.firstDep = u"总公司"_s;
        dm.rootDep = u"总公司"_s;
        WindowRegistry windows(dm);
        registerFrameWindows(windows);
        registerArchivePages(windows);
        auto *w = windows.as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
        w->resize(1200, 800);
        const long before = heapKiB();
        QElapsedTimer t;
        t.start();
        w->show();
        QApplication::processEvents();
        window.push_back(msSince(t));
        heldKiB = heapKiB() - before;
        if (w->ADOQuery1().recordCount() != rows)
            throw std::runtime_error("the window does not list every employee");
        w->hide();
    }
    std::sort(bare.begin(), bare.end());
    std::sort(window.begin(), window.end());
    const char *name = engine == Engine::Sqlite ? "sqlite" : "postgres";
    std::printf("%-8s bare fetch of %d rows:        %8.1f ms (median of 3)\n", name, rows, bare[1]);
    std::printf("%-8s archive window opened:       %8.1f ms (median of 3)\n", name, window[1]);
    std::printf("%-8s ratio:                       %8.2fx (target: at most 1.2x)\n", name, window[1] / bare[1]);
    std::printf("%-8s memory held by the window:   %8.1f MiB\n", name, static_cast<double>(heldKiB) / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const int rows = std::max(1, intOption(argc, argv, "rows", 20000));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, rows); });
}
