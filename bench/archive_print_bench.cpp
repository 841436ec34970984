// The archive window's prints on a company of 20,000 employees:
//  - 打印档案卡当前（二）: the employee rows read again with the current
//    employee kept, then its card laid out from report/dangAnKaBC.json,
//    against a bare re-read of the same rows with plain QSqlQuery;
//  - 直接打印员工报表: the column print of the applied layout over every row,
//    prepared and then every page laid out in turn as printing takes them
//    (each page's draw items asked for once), against a bare fetch of the
//    printed columns.
// The best of the runs, taken in turns on the same company: first the
// card's runs, then the column print's.
//
// The column print's peak memory is the process's resident set as the
// kernel counts it (VmHWM of /proc/self/status). That high-water mark cannot
// be reset, so it is taken in a process of its own for each engine: the
// benchmark starts itself again with --memory-probe, which creates the
// company, opens the archive window, gives freed memory back to the system,
// notes VmRSS and VmHWM, runs the column print once over all its pages and
// notes VmHWM again. Printed are the peak of that process (window and data
// included), the resident set before the print and the growth of the peak
// the print caused (peak after less resident set before): the print's own
// peak above what the open window already holds.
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
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int rows = 20000;
    int runs = 5;
};

const char *engineName(Engine engine)
{
    return engine == Engine::Sqlite ? "sqlite" : "postgres";
}

// A line of /proc/self/status ("VmHWM", "VmRSS") in KiB.
long statusKiB(const char *key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QString bareColumnList(const DataGrid &grid)
{
    QStringList columns;
    for (const GridColumn &c : grid.columns())
        if (c.visible)
            columns << QLatin1Char('"') + c.field + QLatin1Char('"');
    return columns.join(QLatin1Char(','));
}

// A company of `rows` employees with the archive window open over all of them.
class OpenArchive {
public:
    OpenArchive(Engine engine, int rows)
        : m_bench(engine)
    {
        createCompany(m_bench.db(), rows);
        m_dm.adopt(m_bench.openAgain());
        m_bareBeside.emplace(m_bench, m_dm.db());
        m_dm.op.depRight = u"总公司"_s;
        m_dm.op.firstDep = u"总公司"_s;
        m_dm.rootDep = u"总公司"_s;
        m_windows = std::make_unique<WindowRegistry>(m_dm);
        registerFrameWindows(*m_windows);
        registerArchivePages(*m_windows);
        m_window = m_windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
        m_window->resize(1200, 800);
        m_window->show();
        QApplication::processEvents();
        if (m_window->ADOQuery1().recordCount() != rows)
            throw std::runtime_error("the archive does not list every employee");
    }

    BenchDatabase &bench() { return m_bench; }
    TfrmRenShiMan &window() { return *m_window; }

private:
    BenchDatabase m_bench;
    TDataModule1 m_dm;
    std::optional<BareInSession> m_bareBeside;
    std::unique_ptr<WindowRegistry> m_windows;
    TfrmRenShiMan *m_window = nullptr;
};

// 直接打印员工报表 as the preview prepares it, then every page's draw items
// asked for in turn, as printing every page does. Returns the page count.
int printAllPages(TfrmRenShiMan &w)
{
    const PreparedReport list = prepareGridReport(w.printGrid()->snapshot(), u"人事档案报表"_s, printDateHeader());
    const int pages = list.document.pageCount();
    qsizetype items = 0;
    for (int p = 0; p < pages; ++p)
        items += list.document.pages.at(p).items.size();
    if (pages == 0 || items < pages)
        throw std::runtime_error("the column print laid out no page");
    return pages;
}

// The child process of --memory-probe: one column print and the memory it took.
int memoryProbe(Engine engine, const Options &o)
{
    OpenArchive archive(engine, o.rows);
    malloc_trim(0);
    const long rssBefore = statusKiB("VmRSS");
    const long hwmBefore = statusKiB("VmHWM");
    const int pages = printAllPages(archive.window());
    const long hwmAfter = statusKiB("VmHWM");
    std::printf("memory %ld %ld %ld %d\n", rssBefore, hwmBefore, hwmAfter, pages);
    std::fflush(stdout);
    return 0;
}

void measureMemory(Engine engine, const Options &o)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(),
                {u"--memory-probe"_s, QString::fromLatin1(engineName(engine)), u"--rows"_s,
                 QString::number(o.rows)});
    if (!probe.waitForFinished(-1) || probe.exitCode() != 0)
        throw std::runtime_error("the memory probe failed");
    const QList<QByteArray> parts = probe.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (parts.size() != 5 || parts.at(0) != "memory")
        throw std::runtime_error("the memory probe printed no result");
    const double rssBefore = parts.at(1).toDouble() / 1024;
    const double hwmBefore = parts.at(2).toDouble() / 1024;
    const double hwmAfter = parts.at(3).toDouble() / 1024;
    std::printf("%-8s column print of %d rows (%s pages): peak RSS %.1f MB; before the print RSS %.1f MB, peak %.1f MB; "
                "the print's own peak above its start %.1f MB\n",
                engineName(engine), o.rows, parts.at(4).constData(), hwmAfter, rssBefore, hwmBefore,
                hwmAfter - rssBefore);
    std::fflush(stdout);
}

void measure(Engine engine, const Options &o)
{
    measureMemory(engine, o);

    OpenArchive archive(engine, o.rows);
    BenchDatabase &bench = archive.bench();
    TfrmRenShiMan *w = &archive.window();
    RecordSet &rs = w->ADOQuery1();
    const QString current = companyNumber(o.rows / 2);
    rs.locate(u"编号"_s, current);
    const ReportTemplate card = listReportTemplate(u"dangAnKaBC"_s, rs, nullptr, {});
    const QString printedColumns = bareColumnList(*w->printGrid());

    const BestTimes cardBest = bestInTurns(
        o.runs,
        [&](int) {
            return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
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
            if (rs.value(u"编号"_s).toString() != current || doc.pageCount() != 1)
                throw std::runtime_error("the current card is not the current employee's");
            return ms;
        });
    int pages = 0;
    const BestTimes listBest = bestInTurns(
        o.runs,
        [&](int) {
            return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
                QElapsedTimer t;
                t.start();
                bareFetch(db, u"select "_s + printedColumns + u" from \"人事档案\" order by \"编号\""_s);
                return msSince(t);
            });
        },
        [&](int) {
            QElapsedTimer t;
            t.start();
            pages = printAllPages(*w);
            return msSince(t);
        });
    printResult(engine, u"current card (二) after a requery, %1 employees:"_s.arg(o.rows), cardBest,
                {.bareLabel = "bare re-read"});
    printResult(engine, u"column print of %1 rows, all %2 pages laid out:"_s.arg(o.rows).arg(pages), listBest,
                {.bareLabel = "bare fetch  "});
}

QString stringOption(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--") + QLatin1String(name))
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return {};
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
    QDir(folder.path()).mkpath(u"report"_s);
    QFile::copy(QStringLiteral(KORVAN_REPORT_DIR "/dangAnKaBC.json"), folder.filePath(u"report/dangAnKaBC.json"_s));
    AppPaths::setProgramFolder(folder.path());
    const QString probe = stringOption(argc, argv, "memory-probe");
    if (!probe.isEmpty()) {
        try {
            return memoryProbe(probe == QLatin1String("postgres") ? Engine::Postgres : Engine::Sqlite, o);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
