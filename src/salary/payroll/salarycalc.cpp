#include "salarycalc.h"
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
#include <optional>

namespace SalaryCalculation {

namespace {

using S = QString;
using SalaryFormula::Statement;

const S kTaxInterface = S("个人所得税");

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

// The set's items that have a column, in 序号 order.
QList<Item> readItems(Db &db, const QString &set)
{
    const Rows rows = db.query(S("select [id],[序号],[小数位数],[系统接口],[工资项目] from [工资帐套项目] "
                                 "where [工资帐套]=? order by [序号],[id]"),
                               {set}, S("read the salary items"));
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
    const Rows rows = db.query(S("select [起始金额],[结束金额],[税率],[速扣] from [个人所得税] order by [起始金额],[级数]"),
                               {}, S("read the income-tax brackets"));
    QList<Bracket> brackets;
    for (const QVariantList &r : rows.data)
        brackets.append({r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble()});
    return brackets;
}

int columnScale(const Statement &s)
{
    return decimalScale(S("工资管理"), s.target);
}

bool sameRows(const Statement &a, const Statement &b)
{
    return a.from == b.from && a.joins == b.joins && a.condition == b.condition && a.iskaoqin == b.iskaoqin;
}

// The steps, in order, as UPDATE statements: consecutive steps over the
// same rows (tables, joins and condition) are grouped by expr::statementGroups.
// Each value is stored as its column keeps it on both engines.
QList<Step> combined(const SqlDialect &dialect, const QList<Statement> &steps)
{
    QList<Step> sql;
    qsizetype start = 0;
    while (start < steps.size()) {
        qsizetype end = start + 1;
        while (end < steps.size() && sameRows(steps.at(start), steps.at(end)))
            ++end;
        QList<expr::Assignment> assignments;
        for (qsizetype i = start; i < end; ++i)
            assignments.append(steps.at(i).assignment());
        for (const QList<int> &group : expr::statementGroups(assignments)) {
            QStringList sets;
            Step step;
            for (int i : group) {
                const Statement &s = steps.at(start + i);
                sets.append(S("[") + s.target + S("]=") + dialect.storedNumber(s.value, columnScale(s)));
                step.assigned.append(s);
            }
            step.sql = steps.at(start + group.first()).updateSql(sets);
            sql.append(step);
        }
        start = end;
    }
    return sql;
}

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
        S when = taxable + S(">") + numberLiteral(b.from);
        if (i < brackets.size() - 1)
            when += S(" and ") + taxable + S("<=") + numberLiteral(b.to);
        cases.append(S("when ") + when + S(" then round(") + taxable + S("*") + numberLiteral(b.rate / 100) + S("-")
                     + numberLiteral(b.deduction) + S(",") + QString::number(decimals) + S(")"));
    }
    cases.append(S("when ") + taxable + S("<=0 then 0"));
    return S("case ") + cases.join(QLatin1Char(' ')) + S(" else ") + column + S(" end");
}

QStringList statements(Db &db, const QString &set, const QString &threshold)
{
    QStringList sql;
    for (const Step &step : steps(db, set, threshold))
        sql.append(step.sql);
    return sql;
}

QList<Step> steps(Db &db, const QString &set, const QString &threshold)
{
    const QList<Item> items = readItems(db, set);
    const SalaryFormula::BasicFields basic = SalaryFormula::readBasicNames(db);
    const Rows formulaRows = db.query(S("select f.[gsid],f.[公式],f.[条件] from [工资计算公式] f,[工资帐套项目] i "
                                        "where i.[id]=f.[gsid] and i.[工资帐套]=? order by f.[sid]"),
                                      {set}, S("read the salary formulas"));
    QHash<qint64, QList<std::pair<QString, QString>>> formulasOf;
    for (const QVariantList &r : formulaRows.data)
        formulasOf[r.at(0).toLongLong()].append({r.at(1).toString(), r.at(2).toString()});

    // Every formula row is read by the grammar before anything runs.
    const auto tax = std::find_if(items.cbegin(), items.cend(), [](const Item &i) { return i.tax; });
    std::optional<Statement> taxStep;
    if (tax != items.cend() && !formulasOf.value(tax->id).isEmpty()) {
        const QString formula = formulasOf.value(tax->id).first().first;
        try {
            taxStep = SalaryFormula::statementOf(formula, {}, tax->number, tax->decimals, basic);
            taxStep->item = tax->name;
            const S taxable = S("((") + SalaryFormula::parseFormula(formula, basic).sql + S(")-")
                              + numberLiteral(thresholdValue(threshold)) + S(")");
            const S column = S("[工资管理].[") + taxStep->target + S("]");
            taxStep->value = taxValue(taxable, column, readBrackets(db), taxStep->decimals);
            if (!taxStep->reads.contains(taxStep->writes))
                taxStep->reads.append(taxStep->writes);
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
            row.readsTax = taxStep && row.statement.reads.contains(taxStep->writes, Qt::CaseInsensitive);
            rows.append(row);
        }
    }

    // The three passes, keeping for every column the step that last wrote it.
    QList<Statement> order;
    QHash<QString, int> writtenAt;
    auto write = [&](const Statement &s) {
        order.append(s);
        writtenAt.insert(s.writes.toLower(), int(order.size()));
        return int(order.size());
    };
    auto stale = [&](const FormulaRow &row) {
        if (row.readsItself)
            return true;
        return std::any_of(row.inputs.cbegin(), row.inputs.cend(),
                           [&](const QString &c) { return writtenAt.value(c.toLower()) > row.lastRun; });
    };
    for (FormulaRow &row : rows)
        row.lastRun = write(row.statement);
    if (taxStep) {
        write(*taxStep);
        for (FormulaRow &row : rows) {
            if (row.readsTax && stale(row))
                row.lastRun = write(row.statement);
        }
    }
    for (FormulaRow &row : rows) {
        if (stale(row))
            row.lastRun = write(row.statement);
    }
    return combined(db.dialect(), order);
}

void run(Db &db, const QString &set, const QString &month, const QString &threshold)
{
    const SqlDialect &dialect = db.dialect();
    Transaction tx(db);
    for (const Step &step : steps(db, set, threshold)) {
        // A value out of range refuses the whole run, naming the item and
        // the first employee whose value it is.
        const auto explain = [&] {
            for (const Statement &s : step.assigned) {
                const int scale = columnScale(s);
                if (auto reason = expr::firstOutOfRange(
                        db, s.selectSql(S("[工资管理].[员工编号]"), dialect.outOfRange(s.value, scale)), {set, month}, scale))
                    throw expr::FormulaRefused(s.item, *reason);
            }
        };
        execExplained(db, step.sql, {set, month}, S("calculate the salary items"), explain);
    }
    tx.commit();
}

} // namespace SalaryCalculation
