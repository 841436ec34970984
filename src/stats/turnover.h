#pragma once

#include "deprows.h"

#include "platform/db/db.h"
#include "platform/expr/expr.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class Db;

// The turnover analysis: per department row, for a range of days, the head
// count at its start, the joiners, re-hires, leavers, transfers in and out
// and the head count at its end, then the company row "全部"; the rates
// 新进率 and 离职率 computed by the database from the stored formulas.
// Every employee and every event counts, whatever the operator's scope.

// One row of [统计分析流动].
struct TurnoverRow {
    QString dep;         // 所属部门, "全部" for the company row
    double start = 0;    // 月初人数 := base + 离职 - 复职 - 调入 + 调出
    double joined = 0;   // 入职人数: archive rows whose 调入时间 lies in the range
    double rehired = 0;  // 复职人数: re-hired in the range, 调入时间 outside it
    double left = 0;     // 离职人数
    double in = 0;       // 调入人数, by [新部门]
    double out = 0;      // 调出人数, by [原部门]
    double end = 0;      // 月末人数 := 月初人数 + 入职 + 复职 + 调入 - 离职 - 调出

    bool operator==(const TurnoverRow &) const = default;
};

inline const QString kCompanyRow = QStringLiteral("全部");

// The rows of `deps` for the days `from` to `to` (both included), then the
// company row "全部" whose 调入人数 and 调出人数 both count every transfer of
// the range. One grouping query per source, the dates bound. Throws DbError.
QList<TurnoverRow> turnoverRows(Db &db, const QList<DepRow> &deps, const QDate &from, const QDate &to);
// The department rows and their turnover rows, the departments read with the
// archive's counts in one statement.
std::pair<QList<DepRow>, QList<TurnoverRow>> departmentTurnover(Db &db, bool expand, const QDate &from, const QDate &to);

// The scratch table [统计分析流动] (keyed by [编号]) and a row's values.
const ScratchTable &turnoverTable();
QVariantList turnoverValues(const TurnoverRow &row);

namespace TurnoverFormula {

inline const QString kIntake = QStringLiteral("新进率");
inline const QString kLeaving = QStringLiteral("离职率");

// The count columns a formula may name, as the editor lists them.
const QStringList &countNames();

// The grammar's options for a rate's formula: numbers, the seven count
// names (bracketed or not), + - * /, parentheses, round, abs, iif, and a
// division by zero giving 0, bounded as a numeric(19,4) column; its
// messages name the rate ("公式【新进率】").
expr::Options options(const QString &rate);

// The stored formula of a rate, '' when it is empty, Null or has no row.
QString read(Db &db, const QString &rate);
// Stores `text` trimmed as the rate's formula, creating the row with its
// 名称 when there is none. Throws DbError.
void store(Db &db, const QString &rate, const QString &text);

// Whether `text` is a formula the rates can run: empty when it is, else the
// grammar's message or the database's (the expression is tried in an update
// of [统计分析流动].[测试] that matches no row).
QString problem(Db &db, const QString &text, const QString &rate);

// Computes the rate over the operator's rows of [统计分析流动] from its
// stored formula, in one UPDATE of round(<formula>, 2), stored as a decimal
// column of the rate's scale stores it. An empty formula leaves the rate as
// it is. Throws expr::ExprError for a formula outside the grammar (nothing
// runs), DbError "公式【新进率】有误：计算结果超出允许的范围（整数部分最多15位）"
// for a value of some row beyond that column (nothing is written), and
// DbError for a formula the database refuses otherwise.
void applyRate(Db &db, const QString &opr, const QString &rate);

// applyRate of 新进率 and then of 离职率; a rate that fails does not stop
// the other. Returns the messages of the failures, in order.
QStringList applyRates(Db &db, const QString &opr);

// What applyRate stores for the rate, as an SQL value over the count
// columns of a row; nothing when the formula is empty. Throws
// expr::ExprError for a formula outside the grammar, DbError when the
// formula cannot be read.
std::optional<QString> rateValue(Db &db, const QString &rate);

} // namespace TurnoverFormula

// Replaces the operator's rows of [部门名] with `deps` and of [统计分析流动]
// with `rows`, each row with its two rates computed from the stored
// formulas as applyRates computes them, in one run (ScratchRun), and hands
// `show` the operator's rows of [统计分析流动] as written (every column, in
// key order). A rate whose formula the grammar refuses is left Null; when
// the database refuses a rate, the counts are written with each rate on its
// own (applyRates) in one transaction, the refused one left Null. Returns
// the messages of the rates that failed, in order. Throws DbError when the
// counts cannot be written; the operator's rows stay as they were then.
QStringList writeTurnover(Db &db, const QString &opr, const QList<DepRow> &deps, const QList<TurnoverRow> &rows,
                          const std::function<void(RowReader &)> &show);
