/*
 * Translates attendance formulas typed with item names into expressions over the numbered sheet
 * columns, and checks them. nameTokens maps each item name to its column through columnOf, and
 * resolveColumn accepts just that form when the expression is parsed. problem tests a formula in
 * the parser and then on the server; translateHeld does the translation on item rows read under a
 * lock. The parsing functions share options, so they apply the same limits.
 */
#include "attendanceformula.h"

#include "frame/records/distincttext.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace AttendanceFormula {

QList<Item> readItems(Db &db)
{
    const Rows rows = db.query(u"select [序号],[考勤项目] from [考勤项目] order by [序号]"_s);
    QList<Item> items;
    items.reserve(rows.data.size());
    for (const auto &r : rows.data)
        items.append({r.at(0).toInt(), r.at(1).toString()});
    return items;
}

QString translateHeld(Db &db, const QString &typed, const Item &own, const QVariant &ownKey)
{
    // The text key is taken before the rows are read, so the names used below are those read with
    // both locks requested.
    db.serialize(distinctTextKey(u"考勤项目"_s, u"考勤项目"_s));
    const Rows rows = db.queryLocked(u"select [序号],[考勤项目],[sid] from [考勤项目] order by [序号]"_s, {},
                                     u"read the attendance items a formula names"_s, Db::RowLock::Share);
    QList<Item> items;
    for (const auto &r : rows.data) {
        // The stored row of the item being saved is left out, since its name or number may be
        // changing; own takes its place below. A null key means a new item, and then no stored row
        // is skipped.
        if (ownKey.isNull() || r.at(2).toLongLong() != ownKey.toLongLong())
            items.append({r.at(0).toInt(), r.at(1).toString()});
    }
    // By 序号, as readItems lists them.
    const auto after = std::find_if(items.begin(), items.end(), [&own](const Item &i) { return i.number > own.number; });
    // With stored numbers 1, 2, 4 and own number 3, the item goes in before 4. With no higher
    // number it goes to the end. An ExprError from the parsing below is not caught here and
    // reaches the caller.
    items.insert(after, own);
    QString translated;
    expr::parseTyped(typed, nameTokens(items), options(own.name), &translated);
    return translated;
}

QString columnOf(int number)
{
    return u"考勤"_s + QString::number(number);
}

std::optional<QString> resolveColumn(const QString &name)
{
    static const QString prefix = u"考勤"_s;
    if (!name.startsWith(prefix))
        return std::nullopt;
    const QString digits = name.mid(prefix.size());
    // No sign, no leading zero: 考勤07 is no column.
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('0')) || digits.size() > 2)
        return std::nullopt;
    // Compared with ASCII digits by hand, so digits of other scripts do not pass as part of a
    // column name.
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int number = digits.toInt();
    if (number < 1 || number > kItemColumns)
        return std::nullopt;
    return name;
}

expr::Options options(const QString &itemName)
{
    const QString subject = expr::itemSubject(u"公式"_s, itemName, u"考勤公式"_s);
    // Bounded by the sheet columns it is stored in (numeric(19,4)).
    expr::Options o = expr::formulaOptions(subject, resolveColumn, decimalScale(u"考勤管理"_s, u"测试"_s));
    // Every sheet column a formula reads holds a number.
    o.kindOf = [](const QString &) { return expr::ValueKind::Number; };
    // Products of literals are computed as decimals on the server, never
    // overflowing its integer types.
    o.decimalLiterals = true;
    return o;
}

expr::NameTokens nameTokens(const QList<Item> &items)
{
    expr::NameTokens names;
    names.reserve(items.size());
    for (const Item &item : items)
        names.append({item.name, columnOf(item.number)});
    return names;
}

QString translateFormula(const QString &text, const QList<Item> &items)
{
    // Replaces names only, without the checks that options brings; emitted and problem parse with
    // those.
    return expr::translateNames(text, nameTokens(items));
}

QString emitted(const QString &translated, const QString &itemName)
{
    return expr::parse(translated, options(itemName)).sql();
}

QString problem(Db &db, const QString &typed, const QList<Item> &items, const QString &itemName, QString *translated)
{
    QString sql;
    try {
        // The parser comes first, so a formula it rejects never reaches the server. translated is
        // filled in this step and may hold text even if the server then refuses, so the returned
        // message decides.
        sql = expr::parseTyped(typed, nameTokens(items), options(itemName), translated).sql();
    } catch (const expr::ExprError &e) {
        return e.message();
    }
    try {
        // The server evaluates the expression against the real columns with the scale of 测试, which
        // brings up errors the parser does not know of. An empty return means both steps passed.
        db.exec(u"update [考勤管理] set [测试]="_s + db.dialect().storedNumber(sql, decimalScale(u"考勤管理"_s, u"测试"_s))
                + u" where [编号]=0"_s);
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

} // namespace AttendanceFormula
