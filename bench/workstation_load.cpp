// Many workstations at once on one database: each workstation is a process of
// its own with its own connection, doing what an office does all day (new
// employees, record saves with their identity cascade, batch adds, transfers,
// resignations and re-hires, item issues, 工资计算 and the month locks) for a
// given time. Afterwards the database is checked: unique numbers, complete
// cascades, no orphaned rows, no month row twice, the locked month untouched,
// the shared month's lock whole, and every success found in the tables.
//
// The database is measured as the user has it: created with the shipped
// schema and filled, never VACUUMed nor ANALYZEd (the program itself does
// neither), so that each engine plans every statement without statistics,
// as it does on a freshly created database. Every employee is a member of
// the salary set, and every month of the set has the members' attendance:
// its items read attendance items and archive fields, so that 工资计算
// joins [考勤管理] and [人事档案] as a real payroll does.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/workstation_load
//       --pg "host=127.0.0.1 port=5432 user=postgres password=... dbname=postgres"
//       --server-workstations 10 --file-workstations 2 --seconds 120
//       [--employees 5000] [--think-ms 20] [--seed N] [--keep] [--busy-poll-ms N]
// (one command line).
//
// --pg names the server with a user that may create databases; a fresh
// database korvan_load_<random> is created there (and dropped afterwards
// unless --keep). The local file is a new SQLite database in a temporary
// folder. Without --pg only the local file is loaded.
//
// A workstation runs as
//   workstation_load --worker N (--pg CONNINFO | --sqlite FILE) --seconds S
// and prints one JSON line per action on standard output: the action, its
// outcome (ok, refused: the program's own refusal, error: a failure), the
// milliseconds, the messages shown and what it changed.
//
// Per engine the report gives each kind of action's count, median, slowest
// and failures, every action that waited out the local file's busy timeout
// (as long as the timeout, or failed on the locked file), the slowest
// 工资计算 with how long it held the write lock, and the plan the engine
// chose for the 工资计算 statement on the loaded database. On the local file
// each workstation also follows its connection's statements (SQLite's trace)
// to tell how long each action waited for the write lock and held it, and
// who held it while the slowest 工资计算 waited.
//
// --busy-poll-ms N has the file workstations wait for the write lock trying
// every N ms instead of every millisecond as the program does, to compare
// intervals; without it they wait as the program does.
//
// The exit code is 1 when an invariant fails on either engine (or a
// workstation did not end normally), else 0.
#include "company.h"

#include "affairs/transfers/staffmoves.h"
#include "affairs/transfers/transfercascade.h"
#include "affairs/transfers/transfercheck.h"
#include "archive/employeelinks.h"
#include "archive/employeesave.h"
#include "archive/numbering.h"
#include "attendance/attendancemonths.h"
#include "frame/dm.h"
#include "frame/records/monthtable.h"
#include "frame/records/recordactions.h"
#include "office/itemissues.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/ui/prompt.h"
#include "salary/payroll/salarycalc.h"
#include "salary/setup/salarymonths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------------------
// What every workstation and the coordinator agree on.

const QString kSet = u"负载帐套"_s;
const QString kSharedMonth = u"2024-06"_s;
const QString kFrozenMonth = u"2024-01"_s;
const QString kThreshold = u"5000"_s;
const QString kRoot = u"总公司"_s;
// Months nobody created at the start, 2026-01 .. 2027-12: the workstations
// race to create them.
const QStringList kRaceMonths = [] {
    QStringList months;
    for (int m = 0; m < 24; ++m)
        months << u"%1-%2"_s.arg(2026 + m / 12).arg(m % 12 + 1, 2, 10, QLatin1Char('0'));
    return months;
}();
// The personal-history tables the batch adds write to.
const QStringList kHistoryTables = {u"学习经历"_s, u"工作经历"_s};
// Office items, all kept in stock.
const QStringList kItems = {u"WP01"_s, u"WP02"_s, u"WP03"_s, u"WP04"_s, u"WP05"_s};
constexpr double kItemStock = 1000000;
const QStringList kDepartments = {u"总公司\\销售部"_s, u"总公司\\生产部\\一车间"_s, u"总公司\\生产部\\二车间"_s,
                                  u"总公司\\财务部"_s};
const QStringList kPosts = {u"职员"_s, u"主管"_s, u"组长"_s, u"经理"_s, u"技术员"_s};
// The local file's wait for another writer (Db's busy timeout).
constexpr double kBusyTimeoutMs = 5000;

// The month a workstation calculates alone: 2025-01, 2025-02, ... (a year
// further on for each twelve).
QString ownMonth(int workstation)
{
    return u"%1-%2"_s.arg(2025 + workstation / 12).arg(workstation % 12 + 1, 2, 10, QLatin1Char('0'));
}

QString operatorOf(int workstation)
{
    return u"站%1"_s.arg(workstation + 1);
}

QString engineName(Engine engine)
{
    return engine == Engine::Sqlite ? u"sqlite"_s : u"postgres"_s;
}

// A message that looks like the engine's own text rather than the program's:
// an engine keyword, or two English words in a row.
bool looksRaw(const QString &text)
{
    static const QRegularExpression keywords(
        u"ERROR|deadlock|duplicate key|database is locked|violates|constraint|SQLSTATE|syntax|serializ|could not|"
          "unable to|QPSQL|QSQLITE|relation \"|column \"|no such|failed"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression words(u"[A-Za-z]{2,}[\\s,.:]+[A-Za-z]{2,}"_s);
    return keywords.match(text).hasMatch() || words.match(text).hasMatch();
}

QString placeholders(qsizetype n)
{
    return QStringList(n, u"?"_s).join(QLatin1Char(','));
}

QString optionText(const QStringList &args, const QString &name, const QString &fallback = {})
{
    const qsizetype i = args.indexOf(u"--"_s + name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

int optionInt(const QStringList &args, const QString &name, int fallback)
{
    bool ok = false;
    const int v = optionText(args, name).toInt(&ok);
    return ok ? v : fallback;
}

// ---------------------------------------------------------------------------
// The operator at a workstation: answers Yes (or OK) to every question,
// cancels every input, and keeps what was shown.

class OperatorPrompt : public Prompt {
public:
    OperatorPrompt() { Prompt::install(this); }
    ~OperatorPrompt() override { Prompt::install(nullptr); }

    const QStringList &shown() const { return m_shown; }
    QStringList takeShown()
    {
        QStringList out;
        out.swap(m_shown);
        return out;
    }

    void message(const QString &text, const QString &, Icon) override { m_shown << text; }
    Answer ask(const QString &text, const QString &, Buttons buttons, Icon) override
    {
        m_shown << text;
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    QString input(const QString &, const QString &label, const QString &) override
    {
        m_shown << label;
        return {};
    }
    QColor chooseColor(const QColor &) override { return {}; }

protected:
    QString chooseFileToOpen(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFileToSave(const QString &, const QString &, const QString &) override { return {}; }

private:
    QStringList m_shown;
};

// ---------------------------------------------------------------------------
// A workstation.

// How one action ended.
struct Outcome {
    QString result = u"ok"_s; // ok | refused | error
    QString message;
    QJsonObject effect;
};

Outcome refused(const QString &message)
{
    return {u"refused"_s, message, {}};
}

// A failure the program showed as text: its own refusal when the text is in
// the operator's words, a failure when it carries the engine's.
Outcome shownFailure(const QString &message)
{
    const bool latin = message.contains(QRegularExpression(u"[A-Za-z]{2,}"_s));
    return {latin ? u"error"_s : u"refused"_s, message, {}};
}

// Milliseconds on the system's monotonic clock, the same in every process
// of the machine: the workstations' times can be laid side by side.
double monotonicMs()
{
    return double(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
                      .count())
        / 1000;
}

// When a connection to the local file held its write lock, read from the
// statements SQLite ran on it: a transaction holds the lock from the end of
// its BEGIN IMMEDIATE (which waited for it under the busy timeout) to the end
// of its COMMIT or ROLLBACK; a writing statement outside a transaction holds
// it while it runs. A COMMIT's time includes the checkpoint of the
// write-ahead log it may start.
class LockTrace {
public:
    // Follows the Db's connection to `file`; nothing when there is none.
    explicit LockTrace(const QString &file)
    {
        for (const QString &name : QSqlDatabase::connectionNames()) {
            const QSqlDatabase c = QSqlDatabase::database(name, false);
            if (c.driverName() != u"QSQLITE"_s || c.databaseName() != file || !c.driver())
                continue;
            const QVariant handle = c.driver()->handle();
            if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
                m_handle = *static_cast<sqlite3 *const *>(handle.constData());
        }
        if (m_handle)
            sqlite3_trace_v2(m_handle, SQLITE_TRACE_PROFILE, &LockTrace::profiled, this);
    }
    ~LockTrace()
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    }
    LockTrace(const LockTrace &) = delete;
    LockTrace &operator=(const LockTrace &) = delete;

    bool active() const { return m_handle; }

    // Instead of SQLite's busy timeout (which sleeps up to 100 ms between
    // tries, so that a lock free for a few milliseconds at a time goes to
    // whoever asks then), wait for the lock trying every `pollMs` ms, giving
    // up after the same kBusyTimeoutMs. For trying the alternative the load's
    // report points to; the program keeps its busy timeout.
    void pollForLock(int pollMs)
    {
        if (!m_handle || pollMs <= 0)
            return;
        m_pollMs = pollMs;
        sqlite3_busy_handler(m_handle, &LockTrace::busy, this);
    }

    // What the last action did with the lock, and a fresh start for the next.
    struct Taken {
        double waitMs = 0;    // in BEGIN IMMEDIATE, waiting for the lock
        double commitMs = 0;  // the longest COMMIT
        QJsonArray holds;     // [from, to] on the monotonic clock, per hold
    };
    Taken take()
    {
        Taken out;
        std::swap(out, m_taken);
        return out;
    }

private:
    static int busy(void *context, int tries)
    {
        auto *self = static_cast<LockTrace *>(context);
        if (tries == 0)
            self->m_busySince = monotonicMs();
        if (monotonicMs() - self->m_busySince >= kBusyTimeoutMs)
            return 0;
        QThread::msleep(ulong(self->m_pollMs));
        return 1;
    }

    static int profiled(unsigned type, void *context, void *statement, void *nanoseconds)
    {
        if (type == SQLITE_TRACE_PROFILE)
            static_cast<LockTrace *>(context)->ran(static_cast<sqlite3_stmt *>(statement),
                                                   double(*static_cast<sqlite3_int64 *>(nanoseconds)) / 1e6);
        return 0;
    }

    void ran(sqlite3_stmt *statement, double ms)
    {
        const double now = monotonicMs();
        const QByteArray sql = QByteArray(sqlite3_sql(statement)).trimmed().toUpper();
        if (sql.startsWith("BEGIN")) {
            m_taken.waitMs += ms;
            m_heldSince = now;
        } else if (sql.startsWith("COMMIT") || sql.startsWith("END") || (sql.startsWith("ROLLBACK") && !sql.contains(" TO "))) {
            if (m_heldSince > 0)
                m_taken.holds.append(QJsonArray{m_heldSince, now});
            m_heldSince = 0;
            m_taken.commitMs = std::max(m_taken.commitMs, ms);
        } else if (m_heldSince == 0 && !sqlite3_stmt_readonly(statement)) {
            m_taken.holds.append(QJsonArray{now - ms, now});
        }
    }

    sqlite3 *m_handle = nullptr;
    int m_pollMs = 0;
    double m_busySince = 0;
    double m_heldSince = 0;
    Taken m_taken;
};

class Workstation {
public:
    Workstation(int index, std::unique_ptr<Db> db, quint64 seed, int thinkMs, int busyPollMs)
        : m_index(index)
        , m_db(std::move(db))
        , m_random(seed)
        , m_thinkMs(thinkMs)
    {
        if (m_db->engine() == Engine::Sqlite) {
            m_lockTrace = std::make_unique<LockTrace>(m_db->location());
            m_lockTrace->pollForLock(busyPollMs);
        }
        m_dm.use(*m_db);
        m_dm.op.oprName = operatorOf(index);
        m_dm.op.depRight = kRoot;
        m_dm.rootDep = kRoot;
        m_dm.companyName = kRoot;
    }

    void run(int seconds)
    {
        struct Action {
            const char *kind;
            int weight;
            Outcome (Workstation::*work)();
        };
        static const Action actions[] = {
            {"新员工", 12, &Workstation::addEmployee},
            {"修改资料", 12, &Workstation::editEmployee},
            {"批量添加", 8, &Workstation::batchAdd},
            {"员工调动", 10, &Workstation::transfer},
            {"员工离职", 4, &Workstation::resign},
            {"员工复职", 4, &Workstation::rehire},
            {"物品领用", 10, &Workstation::issueItem},
            {"工资计算本站月份", 8, &Workstation::calculateOwn},
            {"工资计算共享月份", 8, &Workstation::calculateShared},
            {"工资计算锁定月份", 3, &Workstation::calculateFrozen},
            {"锁定共享月份", 3, &Workstation::lockShared},
            {"解锁共享月份", 3, &Workstation::unlockShared},
            {"新建工资月份", 2, &Workstation::createSalaryMonth},
            {"新建考勤月份", 2, &Workstation::createAttendanceMonth},
        };
        int total = 0;
        for (const Action &a : actions)
            total += a.weight;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < qint64(seconds) * 1000) {
            int pick = int(m_random.bounded(total));
            const Action *chosen = &actions[0];
            for (const Action &a : actions) {
                if (pick < a.weight) {
                    chosen = &a;
                    break;
                }
                pick -= a.weight;
            }
            perform(QString::fromUtf8(chosen->kind), chosen->work);
            if (m_thinkMs > 0)
                QThread::msleep(m_random.bounded(m_thinkMs + 1));
        }
    }

private:
    void perform(const QString &kind, Outcome (Workstation::*work)())
    {
        m_prompt.takeShown();
        if (m_lockTrace)
            m_lockTrace->take();
        Outcome outcome;
        QString failureClass;
        const double started = monotonicMs();
        QElapsedTimer t;
        t.start();
        try {
            outcome = (this->*work)();
        } catch (const DbConflict &e) {
            outcome = {u"error"_s, e.message(), {}};
            failureClass = u"conflict"_s;
            outcome.effect.insert(u"detail"_s, e.detail());
        } catch (const EngineError &e) {
            // The program tells a locked file in the operator's words; it is
            // still a failure, the one the busy timeout ends in.
            const bool locked = e.cause() == EngineError::Cause::LockedFile;
            outcome = locked ? Outcome{u"error"_s, e.message(), {}} : shownFailure(e.message());
            failureClass = locked ? u"locked"_s : u"db"_s;
        } catch (const DbError &e) {
            outcome = shownFailure(e.message());
            failureClass = u"db"_s;
        } catch (const std::exception &e) {
            outcome = {u"error"_s, QString::fromUtf8(e.what()), {}};
            failureClass = u"exception"_s;
        }
        const double ms = msSince(t);
        QJsonObject line;
        line.insert(u"ws"_s, m_index);
        line.insert(u"kind"_s, kind);
        line.insert(u"result"_s, outcome.result);
        line.insert(u"ms"_s, ms);
        line.insert(u"t0"_s, started);
        if (m_lockTrace && m_lockTrace->active()) {
            const LockTrace::Taken lock = m_lockTrace->take();
            line.insert(u"lockWaitMs"_s, lock.waitMs);
            line.insert(u"commitMs"_s, lock.commitMs);
            if (!lock.holds.isEmpty())
                line.insert(u"holds"_s, lock.holds);
        }
        if (!outcome.message.isEmpty())
            line.insert(u"message"_s, outcome.message);
        if (!failureClass.isEmpty())
            line.insert(u"class"_s, failureClass);
        const QStringList shown = m_prompt.takeShown();
        if (!shown.isEmpty())
            line.insert(u"shown"_s, QJsonArray::fromStringList(shown));
        if (!outcome.effect.isEmpty())
            line.insert(u"effect"_s, outcome.effect);
        const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }

    template <typename T>
    const T &any(const QList<T> &list)
    {
        return list.at(qsizetype(m_random.bounded(quint32(list.size()))));
    }

    // Employee numbers of the archive as a picker lists them.
    QStringList archiveNumbers()
    {
        const Rows rows = m_db->query(u"select [编号] from [人事档案] order by [编号]"_s);
        QStringList out;
        for (const QVariantList &r : rows.data)
            out << r.at(0).toString();
        return out;
    }

    QStringList someEmployees(int count)
    {
        QStringList all = archiveNumbers();
        QStringList out;
        while (!all.isEmpty() && out.size() < count)
            out << all.takeAt(qsizetype(m_random.bounded(quint32(all.size()))));
        return out;
    }

    // The employee picker: the operator's pick list ([选择员工]) replaced by
    // the archive rows of `numbers`, as the picker window writes it.
    void pickEmployees(const QStringList &numbers)
    {
        QVariantList binds{m_dm.op.oprName};
        for (const QString &n : numbers)
            binds << n;
        Transaction tx(*m_db);
        m_db->exec(u"delete from [选择员工] where [操作员]=?"_s, {m_dm.op.oprName}, u"clear the pick list"_s);
        m_db->exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[基本工资],[操作员]) "
                     "select [编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[基本工资],? from [人事档案] "
                     "where [编号] in (%1) order by [编号]"_s
                       .arg(placeholders(numbers.size())),
                   binds, u"pick the employees"_s);
        tx.commit();
    }

    // 添加员工 with the next automatic number, then 保存【Ｆ４】.
    Outcome addEmployee()
    {
        RecordSet archive(*m_db);
        archive.open(u"select * from [人事档案] where 1=0"_s);
        const QString number = Numbering::getNum(*m_db);
        appendNewEmployee(archive);
        archive.setValue(u"编号"_s, number);
        archive.setValue(u"姓名"_s, u"新员%1-%2"_s.arg(m_index + 1).arg(++m_serial));
        archive.setValue(u"所属部门"_s, any(kDepartments));
        archive.setValue(u"职务"_s, any(kPosts));
        archive.setValue(u"性别"_s, m_serial % 2 ? u"男"_s : u"女"_s);
        // The operator kept 【自动编号】's number: the save takes the counter's.
        NumberingState numbering;
        numbering.automatic = number;
        const SaveOutcome saved = saveEmployee(m_dm, archive, numbering, SaveCommand::Save);
        const QStringList &shown = m_prompt.shown();
        if (saved == SaveOutcome::Saved) {
            Outcome o;
            o.effect.insert(u"number"_s, archive.value(u"编号"_s).toString());
            return o;
        }
        const QString last = shown.isEmpty() ? u"(nothing shown)"_s : shown.last();
        if (saved == SaveOutcome::NumberTaken)
            return refused(last);
        return shownFailure(last);
    }

    // 修改资料 of a stored employee: a new name or a new position, then 保存.
    Outcome editEmployee()
    {
        const QStringList numbers = someEmployees(1);
        if (numbers.isEmpty())
            return refused(u"档案中没有员工"_s);
        RecordSet archive(*m_db);
        archive.open(u"select * from [人事档案] where [编号]=?"_s, {numbers.first()});
        if (archive.isEmpty())
            return refused(u"该员工已不在档案中"_s);
        editCurrentEmployee(archive);
        if (m_random.bounded(2) == 0)
            archive.setValue(u"姓名"_s, u"改名%1-%2"_s.arg(m_index + 1).arg(++m_serial));
        else
            archive.setValue(u"职务"_s, any(kPosts));
        const SaveOutcome saved = saveEmployee(m_dm, archive, NumberingState{}, SaveCommand::Save);
        const QStringList &shown = m_prompt.shown();
        if (saved == SaveOutcome::Saved)
            return {};
        return shownFailure(shown.isEmpty() ? u"(nothing shown)"_s : shown.last());
    }

    // Picks `count` employees as the picker does and opens them in `picked`;
    // the refusal when there is nobody to pick.
    std::optional<Outcome> pickSome(RecordSet &picked, int count)
    {
        const QStringList numbers = someEmployees(count);
        if (numbers.isEmpty())
            return refused(u"档案中没有员工"_s);
        pickEmployees(numbers);
        picked.open(u"select * from [选择员工] where [操作员]=? order by [sid]"_s, {m_dm.op.oprName});
        if (picked.isEmpty())
            return refused(u"选中的员工已不在档案中"_s);
        return std::nullopt;
    }

    // 批量添加 of a personal-history row for a few picked employees.
    Outcome batchAdd()
    {
        RecordSet picked(*m_db);
        if (const std::optional<Outcome> none = pickSome(picked, 3 + int(m_random.bounded(6))))
            return *none;
        const QString table = any(kHistoryTables);
        RecordSet list(*m_db);
        list.open(u"select * from [%1] where 1=0"_s.arg(table));
        list.append();
        if (table == u"学习经历"_s) {
            list.setValue(u"学校名称"_s, u"负载学院"_s);
            list.setValue(u"所学专业"_s, u"人力资源"_s);
            list.setValue(u"起始日期"_s, u"2010-09-01"_s);
            list.setValue(u"结束日期"_s, u"2014-07-01"_s);
        } else {
            list.setValue(u"工作单位"_s, u"某公司"_s);
            list.setValue(u"担任职务"_s, u"职员"_s);
            list.setValue(u"起始时间"_s, u"2015-03-01"_s);
            list.setValue(u"结束时间"_s, u"2019-12-31"_s);
        }
        RecordActions::batchAdd(list, picked, u"总公司"_s, false);
        Outcome o;
        o.effect.insert(u"table"_s, table);
        o.effect.insert(u"rows"_s, picked.recordCount());
        return o;
    }

    // A transfer: the transfer row and the cascade of the new department and
    // position, in one transaction.
    Outcome transfer()
    {
        const QStringList numbers = someEmployees(1);
        if (numbers.isEmpty())
            return refused(u"档案中没有员工"_s);
        const std::optional<PickedEmployee> employee = Transfers::readEmployee(*m_db, numbers.first());
        if (!employee)
            return refused(u"该员工已不在档案中"_s);
        TransferInput input;
        input.departmentTicked = true;
        input.department = any(kDepartments);
        input.postTicked = true;
        input.post = any(kPosts);
        input.kind = u"调岗"_s;
        if (const auto refusal = Transfers::checkTransfer(input))
            return refused(refusal->message);
        const TransferRowValues own = Transfers::employeeColumns(*employee, input);
        const QStringList fields = own.fields + QStringList{u"新部门"_s, u"新职务"_s, u"调动类型"_s, u"调动时间"_s, u"备注"_s};
        const QVariantList values =
            own.values + QVariantList{input.department, input.post, input.kind, QDate::currentDate().toString(Qt::ISODate), u"负载调动"_s};
        Transaction tx(*m_db);
        m_db->exec(u"insert into [员工调动] ([%1]) values (%2)"_s.arg(fields.join(u"],["_s), placeholders(fields.size())), values,
                   u"write the transfer"_s);
        Transfers::upDep(*m_db, employee->number, Transfers::changeOf(input));
        tx.commit();
        Outcome o;
        o.effect.insert(u"number"_s, employee->number);
        return o;
    }

    // 员工离职 of one picked employee with the contracts and insurance ended.
    Outcome resign()
    {
        const QStringList numbers = someEmployees(1);
        if (numbers.isEmpty())
            return refused(u"档案中没有员工"_s);
        const ResignInput input{u"辞职"_s, QDate::currentDate().toString(Qt::ISODate), u"负载离职"_s, true, true};
        Transaction tx(*m_db);
        const int moved = StaffMoves::resign(*m_db, u"总公司"_s, numbers, input);
        tx.commit();
        Outcome o;
        o.effect.insert(u"number"_s, numbers.first());
        o.effect.insert(u"moved"_s, moved);
        return o;
    }

    // 员工复职 of a leaver whose number is free, under that number, with the
    // contracts and insurance restored.
    Outcome rehire()
    {
        const Rows leavers = m_db->query(u"select [id],[编号] from [员工离职] l where not exists "
                                           "(select 1 from [人事档案] a where a.[编号]=l.[编号]) order by [id]"_s);
        if (leavers.isEmpty())
            return refused(u"没有可复职的离职员工"_s);
        const QVariantList &leaver = leavers.data.at(qsizetype(m_random.bounded(quint32(leavers.size()))));
        const RehireInput input{u"返聘"_s, QDate::currentDate().toString(Qt::ISODate), u"负载复职"_s, true, true, {}};
        Transaction tx(*m_db);
        const RehireRow row = StaffMoves::rehire(*m_db, u"总公司"_s, leaver.at(0).toLongLong(), input);
        StaffMoves::insertRehireRow(*m_db, row);
        tx.commit();
        Outcome o;
        o.effect.insert(u"number"_s, leaver.at(1).toString());
        return o;
    }

    // 添加领用 of a stock-kept item for one to three picked employees: each
    // issue row lowers the stock in the save's transaction.
    Outcome issueItem()
    {
        RecordSet picked(*m_db);
        if (const std::optional<Outcome> none = pickSome(picked, 1 + int(m_random.bounded(3))))
            return *none;
        const QString item = any(kItems);
        const int quantity = 1 + int(m_random.bounded(5));
        const ItemIssues::IssueKind kind = ItemIssues::issues();
        RecordSet list(*m_db);
        list.open(u"select * from [物品领用] where 1=0"_s);
        list.append();
        list.setValue(u"物品编号"_s, item);
        list.setValue(u"物品名称"_s, u"物品"_s + item);
        list.setValue(u"物品类型"_s, u"办公用品"_s);
        list.setValue(u"单价"_s, 10.0);
        list.setValue(kind.quantity, quantity);
        list.setValue(u"金额"_s, 10.0 * quantity);
        list.setValue(kind.date, QDate::currentDate().toString(Qt::ISODate));
        RecordActions::batchAdd(list, picked, u"总公司"_s, false, ItemIssues::stockMoves(kind));
        Outcome o;
        o.effect.insert(u"item"_s, item);
        o.effect.insert(u"rows"_s, picked.recordCount());
        o.effect.insert(u"quantity"_s, quantity * picked.recordCount());
        return o;
    }

    // 工资计算 of `month`, with the time until the run's transaction had
    // begun (on the local file BEGIN IMMEDIATE: the wait for the write lock)
    // and the time from then to its commit (how long it kept every other
    // writer waiting).
    Outcome calculate(const QString &month)
    {
        QElapsedTimer clock;
        clock.start();
        double begun = 0;
        const bool ran = SalaryMonths::table(kSet).runUnlocked(*m_db, month, [&] {
            begun = msSince(clock);
            SalaryCalculation::run(*m_db, kSet, month, kThreshold);
        });
        const double ended = msSince(clock);
        Outcome o;
        o.effect.insert(u"month"_s, month);
        if (!ran) {
            o.result = u"refused"_s;
            o.message = u"【%1】已锁定，不能计算！"_s.arg(month);
            return o;
        }
        o.effect.insert(u"waitMs"_s, begun);
        o.effect.insert(u"heldMs"_s, ended - begun);
        return o;
    }

    Outcome calculateOwn() { return calculate(ownMonth(m_index)); }
    Outcome calculateShared() { return calculate(kSharedMonth); }
    Outcome calculateFrozen() { return calculate(kFrozenMonth); }

    Outcome setSharedLock(bool locked)
    {
        const int rows = SalaryMonths::table(kSet).setLocked(*m_db, kSharedMonth, locked);
        Outcome o;
        o.effect.insert(u"rows"_s, rows);
        return o;
    }

    Outcome lockShared() { return setSharedLock(true); }
    Outcome unlockShared() { return setSharedLock(false); }

    Outcome createSalaryMonth()
    {
        const QString month = any(kRaceMonths);
        return monthCreated(u"工资月份"_s, month, SalaryMonths::create(*m_db, kSet, month));
    }

    Outcome createAttendanceMonth()
    {
        const QString month = any(kRaceMonths);
        return monthCreated(u"考勤月份"_s, month, AttendanceMonths::create(*m_db, month, kRoot));
    }

    // A creation's outcome: the rows it wrote, or refused when the month
    // was there already (another workstation created it first).
    static Outcome monthCreated(const QString &kind, const QString &month, const std::optional<int> &rows)
    {
        if (!rows)
            return refused(kind + month + u"已经存在"_s);
        Outcome o;
        o.effect.insert(u"month"_s, month);
        o.effect.insert(u"rows"_s, *rows);
        return o;
    }

    int m_index;
    std::unique_ptr<Db> m_db;
    std::unique_ptr<LockTrace> m_lockTrace;
    QRandomGenerator m_random;
    int m_thinkMs;
    TDataModule1 m_dm;
    OperatorPrompt m_prompt;
    int m_serial = 0;
};

int runWorkstation(const QStringList &args)
{
    const int index = optionInt(args, u"worker"_s, 0);
    const int seconds = optionInt(args, u"seconds"_s, 60);
    const int think = optionInt(args, u"think-ms"_s, 20);
    const quint64 seed = quint64(optionInt(args, u"seed"_s, 1)) * 7919u + quint64(index);
    try {
        std::unique_ptr<Db> db;
        if (args.contains(u"--sqlite"_s))
            db = Db::openSqlite(optionText(args, u"sqlite"_s));
        else
            db = Db::openPostgres(PgParams::fromConnInfo(optionText(args, u"pg"_s)));
        Workstation ws(index, std::move(db), seed, think, optionInt(args, u"busy-poll-ms"_s, 0));
        ws.run(seconds);
    } catch (const DbError &e) {
        std::fprintf(stderr, "workstation %d: %s\n", index + 1, qPrintable(e.message()));
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "workstation %d: %s\n", index + 1, e.what());
        return 2;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The coordinator: the databases, their seed, the workstations and the checks.

// The columns a locked month keeps as it was locked: the row, the employee's
// number, every item and the lock. The identity columns are the cascade's.
QString frozenChecksum(Db &db)
{
    QStringList columns{u"[编号]"_s, u"[员工编号]"_s};
    for (int n = 1; n <= 60; ++n)
        columns << u"[工资%1]"_s.arg(n);
    columns << u"[锁定]"_s;
    const Rows rows = db.query(u"select %1 from [工资管理] where [工资帐套]=? and [所属月份]=? order by [编号]"_s
                                   .arg(columns.join(QLatin1Char(','))),
                               {kSet, kFrozenMonth});
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QVariantList &r : rows.data) {
        QStringList cells;
        cells << r.at(0).toString() << r.at(1).toString();
        for (int c = 2; c < 62; ++c)
            cells << QString::number(r.at(c).toDouble(), 'f', 4);
        cells << (r.at(62).toBool() ? u"1"_s : u"0"_s);
        hash.addData(cells.join(QLatin1Char('|')).toUtf8());
        hash.addData("\n");
    }
    return QString::fromLatin1(hash.result().toHex()) + u" (%1 rows)"_s.arg(rows.size());
}

// What the tables held when the workstations started.
struct Baseline {
    int archive = 0;
    int leavers = 0;
    int rehires = 0;
    int transfers = 0;
    int issues = 0;
    QHash<QString, int> history; // table -> rows
    QHash<QString, double> stock; // item -> quantity
    QString frozen;
};

int count(Db &db, const QString &table)
{
    return db.scalar(u"select count(*) from [%1]"_s.arg(table)).toInt();
}

QHash<QString, double> stockOf(Db &db)
{
    QHash<QString, double> out;
    const Rows rows = db.query(u"select [物品编号],[数量] from [物品管理]"_s);
    for (const QVariantList &r : rows.data)
        out.insert(r.at(0).toString(), r.at(1).toDouble());
    return out;
}

// Linked rows carrying the identity the way the program files them.
const QStringList kSeededLinkTables = {u"学习经历"_s, u"社会关系"_s, u"工作经历"_s, u"奖励处分"_s, u"职称评定"_s,
                                       u"培训管理"_s, u"奖惩管理"_s, u"考核管理"_s, u"证照管理"_s, u"考勤信息"_s,
                                       u"计件工资档案"_s, u"计时工资档案"_s, u"提成工资档案"_s};

// The company, its salary set with its months, an attendance month and the
// office items.
Baseline seed(Db &db, int employees, int workstations)
{
    addCompanyDepartments(db);
    fillCompany(db, employees);
    {
        Transaction tx(db);
        // Varied base pay, and ID numbers that are all different.
        db.exec(u"update [人事档案] set [基本工资]=3000+[年龄]*97,[身份证号]='1101011980'||[编号]||'00'"_s);
        for (const QString &table : kSeededLinkTables) {
            const bool job = JobLinkedTables.contains(table);
            db.exec(u"insert into [%1] ([员工编号],[员工姓名],[所属部门]%2) select [编号],[姓名],[所属部门]%3 from [人事档案] "
                      "order by [编号]"_s
                        .arg(table, job ? u",[职务],[身份证号]"_s : QString(), job ? u",[职务],[身份证号]"_s : QString()));
        }
        db.exec(u"insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[职务],[身份证号],[合同编号],[合同名称],[合同类型],"
                  "[是否转正],[合同状态],[签约时间],[生效时间],[到期时间]) select [编号],[姓名],[所属部门],[职务],[身份证号],"
                  "'HT'||[编号],'劳动合同','固定期限','是','生效','2023-01-01','2023-01-01','2026-12-31' from [人事档案] "
                  "order by [编号]"_s);
        db.exec(u"insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[职务],[身份证号],[保险类型],[保险状态],[个人支付金额]) "
                  "select [编号],[姓名],[所属部门],[职务],[身份证号],'养老保险','投保中',[基本工资]*0.08 from [人事档案] "
                  "order by [编号]"_s);
        // Automatic numbers go on after the seeded ones.
        if (db.exec(u"update [系统信息] set [编号宽度]=6,[编号值]=?,[前置字符]='',[后置字符]=''"_s, {employees + 1}) == 0)
            db.exec(u"insert into [系统信息] ([编号宽度],[编号值],[前置字符],[后置字符]) values (6,?,'','')"_s, {employees + 1});
        for (int i = 0; i < kItems.size(); ++i) {
            db.exec(u"insert into [物品管理] ([物品编号],[物品名称],[物品类型],[单价],[数量],[金额],[登记日期],[计算库存]) "
                      "values (?,?,'办公用品',10,?,?,'2024-01-01','是')"_s,
                    {kItems.at(i), u"物品"_s + kItems.at(i), kItemStock, kItemStock * 10});
        }

        // Years of service for the seniority pay the set reads from the archive.
        db.exec(u"update [人事档案] set [本单位工龄]=[年龄]%15"_s);

        // The salary set: two typed items, a seniority pay from the archive,
        // a deduction for leave and an overtime pay from the month's
        // attendance, a chain of totals and the income tax.
        db.exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {kSet, false});
        const struct {
            int number;
            const char *name;
            const char *formula;
            const char *interface;
        } items[] = {
            {1, "基本工资", nullptr, "无"},
            {2, "岗位工资", nullptr, "无"},
            {3, "工龄工资", "本单位工龄*50", "无"},
            {4, "事假扣款", "工资1/21.75*考勤1", "无"},
            {5, "加班工资", "工资1/21.75/8*考勤3*1.5", "无"},
            {6, "应发合计", "工资1+工资2+工资3+工资5-工资4", "无"},
            {7, "养老保险", "round(工资6*0.08,2)", "无"},
            {8, "应税所得", "工资6-工资7", "无"},
            {9, "个人所得税", "工资8", "个人所得税"},
            {10, "实发工资", "工资8-工资9", "无"},
            {11, "实发取整", "round(工资10,0)", "无"},
        };
        for (const auto &item : items) {
            const qint64 id = db.insertReturningKey(
                u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
                  "values (?,?,?,2,70,?,?)"_s,
                {kSet, item.number, QString::fromUtf8(item.name), true, QString::fromUtf8(item.interface)}, u"id"_s);
            if (item.formula)
                db.exec(u"insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件]) values (?,?,?,'','')"_s,
                        {id, QString::fromUtf8(item.formula), QString::fromUtf8(item.formula)});
        }
        db.exec(u"delete from [个人所得税]"_s);
        const double brackets[][5] = {{1, 0, 3000, 3, 0},          {2, 3000, 12000, 10, 210},   {3, 12000, 25000, 20, 1410},
                                      {4, 25000, 35000, 25, 2660}, {5, 35000, 55000, 30, 4410}, {6, 55000, 80000, 35, 7160},
                                      {7, 80000, 1e8, 45, 15160}};
        for (const auto &b : brackets)
            db.exec(u"insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (?,?,?,?,?)"_s,
                    {int(b[0]), b[1], b[2], b[3], b[4]});
        db.exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) select ?,[编号],[姓名],[所属部门] "
                  "from [人事档案] order by [编号]"_s,
                {kSet});
        tx.commit();
    }

    // The months: the frozen one, the shared one, one per workstation, each
    // with its attendance month, created as the program creates them.
    QStringList months{kFrozenMonth, kSharedMonth};
    for (int w = 0; w < workstations; ++w)
        months << ownMonth(w);
    for (const QString &month : months) {
        if (!SalaryMonths::create(db, kSet, month).value_or(0))
            throw std::runtime_error("the salary month was not created");
        if (!AttendanceMonths::create(db, month, kRoot).value_or(0))
            throw std::runtime_error("the attendance month was not created");
    }
    {
        Transaction tx(db);
        db.exec(u"update [工资管理] set [工资1]=(select a.[基本工资] from [人事档案] a where a.[编号]=[工资管理].[员工编号]),"
                  "[工资2]=1000+([编号]%7)*250 where [工资帐套]=?"_s,
                {kSet});
        // The attendance as entered: days of leave, sick leave, overtime
        // hours, night shifts and late arrivals.
        db.exec(u"update [考勤管理] set [考勤1]=(select a.[年龄]%4*0.5 from [人事档案] a where a.[编号]=[考勤管理].[员工编号]),"
                  "[考勤2]=[编号]%3,[考勤3]=[编号]%11*2,[考勤4]=[编号]%6,[考勤5]=[编号]%5"_s);
        tx.commit();
    }
    SalaryCalculation::run(db, kSet, kFrozenMonth, kThreshold);
    SalaryMonths::table(kSet).setLocked(db, kFrozenMonth, true);

    Baseline b;
    b.archive = count(db, u"人事档案"_s);
    b.leavers = count(db, u"员工离职"_s);
    b.rehires = count(db, u"员工复职"_s);
    b.transfers = count(db, u"员工调动"_s);
    b.issues = count(db, u"物品领用"_s);
    for (const QString &t : kHistoryTables)
        b.history.insert(t, count(db, t));
    b.stock = stockOf(db);
    b.frozen = frozenChecksum(db);
    return b;
}

// One database under load.
struct Target {
    Engine engine = Engine::Sqlite;
    int workstations = 0;
    QString workerConnection; // --pg CONNINFO or --sqlite FILE
    PgParams pg;
    std::unique_ptr<QTemporaryDir> dir;
    QString file;
    std::unique_ptr<Db> db;
    Baseline baseline;
    double seedMs = 0;
};

// One action as a workstation reported it.
struct Action {
    int ws = 0;
    QString kind;
    QString result;
    QString failureClass;
    QString message;
    QStringList shown;
    double ms = 0;
    double t0 = 0;                     // its start on the monotonic clock
    double lockWaitMs = 0;             // local file: in BEGIN IMMEDIATE
    double commitMs = 0;               // local file: its longest COMMIT
    QList<std::pair<double, double>> holds; // local file: when it held the write lock
    QJsonObject effect;

    double longestHold() const
    {
        double longest = 0;
        for (const auto &[from, to] : holds)
            longest = std::max(longest, to - from);
        return longest;
    }
};

struct WorkerRun {
    Target *target = nullptr;
    int index = 0;
    QProcess *process = nullptr;
    QByteArray out;
    QByteArray err;
};

void prepare(Target &t, const PgParams &admin, int employees)
{
    QElapsedTimer clock;
    clock.start();
    if (t.engine == Engine::Postgres) {
        t.pg = admin;
        t.pg.database = u"korvan_load_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
        if (!createPgDatabaseIfMissing(t.pg))
            throw std::runtime_error("the load database exists already");
        t.db = Db::openPostgres(t.pg);
        createDatabase(*t.db);
    } else {
        t.dir = std::make_unique<QTemporaryDir>();
        t.file = t.dir->filePath(u"load.db"_s);
        t.db = Db::openSqlite(t.file, true);
        createDatabase(*t.db);
    }
    // No VACUUM and no ANALYZE: the engines plan as on the user's database.
    t.baseline = seed(*t.db, employees, t.workstations);
    t.seedMs = msSince(clock);
}

// ---------------------------------------------------------------------------
// The checks.

struct Check {
    QString name;
    bool pass = true;
    QStringList details = {};
};

void fail(Check &c, const QString &detail)
{
    c.pass = false;
    c.details << detail;
}

QString rowText(const QVariantList &row)
{
    QStringList cells;
    for (const QVariant &v : row)
        cells << (v.isNull() ? u"NULL"_s : v.toString());
    return cells.join(u" | "_s);
}

// Runs `sql`; every row it lists is a fault, reported with the statement.
void expectNoRows(Db &db, Check &c, const QString &what, const QString &sql, const QVariantList &binds = {})
{
    const Rows rows = db.query(sql, binds);
    if (rows.isEmpty())
        return;
    QStringList samples;
    for (qsizetype i = 0; i < rows.size() && i < 5; ++i)
        samples << u"      "_s + rowText(rows.data.at(i));
    fail(c, u"%1: %2 rows\n    SQL: %3\n%4"_s.arg(what).arg(rows.size()).arg(sql, samples.join(QLatin1Char('\n'))));
}

QList<Check> verify(Target &t, const QList<Action> &actions)
{
    Db &db = *t.db;
    const Baseline &b = t.baseline;
    QList<Check> checks;
    const QString falseLit = db.dialect().boolLiteral(false);

    auto ok = [&](const QString &kind) {
        QList<const Action *> out;
        for (const Action &a : actions) {
            if (a.kind == kind && a.result == u"ok"_s)
                out << &a;
        }
        return out;
    };

    {
        Check c{u"员工编号唯一"_s};
        expectNoRows(db, c, u"archive number twice"_s, u"select [编号],count(*) from [人事档案] group by [编号] having count(*)>1"_s);
        expectNoRows(db, c, u"number both in the archive and among the leavers"_s,
                     u"select a.[编号],a.[姓名],l.[姓名],l.[离职时间] from [人事档案] a join [员工离职] l on l.[编号]=a.[编号]"_s);
        expectNoRows(db, c, u"leaver number twice"_s,
                     u"select [编号],count(*) from [员工离职] group by [编号] having count(*)>1"_s);
        QHash<QString, int> added;
        for (const Action *a : ok(u"新员工"_s))
            ++added[a->effect.value(u"number"_s).toString()];
        QStringList twice;
        for (auto it = added.cbegin(); it != added.cend(); ++it) {
            if (it.value() > 1)
                twice << it.key();
        }
        if (!twice.isEmpty())
            fail(c, u"numbers reported added by more than one save: %1"_s.arg(twice.join(u", "_s)));
        checks << c;
    }

    {
        Check c{u"级联完整"_s};
        for (const QString &table : EmployeeLinkedTables) {
            const bool transfers = table == u"员工调动"_s;
            QString differs = u"coalesce(t.[员工姓名],'')<>coalesce(a.[姓名],'')"_s;
            QString shown = u"t.[员工姓名],a.[姓名]"_s;
            if (!transfers) {
                differs += u" or coalesce(t.[所属部门],'')<>coalesce(a.[所属部门],'')"_s;
                shown += u",t.[所属部门],a.[所属部门]"_s;
            }
            if (JobLinkedTables.contains(table)) {
                differs += u" or coalesce(t.[职务],'')<>coalesce(a.[职务],'')"_s;
                shown += u",t.[职务],a.[职务]"_s;
            }
            expectNoRows(db, c, u"[%1] rows differing from the archive"_s.arg(table),
                         u"select t.[员工编号],%1 from [%2] t join [人事档案] a on a.[编号]=t.[员工编号] where %3 order by t.[员工编号]"_s
                             .arg(shown, table, differs));
        }
        checks << c;
    }

    {
        Check c{u"无孤立行"_s};
        for (const QString &table : EmployeeLinkedTables) {
            expectNoRows(db, c, u"[%1] rows of an employee neither in the archive nor among the leavers"_s.arg(table),
                         u"select distinct t.[员工编号],t.[员工姓名] from [%1] t where not exists (select 1 from [人事档案] a "
                           "where a.[编号]=t.[员工编号] and coalesce(a.[姓名],'')=coalesce(t.[员工姓名],'')) and not exists "
                           "(select 1 from [员工离职] l where l.[编号]=t.[员工编号] and coalesce(l.[姓名],'')=coalesce(t.[员工姓名],'')) "
                           "order by t.[员工编号]"_s
                             .arg(table));
        }
        checks << c;
    }

    {
        Check c{u"月份行不重复"_s};
        expectNoRows(db, c, u"[工资管理] row twice"_s,
                     u"select [工资帐套],[所属月份],[员工编号],count(*) from [工资管理] group by [工资帐套],[所属月份],[员工编号] "
                       "having count(*)>1"_s);
        expectNoRows(db, c, u"[考勤管理] row twice"_s,
                     u"select [所属月份],[员工编号],count(*) from [考勤管理] group by [所属月份],[员工编号] having count(*)>1"_s);
        for (const QString &kind : {u"新建工资月份"_s, u"新建考勤月份"_s}) {
            QHash<QString, int> created;
            for (const Action *a : ok(kind))
                ++created[a->effect.value(u"month"_s).toString()];
            for (auto it = created.cbegin(); it != created.cend(); ++it) {
                if (it.value() > 1)
                    fail(c, u"%1 %2 created %3 times"_s.arg(kind, it.key()).arg(it.value()));
            }
        }
        checks << c;
    }

    {
        Check c{u"锁定月份不变"_s};
        const QString now = frozenChecksum(db);
        if (now != b.frozen)
            fail(c, u"checksum of [工资管理] %1 %2 was %3, is %4"_s.arg(kSet, kFrozenMonth, b.frozen, now));
        expectNoRows(db, c, u"unlocked rows of the frozen month"_s,
                     u"select [员工编号],[锁定] from [工资管理] where [工资帐套]=? and [所属月份]=? and coalesce([锁定],%1)=%1"_s
                         .arg(falseLit),
                     {kSet, kFrozenMonth});
        const int ran = int(ok(u"工资计算锁定月份"_s).size());
        if (ran > 0)
            fail(c, u"工资计算 ran %1 times on the locked month"_s.arg(ran));
        checks << c;
    }

    {
        Check c{u"共享月份锁一致"_s};
        const Rows locks = db.query(u"select coalesce([锁定],%1),count(*) from [工资管理] where [工资帐套]=? and [所属月份]=? "
                                      "group by coalesce([锁定],%1)"_s
                                        .arg(falseLit),
                                    {kSet, kSharedMonth});
        if (locks.size() > 1) {
            QStringList parts;
            for (const QVariantList &r : locks.data)
                parts << u"锁定=%1: %2 rows"_s.arg(r.at(0).toString(), r.at(1).toString());
            fail(c, u"the shared month's rows differ in their lock: %1"_s.arg(parts.join(u"; "_s)));
        }
        checks << c;
    }

    {
        Check c{u"成功数与行数一致"_s};
        const int archive = count(db, u"人事档案"_s);
        const int leavers = count(db, u"员工离职"_s);
        const int added = int(ok(u"新员工"_s).size());
        if (archive + leavers - b.archive - b.leavers != added) {
            fail(c, u"新员工: %1 saved, archive+leavers grew by %2 (archive %3 -> %4, leavers %5 -> %6)"_s
                        .arg(added)
                        .arg(archive + leavers - b.archive - b.leavers)
                        .arg(b.archive)
                        .arg(archive)
                        .arg(b.leavers)
                        .arg(leavers));
        }
        QStringList missing;
        for (const Action *a : ok(u"新员工"_s)) {
            const QString n = a->effect.value(u"number"_s).toString();
            if (!db.scalar(u"select count(*) from [人事档案] where [编号]=?"_s, {n}).toInt()
                && !db.scalar(u"select count(*) from [员工离职] where [编号]=?"_s, {n}).toInt())
                missing << n;
        }
        if (!missing.isEmpty())
            fail(c, u"新员工 numbers saved but nowhere: %1"_s.arg(missing.join(u", "_s)));

        const int resigned = int(ok(u"员工离职"_s).size());
        const int rehired = int(ok(u"员工复职"_s).size());
        if (leavers - b.leavers != resigned - rehired)
            fail(c, u"员工离职 %1 - 员工复职 %2, but the leavers grew by %3"_s.arg(resigned).arg(rehired).arg(leavers - b.leavers));
        const int rehireRows = count(db, u"员工复职"_s) - b.rehires;
        if (rehireRows != rehired)
            fail(c, u"员工复职 %1 committed, [员工复职] grew by %2"_s.arg(rehired).arg(rehireRows));

        const int transfers = int(ok(u"员工调动"_s).size());
        const int transferRows = count(db, u"员工调动"_s) - b.transfers;
        if (transferRows != transfers)
            fail(c, u"员工调动 %1 committed, [员工调动] grew by %2"_s.arg(transfers).arg(transferRows));

        QHash<QString, int> historyRows;
        for (const Action *a : ok(u"批量添加"_s))
            historyRows[a->effect.value(u"table"_s).toString()] += a->effect.value(u"rows"_s).toInt();
        for (const QString &table : kHistoryTables) {
            const int grew = count(db, table) - b.history.value(table);
            if (grew != historyRows.value(table))
                fail(c, u"批量添加 %1 rows into [%2], the table grew by %3"_s.arg(historyRows.value(table)).arg(table).arg(grew));
        }

        QHash<QString, double> issued;
        int issueRows = 0;
        for (const Action *a : ok(u"物品领用"_s)) {
            issued[a->effect.value(u"item"_s).toString()] += a->effect.value(u"quantity"_s).toDouble();
            issueRows += a->effect.value(u"rows"_s).toInt();
        }
        const int grewIssues = count(db, u"物品领用"_s) - b.issues;
        if (grewIssues != issueRows)
            fail(c, u"物品领用 %1 rows committed, [物品领用] grew by %2"_s.arg(issueRows).arg(grewIssues));
        const QHash<QString, double> stock = stockOf(db);
        for (const QString &item : kItems) {
            const double drop = b.stock.value(item) - stock.value(item);
            if (std::abs(drop - issued.value(item)) > 1e-6)
                fail(c, u"item %1: %2 issued, the stock fell by %3"_s.arg(item).arg(issued.value(item)).arg(drop));
            const double rowsQuantity = db.scalar(u"select coalesce(sum([领用数量]),0) from [物品领用] where [物品编号]=?"_s, {item}).toDouble();
            if (std::abs(rowsQuantity - drop) > 1e-6)
                fail(c, u"item %1: issue rows hold %2, the stock fell by %3"_s.arg(item).arg(rowsQuantity).arg(drop));
        }
        checks << c;
    }
    return checks;
}

// ---------------------------------------------------------------------------
// The report.

// `text` followed by spaces to `width` columns of a terminal, a Chinese
// character taking two.
QByteArray padded(const QString &text, int width)
{
    int columns = 0;
    for (const QChar c : text)
        columns += c.unicode() >= 0x2E80 ? 2 : 1;
    return (text + QString(std::max(0, width - columns), QLatin1Char(' '))).toUtf8();
}

// The slowest 工资计算 the load should see.
constexpr double kCalculationTargetMs = 1000;

// An action that waited out the busy timeout: as long as the timeout, or
// failed on the locked file (the engine's text or the program's words for it).
bool waitedOutBusyTimeout(const Action &a)
{
    if (a.ms >= kBusyTimeoutMs || a.failureClass == u"locked"_s)
        return true;
    QStringList texts = a.shown;
    texts << a.message;
    return std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) {
        return text.contains(u"database is locked"_s, Qt::CaseInsensitive) || text.contains(u"正被其他用户或程序锁定"_s);
    });
}

// Local file: who held the write lock while `waiter` waited for it in its
// BEGIN IMMEDIATE (the time up to its first hold), and how long the lock was
// free meanwhile without `waiter` taking it.
void printLockDuringWait(const Action &waiter, const QList<Action> &actions)
{
    if (waiter.holds.isEmpty() || waiter.lockWaitMs <= 0)
        return;
    const double to = waiter.holds.first().first;
    const double from = to - waiter.lockWaitMs;
    QList<std::pair<double, double>> held;
    const Action *longestBy = nullptr;
    double longest = 0;
    for (const Action &a : actions) {
        if (a.ws == waiter.ws)
            continue;
        for (const auto &[start, end] : a.holds) {
            if (end <= from || start >= to)
                continue;
            held.append({std::max(start, from), std::min(end, to)});
            if (end - start > longest) {
                longest = end - start;
                longestBy = &a;
            }
        }
    }
    std::sort(held.begin(), held.end());
    double busy = 0, free = 0, longestGap = 0, at = from;
    int gaps = 0;
    for (const auto &[start, end] : held) {
        if (start > at) {
            free += start - at;
            longestGap = std::max(longestGap, start - at);
            ++gaps;
        }
        busy += std::max(0.0, end - std::max(start, at));
        at = std::max(at, end);
    }
    if (to > at) {
        free += to - at;
        longestGap = std::max(longestGap, to - at);
        ++gaps;
    }
    std::printf("  while it waited %.1f ms for the write lock, the other workstations held it %lld times for %.1f ms in all "
                "(%.0f%%)",
                waiter.lockWaitMs, static_cast<long long>(held.size()), busy, 100 * busy / waiter.lockWaitMs);
    if (longestBy)
        std::printf(", the longest hold %.1f ms (%s of workstation %d)", longest, qPrintable(longestBy->kind), longestBy->ws + 1);
    std::printf(";\n  the lock was free %.1f ms in %d gaps, the longest gap %.1f ms, and the waiting connection did not take it\n",
                free, gaps, longestGap);
}

// The plan the engine chooses for the 工资计算 statement of the shared month
// on the loaded database, one line per step.
QStringList calculationPlan(Db &db)
{
    QString sql = SalaryCalculation::statement(db, kSet, kThreshold);
    QStringList plan;
    if (db.engine() == Engine::Sqlite) {
        for (const QVariantList &row : db.query(u"explain query plan "_s + sql, {kSet, kSharedMonth}).data)
            plan << row.last().toString();
        return plan;
    }
    // The server explains no prepared statement: a function explains the
    // statement with its values written in.
    for (const QString &value : {kSet, kSharedMonth})
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, sqlQuote(value));
    db.execRaw(u"create or replace function pg_temp.load_plan(q text) returns setof text language plpgsql as $$ "
                 "declare line text; begin for line in execute 'explain ' || q loop return next line; end loop; end $$"_s);
    for (const QVariantList &row : db.query(u"select * from pg_temp.load_plan(?)"_s, {db.translate(sql)}).data)
        plan << row.first().toString();
    return plan;
}

// A message with its numbers and employee names folded, so that messages of
// one kind group together.
QString messageShape(const QString &message)
{
    QString s = message;
    s.replace(QRegularExpression(u"\\d+"_s), u"#"_s);
    return s.left(160);
}

void printSummary(const Target &t, const QList<Action> &actions, double wallSeconds)
{
    const QString engine = engineName(t.engine);
    std::printf("\n==================== %s: %d workstations, %.1f s ====================\n", qPrintable(engine),
                t.workstations, wallSeconds);
    std::printf("seeded in %.0f ms\n", t.seedMs);
    std::printf("actions: %lld  (%.1f per second)\n", static_cast<long long>(actions.size()), double(actions.size()) / wallSeconds);

    // Per kind of action: its count, outcomes, median and slowest time, and
    // how many waited out the busy timeout.
    struct PerKind {
        int ok = 0, refused = 0, error = 0, busy = 0;
        QList<double> ms;
    };
    QMap<QString, PerKind> kinds;
    const Action *slowest = nullptr;
    for (const Action &a : actions) {
        PerKind &k = kinds[a.kind];
        (a.result == u"ok"_s ? k.ok : a.result == u"refused"_s ? k.refused : k.error)++;
        k.ms << a.ms;
        if (waitedOutBusyTimeout(a))
            ++k.busy;
        if (!slowest || a.ms > slowest->ms)
            slowest = &a;
    }
    std::printf("%s %6s %6s %7s %6s %9s %9s %6s\n", padded(u"action"_s, 18).constData(), "count", "ok", "refused", "error", "median ms", "max ms",
                "busy");
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        const PerKind &k = it.value();
        QList<double> ms = k.ms;
        std::sort(ms.begin(), ms.end());
        const qsizetype n = ms.size();
        const double median = n % 2 ? ms.at(n / 2) : (ms.at(n / 2 - 1) + ms.at(n / 2)) / 2;
        std::printf("%s %6lld %6d %7d %6d %9.1f %9.1f %6d\n", padded(it.key(), 18).constData(), static_cast<long long>(n), k.ok,
                    k.refused, k.error, median, ms.last(), k.busy);
    }
    std::printf("(failures = refused + error; busy = waited out the busy timeout, see below)\n");
    if (t.engine == Engine::Sqlite) {
        // How long each kind waited for the write lock and held it.
        std::printf("write lock on the local file, per action:\n");
        std::printf("%s %9s %9s %9s %9s %9s\n", padded(u"action"_s, 18).constData(), "wait med", "wait max", "hold med",
                    "hold max", "commit max");
        QMap<QString, QList<const Action *>> byKind;
        for (const Action &a : actions)
            byKind[a.kind] << &a;
        const auto median = [](QList<double> v) {
            if (v.isEmpty())
                return 0.0;
            std::sort(v.begin(), v.end());
            return v.size() % 2 ? v.at(v.size() / 2) : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
        };
        const Action *longestHolder = nullptr;
        for (auto it = byKind.cbegin(); it != byKind.cend(); ++it) {
            QList<double> waits, holds;
            double commit = 0;
            for (const Action *a : it.value()) {
                waits << a->lockWaitMs;
                if (!a->holds.isEmpty())
                    holds << a->longestHold();
                commit = std::max(commit, a->commitMs);
                if (!longestHolder || a->longestHold() > longestHolder->longestHold())
                    longestHolder = a;
            }
            const double waitMax = waits.isEmpty() ? 0 : *std::max_element(waits.cbegin(), waits.cend());
            const double holdMax = holds.isEmpty() ? 0 : *std::max_element(holds.cbegin(), holds.cend());
            std::printf("%s %9.1f %9.1f %9.1f %9.1f %9.1f\n", padded(it.key(), 18).constData(), median(waits), waitMax,
                        median(holds), holdMax, commit);
        }
        if (longestHolder)
            std::printf("longest hold of the write lock: %.1f ms, %s of workstation %d\n", longestHolder->longestHold(),
                        qPrintable(longestHolder->kind), longestHolder->ws + 1);
    }
    if (slowest)
        std::printf("slowest action: %s, %.1f ms (workstation %d, %s)\n", qPrintable(slowest->kind), slowest->ms, slowest->ws + 1,
                    qPrintable(slowest->result));

    // Every action that waited as long as the local file's busy timeout or
    // failed on the locked file. On the server there is no busy timeout; an
    // action as long as it is listed all the same.
    QList<const Action *> busy;
    for (const Action &a : actions) {
        if (waitedOutBusyTimeout(a))
            busy << &a;
    }
    std::printf("actions that waited out the %.0f ms busy timeout: %lld%s\n", kBusyTimeoutMs, static_cast<long long>(busy.size()),
                busy.isEmpty() ? " (none)" : "");
    for (const Action *a : std::as_const(busy))
        std::printf("  %s, workstation %d, %.1f ms, %s%s%s\n", qPrintable(a->kind), a->ws + 1, a->ms, qPrintable(a->result),
                    a->message.isEmpty() ? "" : ": ", qPrintable(a->message.left(160).replace(QLatin1Char('\n'), u" / "_s)));

    // The slowest 工资计算 that ran, with its wait for the write transaction
    // and the time it held it.
    const Action *slowestRun = nullptr;
    double longestHold = 0;
    int runs = 0;
    for (const Action &a : actions) {
        if (!a.kind.startsWith(u"工资计算"_s) || a.result != u"ok"_s)
            continue;
        ++runs;
        longestHold = std::max(longestHold, a.effect.value(u"heldMs"_s).toDouble());
        if (!slowestRun || a.ms > slowestRun->ms)
            slowestRun = &a;
    }
    if (slowestRun) {
        std::printf("slowest 工资计算 (of %d runs): %.1f ms, %s of workstation %d: %.1f ms until its transaction had begun and "
                    "found the month unlocked, then %.1f ms to run and commit; the longest run and commit of all %.1f ms\n",
                    runs, slowestRun->ms, qPrintable(slowestRun->effect.value(u"month"_s).toString()), slowestRun->ws + 1,
                    slowestRun->effect.value(u"waitMs"_s).toDouble(), slowestRun->effect.value(u"heldMs"_s).toDouble(), longestHold);
        if (t.engine == Engine::Sqlite)
            printLockDuringWait(*slowestRun, actions);
    } else
        std::printf("slowest 工资计算: no run completed\n");
    std::printf("target: no action waited out the busy timeout: %s\n", busy.isEmpty() ? "MET" : "MISSED");
    std::printf("target: slowest 工资计算 under %.0f ms: %s\n", kCalculationTargetMs,
                slowestRun && slowestRun->ms < kCalculationTargetMs ? "MET" : "MISSED");

    // Failures and refusals by action, outcome and message.
    struct Group {
        int count = 0;
        QString sample;
    };
    QMap<QString, Group> groups;
    for (const Action &a : actions) {
        if (a.result == u"ok"_s)
            continue;
        Group &g = groups[u"%1 %2%3: %4"_s
                              .arg(a.result, a.kind, a.failureClass.isEmpty() ? QString() : u" ["_s + a.failureClass + u"]"_s,
                                   messageShape(a.message))];
        if (g.count++ == 0)
            g.sample = a.message;
    }
    std::printf("refusals and errors by kind:\n");
    if (groups.isEmpty())
        std::printf("  none\n");
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QString key = it.key();
        std::printf("  %5d x %s\n          sample: %s\n", it.value().count, qPrintable(key.section(u": "_s, 0, 0)),
                    qPrintable(it.value().sample));
    }

    // Engine text that reached the operator.
    QMap<QString, Group> raw;
    for (const Action &a : actions) {
        QStringList texts = a.shown;
        if (!a.message.isEmpty())
            texts << a.message;
        texts.removeDuplicates();
        for (const QString &text : texts) {
            if (!looksRaw(text))
                continue;
            Group &g = raw[a.kind + u": "_s + messageShape(text)];
            if (g.count++ == 0)
                g.sample = text;
        }
    }
    std::printf("raw engine text shown: %s\n", raw.isEmpty() ? "none" : "");
    for (auto it = raw.cbegin(); it != raw.cend(); ++it)
        std::printf("  %5d x %s\n          sample: %s\n", it.value().count, qPrintable(it.key().section(u": "_s, 0, 0)),
                    qPrintable(it.value().sample));

    if (t.engine == Engine::Sqlite) {
        QMap<QString, Group> early;
        for (const Action &a : actions) {
            if (a.result != u"error"_s || a.ms >= kBusyTimeoutMs)
                continue;
            Group &g = early[a.kind + u": "_s + messageShape(a.message)];
            if (g.count++ == 0)
                g.sample = u"%1 (after %2 ms)"_s.arg(a.message).arg(a.ms, 0, 'f', 1);
        }
        std::printf("failures on the local file before the %.0f ms busy timeout: %s\n", kBusyTimeoutMs, early.isEmpty() ? "none" : "");
        for (auto it = early.cbegin(); it != early.cend(); ++it)
            std::printf("  %5d x %s\n          sample: %s\n", it.value().count, qPrintable(it.key().section(u": "_s, 0, 0)),
                        qPrintable(it.value().sample));
    }
    std::fflush(stdout);
}

QList<Action> parseActions(const WorkerRun &run, QStringList &faults)
{
    QList<Action> out;
    for (const QByteArray &line : run.out.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        if (!doc.isObject()) {
            faults << u"workstation %1 printed an unreadable line: %2"_s.arg(run.index + 1).arg(QString::fromUtf8(line.left(200)));
            continue;
        }
        const QJsonObject o = doc.object();
        Action a;
        a.ws = o.value(u"ws"_s).toInt();
        a.kind = o.value(u"kind"_s).toString();
        a.result = o.value(u"result"_s).toString();
        a.failureClass = o.value(u"class"_s).toString();
        a.message = o.value(u"message"_s).toString();
        for (const QJsonValue &v : o.value(u"shown"_s).toArray())
            a.shown << v.toString();
        a.ms = o.value(u"ms"_s).toDouble();
        a.t0 = o.value(u"t0"_s).toDouble();
        a.lockWaitMs = o.value(u"lockWaitMs"_s).toDouble();
        a.commitMs = o.value(u"commitMs"_s).toDouble();
        for (const QJsonValue &h : o.value(u"holds"_s).toArray())
            a.holds.append({h.toArray().at(0).toDouble(), h.toArray().at(1).toDouble()});
        a.effect = o.value(u"effect"_s).toObject();
        out << a;
    }
    return out;
}

void dropTarget(Target &t, const PgParams &admin, bool keep)
{
    t.db.reset();
    if (keep) {
        std::printf("kept: %s\n", qPrintable(t.engine == Engine::Sqlite ? t.file : t.pg.database));
        if (t.dir)
            t.dir->setAutoRemove(false);
        return;
    }
    if (t.engine != Engine::Postgres)
        return;
    try {
        auto server = Db::openPostgres(admin);
        server->execRaw(u"drop database if exists %1 with (force)"_s.arg(t.pg.database));
    } catch (const DbError &e) {
        std::fprintf(stderr, "the load database %s was not dropped: %s\n", qPrintable(t.pg.database), qPrintable(e.message()));
    }
}

int coordinate(const QStringList &args)
{
    const QString pgInfo = optionText(args, u"pg"_s);
    const int serverCount = pgInfo.isEmpty() ? 0 : optionInt(args, u"server-workstations"_s, 10);
    const int fileCount = optionInt(args, u"file-workstations"_s, 2);
    const int seconds = optionInt(args, u"seconds"_s, 120);
    const int employees = optionInt(args, u"employees"_s, 5000);
    const int think = optionInt(args, u"think-ms"_s, 20);
    const int busyPoll = optionInt(args, u"busy-poll-ms"_s, 0);
    const int seed = optionInt(args, u"seed"_s, int(QDateTime::currentSecsSinceEpoch() % 100000));
    const bool keep = args.contains(u"--keep"_s);
    const PgParams admin = PgParams::fromConnInfo(pgInfo);

    std::vector<std::unique_ptr<Target>> targets;
    if (serverCount > 0) {
        auto t = std::make_unique<Target>();
        t->engine = Engine::Postgres;
        t->workstations = serverCount;
        targets.push_back(std::move(t));
    }
    if (fileCount > 0) {
        auto t = std::make_unique<Target>();
        t->engine = Engine::Sqlite;
        t->workstations = fileCount;
        targets.push_back(std::move(t));
    }
    if (targets.empty()) {
        std::fprintf(stderr, "no workstations\n");
        return 2;
    }

    int exitCode = 0;
    try {
        for (auto &t : targets) {
            prepare(*t, admin, employees);
            t->workerConnection = t->engine == Engine::Postgres ? t->pg.connInfo() : t->file;
            std::printf("%s: %d employees seeded in %.0f ms (%s)\n", qPrintable(engineName(t->engine)), t->baseline.archive,
                        t->seedMs, qPrintable(t->engine == Engine::Postgres ? t->pg.database : t->file));
        }
        std::printf("starting %d server and %d file workstations for %d s (seed %d)\n", serverCount, fileCount, seconds, seed);
        if (busyPoll > 0)
            std::printf("the file workstations wait for the write lock trying every %d ms, not with SQLite's busy timeout\n",
                        busyPoll);
        std::fflush(stdout);

        // Every workstation at once, each a process with its own connection.
        std::vector<std::unique_ptr<WorkerRun>> runs;
        QEventLoop loop;
        int running = 0;
        QElapsedTimer wall;
        wall.start();
        for (auto &t : targets) {
            for (int w = 0; w < t->workstations; ++w) {
                auto run = std::make_unique<WorkerRun>();
                run->target = t.get();
                run->index = w;
                run->process = new QProcess(&loop);
                QProcess *p = run->process;
                WorkerRun *r = run.get();
                QObject::connect(p, &QProcess::readyReadStandardOutput, [p, r] { r->out += p->readAllStandardOutput(); });
                QObject::connect(p, &QProcess::readyReadStandardError, [p, r] { r->err += p->readAllStandardError(); });
                QObject::connect(p, &QProcess::finished, [&running, &loop, p, r] {
                    r->out += p->readAllStandardOutput();
                    r->err += p->readAllStandardError();
                    if (--running == 0)
                        loop.quit();
                });
                QStringList workerArgs{u"--worker"_s, QString::number(w), u"--seconds"_s, QString::number(seconds), u"--think-ms"_s,
                                       QString::number(think), u"--seed"_s, QString::number(seed),
                                       u"--busy-poll-ms"_s, QString::number(busyPoll)};
                workerArgs << (t->engine == Engine::Postgres ? u"--pg"_s : u"--sqlite"_s) << t->workerConnection;
                QObject::connect(p, &QProcess::errorOccurred, [&running, &loop, r](QProcess::ProcessError error) {
                    if (error != QProcess::FailedToStart)
                        return;
                    r->err += "the workstation process did not start";
                    if (--running == 0)
                        loop.quit();
                });
                ++running;
                p->start(QCoreApplication::applicationFilePath(), workerArgs);
                runs.push_back(std::move(run));
            }
        }
        loop.exec();
        const double wallSeconds = msSince(wall) / 1000;

        for (auto &t : targets) {
            QList<Action> actions;
            QStringList faults;
            for (auto &r : runs) {
                if (r->target != t.get())
                    continue;
                actions += parseActions(*r, faults);
                if (r->process->exitStatus() != QProcess::NormalExit || r->process->exitCode() != 0)
                    faults << u"workstation %1 ended with exit code %2: %3"_s
                                  .arg(r->index + 1)
                                  .arg(r->process->exitCode())
                                  .arg(QString::fromUtf8(r->err.right(500)));
                else if (!r->err.isEmpty())
                    std::fprintf(stderr, "workstation %d (%s) wrote: %s\n", r->index + 1, qPrintable(engineName(t->engine)),
                                 r->err.right(800).constData());
            }
            printSummary(*t, actions, wallSeconds);
            std::printf("plan of the 工资计算 statement on the loaded database:\n");
            for (const QString &line : calculationPlan(*t->db))
                std::printf("  %s\n", qPrintable(line));
            QList<Check> checks = verify(*t, actions);
            if (!faults.isEmpty())
                checks.prepend(Check{u"工作站正常结束"_s, false, faults});
            std::printf("invariants:\n");
            for (const Check &c : checks) {
                std::printf("  %s  %s\n", c.pass ? "PASS" : "FAIL", qPrintable(c.name));
                for (const QString &d : c.details)
                    std::printf("        %s\n", qPrintable(d));
                if (!c.pass)
                    exitCode = 1;
            }
            std::fflush(stdout);
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(e.purpose()), qPrintable(e.message()), qPrintable(e.sql()));
        exitCode = 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        exitCode = 2;
    }
    for (auto &t : targets)
        dropTarget(*t, admin, keep);
    return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(u"--worker"_s))
        return runWorkstation(args);
    return coordinate(args);
}
