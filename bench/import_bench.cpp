// 导入数据 of the 社会关系 list: a generated .xlsx of 10,000 rows (written with
// libxlsxwriter) appended to [社会关系] by importRows (record set, kinds,
// department completion within the whole company's scope, one transaction)
// against one prepared INSERT per row in one transaction on a plain Qt
// connection to the same engine, fed with the same cells, the connection
// held and its statement prepared once for all the runs. The table is
// measured as the program leaves it: no statistics are gathered. Reading the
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
    static const char *departments[] = {"总公司\\生产部", "总公司\\销售部", "总公司\\财务部", "总公司\\生产部\\一车间"};
    static const char *relations[] = {"父亲", "母亲", "配偶", "子女"};
    QList<QStringList> out{kHeader};
    for (int i = 0; i < rows; ++i) {
        out.append({u"%1"_s.arg(i / 3 + 1, 6, 10, QLatin1Char('0')), u"员工%1"_s.arg(i / 3 + 1),
                    QString::fromUtf8(departments[i % 4]), u"成员%1"_s.arg(i),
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

// One prepared INSERT a row in one transaction, on the bare connection held
// for all the runs with its statement prepared once.
double bareInsert(QSqlDatabase &db, QSqlQuery &q, const WorkbookReader &book)
{
    QElapsedTimer t;
    t.start();
    if (!db.transaction())
        throw std::runtime_error("cannot begin");
    for (int r = 2; r <= book.rowCount(); ++r) {
        for (int c = 0; c < kHeader.size(); ++c) {
            const QString text = book.cell(r, c + 1);
            q.bindValue(c, c == kDateColumn ? QVariant(QDate::fromString(text, Qt::ISODate)) : QVariant(text));
        }
        checkBare(q.exec(), q);
    }
    if (!db.commit())
        throw std::runtime_error("cannot commit");
    return msSince(t);
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    // The departments the rows name, as a company has them.
    addCompanyDepartments(bench.db());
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

    // The bare side's one connection and statement, kept for all the runs.
    QSqlDatabase bare = bench.openBare(u"bare"_s);
    std::optional<QSqlQuery> insert(std::in_place, bare);
    QStringList marks;
    for (int c = 0; c < kHeader.size(); ++c)
        marks << u"?"_s;
    checkBare(insert->prepare(u"insert into 社会关系 (%1) values (%2)"_s.arg(kHeader.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))),
              *insert);

    double oursMs = 1e300, bareMs = 1e300;
    for (int run = 0; run < o.runs; ++run) {
        bench.db().exec(u"delete from [社会关系]"_s);
        QElapsedTimer t;
        t.start();
        const ImportResult result = importRows(bench.db(), u"社会关系"_s, u"总公司"_s, *book);
        oursMs = std::min(oursMs, msSince(t));
        if (!result.ok || result.rows != o.rows)
            throw std::runtime_error(result.message().toStdString());
        bench.db().exec(u"delete from [社会关系]"_s);
        bareMs = std::min(bareMs, bareInsert(bare, *insert, *book));
        if (bench.db().scalar(u"select count(*) from [社会关系]"_s).toInt() != o.rows)
            throw std::runtime_error("the bare insert lost rows");
    }
    insert.reset();
    bare.close();
    bare = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"bare"_s);
    std::printf("%-8s import of %d rows into [社会关系]: workbook read %8.1f ms%s  ours %8.1f ms  bare %8.1f ms  "
                "ratio %.2fx (target <= 2x)\n",
                engine == Engine::Sqlite ? "SQLite" : "Postgres", o.rows, fromFile ? readMs : 0.0,
                fromFile ? "" : " (not read)", oursMs, bareMs, oursMs / bareMs);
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
