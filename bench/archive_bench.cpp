// Opening the employee archive window on a company of 20,000 employees: the
// layout from [人事档案界面], the trees and the scoped list, measured against
// the bare fetch of the same rows, with the memory the window holds.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/archive_bench [--rows N]
#include "company.h"

#include "archive/renshiManDlg.h"
#include "archive/renshiNavigator.h"
#include "frame/dm.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

// Heap bytes in use, in KiB (freed memory the allocator keeps does not count).
long heapKiB()
{
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

// The bare fetch on a connection held across runs, as the program holds its own.
double bareFetch(QSqlDatabase &db)
{
    QElapsedTimer t;
    t.start();
    bareFetchArchive(db);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 20000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--rows"))
            rows = QString::fromLocal8Bit(argv[i + 1]).toInt();
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(u"bench.db"_s);
    std::printf("generating %d employees...\n", rows);
    createCompany(file, rows);

    std::vector<double> bare;
    std::vector<double> window;
    long heldKiB = 0;
    QSqlDatabase held = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bare"_s);
    held.setDatabaseName(file);
    held.open();
    TDataModule1 dm;
    dm.adopt(Db::openSqlite(file));
    for (int run = 0; run < 3; ++run) {
        bare.push_back(bareFetch(held));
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
        window.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        heldKiB = heapKiB() - before;
        if (w->ADOQuery1().recordCount() != rows)
            std::printf("unexpected row count %d\n", w->ADOQuery1().recordCount());
        w->hide();
    }
    held.close();
    held = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"bare"_s);
    std::sort(bare.begin(), bare.end());
    std::sort(window.begin(), window.end());
    std::printf("bare fetch of %d rows:        %8.1f ms (median of 3)\n", rows, bare[1]);
    std::printf("archive window opened:       %8.1f ms (median of 3)\n", window[1]);
    std::printf("ratio:                       %8.2fx (target: at most 3x)\n", window[1] / bare[1]);
    std::printf("memory held by the window:   %8.1f MiB\n", static_cast<double>(heldKiB) / 1024.0);
    return 0;
}
