// 预览格式 then 导出到文本 of the bank payroll list TfrmBank for a month of
// 5,000 salary rows: outputs 员工编号, 员工姓名, 银行账号 and 单位信息, the
// separator "|", 2 decimals, the end character "#". Ours clicks the two
// buttons of the window (the lines composed and written into [银行代发] in
// one transaction, read into the grid, the grid written as the GBK text
// file); the baseline is the bare INSERT of the same lines through one
// prepared statement in one transaction on a plain Qt connection, and a
// plain write of the same bytes into a file.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/bank_bench [--employees N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "salary/payroll/bankDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 5000;
    int runs = 5;
};

const QString kSet = u"生产人员"_s;
const QString kMonth = u"2024-05"_s;
const QString kOpr = u"admin"_s;

void fillSalaryMonth(Db &db, int employees)
{
    Transaction tx(db);
    db.exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {kSet, false});
    db.exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示]) values (?,?,?,2,70,?)"_s,
            {kSet, 5, u"实发工资"_s, true});
    for (int i = 0; i < employees; ++i) {
        db.exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[身份证号],[银行账号],[工资5]) "
                  "values (?,?,?,?,?,?,?,?)"_s,
                {kSet, kMonth, companyNumber(i), u"员工%1"_s.arg(i), u"总公司\\生产部"_s, u"11010119900101%1"_s.arg(i % 10000, 4, 10, QLatin1Char('0')),
                 u"622200%1"_s.arg(i, 10, 10, QLatin1Char('0')), 3000 + (i % 997) * 1.125});
    }
    tx.commit();
}

template <typename T>
T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no ") + name);
    return found;
}

// The window with the boxes of the measured list.
void fillBoxes(TfrmBank &w)
{
    auto choose = [](QComboBox *box, const QString &text) {
        box->setCurrentIndex(box->findText(text));
        Q_EMIT box->activated(box->currentIndex());
    };
    choose(child<QComboBox>(&w, "ComboBox11"), kSet);
    choose(child<QComboBox>(&w, "ComboBox12"), kMonth);
    choose(child<QComboBox>(&w, "ComboBox13"), u"实发工资"_s);
    child<QComboBox>(&w, "ComboBox1")->setEditText(u"员工编号"_s);
    child<QComboBox>(&w, "ComboBox2")->setEditText(u"员工姓名"_s);
    child<QComboBox>(&w, "ComboBox3")->setEditText(u"银行账号"_s);
    child<QComboBox>(&w, "ComboBox4")->setEditText(u"单位信息"_s);
    child<QLineEdit>(&w, "Edit1")->setText(u"某某公司"_s);
    child<QComboBox>(&w, "ComboBox10")->setEditText(u"|"_s);
    child<QLineEdit>(&w, "Edit2")->setText(u"2"_s);
    child<QLineEdit>(&w, "Edit3")->setText(u"#"_s);
}

// 预览格式 then 导出到文本 into `base`.txt; the milliseconds of the two clicks.
double ours(TfrmBank &w, ScriptedPrompt &script, const QString &base)
{
    QFile::remove(base + u".txt"_s);
    script.clear();
    QElapsedTimer t;
    t.start();
    child<QAbstractButton>(&w, "SpeedButton1")->click();
    script.answerText(base);
    child<QAbstractButton>(&w, "SpeedButton2")->click();
    const double ms = msSince(t);
    if (!QFile::exists(base + u".txt"_s))
        throw std::runtime_error((u"no file written: "_s + script.texts().join(u" / "_s)).toStdString());
    return ms;
}

struct Lines {
    QList<QVariantList> rows; // 文本1 .. 文本7, 文本9, 文本8, in the order written
    QByteArray bytes;         // the file
};

double bare(BenchDatabase &bench, const Lines &lines, const QString &file)
{
    const QString insert = bench.db().translate(
        u"insert into [银行代发] ([文本1],[文本2],[文本3],[文本4],[文本5],[文本6],[文本7],[文本9],[文本8],[opr]) "
          "values (?,?,?,?,?,?,?,?,?,?)"_s);
    return onHeldBareConnection(bench, [&](QSqlDatabase &conn) {
        QSqlQuery q(conn);
        QElapsedTimer t;
        t.start();
        conn.transaction();
        checkBare(q.prepare(insert), q);
        for (const QVariantList &row : lines.rows) {
            for (int i = 0; i < row.size(); ++i)
                q.bindValue(i, row.at(i));
            q.bindValue(static_cast<int>(row.size()), u"bare"_s);
            checkBare(q.exec(), q);
        }
        conn.commit();
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(lines.bytes) != lines.bytes.size())
            throw std::runtime_error("cannot write the bare file");
        out.close();
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    fillSalaryMonth(db, o.employees);

    TDataModule1 dm;
    dm.use(db);
    dm.op.oprName = kOpr;
    WindowRegistry windows(dm);
    registerBankList(windows);
    auto *w = windows.as<TfrmBank>(u"TfrmBank"_s);
    w->show();
    fillBoxes(*w);
    ScriptedPrompt script;
    QTemporaryDir folder;
    const QString base = folder.filePath(u"bank"_s);

    // A first run, untimed, gives the lines and bytes the baseline writes.
    ours(*w, script, base);
    Lines lines;
    lines.rows = db.query(BankList::listSql(), {kOpr}).data;
    QFile written(base + u".txt"_s);
    if (!written.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the file written");
    lines.bytes = written.readAll();
    if (lines.rows.size() != o.employees)
        throw std::runtime_error("unexpected line count");

    const QString bareFile = folder.filePath(u"bare.txt"_s);
    const BestTimes best = bestInTurns(
        o.runs,
        [&](int) {
            db.exec(u"delete from [银行代发] where [opr]='bare'"_s);
            return bare(bench, lines, bareFile);
        },
        [&](int) {
            const double ms = ours(*w, script, base);
            QFile again(base + u".txt"_s);
            if (!again.open(QIODevice::ReadOnly) || again.readAll() != lines.bytes)
                throw std::runtime_error("the file differs from the first run's");
            return ms;
        });
    printResult(engine, u"预览格式 and 导出到文本 of %1 lines:"_s.arg(o.employees), best);
    w->hide();
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
