#pragma once

// Salary formulas: a formula of a salary item names the set's other items
// (columns 工资1 .. 工资60 of [工资管理]), the attendance items of the month
// (考勤1 .. 考勤60 of [考勤管理]) and personnel fields of [人事档案]; an
// optional condition limits the members it applies to. The typed texts are
// kept in [工资计算公式].[计算公式] / [计算条件], the texts with the names
// replaced in [公式] / [条件]; what runs is always the grammar's re-emission
// of [公式] and [条件], every column named with its table, so that no name is
// ambiguous once [考勤管理] or [人事档案] is joined.

#include "platform/expr/expr.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Db;

namespace SalaryFormula {

// [工资管理] has one column per item number, 工资1 to 工资60.
inline constexpr int kItemColumns = 60;

// The personnel fields a formula may read: as shown ([列名], or
// 人事档案.<列名> for the columns [工资管理] also has), with the kind of value
// of each column from [人事档案界面].[类型] (文本, 数字, 日期).
struct BasicFields {
    QStringList names;
    QHash<QString, expr::ValueKind> kinds; // by [列名]

    bool contains(const QString &shown) const { return names.contains(shown); }
    QStringList::const_iterator begin() const { return names.cbegin(); }
    QStringList::const_iterator end() const { return names.cend(); }
};

// The names an operator may write, as the editor lists them.
struct Names {
    QList<std::pair<QString, int>> salary;     // [工资项目], [序号] of the set, by 序号
    QList<std::pair<QString, int>> attendance; // [考勤项目], [序号], by 序号
    BasicFields basic;
};

// "select * from [工资帐套项目] where [工资帐套]=<set> order by [序号]", the
// attendance items by 序号 and the personnel fields of [人事档案界面] with
// 查询依据 true, no dates, neither 编号 nor 基本工资. Throws DbError.
Names readNames(Db &db, const QString &set);
// readNames inside the caller's transaction, the salary items of the set and
// the attendance items held until it ends: their rows are read held (a
// rename, a new 序号 or a delete elsewhere waits), and a save of an item's
// name waits as well (the key the item dialogs hold while they look for a
// name: distinctTextKey). What a write translates with them stays true
// until it commits. Throws DbError.
Names readNamesHeld(Db &db, const QString &set);
// The personnel fields alone, as readNames gives them. Throws DbError.
BasicFields readBasicNames(Db &db);

// The column a written name stands for, "表.字段": 工资<n> -> 工资管理.工资<n>,
// 考勤<n> -> 考勤管理.考勤<n>, a personnel field of `basic` (as shown, or
// written 人事档案.<列名>) -> 人事档案.<列名>; nullopt for anything else.
std::optional<QString> resolve(const BasicFields &basic, const QString &name);

// The typed text with the salary names replaced by 工资<序号> and the
// attendance names by 考勤<序号>: one pass, the longest name at each place,
// a salary name before an equal attendance name, a personnel field standing
// for itself (so no item name is replaced inside it), quoted text untouched.
QString translate(const QString &text, const Names &names);

// A translated formula or condition parsed by the grammar.
struct Parsed {
    QString sql;          // the re-emission, every column with its table
    std::shared_ptr<const expr::Expression> tree; // what emits it
    QStringList columns;  // "表.字段", in order of first appearance
    bool attendance = false;
    bool personnel = false;
};
// Throws expr::ExprError. A formula is a value of numbers only
// (expr::formulaOptions); a condition is a condition and may hold text.
Parsed parseFormula(const QString &translated, const BasicFields &basic, const QString &itemName = {});
Parsed parseCondition(const QString &translated, const BasicFields &basic, const QString &itemName = {});

// The table fragment and the join conditions for the two flags.
struct Fragments {
    QString fromstr;  // "", " from [考勤管理]", " from [人事档案]", " from [考勤管理],[人事档案]"
    QString wherestr; // "" or " where " + the join conditions
};
Fragments fragments(bool attendance, bool personnel);

// The editor's two checks, one operation at a time: reset(), checkGs(), and
// when there is a condition checkTj(), which starts from the flags checkGs
// left. Each test runs "update [工资管理] set [工资测试]=<formula>" + fromstr +
// the joins, the condition as one group and [工资管理].[编号]=0, which
// changes no row.
class Checker {
public:
    // `itemName`: the item whose formula is checked, which the grammar's
    // refusals name ("公式【事假扣款】有误：…"); empty: "工资公式", "计算条件".
    Checker(Db &db, Names names, QString itemName = {})
        : m_db(db)
        , m_names(std::move(names))
        , m_itemName(std::move(itemName))
    {
    }

    void reset();
    bool checkGs(const QString &formula);
    bool checkTj(const QString &condition);

    const QString &translatedFormula() const { return m_formula; }
    const QString &translatedCondition() const { return m_condition; }
    const QString &fromstr() const { return m_fromstr; }
    const QString &wherestr() const { return m_wherestr; }
    bool iskaoqin() const { return m_attendance; }
    bool personnel() const { return m_personnel; }
    const Names &names() const { return m_names; }
    // The grammar's message when it refused the last check's text: nested
    // too deep, "公式【事假扣款】有误：括号、函数和除法嵌套过深，请简化", a
    // number beyond what the item columns hold (a literal, or an operation on
    // literals alone),
    // "工资公式有误：数字“12345678901234”超出允许的范围（整数部分最多13位）（第1个字符）",
    // a character the text rule refuses, named by its code,
    // "计算条件有误：不允许使用控制字符（U+0000）（第12个字符）", an unknown
    // name ...; empty when the check passed or the database refused the test
    // (whose text is not shown).
    const QString &refusal() const { return m_refusal; }

private:
    bool runTest(const QString &conditionSql);

    Db &m_db;
    Names m_names;
    QString m_itemName;
    QString m_formula, m_condition, m_formulaSql, m_fromstr, m_wherestr, m_refusal;
    bool m_attendance = false;
    bool m_personnel = false;
};

// What 校验 and 保存 decide.
struct Outcome {
    bool ok = false;
    // "请输入公式！", "计算公式错误！", "计算条件错误！", ...; a text the
    // grammar refuses adds its reason on a second line (Checker::refusal,
    // expr::withReason):
    // "计算公式错误！\r\n公式【事假扣款】有误：括号、函数和除法嵌套过深，请简化".
    QString message;
    enum class Icon { Information, Warning, Error } icon = Icon::Information;
    // Filled when ok, for 保存: the columns of the formula row.
    // [计算公式], [公式], [计算条件], [条件], [fromstr], [wherestr], [iskaoqin].
    QString typedFormula, formula, typedCondition, condition, fromstr, wherestr;
    bool iskaoqin = false;
};
// 校验: the formula, then the condition when it is not blank. The messages in
// the order they are shown: a passing formula says so before its condition's
// message; the last one's ok says whether both passed.
QList<Outcome> verify(Checker &checker, const QString &formula, const QString &condition);
// 保存: the same checks, ok carrying the values to write and "公式设置成功！".
Outcome prepareSave(Checker &checker, const QString &formula, const QString &condition);
// 保存 as it is written, in one transaction: the names as stored and held
// (readNamesHeld), never those the editor read when it opened, so a name
// another workstation renamed or deleted since is refused with the grammar's
// message and a name whose 序号 changed is written with its new column; then
// prepareSave over them and, when it passes, `write` with its outcome (the
// caller's formula row set and posted) before the commit. A refusal writes
// nothing. Throws DbError; then nothing is written.
Outcome saveHeld(Db &db, const QString &set, const QString &itemName, const QString &formula, const QString &condition,
                 const std::function<void(const Outcome &)> &write);

// A stored formula row as the salary calculation runs it: parsed again from
// [公式] and [条件], never from the stored wherestr text.
struct Statement {
    QString item;       // the item's name, for messages; set by the caller
    QString target;     // 工资<序号>
    int decimals = 0;   // [小数位数], at most the column's; unreadable: 0
    QString value;      // round(<re-emission>,<decimals>)
    QString from;       // one of the four table fragments
    QStringList joins;  // the join conditions
    QString condition;  // "(<re-emitted condition>)" or empty
    bool iskaoqin = false;
    QStringList reads;  // columns read, "表.字段"
    QString writes;     // 工资管理.工资<序号>
    std::shared_ptr<const expr::Expression> formulaTree;   // what value emits
    std::shared_ptr<const expr::Expression> conditionTree; // what condition emits; null without one

    // The value and the condition (without its parentheses; empty without
    // one) with every column written as `nameSql` gives it ("表.字段" in):
    // the same formula row over a derived table of the columns' values.
    using NameSql = std::function<QString(const QString &column)>;
    QString valueOver(const NameSql &nameSql) const;
    QString conditionOver(const NameSql &nameSql) const;

    // The statement for one set and month: the set and month are bound as ?
    // and ?, in that order; with iskaoqin [考勤管理] is restricted to the month.
    QString sql() const;
    // The same UPDATE setting `sets` ("[工资5]=round(...)", ...) instead of
    // this statement's own column: statements of one table fragment, joins
    // and condition share it.
    QString updateSql(const QStringList &sets) const;
    // "select <what> from [工资管理],<its tables> where <its rows> and
    // <condition>", binding the set and month as sql() does.
    QString selectSql(const QString &what, const QString &condition) const;
    // The conditions of the rows it reaches: the joins, its own condition,
    // the set and month (bound as ? and ?) and the attendance month.
    QStringList rowConditions() const;
    expr::Assignment assignment() const { return {writes, reads}; }
};

// The statement of the formula row [sid]=`sid`. Throws DbError, and
// expr::ExprError for a stored text the grammar refuses.
Statement statementOf(Db &db, qint64 sid);
// The same from the row's values and the item's 序号 and 小数位数.
Statement statementOf(const QString &formula, const QString &condition, int number, const QVariant &decimals,
                      const BasicFields &basic);

} // namespace SalaryFormula
