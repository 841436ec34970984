// Many workstations at once on one database: each workstation is a process of
// its own with its own connection, doing what an office does all day (new
// employees, record saves with their identity cascade, batch adds, transfers,
// resignations and re-hires, item issues, 工资计算 and the month locks) for a
// given time. Afterwards the database is checked: unique numbers, complete
// cascades, no orphaned rows, no month row twice, the locked month untouched,
// the shared month's lock whole, and every success found in the tables.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/workstation_load
//       --pg "host=127.0.0.1 port=5432 user=postgres password=... dbname=postgres"
//       --server-workstations 10 --file-workstations 2 --seconds 120
//       [--employees 200] [--think-ms 20] [--seed N] [--keep]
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
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using S = QString;

// ---------------------------------------------------------------------------
// What every workstation and the coordinator agree on.

const S kSet = S("负载帐套");
const S kSharedMonth = S("2024-06");
const S kFrozenMonth = S("2024-01");
const S kThreshold = S("5000");
const S kRoot = S("总公司");
// Months nobody created at the start, 2026-01 .. 2027-12: the workstations
// race to create them.
const QStringList kRaceMonths = [] {
    QStringList months;
    for (int m = 0; m < 24; ++m)
        months << S("%1-%2").arg(2026 + m / 12).arg(m % 12 + 1, 2, 10, QLatin1Char('0'));
    return months;
}();
// The personal-history tables the batch adds write to.
const QStringList kHistoryTables = {S("学习经历"), S("工作经历")};
// Office items, all kept in stock.
const QStringList kItems = {S("WP01"), S("WP02"), S("WP03"), S("WP04"), S("WP05")};
constexpr double kItemStock = 1000000;
const QStringList kDepartments = {S("总公司\\销售部"), S("总公司\\生产部\\一车间"), S("总公司\\生产部\\二车间"),
                                  S("总公司\\财务部")};
const QStringList kPosts = {S("职员"), S("主管"), S("组长"), S("经理"), S("技术员")};
// The local file's wait for another writer (Db's busy timeout).
constexpr double kBusyTimeoutMs = 5000;

// The month a workstation calculates alone: 2025-01, 2025-02, ... (a year
// further on for each twelve).
S ownMonth(int workstation)
{
    return S("%1-%2").arg(2025 + workstation / 12).arg(workstation % 12 + 1, 2, 10, QLatin1Char('0'));
}

S operatorOf(int workstation)
{
    return S("站%1").arg(workstation + 1);
}

S engineName(Engine engine)
{
    return engine == Engine::Sqlite ? S("sqlite") : S("postgres");
}

// A message that looks like the engine's own text rather than the program's:
// an engine keyword, or two English words in a row.
bool looksRaw(const QString &text)
{
    static const QRegularExpression keywords(
        S("ERROR|deadlock|duplicate key|database is locked|violates|constraint|SQLSTATE|syntax|serializ|could not|"
          "unable to|QPSQL|QSQLITE|relation \"|column \"|no such|failed"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression words(S("[A-Za-z]{2,}[\\s,.:]+[A-Za-z]{2,}"));
    return keywords.match(text).hasMatch() || words.match(text).hasMatch();
}

QString placeholders(qsizetype n)
{
    return QStringList(n, S("?")).join(QLatin1Char(','));
}

QString optionText(const QStringList &args, const QString &name, const QString &fallback = {})
{
    const qsizetype i = args.indexOf(S("--") + name);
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
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    QColor chooseColor(const QColor &) override { return {}; }

private:
    QStringList m_shown;
};

// ---------------------------------------------------------------------------
// A workstation.

// How one action ended.
struct Outcome {
    S result = S("ok"); // ok | refused | error
    S message;
    QJsonObject effect;
};

Outcome refused(const QString &message)
{
    return {S("refused"), message, {}};
}

// A failure the program showed as text: its own refusal when the text is in
// the operator's words, a failure when it carries the engine's.
Outcome shownFailure(const QString &message)
{
    const bool latin = message.contains(QRegularExpression(S("[A-Za-z]{2,}")));
    return {latin ? S("error") : S("refused"), message, {}};
}

class Workstation {
public:
    Workstation(int index, std::unique_ptr<Db> db, quint64 seed, int thinkMs)
        : m_index(index)
        , m_db(std::move(db))
        , m_random(seed)
        , m_thinkMs(thinkMs)
    {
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
            perform(S::fromUtf8(chosen->kind), chosen->work);
            if (m_thinkMs > 0)
                QThread::msleep(m_random.bounded(m_thinkMs + 1));
        }
    }

private:
    void perform(const QString &kind, Outcome (Workstation::*work)())
    {
        m_prompt.takeShown();
        Outcome outcome;
        QString failureClass;
        QElapsedTimer t;
        t.start();
        try {
            outcome = (this->*work)();
        } catch (const DbConflict &e) {
            outcome = {S("error"), e.message(), {}};
            failureClass = S("conflict");
            outcome.effect.insert(S("detail"), e.detail());
        } catch (const DbError &e) {
            outcome = shownFailure(e.message());
            failureClass = S("db");
        } catch (const std::exception &e) {
            outcome = {S("error"), S::fromUtf8(e.what()), {}};
            failureClass = S("exception");
        }
        const double ms = msSince(t);
        QJsonObject line;
        line.insert(S("ws"), m_index);
        line.insert(S("kind"), kind);
        line.insert(S("result"), outcome.result);
        line.insert(S("ms"), ms);
        if (!outcome.message.isEmpty())
            line.insert(S("message"), outcome.message);
        if (!failureClass.isEmpty())
            line.insert(S("class"), failureClass);
        const QStringList shown = m_prompt.takeShown();
        if (!shown.isEmpty())
            line.insert(S("shown"), QJsonArray::fromStringList(shown));
        if (!outcome.effect.isEmpty())
            line.insert(S("effect"), outcome.effect);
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
        const Rows rows = m_db->query(S("select [编号] from [人事档案] order by [编号]"));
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
        m_db->exec(S("delete from [选择员工] where [操作员]=?"), {m_dm.op.oprName}, S("clear the pick list"));
        m_db->exec(S("insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[基本工资],[操作员]) "
                     "select [编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[基本工资],? from [人事档案] "
                     "where [编号] in (%1) order by [编号]")
                       .arg(placeholders(numbers.size())),
                   binds, S("pick the employees"));
        tx.commit();
    }

    // 添加员工 with the next automatic number, then 保存【Ｆ４】.
    Outcome addEmployee()
    {
        RecordSet archive(*m_db);
        archive.open(S("select * from [人事档案] where 1=0"));
        const QString number = Numbering::getNum(*m_db);
        appendNewEmployee(archive);
        archive.setValue(S("编号"), number);
        archive.setValue(S("姓名"), S("新员%1-%2").arg(m_index + 1).arg(++m_serial));
        archive.setValue(S("所属部门"), any(kDepartments));
        archive.setValue(S("职务"), any(kPosts));
        archive.setValue(S("性别"), m_serial % 2 ? S("男") : S("女"));
        // The operator kept 【自动编号】's number: the save takes the counter's.
        NumberingState numbering;
        numbering.automatic = number;
        const SaveOutcome saved = saveEmployee(m_dm, archive, numbering, SaveCommand::Save);
        const QStringList &shown = m_prompt.shown();
        if (saved == SaveOutcome::Saved) {
            Outcome o;
            o.effect.insert(S("number"), archive.value(S("编号")).toString());
            return o;
        }
        const QString last = shown.isEmpty() ? S("(nothing shown)") : shown.last();
        if (saved == SaveOutcome::NumberTaken)
            return refused(last);
        return shownFailure(last);
    }

    // 修改资料 of a stored employee: a new name or a new position, then 保存.
    Outcome editEmployee()
    {
        const QStringList numbers = someEmployees(1);
        if (numbers.isEmpty())
            return refused(S("档案中没有员工"));
        RecordSet archive(*m_db);
        archive.open(S("select * from [人事档案] where [编号]=?"), {numbers.first()});
        if (archive.isEmpty())
            return refused(S("该员工已不在档案中"));
        editCurrentEmployee(archive);
        if (m_random.bounded(2) == 0)
            archive.setValue(S("姓名"), S("改名%1-%2").arg(m_index + 1).arg(++m_serial));
        else
            archive.setValue(S("职务"), any(kPosts));
        const SaveOutcome saved = saveEmployee(m_dm, archive, NumberingState{}, SaveCommand::Save);
        const QStringList &shown = m_prompt.shown();
        if (saved == SaveOutcome::Saved)
            return {};
        return shownFailure(shown.isEmpty() ? S("(nothing shown)") : shown.last());
    }

    // Picks `count` employees as the picker does and opens them in `picked`;
    // the refusal when there is nobody to pick.
    std::optional<Outcome> pickSome(RecordSet &picked, int count)
    {
        const QStringList numbers = someEmployees(count);
        if (numbers.isEmpty())
            return refused(S("档案中没有员工"));
        pickEmployees(numbers);
        picked.open(S("select * from [选择员工] where [操作员]=? order by [sid]"), {m_dm.op.oprName});
        if (picked.isEmpty())
            return refused(S("选中的员工已不在档案中"));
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
        list.open(S("select * from [%1] where 1=0").arg(table));
        list.append();
        if (table == S("学习经历")) {
            list.setValue(S("学校名称"), S("负载学院"));
            list.setValue(S("所学专业"), S("人力资源"));
            list.setValue(S("起始日期"), S("2010-09-01"));
            list.setValue(S("结束日期"), S("2014-07-01"));
        } else {
            list.setValue(S("工作单位"), S("某公司"));
            list.setValue(S("担任职务"), S("职员"));
            list.setValue(S("起始时间"), S("2015-03-01"));
            list.setValue(S("结束时间"), S("2019-12-31"));
        }
        RecordActions::batchAdd(list, picked, false);
        Outcome o;
        o.effect.insert(S("table"), table);
        o.effect.insert(S("rows"), picked.recordCount());
        return o;
    }

    // A transfer: the transfer row and the cascade of the new department and
    // position, in one transaction.
    Outcome transfer()
    {
        const QStringList numbers = someEmployees(1);
        if (numbers.isEmpty())
            return refused(S("档案中没有员工"));
        const std::optional<PickedEmployee> employee = Transfers::readEmployee(*m_db, numbers.first());
        if (!employee)
            return refused(S("该员工已不在档案中"));
        TransferInput input;
        input.departmentTicked = true;
        input.department = any(kDepartments);
        input.postTicked = true;
        input.post = any(kPosts);
        input.kind = S("调岗");
        if (const auto refusal = Transfers::checkTransfer(input))
            return refused(refusal->message);
        const TransferRowValues own = Transfers::employeeColumns(*employee, input);
        const QStringList fields = own.fields + QStringList{S("新部门"), S("新职务"), S("调动类型"), S("调动时间"), S("备注")};
        const QVariantList values =
            own.values + QVariantList{input.department, input.post, input.kind, QDate::currentDate().toString(Qt::ISODate), S("负载调动")};
        Transaction tx(*m_db);
        m_db->exec(S("insert into [员工调动] ([%1]) values (%2)").arg(fields.join(S("],[")), placeholders(fields.size())), values,
                   S("write the transfer"));
        Transfers::upDep(*m_db, employee->number, Transfers::changeOf(input));
        tx.commit();
        Outcome o;
        o.effect.insert(S("number"), employee->number);
        return o;
    }

    // 员工离职 of one picked employee with the contracts and insurance ended.
    Outcome resign()
    {
        const QStringList numbers = someEmployees(1);
        if (numbers.isEmpty())
            return refused(S("档案中没有员工"));
        const ResignInput input{S("辞职"), QDate::currentDate().toString(Qt::ISODate), S("负载离职"), true, true};
        Transaction tx(*m_db);
        const int moved = StaffMoves::resign(*m_db, numbers, input);
        tx.commit();
        Outcome o;
        o.effect.insert(S("number"), numbers.first());
        o.effect.insert(S("moved"), moved);
        return o;
    }

    // 员工复职 of a leaver whose number is free, under that number, with the
    // contracts and insurance restored.
    Outcome rehire()
    {
        const Rows leavers = m_db->query(S("select [id],[编号] from [员工离职] l where not exists "
                                           "(select 1 from [人事档案] a where a.[编号]=l.[编号]) order by [id]"));
        if (leavers.isEmpty())
            return refused(S("没有可复职的离职员工"));
        const QVariantList &leaver = leavers.data.at(qsizetype(m_random.bounded(quint32(leavers.size()))));
        const RehireInput input{S("返聘"), QDate::currentDate().toString(Qt::ISODate), S("负载复职"), true, true, {}};
        Transaction tx(*m_db);
        const RehireRow row = StaffMoves::rehire(*m_db, leaver.at(0).toLongLong(), input);
        StaffMoves::insertRehireRow(*m_db, row);
        tx.commit();
        Outcome o;
        o.effect.insert(S("number"), leaver.at(1).toString());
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
        list.open(S("select * from [物品领用] where 1=0"));
        list.append();
        list.setValue(S("物品编号"), item);
        list.setValue(S("物品名称"), S("物品") + item);
        list.setValue(S("物品类型"), S("办公用品"));
        list.setValue(S("单价"), 10.0);
        list.setValue(kind.quantity, quantity);
        list.setValue(S("金额"), 10.0 * quantity);
        list.setValue(kind.date, QDate::currentDate().toString(Qt::ISODate));
        RecordActions::batchAdd(list, picked, false, ItemIssues::stockMoves(kind));
        Outcome o;
        o.effect.insert(S("item"), item);
        o.effect.insert(S("rows"), picked.recordCount());
        o.effect.insert(S("quantity"), quantity * picked.recordCount());
        return o;
    }

    Outcome calculate(const QString &month)
    {
        const bool ran = SalaryMonths::table(kSet).runUnlocked(
            *m_db, month, [&] { SalaryCalculation::run(*m_db, kSet, month, kThreshold); });
        Outcome o;
        o.effect.insert(S("month"), month);
        if (!ran) {
            o.result = S("refused");
            o.message = S("【%1】已锁定，不能计算！").arg(month);
        }
        return o;
    }

    Outcome calculateOwn() { return calculate(ownMonth(m_index)); }
    Outcome calculateShared() { return calculate(kSharedMonth); }
    Outcome calculateFrozen() { return calculate(kFrozenMonth); }

    Outcome setSharedLock(bool locked)
    {
        const int rows = SalaryMonths::table(kSet).setLocked(*m_db, kSharedMonth, locked);
        Outcome o;
        o.effect.insert(S("rows"), rows);
        return o;
    }

    Outcome lockShared() { return setSharedLock(true); }
    Outcome unlockShared() { return setSharedLock(false); }

    Outcome createSalaryMonth()
    {
        const QString month = any(kRaceMonths);
        return monthCreated(S("工资月份"), month, SalaryMonths::create(*m_db, kSet, month));
    }

    Outcome createAttendanceMonth()
    {
        const QString month = any(kRaceMonths);
        return monthCreated(S("考勤月份"), month, AttendanceMonths::create(*m_db, month, kRoot));
    }

    // A creation's outcome: the rows it wrote, or refused when the month
    // was there already (another workstation created it first).
    static Outcome monthCreated(const QString &kind, const QString &month, const std::optional<int> &rows)
    {
        if (!rows)
            return refused(kind + month + S("已经存在"));
        Outcome o;
        o.effect.insert(S("month"), month);
        o.effect.insert(S("rows"), *rows);
        return o;
    }

    int m_index;
    std::unique_ptr<Db> m_db;
    QRandomGenerator m_random;
    int m_thinkMs;
    TDataModule1 m_dm;
    OperatorPrompt m_prompt;
    int m_serial = 0;
};

int runWorkstation(const QStringList &args)
{
    const int index = optionInt(args, S("worker"), 0);
    const int seconds = optionInt(args, S("seconds"), 60);
    const int think = optionInt(args, S("think-ms"), 20);
    const quint64 seed = quint64(optionInt(args, S("seed"), 1)) * 7919u + quint64(index);
    try {
        std::unique_ptr<Db> db;
        if (args.contains(S("--sqlite")))
            db = Db::openSqlite(optionText(args, S("sqlite")));
        else
            db = Db::openPostgres(PgParams::fromConnInfo(optionText(args, S("pg"))));
        Workstation ws(index, std::move(db), seed, think);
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
    QStringList columns{S("[编号]"), S("[员工编号]")};
    for (int n = 1; n <= 60; ++n)
        columns << S("[工资%1]").arg(n);
    columns << S("[锁定]");
    const Rows rows = db.query(S("select %1 from [工资管理] where [工资帐套]=? and [所属月份]=? order by [编号]")
                                   .arg(columns.join(QLatin1Char(','))),
                               {kSet, kFrozenMonth});
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QVariantList &r : rows.data) {
        QStringList cells;
        cells << r.at(0).toString() << r.at(1).toString();
        for (int c = 2; c < 62; ++c)
            cells << QString::number(r.at(c).toDouble(), 'f', 4);
        cells << (r.at(62).toBool() ? S("1") : S("0"));
        hash.addData(cells.join(QLatin1Char('|')).toUtf8());
        hash.addData("\n");
    }
    return QString::fromLatin1(hash.result().toHex()) + S(" (%1 rows)").arg(rows.size());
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
    return db.scalar(S("select count(*) from [%1]").arg(table)).toInt();
}

QHash<QString, double> stockOf(Db &db)
{
    QHash<QString, double> out;
    const Rows rows = db.query(S("select [物品编号],[数量] from [物品管理]"));
    for (const QVariantList &r : rows.data)
        out.insert(r.at(0).toString(), r.at(1).toDouble());
    return out;
}

// Linked rows carrying the identity the way the program files them.
const QStringList kSeededLinkTables = {S("学习经历"), S("社会关系"), S("工作经历"), S("奖励处分"), S("职称评定"),
                                       S("培训管理"), S("奖惩管理"), S("考核管理"), S("证照管理"), S("考勤信息"),
                                       S("计件工资档案"), S("计时工资档案"), S("提成工资档案")};

// The company, its salary set with its months, an attendance month and the
// office items.
Baseline seed(Db &db, int employees, int workstations)
{
    addCompanyDepartments(db);
    fillCompany(db, employees);
    {
        Transaction tx(db);
        // Varied base pay, and ID numbers that are all different.
        db.exec(S("update [人事档案] set [基本工资]=3000+[年龄]*97,[身份证号]='1101011980'||[编号]||'00'"));
        for (const QString &table : kSeededLinkTables) {
            const bool job = JobLinkedTables.contains(table);
            db.exec(S("insert into [%1] ([员工编号],[员工姓名],[所属部门]%2) select [编号],[姓名],[所属部门]%3 from [人事档案] "
                      "order by [编号]")
                        .arg(table, job ? S(",[职务],[身份证号]") : S(), job ? S(",[职务],[身份证号]") : S()));
        }
        db.exec(S("insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[职务],[身份证号],[合同编号],[合同名称],[合同类型],"
                  "[是否转正],[合同状态],[签约时间],[生效时间],[到期时间]) select [编号],[姓名],[所属部门],[职务],[身份证号],"
                  "'HT'||[编号],'劳动合同','固定期限','是','生效','2023-01-01','2023-01-01','2026-12-31' from [人事档案] "
                  "order by [编号]"));
        db.exec(S("insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[职务],[身份证号],[保险类型],[保险状态],[个人支付金额]) "
                  "select [编号],[姓名],[所属部门],[职务],[身份证号],'养老保险','投保中',[基本工资]*0.08 from [人事档案] "
                  "order by [编号]"));
        // Automatic numbers go on after the seeded ones.
        if (db.exec(S("update [系统信息] set [编号宽度]=6,[编号值]=?,[前置字符]='',[后置字符]=''"), {employees + 1}) == 0)
            db.exec(S("insert into [系统信息] ([编号宽度],[编号值],[前置字符],[后置字符]) values (6,?,'','')"), {employees + 1});
        for (int i = 0; i < kItems.size(); ++i) {
            db.exec(S("insert into [物品管理] ([物品编号],[物品名称],[物品类型],[单价],[数量],[金额],[登记日期],[计算库存]) "
                      "values (?,?,'办公用品',10,?,?,'2024-01-01','是')"),
                    {kItems.at(i), S("物品") + kItems.at(i), kItemStock, kItemStock * 10});
        }

        // The salary set: two typed items, a chain of totals and the income tax.
        db.exec(S("insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"), {kSet, false});
        const struct {
            int number;
            const char *name;
            const char *formula;
            const char *interface;
        } items[] = {
            {1, "基本工资", nullptr, "无"},       {2, "岗位工资", nullptr, "无"},
            {3, "应发合计", "工资1+工资2", "无"}, {4, "养老保险", "round(工资3*0.08,2)", "无"},
            {5, "应税所得", "工资3-工资4", "无"}, {6, "个人所得税", "工资5", "个人所得税"},
            {7, "实发工资", "工资5-工资6", "无"}, {8, "实发取整", "round(工资7,0)", "无"},
        };
        for (const auto &item : items) {
            const qint64 id = db.insertReturningKey(
                S("insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
                  "values (?,?,?,2,70,?,?)"),
                {kSet, item.number, S::fromUtf8(item.name), true, S::fromUtf8(item.interface)}, S("id"));
            if (item.formula)
                db.exec(S("insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件]) values (?,?,?,'','')"),
                        {id, S::fromUtf8(item.formula), S::fromUtf8(item.formula)});
        }
        db.exec(S("delete from [个人所得税]"));
        const double brackets[][5] = {{1, 0, 3000, 3, 0},          {2, 3000, 12000, 10, 210},   {3, 12000, 25000, 20, 1410},
                                      {4, 25000, 35000, 25, 2660}, {5, 35000, 55000, 30, 4410}, {6, 55000, 80000, 35, 7160},
                                      {7, 80000, 1e8, 45, 15160}};
        for (const auto &b : brackets)
            db.exec(S("insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (?,?,?,?,?)"),
                    {int(b[0]), b[1], b[2], b[3], b[4]});
        db.exec(S("insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) select ?,[编号],[姓名],[所属部门] "
                  "from [人事档案] order by [编号]"),
                {kSet});
        tx.commit();
    }

    // The months: the frozen one, the shared one, one per workstation.
    QStringList months{kFrozenMonth, kSharedMonth};
    for (int w = 0; w < workstations; ++w)
        months << ownMonth(w);
    for (const QString &month : months) {
        if (!SalaryMonths::create(db, kSet, month).value_or(0))
            throw std::runtime_error("the salary month was not created");
    }
    db.exec(S("update [工资管理] set [工资1]=(select a.[基本工资] from [人事档案] a where a.[编号]=[工资管理].[员工编号]),"
              "[工资2]=1000+([编号]%7)*250 where [工资帐套]=?"),
            {kSet});
    SalaryCalculation::run(db, kSet, kFrozenMonth, kThreshold);
    SalaryMonths::table(kSet).setLocked(db, kFrozenMonth, true);
    if (!AttendanceMonths::create(db, kSharedMonth, kRoot).value_or(0))
        throw std::runtime_error("the attendance month was not created");

    Baseline b;
    b.archive = count(db, S("人事档案"));
    b.leavers = count(db, S("员工离职"));
    b.rehires = count(db, S("员工复职"));
    b.transfers = count(db, S("员工调动"));
    b.issues = count(db, S("物品领用"));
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
    QJsonObject effect;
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
        t.pg.database = S("korvan_load_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        if (!createPgDatabaseIfMissing(t.pg))
            throw std::runtime_error("the load database exists already");
        t.db = Db::openPostgres(t.pg);
        createDatabase(*t.db);
    } else {
        t.dir = std::make_unique<QTemporaryDir>();
        t.file = t.dir->filePath(S("load.db"));
        t.db = Db::openSqlite(t.file, true);
        createDatabase(*t.db);
    }
    t.baseline = seed(*t.db, employees, t.workstations);
    if (t.engine == Engine::Postgres)
        t.db->optimize();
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
        cells << (v.isNull() ? S("NULL") : v.toString());
    return cells.join(S(" | "));
}

// Runs `sql`; every row it lists is a fault, reported with the statement.
void expectNoRows(Db &db, Check &c, const QString &what, const QString &sql, const QVariantList &binds = {})
{
    const Rows rows = db.query(sql, binds);
    if (rows.isEmpty())
        return;
    QStringList samples;
    for (qsizetype i = 0; i < rows.size() && i < 5; ++i)
        samples << S("      ") + rowText(rows.data.at(i));
    fail(c, S("%1: %2 rows\n    SQL: %3\n%4").arg(what).arg(rows.size()).arg(sql, samples.join(QLatin1Char('\n'))));
}

QList<Check> verify(Target &t, const QList<Action> &actions)
{
    Db &db = *t.db;
    const Baseline &b = t.baseline;
    QList<Check> checks;
    const S falseLit = db.dialect().boolLiteral(false);

    auto ok = [&](const QString &kind) {
        QList<const Action *> out;
        for (const Action &a : actions) {
            if (a.kind == kind && a.result == S("ok"))
                out << &a;
        }
        return out;
    };

    {
        Check c{S("员工编号唯一")};
        expectNoRows(db, c, S("archive number twice"), S("select [编号],count(*) from [人事档案] group by [编号] having count(*)>1"));
        expectNoRows(db, c, S("number both in the archive and among the leavers"),
                     S("select a.[编号],a.[姓名],l.[姓名],l.[离职时间] from [人事档案] a join [员工离职] l on l.[编号]=a.[编号]"));
        expectNoRows(db, c, S("leaver number twice"),
                     S("select [编号],count(*) from [员工离职] group by [编号] having count(*)>1"));
        QHash<QString, int> added;
        for (const Action *a : ok(S("新员工")))
            ++added[a->effect.value(S("number")).toString()];
        QStringList twice;
        for (auto it = added.cbegin(); it != added.cend(); ++it) {
            if (it.value() > 1)
                twice << it.key();
        }
        if (!twice.isEmpty())
            fail(c, S("numbers reported added by more than one save: %1").arg(twice.join(S(", "))));
        checks << c;
    }

    {
        Check c{S("级联完整")};
        for (const QString &table : EmployeeLinkedTables) {
            const bool transfers = table == S("员工调动");
            S differs = S("coalesce(t.[员工姓名],'')<>coalesce(a.[姓名],'')");
            S shown = S("t.[员工姓名],a.[姓名]");
            if (!transfers) {
                differs += S(" or coalesce(t.[所属部门],'')<>coalesce(a.[所属部门],'')");
                shown += S(",t.[所属部门],a.[所属部门]");
            }
            if (JobLinkedTables.contains(table)) {
                differs += S(" or coalesce(t.[职务],'')<>coalesce(a.[职务],'')");
                shown += S(",t.[职务],a.[职务]");
            }
            expectNoRows(db, c, S("[%1] rows differing from the archive").arg(table),
                         S("select t.[员工编号],%1 from [%2] t join [人事档案] a on a.[编号]=t.[员工编号] where %3 order by t.[员工编号]")
                             .arg(shown, table, differs));
        }
        checks << c;
    }

    {
        Check c{S("无孤立行")};
        for (const QString &table : EmployeeLinkedTables) {
            expectNoRows(db, c, S("[%1] rows of an employee neither in the archive nor among the leavers").arg(table),
                         S("select distinct t.[员工编号],t.[员工姓名] from [%1] t where not exists (select 1 from [人事档案] a "
                           "where a.[编号]=t.[员工编号] and coalesce(a.[姓名],'')=coalesce(t.[员工姓名],'')) and not exists "
                           "(select 1 from [员工离职] l where l.[编号]=t.[员工编号] and coalesce(l.[姓名],'')=coalesce(t.[员工姓名],'')) "
                           "order by t.[员工编号]")
                             .arg(table));
        }
        checks << c;
    }

    {
        Check c{S("月份行不重复")};
        expectNoRows(db, c, S("[工资管理] row twice"),
                     S("select [工资帐套],[所属月份],[员工编号],count(*) from [工资管理] group by [工资帐套],[所属月份],[员工编号] "
                       "having count(*)>1"));
        expectNoRows(db, c, S("[考勤管理] row twice"),
                     S("select [所属月份],[员工编号],count(*) from [考勤管理] group by [所属月份],[员工编号] having count(*)>1"));
        for (const QString &kind : {S("新建工资月份"), S("新建考勤月份")}) {
            QHash<QString, int> created;
            for (const Action *a : ok(kind))
                ++created[a->effect.value(S("month")).toString()];
            for (auto it = created.cbegin(); it != created.cend(); ++it) {
                if (it.value() > 1)
                    fail(c, S("%1 %2 created %3 times").arg(kind, it.key()).arg(it.value()));
            }
        }
        checks << c;
    }

    {
        Check c{S("锁定月份不变")};
        const QString now = frozenChecksum(db);
        if (now != b.frozen)
            fail(c, S("checksum of [工资管理] %1 %2 was %3, is %4").arg(kSet, kFrozenMonth, b.frozen, now));
        expectNoRows(db, c, S("unlocked rows of the frozen month"),
                     S("select [员工编号],[锁定] from [工资管理] where [工资帐套]=? and [所属月份]=? and coalesce([锁定],%1)=%1")
                         .arg(falseLit),
                     {kSet, kFrozenMonth});
        const int ran = int(ok(S("工资计算锁定月份")).size());
        if (ran > 0)
            fail(c, S("工资计算 ran %1 times on the locked month").arg(ran));
        checks << c;
    }

    {
        Check c{S("共享月份锁一致")};
        const Rows locks = db.query(S("select coalesce([锁定],%1),count(*) from [工资管理] where [工资帐套]=? and [所属月份]=? "
                                      "group by coalesce([锁定],%1)")
                                        .arg(falseLit),
                                    {kSet, kSharedMonth});
        if (locks.size() > 1) {
            QStringList parts;
            for (const QVariantList &r : locks.data)
                parts << S("锁定=%1: %2 rows").arg(r.at(0).toString(), r.at(1).toString());
            fail(c, S("the shared month's rows differ in their lock: %1").arg(parts.join(S("; "))));
        }
        checks << c;
    }

    {
        Check c{S("成功数与行数一致")};
        const int archive = count(db, S("人事档案"));
        const int leavers = count(db, S("员工离职"));
        const int added = int(ok(S("新员工")).size());
        if (archive + leavers - b.archive - b.leavers != added) {
            fail(c, S("新员工: %1 saved, archive+leavers grew by %2 (archive %3 -> %4, leavers %5 -> %6)")
                        .arg(added)
                        .arg(archive + leavers - b.archive - b.leavers)
                        .arg(b.archive)
                        .arg(archive)
                        .arg(b.leavers)
                        .arg(leavers));
        }
        QStringList missing;
        for (const Action *a : ok(S("新员工"))) {
            const QString n = a->effect.value(S("number")).toString();
            if (!db.scalar(S("select count(*) from [人事档案] where [编号]=?"), {n}).toInt()
                && !db.scalar(S("select count(*) from [员工离职] where [编号]=?"), {n}).toInt())
                missing << n;
        }
        if (!missing.isEmpty())
            fail(c, S("新员工 numbers saved but nowhere: %1").arg(missing.join(S(", "))));

        const int resigned = int(ok(S("员工离职")).size());
        const int rehired = int(ok(S("员工复职")).size());
        if (leavers - b.leavers != resigned - rehired)
            fail(c, S("员工离职 %1 - 员工复职 %2, but the leavers grew by %3").arg(resigned).arg(rehired).arg(leavers - b.leavers));
        const int rehireRows = count(db, S("员工复职")) - b.rehires;
        if (rehireRows != rehired)
            fail(c, S("员工复职 %1 committed, [员工复职] grew by %2").arg(rehired).arg(rehireRows));

        const int transfers = int(ok(S("员工调动")).size());
        const int transferRows = count(db, S("员工调动")) - b.transfers;
        if (transferRows != transfers)
            fail(c, S("员工调动 %1 committed, [员工调动] grew by %2").arg(transfers).arg(transferRows));

        QHash<QString, int> historyRows;
        for (const Action *a : ok(S("批量添加")))
            historyRows[a->effect.value(S("table")).toString()] += a->effect.value(S("rows")).toInt();
        for (const QString &table : kHistoryTables) {
            const int grew = count(db, table) - b.history.value(table);
            if (grew != historyRows.value(table))
                fail(c, S("批量添加 %1 rows into [%2], the table grew by %3").arg(historyRows.value(table)).arg(table).arg(grew));
        }

        QHash<QString, double> issued;
        int issueRows = 0;
        for (const Action *a : ok(S("物品领用"))) {
            issued[a->effect.value(S("item")).toString()] += a->effect.value(S("quantity")).toDouble();
            issueRows += a->effect.value(S("rows")).toInt();
        }
        const int grewIssues = count(db, S("物品领用")) - b.issues;
        if (grewIssues != issueRows)
            fail(c, S("物品领用 %1 rows committed, [物品领用] grew by %2").arg(issueRows).arg(grewIssues));
        const QHash<QString, double> stock = stockOf(db);
        for (const QString &item : kItems) {
            const double drop = b.stock.value(item) - stock.value(item);
            if (std::abs(drop - issued.value(item)) > 1e-6)
                fail(c, S("item %1: %2 issued, the stock fell by %3").arg(item).arg(issued.value(item)).arg(drop));
            const double rowsQuantity = db.scalar(S("select coalesce(sum([领用数量]),0) from [物品领用] where [物品编号]=?"), {item}).toDouble();
            if (std::abs(rowsQuantity - drop) > 1e-6)
                fail(c, S("item %1: issue rows hold %2, the stock fell by %3").arg(item).arg(rowsQuantity).arg(drop));
        }
        checks << c;
    }
    return checks;
}

// ---------------------------------------------------------------------------
// The report.

// A message with its numbers and employee names folded, so that messages of
// one kind group together.
QString messageShape(const QString &message)
{
    QString s = message;
    s.replace(QRegularExpression(S("\\d+")), S("#"));
    return s.left(160);
}

void printSummary(const Target &t, const QList<Action> &actions, double wallSeconds)
{
    const S engine = engineName(t.engine);
    std::printf("\n==================== %s: %d workstations, %.1f s ====================\n", qPrintable(engine),
                t.workstations, wallSeconds);
    std::printf("seeded in %.0f ms\n", t.seedMs);
    std::printf("actions: %lld  (%.1f per second)\n", static_cast<long long>(actions.size()), double(actions.size()) / wallSeconds);

    struct PerKind {
        int ok = 0, refused = 0, error = 0;
        double total = 0, slowest = 0;
    };
    QMap<QString, PerKind> kinds;
    const Action *slowest = nullptr;
    for (const Action &a : actions) {
        PerKind &k = kinds[a.kind];
        (a.result == S("ok") ? k.ok : a.result == S("refused") ? k.refused : k.error)++;
        k.total += a.ms;
        k.slowest = std::max(k.slowest, a.ms);
        if (!slowest || a.ms > slowest->ms)
            slowest = &a;
    }
    std::printf("%-18s %7s %7s %7s %9s %9s\n", "action", "ok", "refused", "error", "mean ms", "max ms");
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        const PerKind &k = it.value();
        const int n = k.ok + k.refused + k.error;
        std::printf("%-18s %7d %7d %7d %9.1f %9.1f\n", qPrintable(it.key()), k.ok, k.refused, k.error, k.total / n, k.slowest);
    }
    if (slowest)
        std::printf("slowest action: %s, %.1f ms (workstation %d, %s)\n", qPrintable(slowest->kind), slowest->ms, slowest->ws + 1,
                    qPrintable(slowest->result));

    // Failures and refusals by action, outcome and message.
    struct Group {
        int count = 0;
        QString sample;
    };
    QMap<QString, Group> groups;
    for (const Action &a : actions) {
        if (a.result == S("ok"))
            continue;
        Group &g = groups[S("%1 %2%3: %4")
                              .arg(a.result, a.kind, a.failureClass.isEmpty() ? S() : S(" [") + a.failureClass + S("]"),
                                   messageShape(a.message))];
        if (g.count++ == 0)
            g.sample = a.message;
    }
    std::printf("refusals and errors by kind:\n");
    if (groups.isEmpty())
        std::printf("  none\n");
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QString key = it.key();
        std::printf("  %5d x %s\n          sample: %s\n", it.value().count, qPrintable(key.section(S(": "), 0, 0)),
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
            Group &g = raw[a.kind + S(": ") + messageShape(text)];
            if (g.count++ == 0)
                g.sample = text;
        }
    }
    std::printf("raw engine text shown: %s\n", raw.isEmpty() ? "none" : "");
    for (auto it = raw.cbegin(); it != raw.cend(); ++it)
        std::printf("  %5d x %s\n          sample: %s\n", it.value().count, qPrintable(it.key().section(S(": "), 0, 0)),
                    qPrintable(it.value().sample));

    if (t.engine == Engine::Sqlite) {
        QMap<QString, Group> early;
        for (const Action &a : actions) {
            if (a.result != S("error") || a.ms >= kBusyTimeoutMs)
                continue;
            Group &g = early[a.kind + S(": ") + messageShape(a.message)];
            if (g.count++ == 0)
                g.sample = S("%1 (after %2 ms)").arg(a.message).arg(a.ms, 0, 'f', 1);
        }
        std::printf("failures on the local file before the %.0f ms busy timeout: %s\n", kBusyTimeoutMs, early.isEmpty() ? "none" : "");
        for (auto it = early.cbegin(); it != early.cend(); ++it)
            std::printf("  %5d x %s\n          sample: %s\n", it.value().count, qPrintable(it.key().section(S(": "), 0, 0)),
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
            faults << S("workstation %1 printed an unreadable line: %2").arg(run.index + 1).arg(QString::fromUtf8(line.left(200)));
            continue;
        }
        const QJsonObject o = doc.object();
        Action a;
        a.ws = o.value(S("ws")).toInt();
        a.kind = o.value(S("kind")).toString();
        a.result = o.value(S("result")).toString();
        a.failureClass = o.value(S("class")).toString();
        a.message = o.value(S("message")).toString();
        for (const QJsonValue &v : o.value(S("shown")).toArray())
            a.shown << v.toString();
        a.ms = o.value(S("ms")).toDouble();
        a.effect = o.value(S("effect")).toObject();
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
        server->execRaw(S("drop database if exists %1 with (force)").arg(t.pg.database));
    } catch (const DbError &e) {
        std::fprintf(stderr, "the load database %s was not dropped: %s\n", qPrintable(t.pg.database), qPrintable(e.message()));
    }
}

int coordinate(const QStringList &args)
{
    const QString pgInfo = optionText(args, S("pg"));
    const int serverCount = pgInfo.isEmpty() ? 0 : optionInt(args, S("server-workstations"), 10);
    const int fileCount = optionInt(args, S("file-workstations"), 2);
    const int seconds = optionInt(args, S("seconds"), 120);
    const int employees = optionInt(args, S("employees"), 200);
    const int think = optionInt(args, S("think-ms"), 20);
    const int seed = optionInt(args, S("seed"), int(QDateTime::currentSecsSinceEpoch() % 100000));
    const bool keep = args.contains(S("--keep"));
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
                QStringList workerArgs{S("--worker"), QString::number(w), S("--seconds"), QString::number(seconds), S("--think-ms"),
                                       QString::number(think), S("--seed"), QString::number(seed)};
                workerArgs << (t->engine == Engine::Postgres ? S("--pg") : S("--sqlite")) << t->workerConnection;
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
                    faults << S("workstation %1 ended with exit code %2: %3")
                                  .arg(r->index + 1)
                                  .arg(r->process->exitCode())
                                  .arg(QString::fromUtf8(r->err.right(500)));
                else if (!r->err.isEmpty())
                    std::fprintf(stderr, "workstation %d (%s) wrote: %s\n", r->index + 1, qPrintable(engineName(t->engine)),
                                 r->err.right(800).constData());
            }
            printSummary(*t, actions, wallSeconds);
            QList<Check> checks = verify(*t, actions);
            if (!faults.isEmpty())
                checks.prepend(Check{S("工作站正常结束"), false, faults});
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
    if (args.contains(S("--worker")))
        return runWorkstation(args);
    return coordinate(args);
}
