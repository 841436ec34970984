// The archive window's prints on a company of 20,000 employees:
//  - 打印档案卡当前（二）: the employee rows read again with the current
//    employee kept, then its card laid out from report/dangAnKaBC.json,
//    against a bare re-read of the same rows with plain QSqlQuery;
//  - 直接打印员工报表: the column print of the applied layout over every row
//    laid out into pages, against a bare fetch of the printed columns.
// The best of the runs, taken in turns on the same company: first the
// card's runs, then the column print's.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/archive_print_bench [--rows N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "archive/archivereports.h"
#include "archive/renshiManDlg.h"
#include "archive/renshiNavigator.h"
#include "frame/dm.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/preparedreport.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportdata.h"
#include "platform/report/reportframe.h"
#include "platform/text/apppaths.h"
#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

struct Options {
    int rows = 20000;
    int runs = 5;
};

QString bareColumnList(const DataGrid &grid)
{
    QStringList columns;
    for (const GridColumn &c : grid.columns())
        if (c.visible)
            columns << QLatin1Char('"') + c.field + QLatin1Char('"');
    return columns.join(QLatin1Char(','));
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows);

    TDataModule1 dm;
    dm.adopt(bench.openAgain());
    dm.op.depRight = QStringLiteral("总公司");
    dm.op.firstDep = QStringLiteral("总公司");
    dm.rootDep = QStringLiteral("总公司");
    WindowRegistry windows(dm);
    registerFrameWindows(windows);
    registerArchivePages(windows);
    auto *w = windows.as<TfrmRenShiMan>(QStringLiteral("TfrmRenShiMan"));
    w->resize(1200, 800);
    w->show();
    QApplication::processEvents();
    RecordSet &rs = w->ADOQuery1();
    if (rs.recordCount() != o.rows)
        throw std::runtime_error("the archive does not list every employee");
    const QString current = companyNumber(o.rows / 2);
    rs.locate(QStringLiteral("编号"), current);
    const ReportTemplate card = listReportTemplate(QStringLiteral("dangAnKaBC"), rs, nullptr, {});
    const QString printedColumns = bareColumnList(*w->printGrid());

    const BestTimes cardBest = bestInTurns(
        o.runs,
        [&](int) {
            return onBareConnection(bench, [&](QSqlDatabase &db) {
                QElapsedTimer t;
                t.start();
                bareFetchArchive(db); // every employee is in the scope
                return msSince(t);
            });
        },
        [&](int) {
            QElapsedTimer t;
            t.start();
            requeryForPrint(rs, true);
            const ReportDocument doc = layoutReport(card, RecordSetData(rs));
            const double ms = msSince(t);
            if (rs.value(QStringLiteral("编号")).toString() != current || doc.pageCount() != 1)
                throw std::runtime_error("the current card is not the current employee's");
            return ms;
        });
    int pages = 0;
    const BestTimes listBest = bestInTurns(
        o.runs,
        [&](int) {
            return onBareConnection(bench, [&](QSqlDatabase &db) {
                QElapsedTimer t;
                t.start();
                bareFetch(db, QStringLiteral("select ") + printedColumns + QStringLiteral(" from \"人事档案\" order by \"编号\""));
                return msSince(t);
            });
        },
        [&](int) {
            QElapsedTimer t;
            t.start();
            const PreparedReport list = prepareGridReport(w->printGrid()->snapshot(), QStringLiteral("人事档案报表"), printDateHeader());
            const double ms = msSince(t);
            pages = list.document.pageCount();
            return ms;
        });
    printResult(engine, QStringLiteral("current card (二) after a requery, %1 employees:").arg(o.rows), cardBest,
                {.bareLabel = "bare re-read"});
    printResult(engine, QStringLiteral("column print of %1 rows (%2 pages):       ").arg(o.rows).arg(pages), listBest,
                {.bareLabel = "bare fetch  "});
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    o.rows = std::max(1, intOption(argc, argv, "rows", o.rows));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    // The shipped card template, as the program finds it beside itself.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("report"));
    QFile::copy(QStringLiteral(KORVAN_REPORT_DIR "/dangAnKaBC.json"), folder.filePath(QStringLiteral("report/dangAnKaBC.json")));
    AppPaths::setProgramFolder(folder.path());
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
