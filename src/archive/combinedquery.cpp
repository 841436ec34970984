#include "combinedquery.h"

#include "frame/query/condition.h"

#include "platform/db/namedparams.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/text/datetext.h"
#include "platform/text/storabletext.h"

#include <algorithm>

namespace combined {

const QString kLike = QStringLiteral("模糊匹配");
const QString kAnd = QStringLiteral("并且");
const QString kOr = QStringLiteral("或者");
const QString kArchive = QStringLiteral("人事档案");

namespace {

const QString kPurpose = QStringLiteral("build the combined query");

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
    return fromUtf8({"人事档案", "合同管理", "保险管理", "培训管理", "奖惩管理", "证照管理", "考核管理", "物品领用",
                     "社会关系", "学习经历", "工作经历", "奖励处分"});
}

QStringList operators()
{
    return {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral("<="),
            QStringLiteral(">"), QStringLiteral(">="), kLike};
}

QStringList logicWords()
{
    return {kAnd, kOr};
}

QStringList columnList(Db &db, const QString &table)
{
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
    if (!c)
        return ColumnKind::Text;
    static const QStringList numbers = {QStringLiteral("integer"), QStringLiteral("number"), QStringLiteral("money"),
                                        QStringLiteral("decimal"), QStringLiteral("autokey")};
    if (numbers.contains(c->kind))
        return ColumnKind::Number;
    if (c->kind == QLatin1String("date") || c->kind == QLatin1String("timestamp"))
        return ColumnKind::Date;
    return ColumnKind::Text;
}

// ---- DisplayColumns ----

void DisplayColumns::clear()
{
    m_db.exec(QStringLiteral("delete from [综合查询] where [opr]=?"), {m_opr}, QStringLiteral("clear the display columns"));
}

bool DisplayColumns::has(const QString &table, const QString &column)
{
    return m_db.scalar(QStringLiteral("select count(*) from [综合查询] where [opr]=? and [表]=? and [列名]=?"),
                       {m_opr, table, column}, QStringLiteral("look up a display column"))
               .toInt()
        > 0;
}

bool DisplayColumns::isEmpty()
{
    return m_db.scalar(QStringLiteral("select count(*) from [综合查询] where [opr]=?"), {m_opr},
                       QStringLiteral("count the display columns"))
               .toInt()
        == 0;
}

DisplayColumns::AddResult DisplayColumns::add(const QString &table, const QStringList &checked)
{
    if (table != kArchive
        && m_db.scalar(QStringLiteral("select count(*) from [综合查询] where [opr]=? and [表]=?"), {m_opr, kArchive},
                       QStringLiteral("look up the archive display columns"))
                   .toInt()
            == 0)
        return AddResult::ArchiveFirst;
    if (checked.isEmpty())
        return AddResult::NoneChecked;
    const QStringList listed = columnList(m_db, table);
    Transaction tx(m_db);
    for (const QString &column : checked) {
        if (!listed.contains(column) || has(table, column))
            continue;
        m_db.exec(QStringLiteral("insert into [综合查询] ([列名],[表],[opr]) values (?,?,?)"), {column, table, m_opr},
                  QStringLiteral("add a display column"));
    }
    tx.commit();
    return AddResult::Added;
}

void DisplayColumns::remove(const DisplayColumn &column)
{
    m_db.exec(QStringLiteral("delete from [综合查询] where [opr]=? and [表]=? and [列名]=?"),
              {m_opr, column.table, column.column}, QStringLiteral("remove a display column"));
}

QList<DisplayColumn> DisplayColumns::rows()
{
    const Rows read = m_db.query(QStringLiteral("select [列名],[表] from [综合查询] where [opr]=?"), {m_opr},
                                 QStringLiteral("read the display columns"));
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

QString DisplayColumns::listSql(QVariantList &binds)
{
    const QList<DisplayColumn> ordered = rows();
    QString sql = QStringLiteral("select [列名],[表] from [综合查询] where [opr]=?");
    binds = {m_opr};
    if (ordered.isEmpty())
        return sql;
    sql += QStringLiteral(" order by case");
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        sql += QStringLiteral(" when [表]=? and [列名]=? then ") + QString::number(i);
        binds << ordered.at(i).table << ordered.at(i).column;
    }
    sql += QStringLiteral(" else ") + QString::number(ordered.size()) + QStringLiteral(" end");
    return sql;
}

// ---- conditions ----

QString Condition::boundValue() const
{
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
    const QString named = QStringLiteral("【") + column + QStringLiteral("】");
    switch (columnKind(table, column)) {
    case ColumnKind::Number:
        if (op == kLike)
            return named + QStringLiteral("是数字列，不能模糊匹配！");
        if (!cond::isNumber(value.trimmed()))
            return named + QStringLiteral("的查询数值必须是数字！");
        return std::nullopt;
    case ColumnKind::Date:
        if (op == kLike)
            return named + QStringLiteral("是日期列，不能模糊匹配！");
        if (!DateText::parseDate(value.trimmed()))
            return named + QStringLiteral("的查询数值必须是日期（yyyy-mm-dd）！");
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
    const auto check = [&](const QString &table, const QString &column) {
        if (!listed.contains(table))
            listed.insert(table, columnList(db, table));
        if (!listed.value(table).contains(column))
            throw DbError(kPurpose, QStringLiteral("【") + table + QLatin1Char('.') + column
                                        + QStringLiteral("】不是可以查询的列！"));
    };

    QStringList selCols;
    QStringList fromTabs;
    QString joinConds;
    const QStringList names = resultNames(display);
    for (qsizetype i = 0; i < display.size(); ++i) {
        const DisplayColumn &d = display.at(i);
        check(d.table, d.column);
        selCols.append(ref(d.table, d.column) + QStringLiteral(" as ") + cond::columnRef(names.at(i)));
        if (!fromTabs.contains(d.table))
            fromTabs.append(d.table);
    }
    for (const QString &t : std::as_const(fromTabs)) {
        if (t != kArchive)
            joinConds += ref(kArchive, QStringLiteral("编号")) + QLatin1Char('=') + ref(t, QStringLiteral("员工编号"))
                + QStringLiteral(" and ");
    }

    BuiltQuery built;
    QString where;
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        Condition &c = conditions[i];
        check(c.table, c.column);
        if (const auto problem = valueProblem(c.table, c.column, c.op, c.value))
            throw DbError(kPurpose, *problem);
        if (!operators().contains(c.op))
            throw DbError(kPurpose, QStringLiteral("比较符号不能为空！"));
        const QString param = QStringLiteral(":d") + QString::number(i);
        c.sql = c.op == kLike ? ref(c.table, c.column) + QStringLiteral(" like") + param
                              : ref(c.table, c.column) + c.op + param;
        where += c.sql;
        if (i + 1 < conditions.size())
            where += c.join == kAnd ? QStringLiteral(" and ") : QStringLiteral(" or ");
        built.values.append(c.boundValue());
    }
    QStringList from;
    for (const QString &t : std::as_const(fromTabs))
        from.append(cond::columnRef(t));
    built.text = QStringLiteral("select ") + selCols.join(QLatin1Char(',')) + QStringLiteral(" from ")
        + from.join(QLatin1Char(',')) + QStringLiteral(" where ") + joinConds + QLatin1Char('(') + where
        + QLatin1Char(')');
    return built;
}

void openQuery(RecordSet &rows, const QString &text, const QVariantList &values)
{
    const PositionalSql positional = toPositional(text);
    rows.open(positional.sql, positional.binds(numberedValues(QStringLiteral("d"), values)));
}

ValueChoice valueChoice(Db &db, const QString &table, const QString &column)
{
    static const QStringList notLookedUp = fromUtf8({"年龄", "总工龄", "本单位工龄"});
    if (!notLookedUp.contains(column)) {
        const bool namesTable = db.tables().contains(column);
        ValueChoice fixed = valueChoices(db, BuilderKind::Archive, column);
        if (namesTable || fixed.pickDepartment || !fixed.values.isEmpty())
            return fixed;
    }
    ValueChoice distinct;
    if (!isListed(db, table, column))
        return distinct;
    const QString c = bracketed(column);
    const Rows rows = db.query(QStringLiteral("select distinct ") + c + QStringLiteral(" from ") + bracketed(table)
                                   + QStringLiteral(" where ") + c + QStringLiteral(" is not null order by ") + c,
                               {}, QStringLiteral("read the values of ") + column);
    for (const QVariantList &r : rows.data) {
        const QVariant v = DateText::fromVariant(r.at(0));
        if (v.isNull() || !v.canConvert<QString>())
            continue;
        distinct.values.append(v.toString());
    }
    return distinct;
}

} // namespace combined
