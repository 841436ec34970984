// 导入数据 of the 社会关系 list: a generated .xlsx of 10,000 rows about 3,334
// employees of the archive, three a member, each under his department (written with
// libxlsxwriter) appended to [社会关系] by importRows (record set, kinds,
// department completion within the whole company's scope, one transaction)
// against one prepared INSERT per row, and against INSERTs of 100 rows with
// bound values, each in one transaction on a plain Qt connection to the same
// engine, fed with the same cells, the connection held and its statements
// prepared once for all the runs. The table is
// measured as the program leaves it: no statistics are gathered; on the
// local file each side starts with the log checkpointed. Reading the
// workbook is timed apart; the best of the runs, taken in turns, the table
// emptied before each.
//
//   build-bench/bin/import_bench [--rows N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "frame/dialogs/importrows.h"
#include "platform/workbook/workbookreader.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
}

struct Options {
    int rows = 10000;
    int runs = 3;
};

const QStringList kHeader = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s,
                             u"成员姓名"_s, u"与本人关系"_s, u"出生日期"_s,
                             u"政治面貌"_s, u"工作单位"_s, u"担任职务"_s,
                             u"联系方式"_s};
constexpr int kDateColumn = 5;

QList<QStringList> generatedCells(int rows)
{
    // Three rows a member of the archive (fillCompany's employee i/3), each
    // under his department there, as the rows about him must be.
    static const char *departments[] = {"总公司\\销售部", "总公司\\生产部\\一车间", "总公司\\生产部\\二车间",
                                        "总公司\\财务部"};
    static const char *relations[] = {"父亲", "母亲", "配偶", "子女"};
    QList<QStringList> out{kHeader};
    for (int i = 0; i < rows; ++i) {
        out.append({u"%1"_s.arg(i / 3 + 1, 6, 10, QLatin1Char('0')), u"员工%1"_s.arg(i / 3 + 1),
                    QString::fromUtf8(departments[(i / 3) % 4]), u"成员%1"_s.arg(i),
                    QString::fromUtf8(relations[i % 4]), QDate(1950, 1, 1).addDays(i % 20000).toString(Qt::ISODate),
                    u"群众"_s, u"某某有限公司第%1分公司"_s.arg(i % 50), u"职员"_s,
                    u"1380000%1"_s.arg(i % 10000, 4, 10, QLatin1Char('0'))});
    }
    return out;
}

void writeXlsx(const QString &path, const QList<QStringList> &cells)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        throw std::runtime_error("cannot create the workbook");
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (int r = 0; r < cells.size(); ++r) {
        for (int c = 0; c < cells.at(r).size(); ++c)
            worksheet_write_string(sheet, r, c, cells.at(r).at(c).toUtf8().constData(), nullptr);
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write the workbook");
}

// The hand-written multi-row form: rows per INSERT ... VALUES (...),(...).
constexpr int kRowsPerBareStatement = 100;

// "insert into 社会关系 (<header>) values (?,...),..." of `rows` rows.
QString bareInsertSql(int rows)
{
    QStringList marks;
    for (int c = 0; c < kHeader.size(); ++c)
        marks << u"?"_s;
    const QString tuple = u"("_s + marks.join(QLatin1Char(',')) + u")"_s;
    QStringList tuples;
    for (int r = 0; r < rows; ++r)
        tuples << tuple;
    return u"insert into 社会关系 (%1) values %2"_s.arg(kHeader.join(QLatin1Char(',')), tuples.join(QLatin1Char(',')));
}

// The bare side's prepared statements, kept for all the runs: one row, and
// kRowsPerBareStatement rows.
struct BareStatements {
    QSqlQuery single;
    QSqlQuery multi;
};

// The value of workbook row r's column c as the bare side binds it.
QVariant bareValue(const WorkbookReader &book, int r, int c)
{
    const QString text = book.cell(r, c + 1);
    return c == kDateColumn ? QVariant(QDate::fromString(text, Qt::ISODate)) : QVariant(text);
}

// The rows in one transaction, on the bare connection held for all the
// runs: one prepared INSERT a row, or (`multiRow`) the prepared INSERT of
// kRowsPerBareStatement rows for as many as it takes and the one-row INSERT
// for the rest.
double bareInsert(QSqlDatabase &db, BareStatements &q, const WorkbookReader &book, bool multiRow)
{
    QElapsedTimer t;
    t.start();
    if (!db.transaction())
        throw std::runtime_error("cannot begin");
    int r = 2;
    if (multiRow) {
        for (; r + kRowsPerBareStatement - 1 <= book.rowCount(); r += kRowsPerBareStatement) {
            int at = 0;
            for (int k = 0; k < kRowsPerBareStatement; ++k)
                for (int c = 0; c < kHeader.size(); ++c)
                    q.multi.bindValue(at++, bareValue(book, r + k, c));
            checkBare(q.multi.exec(), q.multi);
        }
    }
    for (; r <= book.rowCount(); ++r) {
        for (int c = 0; c < kHeader.size(); ++c)
            q.single.bindValue(c, bareValue(book, r, c));
        checkBare(q.single.exec(), q.single);
    }
    if (!db.commit())
        throw std::runtime_error("cannot commit");
    return msSince(t);
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    // The departments the rows name, as a company has them, and the
    // employees the rows are about.
    addCompanyDepartments(bench.db());
    createCompany(bench.db(), o.rows / 3 + 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"social.xlsx"_s);
    const QList<QStringList> cells = generatedCells(o.rows);
    writeXlsx(path, cells);

    double readMs = 1e300;
    std::optional<WorkbookReader> book;
    QString error;
    for (int run = 0; run < o.runs; ++run) {
        QElapsedTimer t;
        t.start();
        book = WorkbookReader::open(path, &error);
        readMs = std::min(readMs, msSince(t));
        if (!book)
            break;
    }
    const bool fromFile = book.has_value();
    if (!fromFile) {
        std::printf("(the workbook reader could not read the file: %s; importing the same cells from WorkbookReader::fromCells)\n",
                    error.toLocal8Bit().constData());
        book = WorkbookReader::fromCells(cells);
    }

    // The bare side's one connection and statements, kept for all the runs.
    QSqlDatabase bare = bench.openBare(u"bare"_s);
    std::optional<BareStatements> statements(std::in_place, BareStatements{QSqlQuery(bare), QSqlQuery(bare)});
    checkBare(statements->single.prepare(bareInsertSql(1)), statements->single);
    checkBare(statements->multi.prepare(bareInsertSql(kRowsPerBareStatement)), statements->multi);

    double oursMs = 1e300, bareMs = 1e300, multiMs = 1e300;
    QList<double> ours, single, multi;
    const auto count = [&] { return bench.db().scalar(u"select count(*) from [社会关系]"_s).toInt(); };
    // The table emptied, and on the local file its log written back into
    // the file: each side's commit starts from an empty log, where SQLite's
    // own checkpoint (every thousand pages of log) would otherwise fall on
    // the same side in every round and charge it the others' pages.
    const auto emptied = [&] {
        bench.db().exec(u"delete from [社会关系]"_s);
        if (engine == Engine::Sqlite) {
            QSqlQuery q(bare);
            checkBare(q.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s), q);
        }
    };
    for (int run = 0; run < o.runs; ++run) {
        emptied();
        QElapsedTimer t;
        t.start();
        const ImportResult result = importRows(bench.db(), u"社会关系"_s, u"总公司"_s, *book);
        ours.append(msSince(t));
        if (!result.ok || result.rows != o.rows)
            throw std::runtime_error(result.message().toStdString());
        emptied();
        single.append(bareInsert(bare, *statements, *book, false));
        if (count() != o.rows)
            throw std::runtime_error("the bare insert lost rows");
        emptied();
        multi.append(bareInsert(bare, *statements, *book, true));
        if (count() != o.rows)
            throw std::runtime_error("the bare multi-row insert lost rows");
    }
    oursMs = *std::min_element(ours.cbegin(), ours.cend());
    bareMs = *std::min_element(single.cbegin(), single.cend());
    multiMs = *std::min_element(multi.cbegin(), multi.cend());
    statements.reset();
    bare.close();
    bare = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"bare"_s);
    const char *name = engine == Engine::Sqlite ? "SQLite" : "Postgres";
    std::printf("%-8s import of %d rows into [社会关系]: workbook read %8.1f ms%s  ours %8.1f ms  bare %8.1f ms  "
                "ratio %.2fx (target <= 2x)\n",
                name, o.rows, fromFile ? readMs : 0.0, fromFile ? "" : " (not read)", oursMs, bareMs, oursMs / bareMs);
    std::printf("%-8s   against INSERTs of %d rows with bound values: bare %8.1f ms  ratio %.2fx (target <= 2x); "
                "median ours %.1f ms, bare %.1f ms, ratio %.2fx\n",
                name, kRowsPerBareStatement, multiMs, oursMs / multiMs, median(ours), median(multi),
                median(ours) / median(multi));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = std::max(1, intOption(argc, argv, "rows", o.rows));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
