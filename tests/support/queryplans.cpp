/*
 * Records the statements a connection sends and asks the engine's own planner whether a watched
 * table is read anew for each row of another. StatementLog gathers each statement with its values;
 * walksPerRow() takes one of them and explains it on the given connection. SQLite's flat id/parent
 * rows and the server's JSON tree are fetched and walked separately, but both walks carry a
 * "repeated" flag downwards and apply the same byEmployee() test to the access. planOf() gives the
 * same plans as text for a reader.
 */
#include "queryplans.h"

#include "platform/db/schema.h"
#include "platform/db/sqllexer.h"
#include "platform/db/sqlliteral.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

// The observer holds a pointer to this log, so the log must not outlive the connection and has to
// unhook itself before it goes.
StatementLog::StatementLog(Db &db)
    : m_db(db)
{
    m_db.setStatementObserver(
        [this](const QString &sql, const QVariantList &binds) { m_statements.append({sql, binds}); });
}

StatementLog::~StatementLog()
{
    m_db.setStatementObserver({});
}

// Recording ends here for good: the observer is lifted first, so plans asked for on the same
// connection afterwards are not recorded. A second call returns an empty list.
QList<StatementLog::Statement> StatementLog::take()
{
    m_db.setStatementObserver({});
    return std::exchange(m_statements, {});
}

// Tables are picked by their 员工编号 column; 人事档案 is put in by name, so it is listed whatever its key
// column is called.
QStringList employeeSizedTables()
{
    QStringList out{u"人事档案"_s};
    for (const TableDef &t : shippedSchema().tables) {
        if (t.column(u"员工编号"_s))
            out.append(t.name);
    }
    return out;
}

namespace {

// The key a repeated access must be found by.
bool byEmployee(const QString &condition)
{
    // Matches both engines' spelling of a condition: "(员工编号=?)" and "((员工编号)::text = '7'::text)",
    // the closing bracket and the cast being optional. A range counts as well as an equality.
    // "(月份=?)" fails, and "pid=" does not pass as "id" because a word character stands before it.
    static const QRegularExpression key(uR"re((^|[^\w])"?(员工编号|编号|rowid|id|sid)"?\)?(::\w+)?\s*(=|<|>|IN\b))re"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    return key.match(condition).hasMatch() || condition.contains(u"INTEGER PRIMARY KEY"_s);
}

QString literal(const QVariant &v)
{
    // Tested before the type, since a null value still carries one and would otherwise be written
    // as an empty or zero value.
    if (v.isNull())
        return u"null"_s;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? u"true"_s : u"false"_s;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toString();
    case QMetaType::QDate:
        return sqlQuote(v.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return sqlQuote(v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s));
    default:
        return sqlQuote(v.toString());
    }
}

// The statement with its values written in, for the server's EXPLAIN.
QString inlined(const QString &sql, const QVariantList &binds)
{
    SqlLexResult lexed = lexSql(sql);
    int next = 0;
    for (SqlToken &t : lexed.tokens) {
        if (t.kind == SqlToken::Param && next < binds.size())
            t.text = literal(binds.at(next++));
    }
    return joinTokens(lexed.tokens);
}

// EXPLAIN is wrapped in a function of the session's temporary schema, so the statement travels as
// an ordinary text value and the plan comes back as rows of a select. Without ANALYZE the
// statement is planned but not run, so an update changes nothing. The JSON is an array whose first
// object holds the root under "Plan"; text that does not parse yields an empty object.
QJsonObject serverPlan(Db &db, const QString &sql, const QVariantList &binds)
{
    db.execRaw(u"create or replace function pg_temp.korvan_plan(q text) returns setof text language plpgsql as $$ "
               "declare line text; begin for line in execute 'explain (format json) ' || q loop return next line; "
               "end loop; end $$"_s);
    QString json;
    for (const QVariantList &row : db.query(u"select * from pg_temp.korvan_plan(?)"_s, {inlined(sql, binds)}).data)
        json += row.first().toString();
    return QJsonDocument::fromJson(json.toUtf8()).array().first().toObject().value(u"Plan"_s).toObject();
}

void serverLines(const QJsonObject &node, int depth, QStringList &out)
{
    QString line = QString(depth * 2, QLatin1Char(' ')) + node.value(u"Node Type"_s).toString();
    for (const char *key : {"Join Type", "Relation Name", "Alias", "Index Name", "Index Cond", "Join Filter", "Filter", "Subplan Name", "Parent Relationship", "Plan Rows"}) {
        const QJsonValue jv = node.value(QLatin1String(key));
        // toString() on a JSON number gives an empty string, which would drop "Plan Rows". Keys a
        // node lacks come out empty and are skipped.
        const QString v = jv.isDouble() ? QString::number(jv.toDouble()) : jv.toString();
        if (!v.isEmpty())
            line += u" %1: %2"_s.arg(QLatin1String(key), v);
    }
    out.append(line);
    for (const QJsonValue &child : node.value(u"Plans"_s).toArray())
        serverLines(child.toObject(), depth + 1, out);
}

struct SqlitePlanRow {
    int id;
    int parent;
    QString detail;
};

QList<SqlitePlanRow> sqlitePlan(Db &db, const QString &sql, const QVariantList &binds)
{
    QList<SqlitePlanRow> rows;
    // The columns are id, parent, an unused one and detail, hence the jump from 1 to 3.
    for (const QVariantList &r : db.query(u"explain query plan "_s + sql, binds).data)
        rows.append({r.at(0).toInt(), r.at(1).toInt(), r.at(3).toString()});
    return rows;
}

// The tables the statement names under each alias (and under their own
// names): "from [考勤管理] m", "join [人事档案] as e", "update [工资管理] set".
QHash<QString, QString> aliases(const QString &sql, const QStringList &tables)
{
    static const QStringList keywords = {u"where"_s, u"on"_s, u"join"_s, u"left"_s, u"inner"_s, u"set"_s,
                                         u"group"_s, u"order"_s, u"union"_s, u"using"_s, u"cross"_s, u"natural"_s,
                                         u"limit"_s, u"returning"_s, u"values"_s, u"select"_s, u"having"_s};
    QHash<QString, QString> out;
    QList<SqlToken> t;
    for (const SqlToken &tok : lexSql(sql).tokens) {
        // With spaces gone, the token after a table name is its alias, "as" or the next clause.
        if (tok.kind != SqlToken::Space)
            t.append(tok);
    }
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!t.at(i).isName())
            continue;
        const QString name = t.at(i).name();
        const auto table = std::find_if(tables.cbegin(), tables.cend(),
                                        [&](const QString &x) { return schemaName(x) == schemaName(name); });
        if (table == tables.cend())
            continue;
        out.insert(name, *table);
        qsizetype j = i + 1;
        if (j < t.size() && t.at(j).is("as"))
            ++j;
        // A bare keyword after the table is the next clause, not an alias: "update [工资管理] set"
        // adds no "set". A quoted name is taken even if it spells a keyword.
        if (j < t.size() && t.at(j).isName() && !(t.at(j).kind == SqlToken::Ident && keywords.contains(t.at(j).text.toLower())))
            out.insert(t.at(j).name(), *table);
    }
    return out;
}

// Handles the rows under one parent, then goes down into each. For "SCAN m", "SEARCH e ...
// (员工编号=?)", "SCAN g" under one parent, m is the outer loop and passes, e is found by key and
// passes, and g is reported if watched.
void sqliteWalks(const QList<SqlitePlanRow> &plan, int parent, bool repeated, const QHash<QString, QString> &watched,
                 QStringList &out)
{
    static const QRegularExpression access(u"^(SCAN|SEARCH) (\\S+)(.*)$"_s);
    bool accessSeen = false;
    for (const SqlitePlanRow &row : plan) {
        if (row.parent != parent)
            continue;
        const auto m = access.match(row.detail);
        if (m.hasMatch()) {
            // Within one query the first table is the outer loop; every later
            // one runs once per row of those before it.
            const bool perRow = repeated || accessSeen;
            accessSeen = true;
            const QString table = watched.value(m.captured(2));
            if (perRow && !table.isEmpty()) {
                const QString how = m.captured(3);
                const qsizetype open = how.indexOf(QLatin1Char('('));
                const QString condition = open < 0 ? QString() : how.mid(open);
                if (m.captured(1) == u"SCAN"_s || !byEmployee(condition))
                    out.append(u"[%1]: %2"_s.arg(table, row.detail));
            }
            sqliteWalks(plan, row.id, perRow, watched, out);
        } else {
            // A row that reads no table passes the flag on unchanged, except that a correlated
            // subquery runs again for each outer row, so even its first table counts as repeated.
            sqliteWalks(plan, row.id, repeated || row.detail.startsWith(u"CORRELATED"_s), watched, out);
        }
    }
}

// Gathers conditions from the whole subtree because a Bitmap Heap Scan names the table while the
// Index Cond stands on the bitmap index nodes below it.
QString serverCondition(const QJsonObject &node)
{
    QString condition = node.value(u"Index Cond"_s).toString();
    for (const QJsonValue &child : node.value(u"Plans"_s).toArray())
        condition += u" "_s + serverCondition(child.toObject());
    return condition;
}

// The outer side of a Nested Loop keeps the flag it inherited, while its inner side is run per
// outer row. A sequential scan is reported there whatever its filter says, since a filter still
// reads every row.
void serverWalks(const QJsonObject &node, bool repeated, const QStringList &tables, QStringList &out)
{
    const QString type = node.value(u"Node Type"_s).toString();
    const QString relation = node.value(u"Relation Name"_s).toString();
    const auto table = std::find_if(tables.cbegin(), tables.cend(),
                                    [&](const QString &x) { return schemaName(x) == relation; });
    if (repeated && table != tables.cend()) {
        const bool scan = type == u"Seq Scan"_s;
        if (scan || !byEmployee(serverCondition(node)))
            out.append(u"[%1]: %2 %3"_s.arg(*table, type, serverCondition(node).trimmed()));
    }
    const QJsonArray children = node.value(u"Plans"_s).toArray();
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QJsonObject child = children.at(i).toObject();
        const QString relationship = child.value(u"Parent Relationship"_s).toString();
        bool childRepeated = repeated;
        if (type == u"Nested Loop"_s && relationship == u"Inner"_s)
            childRepeated = true;
        // A hashed subplan is read once and then probed, so only the other subplans count as run
        // per row.
        if (relationship == u"SubPlan"_s && !child.value(u"Subplan Name"_s).toString().startsWith(u"hashed"_s))
            childRepeated = true;
        // Read once into a hash table that each row probes. (A Materialize
        // below a repeated node keeps the rows too, but every row walks all
        // of them again: still a walk per row.)
        if (type == u"Hash"_s)
            childRepeated = false;
        serverWalks(child, childRepeated, tables, out);
    }
}

} // namespace

QStringList planOf(Db &db, const QString &engineSql, const QVariantList &binds)
{
    QStringList out;
    if (db.engine() == Engine::Sqlite) {
        // The detail is filled in last, so a percent sign within it is not taken for a
        // placeholder.
        for (const SqlitePlanRow &row : sqlitePlan(db, engineSql, binds))
            out.append(u"%1<%2 %3"_s.arg(row.id).arg(row.parent).arg(row.detail));
    } else {
        serverLines(serverPlan(db, engineSql, binds), 0, out);
    }
    return out;
}

// An empty result means that no repeated walk was found, or that the statement was not explained:
// its first word is not one of those below (a COMMIT, say), or it names none of `tables`.
QStringList walksPerRow(Db &db, const QString &engineSql, const QVariantList &binds, const QStringList &tables)
{
    const QString head = engineSql.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    if (!QStringList{u"select"_s, u"with"_s, u"update"_s, u"insert"_s, u"delete"_s}.contains(head))
        return {};
    const QHash<QString, QString> watched = aliases(engineSql, tables);
    if (watched.isEmpty())
        return {};
    QStringList out;
    // Top rows of SQLite's plan have parent 0, and the outermost query runs once, so both walks
    // start unrepeated. SQLite reports aliases and needs the map; the server gives the relation's
    // own name, so the table list is enough.
    if (db.engine() == Engine::Sqlite)
        sqliteWalks(sqlitePlan(db, engineSql, binds), 0, false, watched, out);
    else
        serverWalks(serverPlan(db, engineSql, binds), false, tables, out);
    return out;
}
