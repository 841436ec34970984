#include "turnover.h"

#include "pathrollup.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/expr/formularefused.h"

using namespace Qt::StringLiterals;

namespace {

TurnoverRow combine(const QString &dep, double base, double joined, double rehired, double left, double in, double out)
{
    TurnoverRow r;
    r.dep = dep;
    r.joined = joined;
    r.rehired = rehired;
    r.left = left;
    r.in = in;
    r.out = out;
    r.start = base + left - rehired - in + out;
    r.end = r.start + joined + rehired + in - left - out;
    return r;
}

QList<QVariantList> grouped(Db &db, const QString &sql, const QVariantList &binds, const QString &purpose)
{
    return db.query(sql, binds, purpose).data;
}

QString dayText(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s);
}

// The base (joined before the range) and the joiners of the range, per
// department.
Db::ReadPart archiveCounts(const QDate &from, const QDate &to)
{
    const QString f = dayText(from);
    return {u"select [所属部门],sum(case when [调入时间]<? then 1 else 0 end),"
              "sum(case when [调入时间]>=? and [调入时间]<=? then 1 else 0 end) from [人事档案] group by [所属部门]"_s,
            3, {f, f, dayText(to)}};
}

// The rows of `deps` from the archive's counts (archiveCounts) and the
// other sources' groupings, one statement each: gathered into one
// statement, the server sorted the transfers' departments several times
// slower than each grouping alone on tables it had no statistics of.
QList<TurnoverRow> rowsWith(Db &db, const QList<DepRow> &deps, const QList<QVariantList> &archiveRows,
                            const QDate &from, const QDate &to)
{
    const QString f = dayText(from);
    const QString t = dayText(to);
    const PathRollup archive(archiveRows, 2);
    const PathRollup rehired(grouped(db,
                                     u"select [所属部门],count(*) from [员工复职] where ([调入时间]<? or [调入时间]>?) "
                                       "and ([复职时间]>=? and [复职时间]<=?) group by [所属部门]"_s,
                                     {f, t, f, t}, u"count the re-hires in the range"_s),
                             1);
    const PathRollup left(grouped(db,
                                  u"select [所属部门],count(*) from [员工离职] where [离职时间]>=? and [离职时间]<=? "
                                    "group by [所属部门]"_s,
                                  {f, t}, u"count the leavers in the range"_s),
                          1);
    const PathRollup in(grouped(db,
                                u"select [新部门],count(*) from [员工调动] where [调动时间]>=? and [调动时间]<=? "
                                  "group by [新部门]"_s,
                                {f, t}, u"count the transfers in"_s),
                        1);
    const PathRollup out(grouped(db,
                                 u"select [原部门],count(*) from [员工调动] where [调动时间]>=? and [调动时间]<=? "
                                   "group by [原部门]"_s,
                                 {f, t}, u"count the transfers out"_s),
                         1);
    QList<TurnoverRow> rows;
    rows.reserve(deps.size() + 1);
    for (const DepRow &dep : deps) {
        const QList<double> a = archive.sums(dep.path);
        rows.append(combine(dep.path, a.at(0), a.at(1), rehired.sum(dep.path), left.sum(dep.path), in.sum(dep.path),
                            out.sum(dep.path)));
    }
    // Every transfer of the range moves one employee in and one out.
    rows.append(combine(kCompanyRow, archive.total(0), archive.total(1), rehired.total(0), left.total(0), in.total(0),
                        in.total(0)));
    return rows;
}

} // namespace

QList<TurnoverRow> turnoverRows(Db &db, const QList<DepRow> &deps, const QDate &from, const QDate &to)
{
    const Db::ReadPart archive = archiveCounts(from, to);
    return rowsWith(db, deps, grouped(db, archive.sql, archive.binds, u"count the employees before and in the range"_s),
                    from, to);
}

std::pair<QList<DepRow>, QList<TurnoverRow>> departmentTurnover(Db &db, bool expand, const QDate &from, const QDate &to)
{
    auto [deps, archiveRows] = departmentRowsWith(db, expand, archiveCounts(from, to));
    QList<TurnoverRow> rows = rowsWith(db, deps, archiveRows, from, to);
    return {std::move(deps), std::move(rows)};
}

const ScratchTable &turnoverTable()
{
    static const ScratchTable table(u"统计分析流动"_s, {u"所属部门"_s, u"月初人数"_s, u"入职人数"_s, u"复职人数"_s,
                                                        u"离职人数"_s, u"调入人数"_s, u"调出人数"_s, u"月末人数"_s});
    return table;
}

QVariantList turnoverValues(const TurnoverRow &r)
{
    return {r.dep, r.start, r.joined, r.rehired, r.left, r.in, r.out, r.end};
}

namespace TurnoverFormula {

const QStringList &countNames()
{
    static const QStringList names = {u"月初人数"_s, u"入职人数"_s, u"复职人数"_s, u"离职人数"_s,
                                      u"调入人数"_s, u"调出人数"_s, u"月末人数"_s};
    return names;
}

expr::Options options(const QString &rate)
{
    // Bounded as a rate column is (decimalScale: the default scale of 4 for
    // a column of floating numbers), so that a rate the grid shows is plain
    // decimal text.
    expr::Options o = expr::formulaOptions(
        u"公式【"_s + rate + u"】"_s,
        [](const QString &name) -> std::optional<QString> {
            if (countNames().contains(name))
                return name;
            return std::nullopt;
        },
        decimalScale(turnoverTable().table(), rate));
    // Every count is a number; products of literals are computed as
    // decimals on the server, never overflowing its integer types.
    o.kindOf = [](const QString &) { return expr::ValueKind::Number; };
    o.decimalLiterals = true;
    return o;
}

QString read(Db &db, const QString &rate)
{
    const Rows rows = db.queryPrepared(u"select [公式] from [统计分析流动公式] where [名称]=? order by [sid]"_s, {rate},
                                       u"read the formula of %1"_s.arg(rate));
    if (rows.isEmpty())
        return {};
    const QVariant v = rows.data.first().at(0);
    return v.isNull() ? QString() : v.toString();
}

void store(Db &db, const QString &rate, const QString &text)
{
    const QString formula = text.trimmed();
    const QString purpose = u"store the formula of %1"_s.arg(rate);
    Transaction tx(db);
    if (db.exec(u"update [统计分析流动公式] set [公式]=? where [名称]=?"_s, {formula, rate}, purpose) == 0)
        db.exec(u"insert into [统计分析流动公式] ([名称],[公式]) values (?,?)"_s, {rate, formula}, purpose);
    tx.commit();
}

QString problem(Db &db, const QString &text, const QString &rate)
{
    QString sql;
    try {
        sql = expr::parse(text, options(rate)).sql();
    } catch (const expr::ExprError &e) {
        return e.message();
    }
    try {
        db.exec(u"update [统计分析流动] set [测试]="_s + sql + u" where [编号]=0"_s, {}, u"check the formula of %1"_s.arg(rate));
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

std::optional<QString> rateValue(Db &db, const QString &rate)
{
    const QString formula = read(db, rate).trimmed();
    if (formula.isEmpty())
        return std::nullopt;
    const QString sql = expr::parse(formula, options(rate)).sql();
    // Every rate is stored as a decimal column of the rate's scale would
    // store it, so that a value out of that range (the counts multiplied by
    // large literals) is refused alike on both engines, never stored as an
    // infinity or a number the grid writes with an exponent.
    const int scale = decimalScale(turnoverTable().table(), rate);
    return db.dialect().readBack(db.dialect().round(sql, 2), scale);
}

void applyRate(Db &db, const QString &opr, const QString &rate)
{
    const std::optional<QString> value = rateValue(db, rate);
    if (!value)
        return;
    const int scale = decimalScale(turnoverTable().table(), rate);
    try {
        // Undone alone when refused, inside a caller's transaction too.
        Transaction step(db);
        db.exec(u"update [统计分析流动] set [%1]=%2 where [opr]=?"_s.arg(rate, *value), {opr}, u"compute %1"_s.arg(rate));
        step.commit();
    } catch (const NumberOutOfRange &) {
        throw DbError(u"compute %1"_s.arg(rate),
                      u"公式【"_s + rate + u"】有误："_s + expr::outOfRangeReason({}, kDecimalPrecision - scale));
    }
}

namespace {

QString rateFailure(const DbError &e, const QString &rate)
{
    return toldMessage(e, u"计算【"_s + rate + u"】失败，没有保存该项的结果。"_s);
}

} // namespace

QStringList applyRates(Db &db, const QString &opr)
{
    QStringList failures;
    for (const QString &rate : {kIntake, kLeaving}) {
        try {
            applyRate(db, opr, rate);
        } catch (const expr::ExprError &e) {
            failures << e.message();
        } catch (const DbError &e) {
            failures << rateFailure(e, rate);
        }
    }
    return failures;
}

} // namespace TurnoverFormula

QStringList writeTurnover(Db &db, const QString &opr, const QList<DepRow> &deps, const QList<TurnoverRow> &rows,
                          const std::function<void(RowReader &)> &show)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const TurnoverRow &r : rows)
        values.append(turnoverValues(r));
    QStringList failures;
    QList<ScratchValue> rates;
    for (const QString &rate : {TurnoverFormula::kIntake, TurnoverFormula::kLeaving}) {
        try {
            if (const std::optional<QString> value = TurnoverFormula::rateValue(db, rate))
                rates.append({rate, *value});
        } catch (const expr::ExprError &e) {
            failures << e.message();
        } catch (const DbError &e) {
            failures << TurnoverFormula::rateFailure(e, rate);
        }
    }
    // The counts and the rates computed as each row is written.
    ScratchRun run(db, opr);
    run.replace(depNameTable(), depNameValues(deps));
    run.replace(turnoverTable(), values, rates);
    try {
        run.writeAndRead(turnoverTable(), show);
        return failures;
    } catch (const DbError &) {
        if (rates.isEmpty())
            throw;
    }
    // The database refused a rate: the counts, then each rate on its own,
    // which says which one and why.
    Transaction tx(db);
    ScratchRun counts(db, opr);
    counts.replace(depNameTable(), depNameValues(deps));
    counts.replace(turnoverTable(), values);
    counts.write();
    failures = TurnoverFormula::applyRates(db, opr);
    db.readPrepared(turnoverTable().selectSql(u"[编号]"_s), {opr},
                    u"read the scratch table %1"_s.arg(turnoverTable().table()), show);
    tx.commit();
    return failures;
}
