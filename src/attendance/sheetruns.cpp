#include "sheetruns.h"

#include "attendanceformula.h"
#include "frame/scope.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/db/sqliteparser.h"
#include "platform/db/sqlliteral.h"
#include "platform/expr/expr.h"

#include <QList>
#include <QHash>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace AttendanceSheet {

namespace {

const QString kEntered = u"平时录入项目"_s;
const QString kComputed = u"自动计算项目"_s;

// The longest statement of 考勤计算 written out, in characters: far below
// what either engine parses, and long enough for any sheet whose formulas do
// not read each other's values over and over.
constexpr qsizetype kLongestRunStatement = 100000;
// The local file's parser entries the UPDATE of 考勤计算 takes around a
// value (the statement, the stored-number call).
constexpr int kUpdateEntries = 12;

// The levels of expression tree the run puts around a value: around one
// written out in place of its column (the value as the column gives it
// back), and around each value of a statement (the stored number of the
// UPDATE, the test for a value out of range that explains a failure).
// Measured on the local file's SQL, the engine that bounds the depth, and
// used on both engines alike, so that both cut a run at the same places.
struct Wrapping {
    int writtenOut = 0;
    int statement = 0;
};

Wrapping wrapping(int scale)
{
    const SqlDialect local(Engine::Sqlite);
    const QString value = u"0"_s; // one level
    const int stored = SqliteParser::depth(local.storedNumber(value, scale));
    const int explained = SqliteParser::depth(u"[所属月份]=? and "_s + local.outOfRange(value, scale));
    return {SqliteParser::depth(local.readBack(value, scale)) - 1, std::max(stored, explained) - 1};
}

bool hasColumn(int number)
{
    return number >= 1 && number <= AttendanceFormula::kItemColumns;
}

QString bracketed(const QString &column)
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

// The sixty item columns, each as `each` makes it of the column's name:
// "[考勤1]=0,[考勤2]=0, … ,[考勤60]=0" from "[%1]=0".
QString itemColumns(const QString &each)
{
    QStringList parts;
    for (int n = 1; n <= AttendanceFormula::kItemColumns; ++n)
        parts.append(each.arg(AttendanceFormula::columnOf(n)));
    return parts.join(QLatin1Char(','));
}

// "0,0, … ,0": a zero for each item column.
QString itemZeros()
{
    return QStringList(AttendanceFormula::kItemColumns, u"0"_s).join(QLatin1Char(','));
}

} // namespace

bool monthLocked(Db &db, const QString &month)
{
    return db
        .scalar(u"select 1 from [考勤管理] where [所属月份]=? and [锁定]="_s + db.dialect().boolLiteral(true)
                    + u" limit 1"_s,
                {month}, u"read the month's lock"_s)
        .isValid();
}

void summarise(Db &db, const QString &month, const QString &scope)
{
    // The entered items' columns by item name; two items of one name both
    // take its sums.
    const Rows items = db.query(u"select [序号],[考勤项目] from [考勤项目] where [项目类型]=? order by [序号]"_s,
                                {kEntered}, u"read the entered attendance items"_s);
    QHash<QString, QStringList> columnsByName;
    QStringList names; // in 序号 order of their first column
    for (const QVariantList &r : items.data) {
        const int number = r.at(0).toInt();
        const QString name = r.at(1).toString();
        if (r.at(0).isNull() || !hasColumn(number) || name.isEmpty())
            continue;
        if (!columnsByName.contains(name))
            names.append(name);
        columnsByName[name].append(AttendanceFormula::columnOf(number));
    }
    if (names.isEmpty())
        return;

    // The month's records summed per employee, department and item in one
    // pass over the index of [考勤信息] that starts with the month and holds
    // every column read here, in its order. The scope is tested on those
    // sums, far fewer than the records; kept apart by "materialized", it
    // also leaves the server's estimate of the scan to the month and the
    // items, which it can judge. Then one row per employee with a column per
    // item name: a sum is Null exactly when the employee has no record of
    // that item in the scope (each record adds at least 0), and a Null sum
    // keeps the column as it is. Each value is stored as the column keeps it
    // (SqlDialect::storedNumber), rounded half away from zero to its
    // decimals on both engines, so ten records of 0.1 give 1 on both; a sum
    // beyond what the column holds refuses the whole run, naming the item and
    // the first employee whose sum it is.
    const SqlDialect dialect = db.dialect();
    const int scale = decimalScale(u"考勤管理"_s, AttendanceFormula::columnOf(1));
    QStringList pivot;
    QStringList quoted;
    QStringList sets;
    QStringList changed;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = sqlQuote(names.at(i));
        const QString alias = u"[v%1]"_s.arg(i);
        quoted.append(name);
        pivot.append(u"sum(case when g.[item]=%1 then g.[v] end) as "_s.arg(name) + alias);
        for (const QString &column : columnsByName.value(names.at(i))) {
            const QString sum = u"coalesce(s.%2,[考勤管理].%1)"_s.arg(bracketed(column), alias);
            sets.append(bracketed(column) + QLatin1Char('=') + dialect.storedNumber(sum, scale));
            changed.append(dialect.differs(u"[考勤管理]."_s + bracketed(column), dialect.readBack(sum, scale)));
        }
    }
    // A month summed again writes only the rows whose sums change.
    const QString onlyChanged = dialect.changedRowsOnServer(changed);
    const QString sql =
        u"with g as materialized (select [员工编号] as [k],[所属部门] as [dep],[考勤项目] as [item],"
          "sum(coalesce([项目数值],0)) as [v] from [考勤信息] where [所属月份]=? and [考勤项目] in ("_s
        + quoted.join(QLatin1Char(',')) + u") group by [员工编号],[所属部门],[考勤项目]) update [考勤管理] set "_s
        + sets.join(QLatin1Char(',')) + u" from (select g.[k],"_s + pivot.join(QLatin1Char(',')) + u" from g where "_s
        + scopeCondition(scope, u"g.[dep]"_s)
        + u" group by g.[k]) s where [考勤管理].[所属月份]=? and [考勤管理].[员工编号]=s.[k]"_s + onlyChanged;
    // The sums of one item per employee of the month, as the UPDATE adds
    // them, rounded as the column would round them.
    const auto explain = [&] {
        for (const QString &name : std::as_const(names)) {
            const QVariant employee = db.scalar(
                u"select [员工编号] from [考勤信息] where [所属月份]=? and [考勤项目]=? and "_s
                    + scopeCondition(scope, u"[所属部门]"_s)
                    + u" and [员工编号] in (select [员工编号] from [考勤管理] where [所属月份]=?) group by [员工编号] having "_s
                    + dialect.outOfRange(dialect.round(u"sum(coalesce([项目数值],0))"_s, scale), scale)
                    + u" order by 1 limit 1"_s,
                {month, name, month}, u"find the attendance sum out of range"_s);
            if (employee.isValid())
                throw DbError(u"sum the daily attendance records into the month"_s,
                              u"考勤数据汇总失败，没有保存任何数据：考勤项目【"_s + name + u"】员工【"_s + employee.toString()
                                  + u"】的汇总结果超出允许的范围（整数部分最多"_s
                                  + QString::number(kDecimalPrecision - scale) + u"位）。"_s);
        }
    };
    Transaction tx(db);
    execExplained(db, sql, {month, month}, u"sum the daily attendance records into the month"_s, explain);
    tx.commit();
}

PassedByQuestion summaryQuestion(Db &db, const QString &month, const QString &scope)
{
    // The employees whose records the summary would sum, without a row to
    // sum them into.
    PassedBy missing = sortByArchive(
        db, scope,
        u"select r.[员工编号] as [员工编号],max(r.[员工姓名]) as [员工姓名] from [考勤信息] r where r.[所属月份]=? and "_s
            + scopeCondition(scope, u"r.[所属部门]"_s)
            + u" and r.[考勤项目] in (select [考勤项目] from [考勤项目] where [项目类型]=? and [序号]>=1 and [序号]<=?) "
                "and not exists (select 1 from [考勤管理] m where m.[所属月份]=? and m.[员工编号]=r.[员工编号]"_s
            + db.dialect().lookupPerRow() + u") group by r.[员工编号]"_s,
        {month, kEntered, AttendanceFormula::kItemColumns, month}, u"find the employees without a row to sum into"_s);
    // Those who left were taken out by 人事刷新 on purpose.
    missing.gone.clear();
    return missing.question({.missing = u"【"_s + month + u"】的考勤表中没有"_s,
                             .subject = u"员工，他们在该月的日常考勤记录不会汇总"_s,
                             .how = u"用【人事刷新】把他们加入考勤表"_s,
                             .offer = {u"是否先用【人事刷新】把您管理范围内的入职员工加入该月考勤表，再汇总？"_s,
                                       u"选择「是」先刷新再汇总，「否」只汇总考勤表中已有的员工，「取消」不汇总。"_s},
                             .goOn = u"是否继续汇总？"_s});
}

void compute(Db &db, const QString &month)
{
    const Rows items =
        db.query(u"select [序号],[考勤项目],[公式] from [考勤项目] where [项目类型]=? order by [序号]"_s, {kComputed},
                 u"read the computed attendance items"_s);
    // Every formula read before anything runs: a refused one stops the run
    // with the sheet as it was.
    QStringList targets;
    QStringList names;
    QList<expr::Expression> parsed;
    for (const QVariantList &r : items.data) {
        const int number = r.at(0).toInt();
        const QString name = r.at(1).toString();
        const QString formula = r.at(2).toString();
        if (r.at(0).isNull() || !hasColumn(number) || formula.trimmed().isEmpty())
            continue;
        try {
            // What AttendanceFormula::emitted runs, with the columns it reads.
            parsed.append(expr::parse(formula, AttendanceFormula::options(name)));
            targets.append(AttendanceFormula::columnOf(number));
            names.append(name);
        } catch (const expr::ExprError &e) {
            throw FormulaRefused(name, e.detail());
        }
    }
    if (parsed.isEmpty())
        return;

    // Each value is stored as the column keeps it, rounded to its decimals on
    // both engines; a value out of range refuses the whole run, naming the
    // item and the first employee whose value it is.
    const SqlDialect dialect = db.dialect();
    const int scale = decimalScale(u"考勤管理"_s, AttendanceFormula::columnOf(1));

    // The run as few UPDATEs as may be, usually one, each writing every row
    // of the month once: every item's value over the row as the statement
    // finds it, a column an earlier item of the same statement writes read as
    // that item's value as the column stores it (its formula written out in
    // its place), so each item sees the new value of every item before it,
    // as running them one by one in 序号 order gives. Where an item rewrites
    // a column, the last one's value is stored. A value written out that far
    // would grow deeper than the local file takes one expression (a chain of
    // long sums, each reading the one before), nest deeper than its parser
    // reads, or grow too long, starts the next statement instead, which
    // reads the values the one before stored. Depth and length are measured
    // on the formulas' trees before anything is written.
    struct Statement {
        QList<int> items;
        QStringList values;
    };
    struct Written {
        QString sql; // the value as stored, read back
        expr::SqlSize size;
    };
    const Wrapping around = wrapping(scale);
    QList<Statement> statements(1);
    QHash<QString, Written> written; // by lower-case column
    qsizetype length = 0;
    const auto inlined = [&](const QString &column) {
        const auto it = written.constFind(column.toLower());
        return it == written.cend() ? bracketed(column) : u"("_s + it->sql + u")"_s;
    };
    const auto writtenSize = [&](const QString &column) {
        const auto it = written.constFind(column.toLower());
        return it == written.cend() ? expr::SqlSize{1, bracketed(column).size()} : it->size;
    };
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        const expr::Expression &formula = parsed.at(i);
        // Written out only once measured: values written into one another
        // again and again would grow far beyond any bound. The first value of
        // a statement is its formula alone, which the grammar keeps well
        // inside the bounds.
        expr::SqlSize size = formula.size(writtenSize);
        const bool first = statements.last().items.isEmpty();
        const bool inBounds =
            size.depth + around.statement <= expr::kMaxWrittenOutDepth && length + size.length <= kLongestRunStatement;
        QString value = first || inBounds ? formula.sql(inlined) : QString();
        if (!first && (!inBounds || !SqliteParser::fits(value, kUpdateEntries))) {
            statements.append(Statement());
            written.clear();
            length = 0;
            size = formula.size(writtenSize);
            value = formula.sql();
        }
        statements.last().items.append(int(i));
        statements.last().values.append(value);
        length += value.size();
        const QString readBack = dialect.readBack(value, scale);
        written.insert(targets.at(i).toLower(),
                       {readBack, expr::SqlSize{size.depth + around.writtenOut, readBack.size() + 2}});
    }
    Transaction tx(db);
    for (const Statement &statement : std::as_const(statements)) {
        QStringList sets;
        QStringList setColumns;
        QStringList changed;
        for (qsizetype k = statement.items.size() - 1; k >= 0; --k) {
            const QString &target = targets.at(statement.items.at(k));
            if (setColumns.contains(target, Qt::CaseInsensitive))
                continue;
            setColumns.append(target);
            sets.prepend(bracketed(target) + QLatin1Char('=') + dialect.storedNumber(statement.values.at(k), scale));
            changed.prepend(dialect.differs(bracketed(target), dialect.readBack(statement.values.at(k), scale)));
        }
        // A month computed again writes only the rows whose values change.
        const QString onlyChanged = dialect.changedRowsOnServer(changed);
        execExplained(db, u"update [考勤管理] set "_s + sets.join(QLatin1Char(',')) + u" where [所属月份]=?"_s + onlyChanged, {month},
                      u"compute the attendance items"_s, [&] {
                          for (qsizetype k = 0; k < statement.items.size(); ++k) {
                              if (auto reason = expr::firstOutOfRange(
                                      db,
                                      u"select [员工编号] from [考勤管理] where [所属月份]=? and "_s
                                          + dialect.outOfRange(statement.values.at(k), scale),
                                      {month}, scale))
                                  throw FormulaRefused(names.at(statement.items.at(k)), *reason);
                          }
                      });
    }
    tx.commit();
}

void zero(Db &db, const QString &month)
{
    Transaction tx(db);
    db.exec(u"update [考勤管理] set "_s + itemColumns(u"[%1]=0"_s) + u" where [所属月份]=?"_s, {month},
            u"zero the month's attendance items"_s);
    tx.commit();
}

void removeLeavers(Db &db, const QString &month, const QString &scope)
{
    Transaction tx(db);
    db.exec(u"delete from [考勤管理] where [所属月份]=? and "_s + scopeCondition(scope, u"[考勤管理].[所属部门]"_s)
                + u" and not exists (select 1 from [人事档案] where [人事档案].[编号]=[考勤管理].[员工编号]"_s
                + db.dialect().lookupPerRow() + u")"_s,
            {month}, u"remove the leavers from the month"_s);
    tx.commit();
}

void addJoiners(Db &db, const QString &month, const QString &scope)
{
    const QString identity = u"[员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]"_s;
    const QString archive = u"[编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]"_s;
    // The employees of the scope without a row of the month. The local file
    // looks each one's row up in the month's index. The server sorts the
    // employees together with the month's numbers and keeps those whose
    // number has no row: no join its planner could run, without statistics,
    // as a nested loop reading the month again for every employee.
    const QString joiners = db.engine() == Engine::Postgres
        ? u"(select a.*,max(a.[k]) over (partition by a.[编号]) as [present] from (select "_s + archive
              + u",0 as [k] from [人事档案] where "_s + scopeCondition(scope, u"[所属部门]"_s)
              + u" union all select [员工编号],null,null,null,null,null,null,null,1 from [考勤管理] where [所属月份]=?) a) e "
                "where e.[present]=0"_s
        : u"[人事档案] e where "_s + scopeCondition(scope, u"e.[所属部门]"_s)
              + u" and not exists (select 1 from [考勤管理] m where m.[所属月份]=? and m.[员工编号]=e.[编号])"_s;
    Transaction tx(db);
    holdEmployeesInScope(db, scope);
    db.exec(u"insert into [考勤管理] ([所属月份],"_s + identity + QLatin1Char(',') + itemColumns(u"[%1]"_s)
                + u",[锁定]) select ?,e.[编号],e.[姓名],e.[所属部门],e.[职务],e.[职称],e.[工种],e.[等级],e.[身份证号],"_s
                + itemZeros() + QLatin1Char(',') + db.dialect().boolLiteral(false) + u" from "_s + joiners
                + u" order by e.[编号]"_s,
            {month, month}, u"add the joiners to the month"_s);
    tx.commit();
}

QString refreshPassedBy(Db &db, const QString &month, const QString &scope, bool removed, bool added)
{
    QStringList lines;
    if (removed) {
        // The leavers' rows the removal kept: outside the scope by the
        // department the row holds.
        const Rows kept = db.query(u"select m.[员工编号],m.[员工姓名] from [考勤管理] m where m.[所属月份]=? and not "_s
                                       + scopeCondition(scope, u"coalesce(m.[所属部门],'')"_s)
                                       + u" and not exists (select 1 from [人事档案] e where e.[编号]=m.[员工编号]"_s
                                       + db.dialect().lookupPerRow() + u")"_s,
                                   {month}, u"find the leavers kept in the month"_s);
        lines << employeesLine(employeesOf(kept.data), u"已离职员工"_s, u"的考勤行不在您的管理范围内，没有移出本月考勤表"_s,
                               u"需由管理其所在部门的操作员刷新。"_s);
    }
    if (added) {
        const PassedBy missing = sortByArchive(
            db, scope,
            u"select e.[编号] as [员工编号],e.[姓名] as [员工姓名] from [人事档案] e where not exists "
              "(select 1 from [考勤管理] m where m.[所属月份]=? and m.[员工编号]=e.[编号]"_s
                + db.dialect().lookupPerRow() + u")"_s,
            {month}, u"find the employees left out of the month"_s);
        lines << missing.passedByLines(u"员工"_s, u"加入本月考勤表"_s, u"用【人事刷新】加入"_s);
    }
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace AttendanceSheet
