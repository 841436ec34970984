/*
 * Builds a query over [人事档案] and the tables linked to it from chosen columns and conditions. The
 * display columns are kept in [综合查询] under their operator, and DisplayColumns reads them back in a
 * fixed order; buildQuery() joins their tables, writes the conditions with named parameters and
 * collects the values in step, and openQuery() turns the names into positional binds. Names go
 * into the SQL text, so buildQuery() first holds them against columnList(); values are bound.
 * valueProblem() and Condition::boundValue() both go by columnKind(), so a value is checked and
 * bound as the same kind.
 */
#include "combinedquery.h"

#include "frame/query/condition.h"

#include "platform/db/namedparams.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/text/datetext.h"
#include "platform/text/storabletext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace combined {

const QString kLike = u"模糊匹配"_s;
const QString kAnd = u"并且"_s;
const QString kOr = u"或者"_s;
const QString kArchive = u"人事档案"_s;

namespace {

const QString kPurpose = u"build the combined query"_s;

QStringList fromUtf8(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *w : list)
        out.append(QString::fromUtf8(w));
    return out;
}

// Columns never offered: the archive's attachments, memos, photo and
// password; in the linked tables the identity columns, the key and the remark.
const QStringList &archiveExcluded()
{
    static const QStringList list = fromUtf8({"附件1", "附件2", "附件3", "附件4", "附件5", "简历", "照片", "Image",
                                              "社会关系", "学习经历", "工作经历", "奖励处分", "密码"});
    return list;
}

const QStringList &linkedExcluded()
{
    static const QStringList list =
        fromUtf8({"员工编号", "员工姓名", "职务", "职称", "工种", "等级", "身份证号", "所属部门", "编号", "备注"});
    return list;
}

// Names are compared exactly; only the Latin letters of a name may differ
// in case, as the server keeps them lower-cased.
bool sameName(const QString &a, const QString &b)
{
    return schemaName(a) == schemaName(b);
}

bool excluded(const QStringList &list, const QString &column)
{
    return std::any_of(list.begin(), list.end(), [&column](const QString &x) { return sameName(x, column); });
}

// A name as the text writes it: bare when it is a plain word, else bracketed.
QString ref(const QString &table, const QString &column)
{
    return cond::columnRef(table) + QLatin1Char('.') + cond::columnRef(column);
}

QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

} // namespace

QStringList tables()
{
    // The order matters beyond this list: DisplayColumns::rows() sorts by it. 人事档案 stands first,
    // so the archive's columns lead the result.
    return fromUtf8({"人事档案", "合同管理", "保险管理", "培训管理", "奖惩管理", "证照管理", "考核管理", "物品领用",
                     "社会关系", "学习经历", "工作经历", "奖励处分"});
}

QStringList operators()
{
    return {u"="_s, u"<>"_s, u"<"_s, u"<="_s,
            u">"_s, u">="_s, kLike};
}

QStringList logicWords()
{
    return {kAnd, kOr};
}

QStringList columnList(Db &db, const QString &table)
{
    // A table outside the list yields no columns, so isListed() is false for it and the database
    // is not asked about it.
    if (!tables().contains(table))
        return {};
    const QStringList &drop = table == kArchive ? archiveExcluded() : linkedExcluded();
    QStringList out;
    for (const QString &c : db.columns(table)) {
        if (!excluded(drop, c))
            out.append(c);
    }
    return out;
}

bool isListed(Db &db, const QString &table, const QString &column)
{
    return columnList(db, table).contains(column);
}

ColumnKind columnKind(const QString &table, const QString &column)
{
    const TableDef *t = shippedSchema().table(table);
    const ColumnDef *c = t ? t->column(column) : nullptr;
    // A column the schema does not know counts as text, so its value is taken as typed and 模糊匹配 is
    // allowed on it.
    if (!c)
        return ColumnKind::Text;
    static const QStringList numbers = {u"integer"_s, u"number"_s, u"money"_s,
                                        u"decimal"_s, u"autokey"_s};
    if (numbers.contains(c->kind))
        return ColumnKind::Number;
    if (c->kind == QLatin1String("date") || c->kind == QLatin1String("timestamp"))
        return ColumnKind::Date;
    return ColumnKind::Text;
}

// ---- DisplayColumns ----

void DisplayColumns::clear()
{
    m_db.exec(u"delete from [综合查询] where [opr]=?"_s, {m_opr}, u"clear the display columns"_s);
}

bool DisplayColumns::has(const QString &table, const QString &column)
{
    return m_db.scalar(u"select count(*) from [综合查询] where [opr]=? and [表]=? and [列名]=?"_s,
                       {m_opr, table, column}, u"look up a display column"_s)
               .toInt()
        > 0;
}

bool DisplayColumns::isEmpty()
{
    return m_db.scalar(u"select count(*) from [综合查询] where [opr]=?"_s, {m_opr},
                       u"count the display columns"_s)
               .toInt()
        == 0;
}

DisplayColumns::AddResult DisplayColumns::add(const QString &table, const QStringList &checked)
{
    // An archive column has to be there before one of a linked table, because buildQuery() joins
    // each linked table to the archive's 编号. This is tested before the empty selection: a linked
    // table with nothing checked still gives ArchiveFirst while no archive column is stored.
    if (table != kArchive
        && m_db.scalar(u"select count(*) from [综合查询] where [opr]=? and [表]=?"_s, {m_opr, kArchive},
                       u"look up the archive display columns"_s)
                   .toInt()
            == 0)
        return AddResult::ArchiveFirst;
    if (checked.isEmpty())
        return AddResult::NoneChecked;
    const QStringList listed = columnList(m_db, table);
    Transaction tx(m_db);
    for (const QString &column : checked) {
        // has() reads inside the transaction and sees the rows just inserted, so a column checked
        // twice is stored once. Unlisted columns are passed over silently, and Added comes back
        // even when nothing was new.
        if (!listed.contains(column) || has(table, column))
            continue;
        m_db.exec(u"insert into [综合查询] ([列名],[表],[opr]) values (?,?,?)"_s, {column, table, m_opr},
                  u"add a display column"_s);
    }
    tx.commit();
    return AddResult::Added;
}

void DisplayColumns::remove(const DisplayColumn &column)
{
    m_db.exec(u"delete from [综合查询] where [opr]=? and [表]=? and [列名]=?"_s,
              {m_opr, column.table, column.column}, u"remove a display column"_s);
}

QList<DisplayColumn> DisplayColumns::rows()
{
    const Rows read = m_db.query(u"select [列名],[表] from [综合查询] where [opr]=?"_s, {m_opr},
                                 u"read the display columns"_s);
    QList<DisplayColumn> out;
    for (const QVariantList &r : read.data)
        out.append(DisplayColumn{r.at(0).toString(), r.at(1).toString()});
    const QStringList order = tables();
    QHash<QString, QStringList> columns;
    for (const DisplayColumn &d : std::as_const(out)) {
        if (!columns.contains(d.table))
            columns.insert(d.table, columnList(m_db, d.table));
    }
    const auto position = [&](const DisplayColumn &d) {
        const qsizetype t = order.indexOf(d.table);
        const qsizetype c = columns.value(d.table).indexOf(d.column);
        // The key is the table's place, then the column's place within it, then the names to
        // settle ties. An unknown table sorts after the known ones, and an unknown column after
        // the known ones of its table, as 1<<30 is far above a real position.
        return std::make_tuple(t < 0 ? order.size() : t, c < 0 ? qsizetype(1) << 30 : c, d.table, d.column);
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const DisplayColumn &a, const DisplayColumn &b) { return position(a) < position(b); });
    return out;
}

QStringList DisplayColumns::usedTables()
{
    QStringList out;
    for (const DisplayColumn &d : rows()) {
        if (!out.contains(d.table))
            out.append(d.table);
    }
    return out;
}

// Puts the order of rows() into the SQL itself: two columns give "then 0", "then 1" and "else 2".
// The binds must follow the placeholders, the operator first, then table and column of each pair,
// which makes five values in this example.
QString DisplayColumns::listSql(QVariantList &binds)
{
    const QList<DisplayColumn> ordered = rows();
    QString sql = u"select [列名],[表] from [综合查询] where [opr]=?"_s;
    binds = {m_opr};
    // A case without a when is no valid SQL, so an empty set gets no order clause.
    if (ordered.isEmpty())
        return sql;
    sql += u" order by case"_s;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        sql += u" when [表]=? and [列名]=? then "_s + QString::number(i);
        binds << ordered.at(i).table << ordered.at(i).column;
    }
    sql += u" else "_s + QString::number(ordered.size()) + u" end"_s;
    return sql;
}

// ---- conditions ----

QString Condition::boundValue() const
{
    // The value is wrapped as typed, blanks included: 张 becomes %张%. valueProblem() refuses 模糊匹配
    // for numbers and dates, so in buildQuery() only text columns come this way.
    if (op == kLike)
        return QLatin1Char('%') + value + QLatin1Char('%');
    if (columnKind(table, column) == ColumnKind::Date) {
        if (const auto d = DateText::parseDate(value.trimmed()))
            return DateText::date(*d);
    }
    if (columnKind(table, column) == ColumnKind::Number)
        return value.trimmed();
    return value;
}

std::optional<QString> valueProblem(const QString &table, const QString &column, const QString &op, const QString &value)
{
    const QString named = u"【"_s + column + u"】"_s;
    switch (columnKind(table, column)) {
    case ColumnKind::Number:
        if (op == kLike)
            return named + u"是数字列，不能模糊匹配！"_s;
        if (!cond::isNumber(value.trimmed()))
            return named + u"的查询数值必须是数字！"_s;
        return std::nullopt;
    case ColumnKind::Date:
        if (op == kLike)
            return named + u"是日期列，不能模糊匹配！"_s;
        if (!DateText::parseDate(value.trimmed()))
            return named + u"的查询数值必须是日期（yyyy-mm-dd）！"_s;
        return std::nullopt;
    case ColumnKind::Text:
        break;
    }
    return searchTextProblem(column, value, searchLength(table, column));
}

QStringList resultNames(const QList<DisplayColumn> &display)
{
    QStringList names;
    for (const DisplayColumn &d : display) {
        // A linked column gets its table as prefix when another table on display has a column of
        // the same name; the archive's own stays bare. If 合同管理 and 培训管理 both showed a 日期, the
        // names would be 合同管理.日期 and 培训管理.日期, so the result columns stay distinct.
        const bool shared = d.table != kArchive && std::any_of(display.begin(), display.end(), [&d](const DisplayColumn &o) {
            return o.table != d.table && sameName(o.column, d.column);
        });
        names.append(shared ? d.table + QLatin1Char('.') + d.column : d.column);
    }
    return names;
}

BuiltQuery buildQuery(Db &db, const QList<DisplayColumn> &display, QList<Condition> &conditions)
{
    QHash<QString, QStringList> listed;
    // Table and column names are pasted into the text, where they cannot be bound, so each must be
    // a listed one. The lists are kept by table to read each only once.
    const auto check = [&](const QString &table, const QString &column) {
        if (!listed.contains(table))
            listed.insert(table, columnList(db, table));
        if (!listed.value(table).contains(column))
            throw DbError(kPurpose, u"【"_s + table + QLatin1Char('.') + column
                                        + u"】不是可以查询的列！"_s);
    };

    QStringList selCols;
    QStringList fromTabs;
    QString joinConds;
    const QStringList names = resultNames(display);
    for (qsizetype i = 0; i < display.size(); ++i) {
        const DisplayColumn &d = display.at(i);
        check(d.table, d.column);
        selCols.append(ref(d.table, d.column) + u" as "_s + cond::columnRef(names.at(i)));
        // Only display columns add to the from list, so a condition must be on a table that has a
        // column on display.
        if (!fromTabs.contains(d.table))
            fromTabs.append(d.table);
    }
    // The join is by employee number: an employee without a row in the linked table drops out of
    // the result, and one with three rows there can appear three times.
    for (const QString &t : std::as_const(fromTabs)) {
        if (t != kArchive)
            joinConds += ref(kArchive, u"编号"_s) + QLatin1Char('=') + ref(t, u"员工编号"_s)
                + u" and "_s;
    }

    BuiltQuery built;
    QString where;
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        Condition &c = conditions[i];
        check(c.table, c.column);
        if (const auto problem = valueProblem(c.table, c.column, c.op, c.value))
            throw DbError(kPurpose, *problem);
        if (!operators().contains(c.op))
            throw DbError(kPurpose, u"比较符号不能为空！"_s);
        // The number is the index of the condition and also of its value in built.values;
        // openQuery() relies on the two agreeing.
        const QString param = u":d"_s + QString::number(i);
        c.sql = c.op == kLike ? ref(c.table, c.column) + u" like"_s + param
                              : ref(c.table, c.column) + c.op + param;
        where += c.sql;
        // The join word links a condition to the next one, so the last one's is ignored. No
        // brackets are set between conditions, so "and" binds tighter than "or".
        if (i + 1 < conditions.size())
            where += c.join == kAnd ? u" and "_s : u" or "_s;
        built.values.append(c.boundValue());
    }
    QStringList from;
    for (const QString &t : std::as_const(fromTabs))
        from.append(cond::columnRef(t));
    // The brackets keep an "or" among the conditions from getting past the joins. Columns of 人事档案
    // and 合同管理 with the condition 性别=男 give, brackets around names aside: where 人事档案.编号=合同管理.员工编号
    // and (人事档案.性别=:d0).
    built.text = u"select "_s + selCols.join(QLatin1Char(',')) + u" from "_s
        + from.join(QLatin1Char(',')) + u" where "_s + joinConds + QLatin1Char('(') + where
        + QLatin1Char(')');
    return built;
}

void openQuery(RecordSet &rows, const QString &text, const QVariantList &values)
{
    // The prefix d pairs with the :d0, :d1 that buildQuery() writes; the two must change together.
    const PositionalSql positional = toPositional(text);
    rows.open(positional.sql, positional.binds(numberedValues(u"d"_s, values)));
}

ValueChoice valueChoice(Db &db, const QString &table, const QString &column)
{
    static const QStringList notLookedUp = fromUtf8({"年龄", "总工龄", "本单位工龄"});
    // 年龄, 总工龄 and 本单位工龄 go straight to the values present in the table. For other columns the
    // fixed choices win, and a column that shares its name with a table keeps them even when they
    // are empty.
    if (!notLookedUp.contains(column)) {
        const bool namesTable = db.tables().contains(column);
        ValueChoice fixed = valueChoices(db, BuilderKind::Archive, column);
        if (namesTable || fixed.pickDepartment || !fixed.values.isEmpty())
            return fixed;
    }
    ValueChoice distinct;
    // The names are pasted into the query below, so an unlisted one gets an empty choice instead.
    if (!isListed(db, table, column))
        return distinct;
    const QString c = bracketed(column);
    const Rows rows = db.query(u"select distinct "_s + c + u" from "_s + bracketed(table)
                                   + u" where "_s + c + u" is not null order by "_s + c,
                               {}, u"read the values of "_s + column);
    for (const QVariantList &r : rows.data) {
        const QVariant v = DateText::fromVariant(r.at(0));
        if (v.isNull() || !v.canConvert<QString>())
            continue;
        distinct.values.append(v.toString());
    }
    return distinct;
}

} // namespace combined
