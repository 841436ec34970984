#include "salarycalc.h"
#include "frame/records/passedby.h"
#include "platform/text/textutil.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/expr/expr.h"
#include "salary/setup/salaryformula.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace SalaryCalculation {

namespace {

using SalaryFormula::Statement;

const QString kTaxInterface = u"个人所得税"_s;

// A formula row ready to run, with what the passes need to know of it.
struct FormulaRow {
    Statement statement;
    QStringList inputs;   // the columns it reads and its item's column
    bool readsItself = false;
    bool readsTax = false;
    int lastRun = 0;      // the step at which it last ran; 0: not yet
};

struct Item {
    qint64 id = 0;
    int number = 0;
    QVariant decimals;
    QString name;
    bool tax = false;
};

// The set's items that have a column, in 序号 order. The set-up reads of a
// run (items, formula rows, brackets) stay prepared on the connection: every
// run repeats them, and the server then parses and plans each of them once.
QList<Item> readItems(Db &db, const QString &set)
{
    const Rows rows = db.queryPrepared(u"select [id],[序号],[小数位数],[系统接口],[工资项目] from [工资帐套项目] "
                                         "where [工资帐套]=? order by [序号],[id]"_s,
                                       {set}, u"read the salary items"_s);
    QList<Item> items;
    for (const QVariantList &r : rows.data) {
        bool ok = false;
        const int number = r.at(1).toInt(&ok);
        if (r.at(1).isNull() || !ok || number < 1 || number > SalaryFormula::kItemColumns)
            continue;
        items.append({r.at(0).toLongLong(), number, r.at(2), r.at(4).toString(), r.at(3).toString() == kTaxInterface});
    }
    return items;
}

// The brackets ascending by 起始金额, then 级数.
QList<Bracket> readBrackets(Db &db)
{
    const Rows rows = db.queryPrepared(u"select [起始金额],[结束金额],[税率],[速扣] from [个人所得税] order by [起始金额],[级数]"_s,
                                       {}, u"read the income-tax brackets"_s);
    QList<Bracket> brackets;
    for (const QVariantList &r : rows.data)
        brackets.append({r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble()});
    return brackets;
}

int columnScale(const Statement &s)
{
    return decimalScale(u"工资管理"_s, s.target);
}

const QString kSalaryTable = u"工资管理"_s;
const QString kAttendanceTable = u"考勤管理"_s;
const QString kPersonnelTable = u"人事档案"_s;

bool joins(const Statement &s, const QString &table)
{
    return s.from.contains(u"["_s + table + u"]"_s);
}

// One step of the run: a formula row, or the tax, with its value over the
// values the steps before it left.
struct Step {
    Statement statement;
    std::function<QString(const Statement::NameSql &)> value;
    // A value the step's value reads several times (the tax's taxable
    // amount, once per bracket), computed once a level before it and read
    // as the column kOperand: the value then nests no deeper than the
    // brackets around it, and the formula runs once a row.
    std::function<QString(const Statement::NameSql &)> operand = {};
};

const QString kOperand = u"#operand"_s;

// The run compiled into one statement: every step's value is a column of a
// derived table, computed once from the values the steps before it left
// ("v<n>" for step n, "b<n>" for a column as the month holds it), and the
// month's rows are written once from the last of them.
//
// The derived table is a chain of levels: a step's level is one more than
// the highest level of the values it reads, so every value of a level is
// computed from the level before it, and each level carries only the values
// a later level or the write still reads. Level 0 holds the month's rows of
// the set with the attendance row of the month and the personnel row of each
// employee joined where a step reads them. A step over the personnel row
// reaches only the rows that have one, as its own UPDATE would; a member
// without an attendance row reads his attendance items as 0.
//
// Each later level is a common table expression over the one before, read
// once, fenced by an offset of 0 so that neither engine merges it into the
// query reading it (merged, every value read would be computed again
// wherever it is read, and a chain of totals read many times over grows with
// every level). The levels stand side by side in the WITH clause, not inside
// one another: SQLite's parser has a fixed stack, which subqueries nested a
// level deeper per item exhaust at about fifteen items. A value is thus
// computed once, however many later values read it, and each row passes from
// level to level as it is computed, without being stored: SQLite runs each
// level as a co-routine of the next, the server as a scan of the subquery.
// (Materialized common table expressions store every level's rows, on the
// server in a tuplestore that spills to temporary files at 20,000 members;
// the fenced levels ran faster on both engines.)
class Chain {
public:
    Chain(const SqlDialect &dialect, const QList<Step> &steps) : m_dialect(dialect), m_steps(steps) {}

    // The UPDATE of the whole run; binds the set and the month.
    QString update() const
    {
        Compiled c = compile(m_steps.size(), false);
        QStringList sets;
        QStringList changed;
        for (const QString &column : c.written) {
            const QString target = u"["_s + column.section(QLatin1Char('.'), 1) + u"]"_s;
            const QString value = u"x."_s + alias(c.names.at(c.current.value(column.toLower())));
            sets << target + u"="_s + value;
            const QString stored = storedInChain() ? u"x."_s + alias(c.names.at(c.base.value(column.toLower())))
                                                   : u"[工资管理]."_s + target;
            changed << m_dialect.differs(stored, value);
        }
        // Only the rows whose values change are written: a month run again
        // unchanged writes nothing.
        return c.with + u" update [工资管理] set "_s + sets.join(QLatin1Char(',')) + u" from "_s + c.last
            + u" x where [工资管理].[编号]=x.[rid] and ("_s + changed.join(u" or "_s) + u")"_s;
    }

    // The employee numbers of the rows for which step `n`'s value is out of
    // range, the steps before it taken as computed; binds the set and month.
    QString outOfRange(qsizetype n) const
    {
        Compiled c = compile(n, true);
        const Step &step = m_steps.at(n);
        QStringList where = c.selection(step, u"x."_s);
        where << m_dialect.outOfRange(c.valueOf(step, u"x."_s), columnScale(step.statement));
        const Name &employee = c.names.at(c.baseName(u"#员工编号"_s, {}));
        return c.with + u" select x."_s + alias(employee) + u" from "_s + c.last + u" x where "_s + where.join(u" and "_s);
    }

private:
    // Whether the write compares each computed value with the value the
    // chain read from the month's row (carried to its end), rather than
    // with the row it writes. On the server the UPDATE joins the chain to
    // the month's rows by hashing one side: compared with the rows written,
    // every written column of every row of the table goes into the hash,
    // which spills to temporary files at 20,000 members (eight batches);
    // compared within the chain, the rows written pass only their key and
    // the hash stays in memory. A row another workstation changes while the
    // statement waits for it is thus judged by the values it computed from,
    // so a correction made meanwhile to a row the run leaves unchanged stays.
    // The local file reads each row written by its key, the row's columns at
    // hand.
    bool storedInChain() const { return m_dialect.engine() == Engine::Postgres; }

    struct Name {
        QString alias;
        QString sql;         // its value: a column of the month's row, or a step's value
        int level = 0;
        int lastUse = 0; // the last level that reads it; kEnd: the statement after the chain
    };
    static constexpr int kEnd = std::numeric_limits<int>::max();

    static QString alias(const Name &n) { return u"["_s + n.alias + u"]"_s; }

    struct Compiled {
        QList<Name> names;
        QHash<QString, int> current;  // the name holding each column's value, by lower-case column
        QHash<QString, int> base;     // the name of each column as the month holds it
        QStringList written;    // the columns the steps write, in order
        bool attendance = false;
        bool personnel = false;
        int levels = 0;
        QString with;                 // "with c0 as (...),c1 as (select ... from c0 p offset 0),..."
        QString last;                 // the last level: "c<levels>"

        int baseName(const QString &column, const QString &sql)
        {
            const QString key = column.toLower();
            if (const auto it = base.constFind(key); it != base.cend())
                return *it;
            names.append({u"b%1"_s.arg(names.size()), sql, 0, 0});
            base.insert(key, int(names.size() - 1));
            return int(names.size() - 1);
        }
        int valueOfColumn(const QString &column)
        {
            if (const auto it = current.constFind(column.toLower()); it != current.cend())
                return *it;
            const qsizetype dot = column.indexOf(QLatin1Char('.'));
            const QString table = column.left(dot);
            const QString sql = u"["_s + table + u"].["_s + column.mid(dot + 1) + u"]"_s;
            // A member without a row in the month's attendance sheet counts
            // his attendance items as 0 (the operator was told before).
            if (table.compare(kAttendanceTable, Qt::CaseInsensitive) == 0)
                return baseName(column, u"case when [考勤管理].[编号] is null then 0 else "_s + sql + u" end"_s);
            return baseName(column, sql);
        }
        int hit(const QString &table)
        {
            return baseName(u"#"_s + table, u"case when ["_s + table + u"].[编号] is null then 0 else 1 end"_s);
        }
        // Whether a step leaves some rows its column's value: a condition
        // or the personnel row it reads chooses its rows. (The tax reads its
        // column.)
        static bool keepsPrevious(const Step &step)
        {
            return step.statement.conditionTree || joins(step.statement, kPersonnelTable);
        }
        // The names a step reads: its columns, the hits of its tables and
        // its own column's value where its rows keep it.
        QList<int> inputs(const Step &step)
        {
            QList<int> in;
            for (const QString &column : step.statement.reads)
                in << valueOfColumn(column);
            if (joins(step.statement, kPersonnelTable))
                in << hit(kPersonnelTable);
            if (keepsPrevious(step))
                in << valueOfColumn(step.statement.writes);
            return in;
        }
        Statement::NameSql over(const QString &prefix)
        {
            return [this, prefix](const QString &column) { return prefix + alias(names.at(valueOfColumn(column))); };
        }
        // The conditions that choose the rows a step reaches.
        QStringList selection(const Step &step, const QString &prefix)
        {
            QStringList where;
            if (joins(step.statement, kPersonnelTable))
                where << prefix + alias(names.at(hit(kPersonnelTable))) + u"=1"_s;
            if (step.statement.conditionTree)
                where << u"("_s + step.statement.conditionOver(over(prefix)) + u")"_s;
            return where;
        }
        QString valueOf(const Step &step, const QString &prefix) { return step.value(over(prefix)); }
    };

    Compiled compile(qsizetype count, bool explaining) const
    {
        Compiled c;
        const auto tableRead = [&](const Step &step) {
            c.attendance = c.attendance || joins(step.statement, kAttendanceTable);
            c.personnel = c.personnel || joins(step.statement, kPersonnelTable);
        };
        // A step's operand: a name of the level before the step's value.
        const auto addOperand = [&](const Step &step, qsizetype i, QList<int> &in, int &level) {
            for (int n : std::as_const(in))
                c.names[n].lastUse = std::max(c.names.at(n).lastUse, level);
            c.names.append({u"o%1"_s.arg(i + 1), step.operand(c.over(u"p."_s)), level, 0});
            c.current.insert(kOperand, int(c.names.size() - 1));
            in << int(c.names.size() - 1);
            c.levels = std::max(c.levels, level);
            ++level;
        };
        for (qsizetype i = 0; i < count; ++i) {
            const Step &step = m_steps.at(i);
            tableRead(step);
            QList<int> in = c.inputs(step);
            int level = 1;
            for (int n : in)
                level = std::max(level, c.names.at(n).level + 1);
            if (step.operand)
                addOperand(step, i, in, level);
            for (int n : in)
                c.names[n].lastUse = std::max(c.names.at(n).lastUse, level);
            const QString value = m_dialect.readBack(c.valueOf(step, u"p."_s), columnScale(step.statement));
            const QStringList where = c.selection(step, u"p."_s);
            const QString previous = u"p."_s + alias(c.names.at(c.valueOfColumn(step.statement.writes)));
            const QString sql = where.isEmpty() ? value
                                          : u"case when "_s + where.join(u" and "_s) + u" then "_s + value + u" else "_s
                                                + previous + u" end"_s;
            c.names.append({u"v%1"_s.arg(i + 1), sql, level, 0});
            c.current.remove(kOperand);
            c.current.insert(step.statement.writes.toLower(), int(c.names.size() - 1));
            if (!c.written.contains(step.statement.writes, Qt::CaseInsensitive))
                c.written << step.statement.writes;
            c.levels = std::max(c.levels, level);
        }
        // What the statement after the chain reads is carried to its end.
        if (explaining) {
            const Step &step = m_steps.at(count);
            tableRead(step);
            QList<int> in = c.inputs(step);
            if (step.operand) {
                int level = 1;
                for (int n : in)
                    level = std::max(level, c.names.at(n).level + 1);
                addOperand(step, count, in, level);
            }
            for (int n : in)
                c.names[n].lastUse = kEnd;
            c.names[c.baseName(u"#员工编号"_s, u"[工资管理].[员工编号]"_s)].lastUse = kEnd;
        } else {
            for (const QString &column : std::as_const(c.written)) {
                c.names[c.current.value(column.toLower())].lastUse = kEnd;
                if (storedInChain()) {
                    const qsizetype dot = column.indexOf(QLatin1Char('.'));
                    c.names[c.baseName(column, u"["_s + column.left(dot) + u"].["_s + column.mid(dot + 1) + u"]"_s)]
                        .lastUse = kEnd;
                }
            }
        }

        QStringList tables{u"[工资管理]"_s};
        if (c.attendance)
            tables << u"left join [考勤管理] on [考勤管理].[员工编号]=[工资管理].[员工编号] and "
                        "[考勤管理].[所属月份]=[工资管理].[所属月份]"_s;
        if (c.personnel)
            tables << u"left join [人事档案] on [人事档案].[编号]=[工资管理].[员工编号]"_s;
        QStringList columns{u"[工资管理].[编号] as [rid]"_s};
        for (const Name &n : std::as_const(c.names)) {
            if (n.level == 0 && n.lastUse > 0)
                columns << n.sql + u" as "_s + alias(n);
        }
        QStringList levels{u"c0 as (select "_s + columns.join(QLatin1Char(',')) + u" from "_s + tables.join(QLatin1Char(' '))
                           + u" where [工资管理].[工资帐套]=? and [工资管理].[所属月份]=?)"_s};
        // SQLite takes an offset only after a limit, -1 being none.
        const QString fence = m_dialect.engine() == Engine::Sqlite ? u" limit -1 offset 0"_s : u" offset 0"_s;
        for (int k = 1; k <= c.levels; ++k) {
            QStringList out{u"p.[rid]"_s};
            for (const Name &n : std::as_const(c.names)) {
                if (n.level < k && n.lastUse > k)
                    out << u"p."_s + alias(n);
                else if (n.level == k)
                    out << n.sql + u" as "_s + alias(n);
            }
            levels << u"c%1 as (select "_s.arg(k) + out.join(QLatin1Char(',')) + u" from c%1 p"_s.arg(k - 1) + fence
                    + u")"_s;
        }
        c.with = u"with "_s + levels.join(QLatin1Char(','));
        c.last = u"c%1"_s.arg(c.levels);
        return c;
    }

    const SqlDialect &m_dialect;
    const QList<Step> &m_steps;
};

} // namespace

QString numberLiteral(double value)
{
    return sqlNumber(value);
}

double thresholdValue(const QString &threshold)
{
    return plainNumber(threshold).value_or(0);
}

QString taxValue(const QString &taxable, const QString &column, const QList<Bracket> &brackets, int decimals)
{
    // The last statement that selects a row decides its value: the brackets
    // from the top down, then the zero of a taxable amount of 0 or less.
    QStringList cases;
    for (qsizetype i = brackets.size() - 1; i >= 0; --i) {
        const Bracket &b = brackets.at(i);
        QString when = taxable + u">"_s + numberLiteral(b.from);
        if (i < brackets.size() - 1)
            when += u" and "_s + taxable + u"<="_s + numberLiteral(b.to);
        cases.append(u"when "_s + when + u" then round("_s + taxable + u"*"_s + numberLiteral(b.rate / 100) + u"-"_s
                     + numberLiteral(b.deduction) + u","_s + QString::number(decimals) + u")"_s);
    }
    cases.append(u"when "_s + taxable + u"<=0 then 0"_s);
    return u"case "_s + cases.join(QLatin1Char(' ')) + u" else "_s + column + u" end"_s;
}

namespace {

// The steps of the run in the order they take effect: the three passes.
QList<Step> runSteps(Db &db, const QString &set, const QString &threshold)
{
    const QList<Item> items = readItems(db, set);
    const SalaryFormula::BasicFields basic = SalaryFormula::readBasicNames(db);
    const Rows formulaRows = db.queryPrepared(u"select f.[gsid],f.[公式],f.[条件] from [工资计算公式] f,[工资帐套项目] i "
                                                "where i.[id]=f.[gsid] and i.[工资帐套]=? order by f.[sid]"_s,
                                              {set}, u"read the salary formulas"_s);
    QHash<qint64, QList<std::pair<QString, QString>>> formulasOf;
    for (const QVariantList &r : formulaRows.data)
        formulasOf[r.at(0).toLongLong()].append({r.at(1).toString(), r.at(2).toString()});

    // Every formula row is read by the grammar before anything runs.
    const auto tax = std::find_if(items.cbegin(), items.cend(), [](const Item &i) { return i.tax; });
    std::optional<Step> taxStep;
    if (tax != items.cend() && !formulasOf.value(tax->id).isEmpty()) {
        const QString formula = formulasOf.value(tax->id).first().first;
        try {
            Statement s = SalaryFormula::statementOf(formula, {}, tax->number, tax->decimals, basic);
            s.item = tax->name;
            if (!s.reads.contains(s.writes))
                s.reads.append(s.writes);
            const QString exempt = numberLiteral(thresholdValue(threshold));
            const QList<Bracket> brackets = readBrackets(db);
            const auto taxable = s.formulaTree;
            const QString writes = s.writes;
            const int decimals = s.decimals;
            taxStep = Step{s,
                           [=](const Statement::NameSql &nameSql) {
                               return taxValue(nameSql(kOperand), nameSql(writes), brackets, decimals);
                           },
                           [=](const Statement::NameSql &nameSql) {
                               return u"(("_s + taxable->sql(nameSql) + u")-"_s + exempt + u")"_s;
                           }};
        } catch (const expr::ExprError &e) {
            throw expr::FormulaRefused(tax->name, e.detail());
        }
    }
    QList<FormulaRow> rows;
    for (const Item &item : items) {
        if (item.tax)
            continue;
        for (const auto &[formula, condition] : formulasOf.value(item.id)) {
            FormulaRow row;
            try {
                row.statement = SalaryFormula::statementOf(formula, condition, item.number, item.decimals, basic);
                row.statement.item = item.name;
            } catch (const expr::ExprError &e) {
                throw expr::FormulaRefused(item.name, e.detail());
            }
            row.inputs = row.statement.reads;
            row.inputs.append(row.statement.writes);
            row.readsItself = row.statement.reads.contains(row.statement.writes, Qt::CaseInsensitive);
            row.readsTax = taxStep && row.statement.reads.contains(taxStep->statement.writes, Qt::CaseInsensitive);
            rows.append(row);
        }
    }

    // The three passes, keeping for every column the step that last wrote it.
    QList<Step> order;
    QHash<QString, int> writtenAt;
    auto write = [&](const Step &s) {
        order.append(s);
        writtenAt.insert(s.statement.writes.toLower(), int(order.size()));
        return int(order.size());
    };
    auto formulaStep = [](const Statement &s) {
        return Step{s, [s](const Statement::NameSql &nameSql) { return s.valueOver(nameSql); }};
    };
    auto stale = [&](const FormulaRow &row) {
        if (row.readsItself)
            return true;
        return std::any_of(row.inputs.cbegin(), row.inputs.cend(),
                           [&](const QString &c) { return writtenAt.value(c.toLower()) > row.lastRun; });
    };
    for (FormulaRow &row : rows)
        row.lastRun = write(formulaStep(row.statement));
    if (taxStep) {
        write(*taxStep);
        for (FormulaRow &row : rows) {
            if (row.readsTax && stale(row))
                row.lastRun = write(formulaStep(row.statement));
        }
    }
    for (FormulaRow &row : rows) {
        if (stale(row))
            row.lastRun = write(formulaStep(row.statement));
    }
    return order;
}

} // namespace

QString missingAttendanceQuestion(Db &db, const QString &set, const QString &month, const QString &scope)
{
    const QList<Step> steps = runSteps(db, set, u"0"_s);
    if (std::none_of(steps.cbegin(), steps.cend(), [](const Step &s) { return joins(s.statement, kAttendanceTable); }))
        return {};
    // The attendance sheet's 人事刷新 of this operator adds the employees of
    // his scope; the others are counted, never named.
    const PassedBy missing = sortByArchive(db, scope,
                                           u"select s.[员工编号],s.[员工姓名] from [工资管理] s where s.[工资帐套]=? and s.[所属月份]=? "
                                             "and not exists (select 1 from [考勤管理] a where a.[员工编号]=s.[员工编号] "
                                             "and a.[所属月份]=s.[所属月份]"_s
                                               + db.dialect().lookupPerRow() + u")"_s,
                                           {set, month}, u"find the members without attendance"_s);
    return missing
        .question({.missing = u"【"_s + month + u"】的考勤表中没有"_s,
                   .subject = u"员工的考勤记录"_s,
                   .namedAdvice = u"可以先在【考勤管理】中打开该月，用【人事刷新】把他们加入考勤表。"_s,
                   .how = u"在【考勤管理】中用【人事刷新】把他们加入考勤表"_s,
                   .goneText = u"不能加入考勤表"_s,
                   .closing = {u"工资公式用到的考勤项目对这些员工将按 0 计算。"_s},
                   .goOn = u"是否继续计算工资？"_s})
        .text;
}

QString statement(Db &db, const QString &set, const QString &threshold)
{
    const QList<Step> steps = runSteps(db, set, threshold);
    return steps.isEmpty() ? QString() : Chain(db.dialect(), steps).update();
}

void run(Db &db, const QString &set, const QString &month, const QString &threshold)
{
    Transaction tx(db);
    const QList<Step> steps = runSteps(db, set, threshold);
    if (!steps.isEmpty()) {
        const Chain chain(db.dialect(), steps);
        // A value out of range refuses the whole run, naming the item and
        // the first employee whose value it is, at the first step it meets.
        const auto explain = [&] {
            for (qsizetype i = 0; i < steps.size(); ++i) {
                const Statement &s = steps.at(i).statement;
                if (auto reason = expr::firstOutOfRange(db, chain.outOfRange(i), {set, month}, columnScale(s)))
                    throw expr::FormulaRefused(s.item, *reason);
            }
        };
        execExplained(db, chain.update(), {set, month}, u"calculate the salary items"_s, explain);
    }
    tx.commit();
}

QString storedThreshold(Db &db)
{
    const Rows settings = db.queryLocked(u"select [起征额] from [系统信息] order by [sid]"_s, {}, u"read the tax threshold"_s,
                                         Db::RowLock::Share);
    if (settings.isEmpty() || settings.data.first().first().isNull())
        return u"0"_s;
    return settings.data.first().first().toString();
}

} // namespace SalaryCalculation
