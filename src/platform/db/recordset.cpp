#include "recordset.h"

#include "jsonrows.h"
#include "schema.h"
#include "sqldialect.h"
#include "sqllexer.h"
#include "sqlliteral.h"

#include "../text/datetext.h"
#include "../text/decimaltext.h"
#include "../text/storabletext.h"
#include "../text/textutil.h"

#include <QLocale>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

qsizetype nextSignificant(const QList<SqlToken> &t, qsizetype i)
{
    while (i < t.size() && (t.at(i).kind == SqlToken::Space || t.at(i).kind == SqlToken::LineComment
                            || t.at(i).kind == SqlToken::BlockComment))
        ++i;
    return i;
}

// The table of "select ... from <table> [where|order|group ...]"; empty when
// the statement reads several tables or is not a plain select.
QString tableOfSelect(const QString &sql)
{
    const QList<SqlToken> t = lexSql(sql).tokens;
    int depth = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i).isPunct("("))
            ++depth;
        else if (t.at(i).isPunct(")"))
            --depth;
        else if (depth == 0 && t.at(i).is("from")) {
            const qsizetype n = nextSignificant(t, i + 1);
            if (n >= t.size() || !t.at(n).isName())
                return {};
            const qsizetype after = nextSignificant(t, n + 1);
            if (after < t.size() && !(t.at(after).is("where") || t.at(after).is("order") || t.at(after).is("group")))
                return {};
            return t.at(n).name();
        }
    }
    return {};
}

QString bracket(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// "insert into [t] ([a],[b]) values (?,?),(?,?)...": `rows` rows of placeholders.
QString insertValuesSql(const QString &table, const QStringList &fields, qsizetype rows)
{
    const QString tuple = QLatin1Char('(') + sqlPlaceholders(fields.size()) + QLatin1Char(')');
    return u"insert into %1 (%2) values %3"_s
        .arg(bracket(table), sqlColumnList(fields), QStringList(rows, tuple).join(QLatin1Char(',')));
}


qsizetype boundBytes(const QVariantList &binds)
{
    qsizetype bytes = 0;
    for (const QVariant &v : binds) {
        if (v.typeId() == QMetaType::QByteArray)
            bytes += v.toByteArray().size();
        else if (v.typeId() == QMetaType::QString)
            bytes += 2 * v.toString().size();
        else
            bytes += 8;
    }
    return bytes;
}
} // namespace

RecordSet::RecordSet(Db &db, QObject *parent)
    : QObject(parent)
    , m_db(db)
{
}

void RecordSet::setSql(const QString &sql, const QVariantList &binds)
{
    m_sql = sql;
    m_binds = binds;
}

void RecordSet::setTable(const QString &table)
{
    m_table = table;
    m_tableSet = !table.isEmpty();
    m_updateSql.clear();
    m_defsStale = true;
}

void RecordSet::setKeyFields(const QStringList &fields)
{
    m_keys = fields;
    m_keysSet = !fields.isEmpty();
    m_updateSql.clear();
}

void RecordSet::detectTableAndKeys()
{
    m_updateSql.clear();
    m_defsStale = true;
    if (!m_tableSet)
        m_table = tableOfSelect(m_sql);
    const TableDef *def = tableDef();
    if (!m_keysSet) {
        m_keys.clear();
        if (def) {
            for (const ColumnDef &c : def->columns) {
                if (c.kind == QLatin1String("autokey")) {
                    m_keys = {c.name};
                    m_autoKey = c.name;
                    break;
                }
            }
            if (m_keys.isEmpty()) {
                for (const ColumnDef &c : def->columns) {
                    if (c.unique || c.primaryKey)
                        m_keys.append(c.name);
                }
            }
        }
    }
}

QString RecordSet::selectText() const
{
    // "select * from <table> ..." of a table with blob columns: name the
    // columns and leave the blobs out, reading them when first asked for.
    const TableDef *def = tableDef();
    if (!def)
        return m_sql;
    bool hasBlob = false;
    for (const ColumnDef &c : def->columns)
        hasBlob = hasBlob || c.kind == QLatin1String("blob");
    if (!hasBlob)
        return m_sql;
    QList<SqlToken> t = lexSql(m_sql).tokens;
    const qsizetype s = nextSignificant(t, 0);
    const qsizetype star = nextSignificant(t, s + 1);
    const qsizetype from = nextSignificant(t, star + 1);
    if (from >= t.size() || !t.at(s).is("select") || !t.at(star).isPunct("*") || !t.at(from).is("from"))
        return m_sql;
    QStringList list;
    for (const ColumnDef &c : def->columns) {
        if (c.kind == QLatin1String("blob"))
            list.append(u"null as "_s + bracket(c.name));
        else
            list.append(bracket(c.name));
    }
    t[star].text = list.join(QLatin1Char(','));
    return joinTokens(t);
}

void RecordSet::open(const QString &sql, const QVariantList &binds)
{
    setSql(sql, binds);
    open();
}

void RecordSet::open()
{
    closedOnFailure([this] {
        detectTableAndKeys();
        const QString select = selectText();
        RowReader reader = m_db.read(select, m_binds, u"open the list"_s);
        load(reader, select != m_sql);
    });
}

void RecordSet::open(const QString &sql, const QVariantList &binds, RowReader &rows)
{
    setSql(sql, binds);
    closedOnFailure([&] {
        detectTableAndKeys();
        // A SELECT that leaves pictures out is not the one the rows answer: run it.
        if (selectText() != m_sql)
            open();
        else
            load(rows, false);
    });
}

void RecordSet::closedOnFailure(const std::function<void()> &read)
{
    // An open set takes the new rows with the one reset load() gives: closing
    // it first would have every view lay itself out for no rows, and paint
    // so, before the rows come. A read that fails leaves the set closed.
    try {
        read();
    } catch (...) {
        if (isOpen())
            close();
        throw;
    }
}

void RecordSet::load(RowReader &reader, bool blobsLeftOut)
{
    // Read into locals: a failure part way leaves the set closed, never half open.
    const Layout layout = layoutOf(reader.columns(), blobsLeftOut);
    const int n = static_cast<int>(layout.fields.size());
    QList<CellColumn> columns(n);
    CellColumn *column = columns.data();
    // Most cells of a wide list are Null. After a Null, a column's next cell
    // is asked whether it is Null too, and if so appended without making a
    // value (a driver types all Nulls of a column alike, so the column has
    // the type from its first one); columns of values are read straight.
    std::vector<char> afterNull(static_cast<size_t>(n), 0);
    while (reader.next()) {
        for (int c = 0; c < n; ++c) {
            if (afterNull[static_cast<size_t>(c)]) {
                if (reader.isNull(c)) {
                    column[c].appendNull();
                    continue;
                }
                afterNull[static_cast<size_t>(c)] = 0;
            }
            const QVariant v = reader.value(c);
            if (layout.isBool.at(c) && !v.isNull())
                afterNull[static_cast<size_t>(c)] = column[c].append(QVariant(v.toBool()));
            else
                afterNull[static_cast<size_t>(c)] = column[c].append(v);
        }
    }
    const qsizetype count = columns.isEmpty() ? 0 : columns.constFirst().size();
    if (count > std::numeric_limits<qint32>::max())
        throw DbError(u"open the list"_s, u"列表的行数超过了上限！"_s);

    setFields(layout.fields);
    setKinds(layout.kinds);
    m_blobFields = layout.blobFields;
    m_columns = std::move(columns);
    m_order.resize(count);
    for (qsizetype i = 0; i < count; ++i)
        m_order[i] = static_cast<qint32>(i);
    m_firstId = m_nextId;
    m_nextId += count;
    m_readCount = count;
    m_appendedIds.clear();
    m_blobs.clear();
    m_sort.clear();
    m_modified.clear();
    m_pending.clear();
    m_positionDirty = true;
    m_current = count == 0 ? -1 : 0;
    m_state = State::Browse;
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(recNo());
}

RecordSet::Layout RecordSet::layoutOf(const QStringList &fields, bool blobsLeftOut) const
{
    Layout layout;
    layout.fields = fields;
    const TableDef *def = tableDef();
    for (const QString &f : fields) {
        const ColumnDef *c = def ? def->column(f) : nullptr;
        layout.kinds.append(c ? c->kind : m_columnKinds.value(f));
        if (c && c->kind == QLatin1String("blob") && blobsLeftOut)
            layout.blobFields.insert(schemaName(f));
    }
    for (const QString &kind : std::as_const(layout.kinds))
        layout.isBool.append(kind == QLatin1String("boolean"));
    return layout;
}

void RecordSet::openEmpty(const QString &table, const QStringList &fields)
{
    if (isOpen())
        close();
    QStringList names;
    for (const QString &f : fields)
        names.append(bracket(f));
    // The statement a refresh runs: the same empty set.
    m_sql = u"select %1 from %2 where 1=0"_s.arg(names.join(QLatin1Char(',')), bracket(table));
    m_binds.clear();
    detectTableAndKeys();
    const TableDef *def = tableDef();
    QStringList kinds;
    for (const QString &f : fields) {
        const ColumnDef *c = def ? def->column(f) : nullptr;
        kinds.append(c ? c->kind : m_columnKinds.value(f));
    }
    setFields(fields);
    setKinds(kinds);
    m_blobFields.clear();
    m_columns = QList<CellColumn>(fields.size());
    m_order.clear();
    m_firstId = m_nextId;
    m_readCount = 0;
    m_appendedIds.clear();
    m_blobs.clear();
    m_sort.clear();
    m_modified.clear();
    m_pending.clear();
    m_positionDirty = true;
    m_current = -1;
    m_state = State::Browse;
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(recNo());
}

void RecordSet::close()
{
    m_columns.clear();
    m_order.clear();
    m_appendedIds.clear();
    m_readCount = 0;
    setFields({});
    setKinds({});
    m_blobs.clear();
    m_pending.clear();
    m_modified.clear();
    m_current = -1;
    m_positionDirty = true;
    m_state = State::Inactive;
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(0);
}

void RecordSet::refresh()
{
    const QList<SortKey> sortKeys = m_sort;
    // The current row's key as shown (what is being typed included), found
    // again among the rows read.
    QVariantList key;
    if (m_current >= 0 && !m_keys.isEmpty()) {
        for (const QString &k : std::as_const(m_keys))
            key.append(value(k));
    }
    open();
    if (!sortKeys.isEmpty())
        sort(sortKeys);
    if (key.isEmpty())
        return;
    for (int i = 0; i < recordCount(); ++i) {
        if (storedKey(physical(i)) == key) {
            setCurrent(i);
            return;
        }
    }
}

void RecordSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged(s);
}

void RecordSet::setCurrent(int row)
{
    if (row == m_current)
        return;
    if (isEditing())
        post();
    m_current = row;
    Q_EMIT currentChanged(recNo());
}

bool RecordSet::setRecNo(int n)
{
    if (n < 1 || n > recordCount())
        return false;
    setCurrent(n - 1);
    return true;
}

RecordSet::Bookmark RecordSet::idOf(qsizetype physicalRow) const
{
    return physicalRow < m_readCount ? m_firstId + physicalRow : m_appendedIds.at(physicalRow - m_readCount);
}

qsizetype RecordSet::physicalOf(Bookmark id) const
{
    if (id >= m_firstId && id < m_firstId + m_readCount)
        return id - m_firstId;
    const auto found = std::lower_bound(m_appendedIds.cbegin(), m_appendedIds.cend(), id);
    if (found == m_appendedIds.cend() || *found != id)
        return -1;
    return m_readCount + (found - m_appendedIds.cbegin());
}

RecordSet::Bookmark RecordSet::bookmark() const
{
    return m_current < 0 ? 0 : idOf(physical(m_current));
}

RecordSet::Bookmark RecordSet::bookmarkAt(int row) const
{
    return row < 0 || row >= recordCount() ? 0 : idOf(physical(row));
}

void RecordSet::rebuildPositions() const
{
    m_position.fill(-1, physicalCount());
    for (qsizetype i = 0; i < m_order.size(); ++i)
        m_position[m_order.at(i)] = static_cast<qint32>(i);
    m_positionDirty = false;
}

int RecordSet::rowOf(Bookmark bookmark) const
{
    const qsizetype p = physicalOf(bookmark);
    if (p < 0)
        return -1;
    if (m_positionDirty)
        rebuildPositions();
    return m_position.at(p);
}

bool RecordSet::gotoBookmark(Bookmark bookmark)
{
    const int row = rowOf(bookmark);
    if (row < 0)
        return false;
    setCurrent(row);
    return true;
}

bool RecordSet::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    const int c = fieldIndex(field);
    if (c < 0)
        return false;
    const bool numeric = isNumericField(field);
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString wanted = value.toString();
    // A number searched for is read as every typed number is (plain decimal
    // notation): "1e3" or "nan" finds no number.
    const std::optional<double> wantedAsNumber = cellNumber(value);
    const bool wantedIsNumber = wantedAsNumber.has_value();
    const double wantedNumber = wantedAsNumber.value_or(0);
    const CellColumn &column = m_columns.at(c);
    for (int i = 0; i < recordCount(); ++i) {
        if (isEditing() && i == m_current)
            continue; // the pending row is not looked at, as it is not saved
        const qsizetype p = physical(i);
        const CellColumn::Cell cell = column.cell(p);
        if (cell == CellColumn::Cell::Null)
            continue;
        bool match;
        if (numeric && !options.partial) {
            if (cell == CellColumn::Cell::Number) {
                match = wantedIsNumber && column.number(p) == wantedNumber;
            } else {
                bool ok = false;
                const double x = column.value(p).toDouble(&ok);
                match = ok && wantedIsNumber && x == wantedNumber;
            }
        } else if (cell == CellColumn::Cell::Text) {
            const QStringView text = column.text(p);
            match = options.partial ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
        } else {
            const QString text = column.value(p).toString();
            match = options.partial ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
        }
        if (match) {
            setCurrent(i);
            return true;
        }
    }
    return false;
}

void RecordSet::setFields(const QStringList &fields)
{
    m_fields = fields;
    m_updateSql.clear();
    m_defsStale = true;
    m_insertColumns.clear();
    m_insertFields.clear();
    m_fieldAt.clear();
    m_otherSpellings.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_fieldAt.contains(m_fields.at(i)))
            m_fieldAt.insert(m_fields.at(i), i);
    }
}

void RecordSet::setKinds(const QStringList &kinds)
{
    m_kinds = kinds;
    m_defsStale = true;
}

namespace {

RecordSet::CellKind cellKindOf(const QString &kind)
{
    using K = RecordSet::CellKind;
    static const QHash<QString, K> kinds = {
        {u"text"_s, K::Text},       {u"memo"_s, K::Memo},       {u"date"_s, K::Date},
        {u"boolean"_s, K::Boolean}, {u"integer"_s, K::Integer}, {u"number"_s, K::Number},
        {u"money"_s, K::Money},     {u"decimal"_s, K::Decimal}, {u"autokey"_s, K::AutoKey}};
    return kinds.value(kind, K::Other);
}

bool isNumeric(RecordSet::CellKind k)
{
    using K = RecordSet::CellKind;
    return k == K::Integer || k == K::Number || k == K::Money || k == K::Decimal || k == K::AutoKey;
}

} // namespace

void RecordSet::lookUpDefs() const
{
    m_tableDef = m_table.isEmpty() ? nullptr : shippedSchema().table(m_table);
    m_columnDefs.clear();
    m_columnDefs.reserve(m_fields.size());
    for (const QString &f : std::as_const(m_fields))
        m_columnDefs.append(m_tableDef ? m_tableDef->column(f) : nullptr);
    m_cellKinds.clear();
    m_cellKinds.reserve(m_kinds.size());
    for (const QString &k : std::as_const(m_kinds))
        m_cellKinds.append(cellKindOf(k));
    m_defsStale = false;
}

RecordSet::CellKind RecordSet::cellKind(int column) const
{
    if (m_defsStale)
        lookUpDefs();
    return m_cellKinds.value(column, CellKind::Other);
}

const TableDef *RecordSet::tableDef() const
{
    if (m_defsStale)
        lookUpDefs();
    return m_tableDef;
}

const ColumnDef *RecordSet::columnDef(int column) const
{
    if (m_defsStale)
        lookUpDefs();
    return m_columnDefs.value(column);
}

void RecordSet::setUpdateGuard(const QString &condition, const QString &refusal)
{
    m_guard = condition;
    m_guardRefusal = refusal;
    m_updateSql.clear();
}

QString RecordSet::updateSql(const QList<int> &columns) const
{
    // Rows saved one after another mostly write the same columns.
    if (columns != m_updateColumns || m_updateSql.isEmpty()) {
        QStringList sets;
        for (int c : columns)
            sets.append(bracket(m_fields.at(c)) + u"=?"_s);
        m_updateSql = u"update %1 set %2 where %3"_s
                          .arg(bracket(m_table), sets.join(QLatin1Char(',')), keyCondition());
        if (!m_guard.isEmpty())
            m_updateSql += u" and ("_s + m_guard + QLatin1Char(')');
        m_updateColumns = columns;
    }
    return m_updateSql;
}

bool RecordSet::storedAsBound(int column, const QVariant &bound) const
{
    if (bound.isNull())
        return false; // each driver types its Null by the column
    const CellKind kind = cellKind(column);
    const int type = bound.typeId();
    const bool local = m_db.engine() == Engine::Sqlite;
    switch (kind) {
    // Texts whose length was checked, and dates bound as 'yyyy-MM-dd', are
    // kept and read as they are on both engines.
    case CellKind::Text:
    case CellKind::Memo:
    case CellKind::Date:
        return type == QMetaType::QString;
    case CellKind::Boolean:
        return type == QMetaType::Bool;
    // The local file keeps a REAL or INTEGER as bound (NaN would become Null);
    // the server rounds its decimals and hands its integers back as int.
    case CellKind::Number:
    case CellKind::Money:
    case CellKind::Decimal:
        return local && type == QMetaType::Double && std::isfinite(bound.toDouble());
    case CellKind::Integer:
        return local && type == QMetaType::LongLong;
    default:
        return false;
    }
}

bool RecordSet::isBlob(int column) const
{
    return !m_blobFields.isEmpty() && m_blobFields.contains(schemaName(m_fields.at(column)));
}

QList<int> RecordSet::modifiedColumns() const
{
    QList<int> columns;
    const int n = static_cast<int>(std::min<qsizetype>(m_modified.size(), m_fields.size()));
    columns.reserve(n);
    for (int c = 0; c < n; ++c) {
        if (m_modified.at(c))
            columns.append(c);
    }
    return columns;
}

int RecordSet::fieldIndex(const QString &field) const
{
    // Names are mostly asked for as the list spells them; any other case
    // falls back to the comparison.
    if (const auto exact = m_fieldAt.constFind(field); exact != m_fieldAt.cend())
        return *exact;
    // Another spelling, or a field the list lacks, is compared once and remembered.
    if (const auto known = m_otherSpellings.constFind(field); known != m_otherSpellings.cend())
        return *known;
    int found = -1;
    for (int i = 0; i < m_fields.size() && found < 0; ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            found = i;
    }
    m_otherSpellings.insert(field, found);
    return found;
}

QString RecordSet::fieldKind(const QString &field) const
{
    const int c = fieldIndex(field);
    return c < 0 ? QString() : m_kinds.at(c);
}

bool RecordSet::isNumericField(const QString &field) const
{
    const int c = fieldIndex(field);
    return c >= 0 && isNumeric(cellKind(c));
}

QVariant RecordSet::value(const QString &field) const
{
    const int c = fieldIndex(field);
    if (c < 0 || m_current < 0)
        return {};
    return valueAt(m_current, c);
}

QVariant RecordSet::valueAt(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= m_fields.size())
        return {};
    if (row == m_current && isEditing())
        return m_pending.at(column);
    return stored(physical(row), column);
}

QVariant RecordSet::valueAt(int row, const QString &field) const
{
    return valueAt(row, fieldIndex(field));
}

QVariant RecordSet::oldValue(const QString &field) const
{
    const int c = fieldIndex(field);
    if (c < 0)
        return {};
    if (m_state == State::Edit)
        return stored(physical(m_current), c);
    if (m_state == State::Insert)
        return {};
    return value(field);
}

QVariant RecordSet::normalise(int column, const QVariant &v) const
{
    if (v.isNull())
        return v;
    if (cellKind(column) == CellKind::Boolean)
        return v.toBool();
    return v;
}

void RecordSet::setValue(const QString &field, const QVariant &value)
{
    const int c = fieldIndex(field);
    if (c < 0)
        throw DbError(u"set a field"_s, u"no field "_s + field);
    setValueAt(c, value);
}

void RecordSet::setValueAt(int c, const QVariant &value)
{
    if (c < 0 || c >= m_fields.size())
        throw DbError(u"set a field"_s, u"no field %1"_s.arg(c));
    if (m_state == State::Browse)
        edit();
    if (!isEditing())
        throw DbError(u"set a field"_s, u"no row to change"_s);
    m_pending[c] = normalise(c, value);
    if (isBlob(c))
        m_blobs[bookmark()].insert(c, value.toByteArray());
    if (m_modified.size() <= c)
        m_modified.resize(m_fields.size());
    m_modified[c] = true;
    Q_EMIT rowChanged(m_current);
}

void RecordSet::requireBrowse(const char *what) const
{
    if (m_state == State::Inactive)
        throw DbError(QString::fromLatin1(what), u"the list is not open"_s);
}

void RecordSet::append()
{
    requireBrowse("append a row");
    if (isEditing())
        post();
    const int row = recordCount();
    Q_EMIT rowAboutToBeInserted(row);
    // The new row takes its place in the columns now, as nulls; what is typed
    // stays in m_pending until it is saved.
    const qsizetype p = physicalCount();
    for (CellColumn &column : m_columns)
        column.appendNull();
    m_appendedIds.append(m_nextId++);
    m_order.append(static_cast<qint32>(p));
    if (!m_positionDirty)
        m_position.append(static_cast<qint32>(row));
    // Cleared and filled in place: rows appended one after another reuse the room.
    m_pending.clear();
    m_pending.resize(m_fields.size());
    m_modified.clear();
    Q_EMIT rowInserted(row);
    m_current = row;
    setState(State::Insert);
    Q_EMIT currentChanged(recNo());
}

void RecordSet::edit()
{
    requireBrowse("edit a row");
    if (m_state != State::Browse || m_current < 0)
        return;
    const qsizetype p = physical(m_current);
    m_pending.clear();
    m_pending.reserve(m_fields.size());
    for (int c = 0; c < m_fields.size(); ++c)
        m_pending.append(stored(p, c));
    m_modified.clear();
    setState(State::Edit);
    Q_EMIT rowChanged(m_current);
}

QVariantList RecordSet::storedKey(qsizetype physicalRow) const
{
    QVariantList out;
    for (const QString &k : m_keys) {
        const int c = fieldIndex(k);
        out.append(c < 0 ? QVariant() : stored(physicalRow, c));
    }
    return out;
}

QString RecordSet::keyCondition() const
{
    QStringList parts;
    for (const QString &k : m_keys)
        parts.append(bracket(k) + u"=?"_s);
    return parts.join(u" and "_s);
}

std::optional<QString> columnNumberProblem(const QString &field, const QString &kind, int scale, const QVariant &v)
{
    const std::optional<double> number = cellNumber(v);
    if (!number)
        return u"【%1】必须输入数字！"_s.arg(field);
    if (kind == QLatin1String("integer")) {
        // An integer column would round a fraction on one engine and
        // refuse it on the other.
        if (*number != std::trunc(*number))
            return u"【%1】必须输入整数！"_s.arg(field);
        if (*number < std::numeric_limits<qint32>::min() || *number > std::numeric_limits<qint32>::max())
            return u"【%1】超出允许的范围（-2147483648～2147483647）！"_s.arg(field);
    } else if (kind == QLatin1String("number")) {
        // A floating column (a daily attendance value, a piece rate) keeps a
        // binary double, of which the server reads 15 significant digits
        // where it computes in decimals and the local file all of it: a
        // typed or imported number of more digits would sum to other figures
        // on the two engines.
        if (v.typeId() == QMetaType::QString && significantDigits(v.toString()) > kDoubleSignificantDigits)
            return u"【%1】的有效数字多于%2位，两种数据库不能同样精确地保存！"_s.arg(field).arg(kDoubleSignificantDigits);
    } else if (kind == QLatin1String("money") || kind == QLatin1String("decimal")) {
        const QString outOfRange = u"【%1】超出允许的范围（整数部分最多%2位）！"_s.arg(field, QString::number(kDecimalPrecision - scale));
        if (v.typeId() == QMetaType::QString) {
            // Typed or imported text is judged by its own digits, rounded to
            // the column's decimals as both engines store it: its integer part
            // within the column, and no more significant digits than the local
            // file's double keeps, so that both engines hold and show the same
            // number (999999999999999.99 would be 1000000000000000 there).
            const QString stored = roundedDecimal(v.toString(), scale);
            if (integerDigits(stored) > kDecimalPrecision - scale)
                return outOfRange;
            if (significantDigits(stored) > kDoubleSignificantDigits)
                return u"【%1】的有效数字多于%2位，两种数据库不能同样精确地保存！"_s.arg(field, QString::number(kDoubleSignificantDigits));
        } else {
            const double limit = std::pow(10.0, kDecimalPrecision - scale);
            if (std::fabs(roundedToScale(*number, scale)) >= limit)
                return outOfRange;
        }
    }
    return std::nullopt;
}

double columnNumberValue(const QString &kind, int scale, double value)
{
    if (kind == QLatin1String("money") || kind == QLatin1String("decimal"))
        return roundedToScale(value, scale);
    return value;
}

int RecordSet::decimalScale(int column) const
{
    const ColumnDef *c = columnDef(column);
    return c ? c->scale : kDefaultDecimalScale;
}

QVariant RecordSet::bindValue(int column, const QVariant &v) const
{
    const CellKind kind = cellKind(column);
    if (v.isNull())
        return v;
    if (kind == CellKind::Boolean)
        return v.toBool();
    if (isNumeric(kind)) {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        // Checked by checkPendingRow: a plain decimal within the column.
        const std::optional<double> n = cellNumber(v);
        if (!n)
            return v;
        // A decimal column holds its scale on both engines: the local file
        // stores what the server would.
        if (kind == CellKind::Money || kind == CellKind::Decimal)
            return columnNumberValue(m_kinds.at(column), decimalScale(column), *n);
        return v.typeId() == QMetaType::QString ? QVariant(*n) : v;
    }
    if (kind == CellKind::Date && v.typeId() == QMetaType::QString) {
        if (v.toString().trimmed().isEmpty())
            return {};
        return DateText::date(*DateText::parseDate(v.toString()));
    }
    return v;
}

bool RecordSet::checkText(int column) const
{
    const CellKind kind = cellKind(column);
    if (kind != CellKind::Text && kind != CellKind::Memo)
        return false;
    const QVariant &v = m_pending.at(column);
    if (v.isNull())
        return true;
    const ColumnDef *c = columnDef(column);
    const int length = c ? c->length : 0;
    const bool memo = kind == CellKind::Memo;
    // The field's title is looked up for the message alone.
    if (storableTextProblem(QString(), v.toString(), length, memo)) {
        const QString &field = m_fields.at(column);
        throw TextRefused(field, *storableTextProblem(fieldTitle(field), v.toString(), length, memo));
    }
    return true;
}

void RecordSet::checkPendingTexts() const
{
    if (!isEditing())
        return;
    const QList<int> columns = modifiedColumns();
    for (int c : std::as_const(columns))
        checkText(c);
}

void RecordSet::checkPendingRow() const
{
    if (isEditing())
        checkPendingColumns(modifiedColumns());
}

void RecordSet::checkPendingColumns(const QList<int> &columns) const
{
    const QVariantList &values = m_pending;
    for (int c : columns) {
        const QVariant &v = values.at(c);
        if (v.isNull() || checkText(c))
            continue;
        const CellKind kind = cellKind(c);
        const QString &field = m_fields.at(c);
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            continue;
        if (isNumeric(kind) && kind != CellKind::AutoKey) {
            if (const auto problem = columnNumberProblem(fieldTitle(field), m_kinds.at(c), decimalScale(c), v))
                throw ValueRefused(field, *problem);
        } else if (v.typeId() != QMetaType::QString) {
            continue;
        } else if (kind == CellKind::Date && !DateText::parseDate(v.toString())) {
            throw ValueRefused(field, u"【%1】不是正确的日期！"_s.arg(fieldTitle(field)));
        }
    }
}

void RecordSet::checkPendingRowAs(const std::function<void(RecordSet &)> &derive, const QHash<QString, QString> &names)
{
    if (!isEditing())
        return;
    const QVariantList typed = m_pending;
    const QList<bool> modified = m_modified;
    const QHash<QString, QString> titles = m_titles;
    const int row = m_current;
    const auto putBack = qScopeGuard([&] {
        m_titles = titles;
        if (m_pending == typed && m_modified == modified)
            return;
        m_pending = typed;
        m_modified = modified;
        Q_EMIT rowChanged(row);
    });
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        m_titles.insert(it.key(), it.value());
    if (derive)
        derive(*this);
    checkPendingRow();
}

void RecordSet::updateRecord()
{
    if (m_state != State::Inactive)
        Q_EMIT updateRequested();
}

void RecordSet::setWriteCheck(const QString &field, WriteCheck check)
{
    m_checkField = field;
    m_writeCheck = std::move(check);
}

void RecordSet::checkWrite(const QStringList &values) const
{
    if (m_writeCheck && !values.isEmpty())
        m_writeCheck(m_db, values);
}

QStringList RecordSet::storedCheckValues(const QList<qsizetype> &physicalRows) const
{
    QStringList values;
    const int c = m_writeCheck ? fieldIndex(m_checkField) : -1;
    if (c < 0)
        return values;
    QSet<QString> seen;
    for (const qsizetype p : physicalRows) {
        const QVariant v = stored(p, c);
        if (v.isNull())
            continue;
        const QString value = v.toString();
        if (!seen.contains(value)) {
            seen.insert(value);
            values.append(value);
        }
    }
    return values;
}

void RecordSet::checkStoredRows() const
{
    if (!m_writeCheck)
        return;
    checkWrite(storedCheckValues({m_order.cbegin(), m_order.cend()}));
}

QStringList RecordSet::pendingCheckValues() const
{
    QStringList values;
    const int c = m_writeCheck ? fieldIndex(m_checkField) : -1;
    if (c < 0)
        return values;
    // An edited row is checked as it is stored and as it will be.
    if (m_state == State::Edit)
        values = storedCheckValues({physical(m_current)});
    const QVariant typed = m_pending.value(c);
    if (!typed.isNull() && !values.contains(typed.toString()))
        values.append(typed.toString());
    return values;
}

void RecordSet::post()
{
    updateRecord();
    if (!isEditing())
        return;
    if (m_table.isEmpty())
        throw DbError(u"save the row"_s, u"this list cannot be saved"_s);
    const QList<int> modified = modifiedColumns();
    checkPendingColumns(modified);
    if ((!m_writeCheck && !m_changeCheck) || m_db.inTransaction()) {
        checkWrite(pendingCheckValues());
        checkChanges();
        writePending(modified);
        return;
    }
    // The checks and the write in one transaction: what the checks read
    // stays so until the row is written.
    const RecordSetSnapshot before(*this);
    try {
        Transaction tx(m_db);
        checkWrite(pendingCheckValues());
        checkChanges();
        writePending(modified);
        tx.commit();
    } catch (...) {
        before.restore();
        throw;
    }
}

void RecordSet::checkChanges() const
{
    if (!m_changeCheck)
        return;
    QStringList fields;
    for (const int c : modifiedColumns())
        fields.append(m_fields.at(c));
    if (!fields.isEmpty())
        m_changeCheck(m_db, fields);
}

void RecordSet::writePending(QList<int> columns)
{
    const qsizetype p = physical(m_current);
    const TableDef *def = tableDef();

    if (def) {
        columns.erase(std::remove_if(columns.begin(), columns.end(), [&](int c) { return columnDef(c) == nullptr; }),
                      columns.end());
    }

    const bool inserting = m_state == State::Insert;
    // Each written value in the form it is bound, and kept in.
    QVariantList bound;
    bound.reserve(columns.size());
    for (int c : columns)
        bound.append(bindValue(c, m_pending.at(c)));
    int autoColumn = -1;
    qint64 newKey = 0;
    bool queued = false;
    // The columns an insert hands back, and their values.
    QList<int> returnedColumns;
    QVariantList returned;
    if (inserting) {
        const int keyColumn = m_autoKey.isEmpty() ? -1 : fieldIndex(m_autoKey);
        const bool numbered = keyColumn >= 0 && m_pending.at(keyColumn).isNull();
        // The automatic key is left to the database unless a value was set.
        QList<int> written = columns;
        QVariantList binds = bound;
        if (const qsizetype key = numbered ? columns.indexOf(keyColumn) : -1; key >= 0) {
            written.removeAt(key);
            binds.removeAt(key);
        }
        // Rows inserted one after another mostly write the same columns:
        // they share one list of names.
        if (written != m_insertColumns) {
            m_insertFields.clear();
            for (int c : std::as_const(written))
                m_insertFields.append(m_fields.at(c));
            m_insertColumns = written;
        }
        const QStringList fields = m_insertFields;
        // Written only when the row is written now, not kept for later.
        const auto sql = [&] {
            return fields.isEmpty() ? u"insert into %1 default values"_s.arg(bracket(m_table))
                                    : insertValuesSql(m_table, fields, 1);
        };
        if (m_deferInserts && m_deferReadBack && !fields.isEmpty()) {
            m_insertQueue.append({p, fields, binds, numbered ? keyColumn : -1, boundBytes(binds)});
            queued = true;
            if (numbered)
                autoColumn = keyColumn;
        } else if (def && !m_deferReadBack && !fields.isEmpty()) {
            // The row as stored, its new key and the database's defaults
            // included, comes back from the insert itself.
            returnedColumns = readBackColumns();
            QStringList read;
            for (int c : std::as_const(returnedColumns))
                read.append(bracket(m_fields.at(c)));
            const Rows stored = m_db.queryPrepared(sql() + u" returning "_s + read.join(QLatin1Char(',')), binds,
                                                   u"save the new row"_s);
            if (stored.isEmpty())
                throw DbError(u"save the new row"_s, u"数据库没有返回新保存的记录，没有保存任何内容。"_s, sql());
            returned = stored.data.first();
            if (numbered) {
                autoColumn = keyColumn;
                newKey = returned.value(returnedColumns.indexOf(keyColumn)).toLongLong();
            }
        } else if (numbered) {
            newKey = m_db.insertReturningKey(sql(), binds, m_autoKey, u"save the new row"_s);
            autoColumn = keyColumn;
        } else {
            m_db.exec(sql(), binds, u"save the new row"_s);
        }
    } else if (!columns.isEmpty()) {
        if (m_keys.isEmpty())
            throw DbError(u"save the row"_s, u"the table has no key"_s);
        QVariantList binds = bound;
        binds.append(storedKey(p));
        const int n = m_db.exec(updateSql(columns), binds, u"save the row"_s);
        if (n == 0) {
            const bool stillThere = !m_guard.isEmpty()
                && m_db.scalar(u"select count(*) from %1 where %2"_s.arg(bracket(m_table), keyCondition()),
                               storedKey(p), u"check the row"_s)
                           .toInt()
                    > 0;
            if (stillThere)
                throw RowRefused(m_guardRefusal);
            throw DbError(u"save the row"_s, u"记录已被删除，无法保存！"_s);
        }
    }
    // Saved: the pending row becomes the stored one, its written cells as
    // bound. With the reading back deferred, the cells the engine may have
    // stored otherwise than bound are marked to be read again.
    bool inexact = false;
    const auto readAgain = [&](int c) {
        inexact = true;
        if (!m_deferredColumns.contains(c))
            m_deferredColumns.insert(c);
    };
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns.at(i);
        if (isBlob(c))
            continue;
        m_pending[c] = normalise(c, bound.at(i));
        if (m_deferReadBack && !storedAsBound(c, bound.at(i)))
            readAgain(c);
    }
    // A row kept for writeDeferredInserts takes its key there.
    if (autoColumn >= 0 && !queued)
        m_pending[autoColumn] = newKey;
    // A new row goes into the columns whole, an edited row the fields that were set.
    for (int c = 0; c < m_fields.size(); ++c) {
        if (inserting || m_modified.value(c))
            m_columns[c].set(p, m_pending.at(c));
    }
    m_modified.clear();
    m_pending.clear();
    setState(State::Browse);
    if (m_deferReadBack && inserting) {
        // A new row's columns it did not write may hold the database's
        // defaults: they are read back with the others.
        for (int c = 0; c < m_fields.size(); ++c) {
            if (c != autoColumn && !isBlob(c) && !columns.contains(c))
                readAgain(c);
        }
    }
    if (m_deferReadBack) {
        // Only cells the engine may have stored otherwise than bound are read again.
        if (inexact)
            m_deferred.append(p);
    } else if (!returned.isEmpty()) {
        for (int i = 0; i < returnedColumns.size(); ++i)
            m_columns[returnedColumns.at(i)].set(p, normalise(returnedColumns.at(i), returned.at(i)));
    } else {
        reloadRow(m_current);
    }
    Q_EMIT rowChanged(m_current);
}

void RecordSet::deferReadBack(bool deferred)
{
    m_deferReadBack = deferred;
    if (!deferred) {
        m_deferred.clear();
        m_deferredColumns.clear();
    }
}

void RecordSet::deferInserts(bool deferred)
{
    m_deferInserts = deferred;
    if (!deferred)
        m_insertQueue.clear();
}

namespace {

// What one multi-row INSERT of deferred rows carries at most: rows, bound
// values (never more than the engine takes: Db::maxBoundValues) and bytes of
// bound texts and pictures (a picture copied into every row of a batch).
// Rows sent as one JSON array bind a few values only.
constexpr qsizetype kRowsPerInsert = 1000;
constexpr qsizetype kRowsPerJsonInsert = 10000;
constexpr qsizetype kValuesPerInsert = 16000;
// On the local file the driver looks each bound value's name up in a list
// as long as the statement's values: statements of about a thousand values
// bind fastest there.
constexpr qsizetype kValuesPerLocalInsert = 1000;
constexpr qsizetype kBytesPerInsert = 16 * 1024 * 1024;


// Whether two bound values are the same value of the same type (a picture
// bound into every row is one shared array, compared by its data first).
bool sameBound(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    if (a.typeId() == QMetaType::QByteArray) {
        const QByteArray &x = *static_cast<const QByteArray *>(a.constData());
        const QByteArray &y = *static_cast<const QByteArray *>(b.constData());
        return x.size() == y.size() && (x.constData() == y.constData() || x == y);
    }
    // A null text is bound as Null, an empty one as ''.
    if (a.typeId() == QMetaType::QString && a.toString().isNull() != b.toString().isNull())
        return false;
    return a == b;
}

} // namespace

bool RecordSet::sharesBytes(const QList<DeferredInsert> &rows, qsizetype from, qsizetype to)
{
    const DeferredInsert &first = rows.at(from);
    for (qsizetype i = 0; i < first.binds.size(); ++i) {
        if (first.binds.at(i).typeId() != QMetaType::QByteArray || first.binds.at(i).isNull())
            continue;
        bool shared = true;
        for (qsizetype r = from + 1; r < to && shared; ++r)
            shared = sameBound(rows.at(r).binds.at(i), first.binds.at(i));
        if (shared)
            return true;
    }
    return false;
}

// The rows [from, to) of `rows` (one set of columns) as one INSERT ... SELECT
// of a JSON array bound as one value, the values every row shares bound once:
// two values for a batch of thousands instead of one per cell. Empty when a
// value that differs between the rows has no JSON form.
std::optional<std::pair<QString, QVariantList>> RecordSet::jsonInsert(const QList<DeferredInsert> &rows, qsizetype from,
                                                                     qsizetype to) const
{
    const DeferredInsert &first = rows.at(from);
    QList<SqlDialect::JsonColumn> columns;
    QVariantList binds;
    for (qsizetype i = 0; i < first.fields.size(); ++i) {
        bool shared = true;
        for (qsizetype r = from + 1; r < to && shared; ++r)
            shared = sameBound(rows.at(r).binds.at(i), first.binds.at(i));
        columns.append({first.fields.at(i), !shared});
        if (shared)
            binds.append(first.binds.at(i));
    }
    QString json;
    json.reserve((to - from) * 16 * (first.fields.size() - binds.size()));
    json += QLatin1Char('[');
    for (qsizetype r = from; r < to; ++r) {
        json += r == from ? QLatin1String("{") : QLatin1String(",{");
        bool firstMember = true;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (!columns.at(i).fromJson)
                continue;
            if (!firstMember)
                json += QLatin1Char(',');
            firstMember = false;
            appendJsonValue(json, columns.at(i).name);
            json += QLatin1Char(':');
            if (!appendJsonValue(json, rows.at(r).binds.at(i)))
                return std::nullopt;
        }
        json += QLatin1Char('}');
    }
    json += QLatin1Char(']');
    binds.append(json);
    const QString sql = u"insert into %1 (%2) "_s
                            .arg(bracket(m_table), sqlColumnList(first.fields))
        + SqlDialect(m_db.engine()).selectJsonRows(m_table, columns);
    return std::pair{sql, binds};
}

void RecordSet::writeDeferredInserts()
{
    const QList<DeferredInsert> rows = std::exchange(m_insertQueue, {});
    if (rows.isEmpty())
        return;
    // One INSERT of the rows [from, to), their new keys taken into the set.
    const auto insert = [&](const QString &sql, const QVariantList &binds, qsizetype from, qsizetype to) {
        const DeferredInsert &first = rows.at(from);
        if (first.keyColumn < 0) {
            m_db.exec(sql, binds, u"save the new rows"_s);
            return;
        }
        // Both engines number the rows of one INSERT rising in the order
        // they are inserted: the keys, sorted, go to the rows in turn.
        const Rows keys = m_db.queryPrepared(sql + u" returning "_s + bracket(m_fields.at(first.keyColumn)), binds,
                                             u"save the new rows"_s);
        if (keys.size() != to - from)
            throw DbError(u"save the new rows"_s, u"数据库没有返回新记录的编号，没有保存任何内容。"_s, sql);
        QList<qint64> numbers;
        numbers.reserve(keys.size());
        for (const QVariantList &k : keys.data)
            numbers.append(k.at(0).toLongLong());
        std::sort(numbers.begin(), numbers.end());
        for (qsizetype r = from; r < to; ++r)
            m_columns[first.keyColumn].set(rows.at(r).row, QVariant(numbers.at(r - from)));
    };
    // The rows [from, end) that one statement may carry: of one set of
    // columns, within `rowLimit` rows, `valueLimit` bound values and the bytes.
    const auto extent = [&](qsizetype from, qsizetype end, qsizetype rowLimit, qsizetype valueLimit) {
        const DeferredInsert &first = rows.at(from);
        qsizetype to = from + 1;
        qsizetype values = first.binds.size();
        qsizetype bytes = first.bytes;
        while (to < end && to - from < rowLimit && rows.at(to).fields == first.fields && rows.at(to).keyColumn == first.keyColumn
               && values + rows.at(to).binds.size() <= valueLimit) {
            const qsizetype more = rows.at(to).bytes;
            if (bytes + more > kBytesPerInsert)
                break;
            values += rows.at(to).binds.size();
            bytes += more;
            ++to;
        }
        return to;
    };
    const qsizetype valueLimit = std::min<qsizetype>(
        m_db.engine() == Engine::Sqlite ? kValuesPerLocalInsert : kValuesPerInsert, m_db.maxBoundValues());
    try {
        // A savepoint: a refusal is looked for row by row below.
        Transaction tx(m_db);
        QString sql;
        QStringList sqlFields;
        qsizetype sqlRows = 0;
        for (qsizetype from = 0; from < rows.size();) {
            const qsizetype to = extent(from, rows.size(), kRowsPerJsonInsert, std::numeric_limits<qsizetype>::max());
            // Both engines take bound values faster than they read a JSON
            // member per cell: the rows go as JSON only when they share a
            // picture that would otherwise be bound into every row.
            if (to - from > 1 && sharesBytes(rows, from, to)) {
                if (const auto json = jsonInsert(rows, from, to)) {
                    insert(json->first, json->second, from, to);
                    from = to;
                    continue;
                }
            }
            // Rows of placeholders, many to a statement; the statements of
            // as many rows of the same columns are one text, built once.
            for (qsizetype part = from; part < to;) {
                const qsizetype partEnd = extent(part, to, kRowsPerInsert, valueLimit);
                QVariantList binds;
                binds.reserve(rows.at(part).binds.size() * (partEnd - part));
                for (qsizetype r = part; r < partEnd; ++r)
                    binds.append(rows.at(r).binds);
                if (partEnd - part != sqlRows || rows.at(part).fields != sqlFields) {
                    sqlFields = rows.at(part).fields;
                    sqlRows = partEnd - part;
                    sql = insertValuesSql(m_table, sqlFields, sqlRows);
                }
                insert(sql, binds, part, partEnd);
                part = partEnd;
            }
            from = to;
        }
        tx.commit();
    } catch (const EngineError &) {
        {
            // The rows once more one at a time, in their order, undone
            // afterwards: the first one refused is the row to name.
            Transaction again(m_db);
            for (const DeferredInsert &row : rows) {
                try {
                    m_db.exec(insertValuesSql(m_table, row.fields, 1), row.binds, u"save the new row"_s);
                } catch (const EngineError &) {
                    if (m_positionDirty)
                        rebuildPositions();
                    if (const int index = m_position.value(row.row, -1); index >= 0)
                        setCurrent(index);
                    throw;
                }
            }
        }
        throw;
    }
}

namespace {

// Rows by the value of their key: whole numbers by value (one engine hands
// them back as int, the other as qlonglong), anything else by its text.
class KeyIndex {
public:
    void insert(const QVariant &key, qsizetype row)
    {
        if (const auto n = whole(key))
            m_byNumber.insert(*n, row);
        else
            m_byText.insert(key.toString(), row);
    }
    qsizetype find(const QVariant &key) const
    {
        if (const auto n = whole(key))
            return m_byNumber.value(*n, -1);
        return m_byText.value(key.toString(), -1);
    }

    // The key as a whole number when it is held as one.
    static std::optional<qint64> whole(const QVariant &v)
    {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return v.toLongLong();
        default:
            return std::nullopt;
        }
    }

private:
    QHash<qint64, qsizetype> m_byNumber;
    QHash<QString, qsizetype> m_byText;
};

} // namespace

void RecordSet::readBackDeferred()
{
    const QList<qsizetype> rows = std::exchange(m_deferred, {});
    const QSet<int> written = std::exchange(m_deferredColumns, {});
    if (rows.isEmpty() || m_table.isEmpty())
        return;
    // The row index of each physical row, to reload and repaint it.
    QHash<qsizetype, int> indexOf;
    for (int i = 0; i < recordCount(); ++i)
        indexOf.insert(physical(i), i);
    if (m_keys.size() != 1) {
        for (qsizetype p : rows) {
            reloadRow(indexOf.value(p, -1));
            Q_EMIT rowChanged(indexOf.value(p, -1));
        }
        return;
    }
    const TableDef *def = tableDef();
    QList<int> columns;
    QStringList names;
    // Only the columns the posts wrote changed in the database.
    for (int c = 0; c < m_fields.size(); ++c) {
        if (!written.contains(c) || isBlob(c) || (def && !columnDef(c)))
            continue;
        columns.append(c);
        names.append(bracket(m_fields.at(c)));
    }
    if (columns.isEmpty())
        return;
    const QString key = bracket(m_keys.first());
    const int keyColumn = fieldIndex(m_keys.first());
    if (keyColumn < 0)
        return;
    const QString select = u"select %1,%2 from %3 where %2 in ("_s.arg(names.join(QLatin1Char(',')), key, bracket(m_table));
    KeyIndex byKey;
    bool wholeKeys = true;
    for (qsizetype p : rows) {
        const QVariant k = stored(p, keyColumn);
        byKey.insert(k, p);
        wholeKeys = wholeKeys && KeyIndex::whole(k).has_value();
    }
    const auto takeRows = [&](const Rows &fresh) {
        for (const QVariantList &r : fresh.data) {
            const qsizetype p = byKey.find(r.last());
            if (p < 0)
                continue;
            for (int i = 0; i < columns.size(); ++i)
                m_columns[columns.at(i)].set(p, normalise(columns.at(i), r.at(i)));
            if (const int index = indexOf.value(p, -1); index >= 0)
                Q_EMIT rowChanged(index);
        }
    };
    if (wholeKeys) {
        // Whole numbers go into the statement as they are, a thousand at a
        // time: binding thousands of values costs more than reading the rows.
        constexpr qsizetype slice = 1000;
        for (qsizetype from = 0; from < rows.size(); from += slice) {
            QStringList numbers;
            for (qsizetype p : rows.mid(from, slice))
                numbers.append(QString::number(*KeyIndex::whole(stored(p, keyColumn))));
            takeRows(m_db.query(select + numbers.join(QLatin1Char(',')) + QLatin1Char(')'), {},
                                u"read the saved rows"_s));
        }
        return;
    }
    // Other keys are bound, in slices of one size, the last one padded with
    // its own last key, so a single prepared statement serves every slice.
    constexpr qsizetype slice = 32;
    const qsizetype width = std::min(slice, rows.size());
    const QString sql = select + QStringList(width, u"?"_s).join(QLatin1Char(',')) + QLatin1Char(')');
    for (qsizetype from = 0; from < rows.size(); from += slice) {
        QVariantList binds;
        for (qsizetype p : rows.mid(from, slice))
            binds.append(stored(p, keyColumn));
        while (binds.size() < width)
            binds.append(binds.constLast());
        takeRows(m_db.queryPrepared(sql, binds, u"read the saved rows"_s));
    }
}

QList<int> RecordSet::readBackColumns() const
{
    const TableDef *def = tableDef();
    QList<int> columns;
    for (int c = 0; c < m_fields.size(); ++c) {
        if (isBlob(c))
            continue;
        if (def && !columnDef(c))
            continue;
        columns.append(c);
    }
    return columns;
}

// Reads the row back by its key, so database defaults and conversions show.
void RecordSet::reloadRow(int rowIndex)
{
    if (m_table.isEmpty() || m_keys.isEmpty() || rowIndex < 0)
        return;
    const qsizetype p = physical(rowIndex);
    const QVariantList key = storedKey(p);
    for (const QVariant &k : key) {
        if (k.isNull())
            return;
    }
    const QList<int> columns = readBackColumns();
    QStringList names;
    for (int c : columns)
        names.append(bracket(m_fields.at(c)));
    if (names.isEmpty())
        return;
    // Kept prepared: the rows saved one after another read back alike.
    const Rows fresh = m_db.queryPrepared(u"select %1 from %2 where %3"_s
                                              .arg(names.join(QLatin1Char(',')), bracket(m_table), keyCondition()),
                                          key, u"read the saved row"_s);
    if (fresh.isEmpty())
        return;
    for (int i = 0; i < columns.size(); ++i)
        m_columns[columns.at(i)].set(p, normalise(columns.at(i), fresh.data.first().at(i)));
}

void RecordSet::cancel()
{
    if (m_state == State::Insert) {
        m_modified.clear();
        m_pending.clear();
        m_state = State::Browse; // the row goes away as a browsed row
        removeCurrentRow(true);
        Q_EMIT stateChanged(m_state);
    } else if (m_state == State::Edit) {
        const Bookmark id = bookmark();
        for (int c : modifiedColumns()) {
            if (isBlob(c))
                m_blobs[id].remove(c);
        }
        m_pending.clear();
        m_modified.clear();
        setState(State::Browse);
        Q_EMIT rowChanged(m_current);
    }
}

void RecordSet::deleteCurrent()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        return;
    if (m_table.isEmpty() || m_keys.isEmpty())
        throw DbError(u"delete the row"_s, u"this list cannot be changed"_s);
    const auto remove = [&] {
        checkWrite(storedCheckValues({physical(m_current)}));
        m_db.exec(u"delete from %1 where %2"_s.arg(bracket(m_table), keyCondition()),
                  storedKey(physical(m_current)), u"delete the row"_s);
    };
    if (m_writeCheck && !m_db.inTransaction()) {
        Transaction tx(m_db);
        remove();
        tx.commit();
    } else {
        remove();
    }
    removeCurrentRow(false);
}

void RecordSet::deleteRows(const QList<Bookmark> &rows)
{
    if (isEditing())
        cancel();
    QList<qint32> gone;
    QSet<qint32> goneRows;
    int lastRow = -1; // position of the last row deleted, in the order before
    for (const Bookmark b : rows) {
        const int row = rowOf(b);
        if (row < 0)
            continue;
        const auto p = static_cast<qint32>(physical(row));
        if (goneRows.contains(p))
            continue;
        goneRows.insert(p);
        gone.append(p);
        lastRow = row;
    }
    if (gone.isEmpty())
        return;
    if (m_table.isEmpty() || m_keys.isEmpty())
        throw DbError(u"delete the rows"_s, u"this list cannot be changed"_s);

    std::optional<Transaction> own;
    if (m_writeCheck && !m_db.inTransaction())
        own.emplace(m_db);
    checkWrite(storedCheckValues({gone.cbegin(), gone.cend()}));
    const QString purpose = u"delete the rows"_s;
    if (m_keys.size() == 1) {
        // Many keys to an IN list: few statements, so few round trips to the
        // server. The local file has no network to cross, and its driver's
        // work grows with the square of the values bound to one statement,
        // so it takes fewer at a time.
        const qsizetype keysPerStatement = m_db.engine() == Engine::Postgres ? 1000 : 200;
        const int keyColumn = fieldIndex(m_keys.constFirst());
        for (qsizetype from = 0; from < gone.size(); from += keysPerStatement) {
            const qsizetype n = std::min(keysPerStatement, gone.size() - from);
            QVariantList binds;
            binds.reserve(n);
            for (qsizetype i = from; i < from + n; ++i)
                binds.append(keyColumn < 0 ? QVariant() : stored(gone.at(i), keyColumn));
            m_db.exec(u"delete from %1 where %2 in (%3)"_s
                          .arg(bracket(m_table), bracket(m_keys.constFirst()), sqlPlaceholders(n)),
                      binds, purpose);
        }
    } else {
        const QString sql = u"delete from %1 where %2"_s.arg(bracket(m_table), keyCondition());
        for (const qint32 p : gone)
            m_db.exec(sql, storedKey(p), purpose);
    }
    if (own)
        own->commit();

    // Out of the order at once; the rows keep their places in the columns.
    QList<qint32> kept;
    kept.reserve(m_order.size() - gone.size());
    int current = 0;
    for (qsizetype i = 0; i < m_order.size(); ++i) {
        const qint32 p = m_order.at(i);
        if (goneRows.contains(p)) {
            m_blobs.remove(idOf(p));
            continue;
        }
        if (i < lastRow)
            ++current;
        kept.append(p);
    }
    m_order = std::move(kept);
    m_positionDirty = true;
    m_current = std::min(current, recordCount() - 1);
    Q_EMIT reset();
    Q_EMIT currentChanged(recNo());
}

// Takes the current row out of the order. A deleted row keeps its place in
// the columns, so no other row moves; a new row that was never saved is the
// last in the columns and leaves them as they were before append().
void RecordSet::removeCurrentRow(bool neverSaved)
{
    const int row = m_current;
    const qsizetype p = physical(row);
    Q_EMIT rowAboutToBeRemoved(row);
    m_blobs.remove(idOf(p));
    m_order.remove(row);
    if (neverSaved && p == physicalCount() - 1 && p >= m_readCount) {
        for (CellColumn &column : m_columns)
            column.removeLast();
        m_appendedIds.removeLast(); // m_nextId stays: the bookmark is not given again
    }
    m_positionDirty = true;
    Q_EMIT rowRemoved(row);
    m_current = std::min(row, recordCount() - 1);
    Q_EMIT currentChanged(recNo());
}

bool RecordSet::isBlobField(const QString &field) const
{
    return fieldKind(field) == QLatin1String("blob");
}

QByteArray RecordSet::blob(const QString &field)
{
    const int c = fieldIndex(field);
    if (c < 0 || m_current < 0)
        return {};
    if (!isBlob(c))
        return valueAt(m_current, c).toByteArray();
    const Bookmark id = bookmark();
    const auto cached = m_blobs.constFind(id);
    if (cached != m_blobs.constEnd() && cached->contains(c))
        return cached->value(c);
    if (m_state == State::Insert)
        return {};
    // Kept prepared: the pictures of row after row are read alike.
    const Rows found = m_db.queryPrepared(u"select %1 from %2 where %3"_s
                                              .arg(bracket(m_fields.at(c)), bracket(m_table), keyCondition()),
                                          storedKey(physical(m_current)), u"read a picture"_s);
    const QByteArray bytes = found.isEmpty() ? QByteArray() : found.data.first().at(0).toByteArray();
    m_blobs[id].insert(c, bytes);
    return bytes;
}

// ---- RecordSetSnapshot ------------------------------------------------------

RecordSetSnapshot::RecordSetSnapshot(RecordSet &rs)
    : m_rs(rs)
    , m_state(rs.m_state)
    , m_fields(rs.m_fields)
    , m_kinds(rs.m_kinds)
    , m_columns(rs.m_columns)
    , m_order(rs.m_order)
    , m_firstId(rs.m_firstId)
    , m_readCount(rs.m_readCount)
    , m_appendedIds(rs.m_appendedIds)
    , m_current(rs.m_current)
    , m_sort(rs.m_sort)
    , m_pending(rs.m_pending)
    , m_modified(rs.m_modified)
    , m_blobFields(rs.m_blobFields)
    , m_blobs(rs.m_blobs)
{
}

void RecordSetSnapshot::restore() const
{
    // Bookmarks keep their ids; m_nextId only grows, so ids handed out since
    // the snapshot are never given to another row. The columns were shared
    // with the snapshot, so only those changed since were copied.
    m_rs.m_state = m_state;
    m_rs.setFields(m_fields);
    m_rs.setKinds(m_kinds);
    m_rs.m_columns = m_columns;
    m_rs.m_order = m_order;
    m_rs.m_firstId = m_firstId;
    m_rs.m_readCount = m_readCount;
    m_rs.m_appendedIds = m_appendedIds;
    m_rs.m_current = m_current;
    m_rs.m_sort = m_sort;
    m_rs.m_pending = m_pending;
    m_rs.m_modified = m_modified;
    m_rs.m_blobFields = m_blobFields;
    m_rs.m_blobs = m_blobs;
    m_rs.m_positionDirty = true;
    Q_EMIT m_rs.reset();
    Q_EMIT m_rs.stateChanged(m_rs.m_state);
    Q_EMIT m_rs.currentChanged(m_rs.recNo());
}

// ---- end RecordSetSnapshot --------------------------------------------------
