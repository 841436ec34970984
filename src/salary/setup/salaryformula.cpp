/*
 * Turns the formula and condition an operator types for a salary item into SQL on [工资管理]. Typed
 * names are first translated to column names, then parsed and resolved to their tables; the tables
 * used decide the from list and the joins. A Checker tries the result on the server before
 * saveHeld lets it be written, and statementOf later builds the update from the translated text.
 * The Checker carries state from one step to the next: reset, then checkGs, then checkTj, as
 * verify and prepareSave call them.
 */
#include "salaryformula.h"

#include "frame/records/distincttext.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SalaryFormula {

namespace {

const QString kSalaryTable = u"工资管理"_s;
const QString kAttendanceTable = u"考勤管理"_s;
const QString kPersonnelTable = u"人事档案"_s;
const QString kPersonnelPrefix = u"人事档案."_s;
// Ties the tables by employee alone. Where a Statement reads attendance, rowConditions adds that
// the months must agree.
const QString kAttendanceJoin = u"[考勤管理].[员工编号]=[工资管理].[员工编号]"_s;
const QString kPersonnelJoin = u"[人事档案].[编号]=[工资管理].[员工编号]"_s;

// The personnel fields [工资管理] has as well: written 人事档案.<列名>.
bool alsoOnSheet(const QString &column)
{
    static const QStringList shared{u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"身份证号"_s, u"所属部门"_s};
    return shared.contains(column);
}

// <prefix><n> with n in 1..60 written without sign or leading zero.
bool numbered(const QString &name, const QString &prefix)
{
    if (!name.startsWith(prefix))
        return false;
    const QString digits = name.mid(prefix.size());
    // Turns away 工资, 工资07 and 工资100 before any conversion, so each column has one spelling only.
    // 工资61 gets past this and fails the range test below.
    if (digits.isEmpty() || digits.size() > 2 || digits.startsWith(QLatin1Char('0')))
        return false;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int n = digits.toInt();
    return n >= 1 && n <= kItemColumns;
}

QString tableOf(const QString &column)
{
    return column.left(column.indexOf(QLatin1Char('.')));
}

// Marks every name of a parsed tree as qualified: the resolver gave each its
// table, and the emission writes [表].[字段].
expr::NodePtr qualify(const expr::Node &n)
{
    // Copies the node and then puts copies in place of its arguments, so the tree passed in, which
    // others may share, stays as it was.
    auto copy = std::make_shared<expr::Node>(n);
    if (copy->kind == expr::Node::Kind::Name)
        copy->qualified = true;
    for (expr::NodePtr &a : copy->args)
        a = qualify(*a);
    return copy;
}

// Renders the SQL from the qualified copy but takes the columns from the expression as parsed. The
// table part of each column sets the flags: 考勤管理.考勤3 sets attendance, 人事档案.职务 sets personnel, and
// 工资管理.工资5 sets neither, as that table is the one being updated.
Parsed parsed(const expr::Expression &e, const expr::Options &options)
{
    const expr::Expression qualified(qualify(e.root()), options);
    Parsed p;
    p.tree = std::make_shared<const expr::Expression>(qualified);
    p.sql = qualified.sql();
    p.columns = e.columns();
    for (const QString &c : std::as_const(p.columns)) {
        const QString table = tableOf(c);
        p.attendance = p.attendance || table == kAttendanceTable;
        p.personnel = p.personnel || table == kPersonnelTable;
    }
    return p;
}

// The kind of value of a resolved column: the sheets' item columns hold
// numbers, a personnel field what [人事档案界面] says of it.
expr::ValueKind kindOf(const BasicFields &basic, const QString &column)
{
    if (!column.startsWith(kPersonnelPrefix))
        return expr::ValueKind::Number;
    return basic.kinds.value(column.mid(kPersonnelPrefix.size()), expr::ValueKind::Any);
}

expr::Options optionsFor(const BasicFields &basic, const QString &itemName, bool condition)
{
    // Both functions hold their own copy of `basic`, because the options outlive this call and the
    // caller's fields may be gone by then.
    auto resolver = [basic](const QString &name) { return resolve(basic, name); };
    const auto kinds = [basic](const QString &column) { return kindOf(basic, column); };
    if (!condition) {
        // Bounded by the item columns it is stored in: numeric(19,6) holds
        // 13 digits before the point.
        expr::Options o = expr::formulaOptions(expr::itemSubject(u"公式"_s, itemName, u"工资公式"_s), resolver,
                                               decimalScale(kSalaryTable, u"工资测试"_s));
        o.kindOf = kinds;
        o.decimalLiterals = true;
        return o;
    }
    expr::Options o;
    o.subject = expr::itemSubject(u"计算条件"_s, itemName, u"计算条件"_s);
    o.result = expr::Type::Condition;
    o.resolveName = resolver;
    o.emitDivision = expr::safeDivision;
    o.kindOf = kinds;
    // The numbers of a condition, as of a formula, are computed as decimals
    // on the server: 事假>100000*100000 must not overflow its integers.
    o.decimalLiterals = true;
    return o;
}

QStringList joinsFor(bool attendance, bool personnel)
{
    QStringList joins;
    if (attendance)
        joins << kAttendanceJoin;
    if (personnel)
        joins << kPersonnelJoin;
    return joins;
}

// Lists the tables in the order joinsFor lists their joins; both must get the same flags, or a
// table would stand in the from list without its join. [工资管理] is left out because it is the
// update's target. With both flags the result is " from [考勤管理],[人事档案]", with neither it is empty.
QString fromFor(bool attendance, bool personnel)
{
    QStringList tables;
    if (attendance)
        tables << u"[考勤管理]"_s;
    if (personnel)
        tables << u"[人事档案]"_s;
    return tables.isEmpty() ? QString() : u" from "_s + tables.join(QLatin1Char(','));
}

} // namespace

// Keeps the fields marked 查询依据, without dates, 编号 and 基本工资. `names` holds the spelling the
// operator uses, so 职务, which the sheet has as well, is listed as 人事档案.职务, while `kinds` is keyed
// by the bare column name, which is how kindOf looks it up. A 类型 other than 数字 or 文本 becomes Any.
BasicFields readBasicNames(Db &db)
{
    const Rows rows = db.query(u"select [列名],[查询依据],[类型] from [人事档案界面] where [类型]<>'日期' order by [类型],[编号]"_s);
    BasicFields basic;
    for (const auto &r : rows.data) {
        const QString column = r.at(0).toString();
        if (!r.at(1).toBool() || column.isEmpty() || column == u"编号"_s || column == u"基本工资"_s)
            continue;
        basic.names << (alsoOnSheet(column) ? kPersonnelPrefix + column : column);
        const QString kind = r.at(2).toString();
        basic.kinds.insert(column, kind == u"数字"_s   ? expr::ValueKind::Number
                                   : kind == u"文本"_s ? expr::ValueKind::Text
                                                       : expr::ValueKind::Any);
    }
    return basic;
}

namespace {

// The item lists of readNames; inside a transaction their rows are held
// (Db::queryLocked), outside one merely read.
Names readItemNames(Db &db, const QString &set)
{
    Names names;
    const Rows salary = db.queryLocked(u"select [工资项目],[序号] from [工资帐套项目] where [工资帐套]=? order by [序号]"_s,
                                       {set}, u"read the salary items of the set"_s, Db::RowLock::Share);
    for (const auto &r : salary.data)
        names.salary.append({r.at(0).toString(), r.at(1).toInt()});
    const Rows attendance = db.queryLocked(u"select [考勤项目],[序号] from [考勤项目] order by [序号]"_s, {},
                                           u"read the attendance items"_s, Db::RowLock::Share);
    for (const auto &r : attendance.data)
        names.attendance.append({r.at(0).toString(), r.at(1).toInt()});
    names.basic = readBasicNames(db);
    return names;
}

} // namespace

Names readNames(Db &db, const QString &set)
{
    return readItemNames(db, set);
}

// Asks for both keys before reading, the set's items first and the attendance items second, so the
// lists are read with the keys already taken. Keep that order the same wherever both are needed,
// so that two callers cannot wait for each other.
Names readNamesHeld(Db &db, const QString &set)
{
    db.serialize(distinctTextKey(u"工资帐套项目"_s, u"工资项目"_s, {set}));
    db.serialize(distinctTextKey(u"考勤项目"_s, u"考勤项目"_s));
    return readItemNames(db, set);
}

// Tries the numbered columns first, so a personnel field called 工资5 would not be reached: 工资5
// gives 工资管理.工资5 and 考勤3 gives 考勤管理.考勤3. Personnel fields get their table in front unless they
// already carry it. Any other name gives nullopt.
std::optional<QString> resolve(const BasicFields &basic, const QString &name)
{
    if (numbered(name, u"工资"_s))
        return kSalaryTable + QLatin1Char('.') + name;
    if (numbered(name, u"考勤"_s))
        return kAttendanceTable + QLatin1Char('.') + name;
    if (basic.contains(name))
        return name.startsWith(kPersonnelPrefix) ? name : kPersonnelPrefix + name;
    // A field written with its table though the list shows it bare.
    if (name.startsWith(kPersonnelPrefix)) {
        const QString column = name.mid(kPersonnelPrefix.size());
        if (!alsoOnSheet(column) && basic.contains(column))
            return name;
    }
    return std::nullopt;
}

namespace {

// The names an operator writes and what they stand for, in translate's order.
expr::NameTokens nameTokens(const Names &names)
{
    // Salary items come first, then attendance items, then personnel fields, which stand for
    // themselves. An item with 序号 5 is paired with 工资5, whatever the operator has called it.
    expr::NameTokens pairs;
    for (const auto &[name, number] : names.salary)
        pairs.append({name, u"工资"_s + QString::number(number)});
    for (const auto &[name, number] : names.attendance)
        pairs.append({name, u"考勤"_s + QString::number(number)});
    for (const QString &b : names.basic.names)
        pairs.append({b, b});
    return pairs;
}

// A typed formula or condition of the item `itemName`, translated into
// `translated` and parsed: a refusal names the item and points into the
// typed text.
Parsed parsedTyped(const QString &typed, const Names &names, const QString &itemName, bool condition,
                   QString &translated)
{
    const expr::Options options = optionsFor(names.basic, itemName, condition);
    return parsed(expr::parseTyped(typed, nameTokens(names), options, &translated), options);
}

} // namespace

QString translate(const QString &text, const Names &names)
{
    return expr::translateNames(text, nameTokens(names));
}

// Takes text that is already translated, so it needs no item names. Typed text goes through
// parsedTyped instead.
Parsed parseFormula(const QString &translated, const BasicFields &basic, const QString &itemName)
{
    const expr::Options options = optionsFor(basic, itemName, false);
    return parsed(expr::parse(translated, options), options);
}

Parsed parseCondition(const QString &translated, const BasicFields &basic, const QString &itemName)
{
    const expr::Options options = optionsFor(basic, itemName, true);
    return parsed(expr::parse(translated, options), options);
}

// Both parts are empty when only salary columns are read. With attendance alone they are " from
// [考勤管理]" and " where [考勤管理].[员工编号]=[工资管理].[员工编号]".
Fragments fragments(bool attendance, bool personnel)
{
    const QStringList joins = joinsFor(attendance, personnel);
    return {fromFor(attendance, personnel), joins.isEmpty() ? QString() : u" where "_s + joins.join(u" and "_s)};
}

// Drops what the last check left behind; the names and the item stay. Without it a refused formula
// could leave the fragments of an earlier one in place.
void Checker::reset()
{
    m_attendance = m_personnel = false;
    m_refusal.clear();
    m_formula.clear();
    m_condition.clear();
    m_formulaSql.clear();
    m_fromstr.clear();
    m_wherestr.clear();
}

// Lets the server judge the SQL by running it as an update of 工资测试, limited to rows whose 编号 is 0.
// A DbError only gives false and leaves m_refusal empty, which sets it apart from a refusal by the
// grammar.
bool Checker::runTest(const QString &conditionSql)
{
    QStringList where = joinsFor(m_attendance, m_personnel);
    // The brackets keep an "or" inside the condition from reaching past the joins and the row
    // limit that are added with "and".
    if (!conditionSql.isEmpty())
        where << u"("_s + conditionSql + u")"_s;
    where << u"[工资管理].[编号]=0"_s;
    try {
        // In a savepoint of its own: a refused test inside a save's
        // transaction leaves that transaction usable.
        Transaction test(m_db);
        m_db.exec(u"update [工资管理] set [工资测试]="_s + m_db.dialect().storedNumber(m_formulaSql, decimalScale(kSalaryTable, u"工资测试"_s))
                  + m_fromstr + u" where "_s + where.join(u" and "_s));
        test.commit();
    } catch (const DbError &) {
        return false;
    }
    return true;
}

// Starts the flags and fragments afresh from this formula and keeps its SQL in m_formulaSql, which
// checkTj needs for its own test. A formula the grammar refuses clears that SQL and never reaches
// the server.
bool Checker::checkGs(const QString &formula)
{
    m_refusal.clear();
    Parsed p;
    try {
        p = parsedTyped(formula, m_names, m_itemName, false, m_formula);
    } catch (const expr::ExprError &e) {
        m_formulaSql.clear();
        m_refusal = e.message();
        return false;
    }
    m_formulaSql = p.sql;
    m_attendance = p.attendance;
    m_personnel = p.personnel;
    const Fragments f = fragments(m_attendance, m_personnel);
    m_fromstr = f.fromstr;
    m_wherestr = f.wherestr;
    return runTest({});
}

bool Checker::checkTj(const QString &condition)
{
    m_refusal.clear();
    Parsed p;
    try {
        p = parsedTyped(condition, m_names, m_itemName, true, m_condition);
    } catch (const expr::ExprError &e) {
        m_refusal = e.message();
        return false;
    }
    m_attendance = m_attendance || p.attendance;
    m_personnel = m_personnel || p.personnel;
    const Fragments f = fragments(m_attendance, m_personnel);
    m_fromstr = f.fromstr;
    // The kept where text takes the translated condition, while the test below takes the SQL
    // rendered from its tree. The two are different texts and cannot be exchanged.
    const QString group = u"("_s + m_condition + u")"_s;
    m_wherestr = f.wherestr.isEmpty() ? u" where "_s + group : f.wherestr + u" and "_s + group;
    return runTest(p.sql);
}

namespace {

// Leaves `ok` untouched, so the callers that report a success through it set `ok` themselves
// afterwards.
Outcome failed(const QString &message, Outcome::Icon icon)
{
    Outcome o;
    o.message = message;
    o.icon = icon;
    return o;
}

// The refusal of a check: its sentence, and on the next line the grammar's
// reason when the grammar refused the text.
Outcome refused(const QString &message, const Checker &checker)
{
    return failed(expr::withReason(message, checker.refusal()), Outcome::Icon::Error);
}

} // namespace

// Gives one outcome for each part checked, the formula's first. A failed formula ends the list,
// because the condition is tested along with it; a blank condition adds nothing.
QList<Outcome> verify(Checker &checker, const QString &formula, const QString &condition)
{
    checker.reset();
    if (formula.trimmed().isEmpty())
        return {failed(u"请输入公式！"_s, Outcome::Icon::Warning)};
    if (!checker.checkGs(formula))
        return {refused(u"计算公式错误！"_s, checker)};
    Outcome passed = failed(u"计算公式正确！"_s, Outcome::Icon::Information);
    passed.ok = true;
    if (condition.trimmed().isEmpty())
        return {passed};
    if (!checker.checkTj(condition))
        return {passed, refused(u"计算条件错误！"_s, checker)};
    Outcome o = failed(u"计算条件正确！"_s, Outcome::Icon::Information);
    o.ok = true;
    return {passed, o};
}

// Makes the same checks as verify but gives a single outcome, which on success carries the typed
// and the translated texts and the fragments. It writes nothing itself. With a blank condition the
// where fragment holds the joins alone, or is empty.
Outcome prepareSave(Checker &checker, const QString &formula, const QString &condition)
{
    checker.reset();
    if (formula.trimmed().isEmpty())
        return failed(u"请输入公式！"_s, Outcome::Icon::Warning);
    if (!checker.checkGs(formula))
        return refused(u"计算公式错误！"_s, checker);
    const bool blank = condition.trimmed().isEmpty();
    if (!blank && !checker.checkTj(condition))
        return refused(u"计算条件错误！"_s, checker);
    Outcome o = failed(u"公式设置成功！"_s, Outcome::Icon::Information);
    o.ok = true;
    o.typedFormula = formula;
    o.formula = checker.translatedFormula();
    o.typedCondition = condition;
    o.condition = blank ? QString() : checker.translatedCondition();
    o.fromstr = checker.fromstr();
    o.wherestr = checker.wherestr();
    o.iskaoqin = checker.iskaoqin();
    return o;
}

// Reads the names, checks and writes in one transaction, so the item numbers the text was
// translated with are still those held when it is stored. A refusal skips `write` but still
// commits and returns its outcome; an exception from `write` leaves before the commit.
Outcome saveHeld(Db &db, const QString &set, const QString &itemName, const QString &formula, const QString &condition,
                 const std::function<void(const Outcome &)> &write)
{
    Transaction tx(db);
    Checker checker(db, readNamesHeld(db, set), itemName);
    const Outcome o = prepareSave(checker, formula, condition);
    if (o.ok && write)
        write(o);
    tx.commit();
    return o;
}

QString Statement::sql() const
{
    return updateSql({u"["_s + target + u"]="_s + value});
}

// The two question marks take the set and then the month, so callers must bind them in that order.
QStringList Statement::rowConditions() const
{
    QStringList where = joins;
    if (!condition.isEmpty())
        where << condition;
    where << u"[工资管理].[工资帐套]=?"_s << u"[工资管理].[所属月份]=?"_s;
    // The join goes by employee only, so without this line a salary row would also match that
    // employee's attendance of other months.
    if (iskaoqin)
        where << u"[考勤管理].[所属月份]=[工资管理].[所属月份]"_s;
    return where;
}

// Renders the formula again from its tree, with the caller's SQL in place of the names, and rounds
// to the same decimals as `value`, so both forms agree.
QString Statement::valueOver(const NameSql &nameSql) const
{
    return u"round("_s + formulaTree->sql(nameSql) + u","_s + QString::number(decimals) + u")"_s;
}

QString Statement::conditionOver(const NameSql &nameSql) const
{
    return conditionTree ? conditionTree->sql(nameSql) : QString();
}

QString Statement::updateSql(const QStringList &sets) const
{
    return u"update [工资管理] set "_s + sets.join(QLatin1Char(',')) + from + u" where "_s + rowConditions().join(u" and "_s);
}

QString Statement::selectSql(const QString &what, const QString &extra) const
{
    // The update's own rows: [工资管理] with the tables of its fragment.
    const QString tables = from.isEmpty() ? QString() : u","_s + from.mid(u" from "_s.size());
    return u"select "_s + what + u" from [工资管理]"_s + tables + u" where "_s + (rowConditions() << extra).join(u" and "_s);
}

// Expects translated text, as prepareSave hands it out, and parses it again. An expr::ExprError
// from either part is not caught here and goes to the caller.
Statement statementOf(const QString &formula, const QString &condition, int number, const QVariant &decimals,
                      const BasicFields &basic)
{
    Statement s;
    s.target = u"工资"_s + QString::number(number);
    s.writes = kSalaryTable + QLatin1Char('.') + s.target;
    bool readable = false;
    const int n = decimals.toInt(&readable);
    // NULL, unreadable text and negative numbers give 0, and larger numbers are cut to the scale
    // of the target column. With a scale of 6, 2 stays 2, 8 becomes 6 and -1 becomes 0.
    s.decimals = readable && n >= 0 ? std::min(n, decimalScale(kSalaryTable, s.target)) : 0;
    const Parsed f = parseFormula(formula, basic);
    bool attendance = f.attendance;
    bool personnel = f.personnel;
    s.reads = f.columns;
    if (!condition.trimmed().isEmpty()) {
        const Parsed c = parseCondition(condition, basic);
        attendance = attendance || c.attendance;
        personnel = personnel || c.personnel;
        s.condition = u"("_s + c.sql + u")"_s;
        s.conditionTree = c.tree;
        // Adds the condition's columns after the formula's, each once: a formula on 工资1 and 工资2
        // with a condition on 工资2 and 考勤3 reads 工资1, 工资2 and 考勤3.
        for (const QString &col : c.columns) {
            if (!s.reads.contains(col))
                s.reads << col;
        }
    }
    s.value = u"round("_s + f.sql + u","_s + QString::number(s.decimals) + u")"_s;
    s.formulaTree = f.tree;
    s.from = fromFor(attendance, personnel);
    s.joins = joinsFor(attendance, personnel);
    s.iskaoqin = attendance;
    return s;
}

// Finds the item through the formula's gsid, so a formula whose item is gone is reported in the
// same way as a formula that does not exist.
Statement statementOf(Db &db, qint64 sid)
{
    const Rows rows = db.query(u"select f.[公式],f.[条件],i.[序号],i.[小数位数] from [工资计算公式] f,[工资帐套项目] i "
                                "where f.[sid]=? and i.[id]=f.[gsid]"_s,
                               {sid});
    if (rows.data.isEmpty())
        throw DbError(u"读取工资计算公式"_s, u"公式不存在"_s);
    const auto &r = rows.data.first();
    return statementOf(r.at(0).toString(), r.at(1).toString(), r.at(2).toInt(), r.at(3), readBasicNames(db));
}

} // namespace SalaryFormula
