// 刷新统计 of the reminder centre on 基本信息提醒 over a company of 20,000
// employees, each with a contract, a certificate and an insurance row: the
// window's run (the 24 counts, the operator's rows of [提醒] replaced, the
// list of the last row) against the same 24 counts run bare with plain
// QSqlQuery on the same engine; the best of the runs, taken in turns.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/reminder_bench [--rows N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "admin/reminders.h"
#include "admin/tixingDlg.h"
#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/clock.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int rows = 20000;
    int runs = 5;
};

const QDate kDay(2024, 3, 15);
// The rows are spread over this many variants of dates and states.
constexpr int kVariants = 40;

QString dateText(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// Contracts, certificates and insurances in kVariants kinds (by their key),
// hiring dates in kVariants kinds (by age): due dates from a year before the
// reference date to half a year after it, some of them today or this month.
void spreadDates(Db &db)
{
    static const char *states[] = {"试用", "生效", "解除"};
    Transaction tx(db);
    for (int k = 0; k < kVariants; ++k) {
        const QDate due = kDay.addDays(-365 + k * 14);
        const QVariant term = k % 5 == 0 ? u"无期限"_s : u"有期限"_s;
        db.exec(u"update [合同管理] set [有无期限]=?,[合同状态]=?,[试用到期时间]=?,[到期时间]=?,[签约时间]=?,"
                               "[是否转正]=? where [编号] % 40=?"_s,
                {term, QString::fromUtf8(states[k % 3]), dateText(due), dateText(due.addYears(2)),
                 dateText(kDay.addDays(-k)), k % 2 ? u"是"_s : u"否"_s, k});
        db.exec(u"update [证照管理] set [有无期限]=?,[到期日期]=? where [编号] % 40=?"_s,
                {term, dateText(due.addDays(30)), k});
        db.exec(u"update [保险管理] set [失效时间]=? where [编号] % 40=?"_s, {dateText(due.addDays(60)), k});
        db.exec(u"update [人事档案] set [调入时间]=? where [年龄]=?"_s, {dateText(kDay.addDays(-k * 3)), 20 + k});
    }
    tx.commit();
}

// The count statements as plain SQL of the engine: quoted names and the
// values written in as literals. The server has the date-part functions in
// the database itself; the local file's are registered by our connection
// only, so a plain connection takes the date apart with strftime.
QString bareSql(const Reminders::Statement &statement, Engine engine)
{
    static const QRegularExpression part(u"(month|day|year)\\(\\[([^\\]]+)\\]\\)"_s);
    QString out = statement.sql;
    QRegularExpressionMatch m;
    while (engine == Engine::Sqlite && (m = part.match(out)).hasMatch()) {
        const QString fn = m.captured(1);
        const QString format = fn == QLatin1String("month") ? u"%m"_s
            : fn == QLatin1String("day")                    ? u"%d"_s
                                                             : u"%Y"_s;
        out.replace(m.capturedStart(), m.capturedLength(),
                    u"cast(strftime('%1',\"%2\") as integer)"_s.arg(format, m.captured(2)));
    }
    out.replace(QLatin1Char('['), QLatin1Char('"'));
    out.replace(QLatin1Char(']'), QLatin1Char('"'));
    for (const QVariant &v : statement.binds) {
        const QString literal = v.typeId() == QMetaType::QString ? QLatin1Char('\'') + v.toString() + QLatin1Char('\'')
                                                                 : v.toString();
        out.replace(out.indexOf(QLatin1Char('?')), 1, literal);
    }
    return out;
}

QList<int> bareCounts(BenchDatabase &bench, const Reminders::LeadDays &lead, double *ms)
{
    QList<Reminders::Statement> statements;
    for (const QString &item : Reminders::basicItems())
        statements.append(*Reminders::basicCount(item, kDay, lead));
    QList<int> counts;
    *ms = onHeldBareConnection(bench, [&](QSqlDatabase &db) {
        QList<QString> texts;
        for (const Reminders::Statement &st : statements)
            texts.append(bareSql(st, bench.engine()));
        const auto countAll = [&] {
            counts.clear();
            for (const QString &text : texts) {
                QSqlQuery q(db);
                checkBare(q.exec(text), q);
                counts.append(q.next() ? q.value(0).toInt() : 0);
            }
        };
        // Once untimed, as the window counts once when it shows.
        countAll();
        QElapsedTimer t;
        t.start();
        countAll();
        return msSince(t);
    });
    return counts;
}

// The window's 刷新统计 on its own connection; the counts it shows.
QList<int> ours(BenchDatabase &bench, double *ms)
{
    TDataModule1 dm;
    dm.adopt(bench.openAgain());
    dm.op.oprName = u"admin"_s;
    WindowRegistry windows(dm);
    registerReminderCentre(windows);
    auto *w = windows.as<TfrmTixing>(u"TfrmTixing"_s);
    w->show();
    QApplication::processEvents();
    auto *refresh = w->findChild<QToolButton *>(u"SpeedButton1"_s);
    QElapsedTimer t;
    t.start();
    refresh->click();
    QApplication::processEvents();
    *ms = msSince(t);
    if (w->referenceDate() != kDay)
        throw std::runtime_error("the window counted another day");
    QList<int> counts;
    RecordSet &summary = w->summary();
    for (int r = 0; r < summary.recordCount(); ++r)
        counts.append(summary.valueAt(r, u"数量"_s).toString().chopped(1).toInt());
    windows.destroyAll();
    return counts;
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    createCompany(bench.db(), o.rows,
                  {u"合同管理"_s, u"证照管理"_s, u"保险管理"_s});
    spreadDates(bench.db());
    const Reminders::LeadDays lead = Reminders::LeadDays::read(bench.db());
    QList<int> expected;
    const BestTimes best = bestInTurns(
        o.runs,
        [&](int) {
            double ms = 0;
            expected = bareCounts(bench, lead, &ms);
            return ms;
        },
        [&](int) {
            double ms = 0;
            if (ours(bench, &ms) != expected)
                throw std::runtime_error("the window's counts differ from the bare counts");
            return ms;
        });
    int total = 0;
    for (int n : expected)
        total += n;
    printResult(engine, u"reminders 基本信息提醒, %1 employees, %2 counted in 24 rows:"_s.arg(o.rows).arg(total), best,
                {.after = " (target: at most 2x)"});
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
    // The window shows today and 刷新统计 counts the date in its boxes: both the reference date.
    Clock::setFixed(QDateTime(kDay, QTime(9, 0)));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
