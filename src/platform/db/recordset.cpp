#include "recordset.h"

#include "schema.h"
#include "sqllexer.h"

#include "../text/datetext.h"
#include "../text/storabletext.h"

#include <algorithm>

namespace {

const QStringList kNumericKinds = {QStringLiteral("integer"), QStringLiteral("number"), QStringLiteral("money"),
                                   QStringLiteral("decimal"), QStringLiteral("autokey")};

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
}

void RecordSet::setKeyFields(const QStringList &fields)
{
    m_keys = fields;
    m_keysSet = !fields.isEmpty();
}

void RecordSet::detectTableAndKeys()
{
    if (!m_tableSet)
        m_table = tableOfSelect(m_sql);
    const TableDef *def = m_table.isEmpty() ? nullptr : shippedSchema().table(m_table);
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
    const TableDef *def = m_table.isEmpty() ? nullptr : shippedSchema().table(m_table);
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
            list.append(QStringLiteral("null as ") + bracket(c.name));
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
    if (isOpen())
        close();
    detectTableAndKeys();
    Rows rows = m_db.query(selectText(), m_binds, QStringLiteral("open the list"));

    m_fields = rows.columns;
    m_kinds.clear();
    m_blobFields.clear();
    const TableDef *def = m_table.isEmpty() ? nullptr : shippedSchema().table(m_table);
    for (const QString &f : std::as_const(m_fields)) {
        const ColumnDef *c = def ? def->column(f) : nullptr;
        m_kinds.append(c ? c->kind : QString());
        if (c && c->kind == QLatin1String("blob") && selectText() != m_sql)
            m_blobFields.insert(schemaName(f));
    }
    QList<int> boolColumns;
    for (int i = 0; i < m_kinds.size(); ++i) {
        if (m_kinds.at(i) == QLatin1String("boolean"))
            boolColumns.append(i);
    }

    m_rows.clear();
    m_rows.reserve(static_cast<size_t>(rows.data.size()));
    for (QVariantList &values : rows.data) {
        for (int c : std::as_const(boolColumns))
            values[c] = normalise(c, values.at(c));
        m_rows.push_back(Row{m_nextId++, std::move(values)});
    }
    m_blobs.clear();
    m_sort.clear();
    m_modified.clear();
    m_old.clear();
    m_indexDirty = true;
    m_current = m_rows.empty() ? -1 : 0;
    m_state = State::Browse;
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(recNo());
}

void RecordSet::close()
{
    m_rows.clear();
    m_fields.clear();
    m_kinds.clear();
    m_blobs.clear();
    m_current = -1;
    m_indexDirty = true;
    m_state = State::Inactive;
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(0);
}

void RecordSet::refresh()
{
    const QList<SortKey> sortKeys = m_sort;
    QVariantList key;
    if (m_current >= 0 && !m_keys.isEmpty())
        key = keyValues(m_rows.at(static_cast<size_t>(m_current)).values);
    open();
    if (!sortKeys.isEmpty())
        sort(sortKeys);
    if (key.isEmpty())
        return;
    for (int i = 0; i < recordCount(); ++i) {
        if (keyValues(m_rows.at(static_cast<size_t>(i)).values) == key) {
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

RecordSet::Bookmark RecordSet::bookmark() const
{
    return m_current < 0 ? 0 : m_rows.at(static_cast<size_t>(m_current)).id;
}

RecordSet::Bookmark RecordSet::bookmarkAt(int row) const
{
    return row < 0 || row >= recordCount() ? 0 : m_rows.at(static_cast<size_t>(row)).id;
}

void RecordSet::rebuildIndex() const
{
    m_index.clear();
    m_index.reserve(static_cast<qsizetype>(m_rows.size()));
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_index.insert(m_rows[i].id, static_cast<int>(i));
    m_indexDirty = false;
}

int RecordSet::rowOf(Bookmark bookmark) const
{
    if (m_indexDirty)
        rebuildIndex();
    return m_index.value(bookmark, -1);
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
    for (int i = 0; i < recordCount(); ++i) {
        const QVariant v = m_rows.at(static_cast<size_t>(i)).values.at(c);
        bool match;
        if (numeric && !options.partial) {
            bool a = false;
            bool b = false;
            const double x = v.toDouble(&a);
            const double y = value.toDouble(&b);
            match = a && b && x == y;
        } else {
            const QString text = v.toString();
            match = options.partial ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
        }
        if (match && !v.isNull()) {
            setCurrent(i);
            return true;
        }
    }
    return false;
}

int RecordSet::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString RecordSet::fieldKind(const QString &field) const
{
    const int c = fieldIndex(field);
    return c < 0 ? QString() : m_kinds.at(c);
}

bool RecordSet::isNumericField(const QString &field) const
{
    return kNumericKinds.contains(fieldKind(field));
}

QVariant RecordSet::value(const QString &field) const
{
    const int c = fieldIndex(field);
    if (c < 0 || m_current < 0)
        return {};
    return m_rows.at(static_cast<size_t>(m_current)).values.at(c);
}

QVariant RecordSet::valueAt(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(static_cast<size_t>(row)).values.at(column);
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
        return m_old.value(c);
    if (m_state == State::Insert)
        return {};
    return value(field);
}

QVariant RecordSet::normalise(int column, const QVariant &v) const
{
    if (v.isNull())
        return v;
    if (m_kinds.value(column) == QLatin1String("boolean"))
        return v.toBool();
    return v;
}

void RecordSet::setValue(const QString &field, const QVariant &value)
{
    const int c = fieldIndex(field);
    if (c < 0)
        throw DbError(QStringLiteral("set a field"), QStringLiteral("no field ") + field);
    if (m_state == State::Browse)
        edit();
    if (!isEditing())
        throw DbError(QStringLiteral("set a field"), QStringLiteral("no row to change"));
    Row &row = m_rows[static_cast<size_t>(m_current)];
    row.values[c] = normalise(c, value);
    if (m_blobFields.contains(schemaName(m_fields.at(c))))
        m_blobs[row.id].insert(c, value.toByteArray());
    m_modified.insert(c);
    Q_EMIT rowChanged(m_current);
}

void RecordSet::requireBrowse(const char *what) const
{
    if (m_state == State::Inactive)
        throw DbError(QString::fromLatin1(what), QStringLiteral("the list is not open"));
}

void RecordSet::append()
{
    requireBrowse("append a row");
    if (isEditing())
        post();
    const int row = recordCount();
    Q_EMIT rowAboutToBeInserted(row);
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i)
        values.append(QVariant());
    m_rows.push_back(Row{m_nextId++, values});
    m_indexDirty = true;
    m_modified.clear();
    m_old = values;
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
    m_old = m_rows.at(static_cast<size_t>(m_current)).values;
    m_modified.clear();
    setState(State::Edit);
    Q_EMIT rowChanged(m_current);
}

QVariantList RecordSet::keyValues(const QVariantList &values) const
{
    QVariantList out;
    for (const QString &k : m_keys) {
        const int c = fieldIndex(k);
        out.append(c < 0 ? QVariant() : values.at(c));
    }
    return out;
}

QString RecordSet::keyCondition() const
{
    QStringList parts;
    for (const QString &k : m_keys)
        parts.append(bracket(k) + QStringLiteral("=?"));
    return parts.join(QStringLiteral(" and "));
}

QVariant RecordSet::bindValue(int column, const QVariant &v) const
{
    const QString &kind = m_kinds.value(column);
    if (v.isNull())
        return v;
    if (kind == QLatin1String("boolean"))
        return v.toBool();
    if (kNumericKinds.contains(kind) && v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        return text.isEmpty() ? QVariant() : QVariant(text.toDouble());
    }
    if (kind == QLatin1String("date") && v.typeId() == QMetaType::QString) {
        if (v.toString().trimmed().isEmpty())
            return {};
        return DateText::date(*DateText::parseDate(v.toString()));
    }
    return v;
}

void RecordSet::checkPendingRow() const
{
    if (!isEditing())
        return;
    const QVariantList &values = m_rows.at(static_cast<size_t>(m_current)).values;
    const TableDef *def = m_table.isEmpty() ? nullptr : shippedSchema().table(m_table);
    QList<int> columns(m_modified.cbegin(), m_modified.cend());
    std::sort(columns.begin(), columns.end());
    for (int c : std::as_const(columns)) {
        const QVariant &v = values.at(c);
        if (v.isNull())
            continue;
        const QString &kind = m_kinds.value(c);
        const QString &field = m_fields.at(c);
        if (kind == QLatin1String("text") || kind == QLatin1String("memo")) {
            const ColumnDef *column = def ? def->column(field) : nullptr;
            const int length = column ? column->length : 0;
            if (const auto problem = storableTextProblem(field, v.toString(), length, kind == QLatin1String("memo")))
                throw TextRefused(field, *problem);
            continue;
        }
        if (v.typeId() != QMetaType::QString || v.toString().trimmed().isEmpty())
            continue;
        if (kNumericKinds.contains(kind)) {
            bool ok = false;
            v.toString().trimmed().toDouble(&ok);
            if (!ok)
                throw DbError(QString(), QStringLiteral("【%1】必须输入数字！").arg(field));
        } else if (kind == QLatin1String("date") && !DateText::parseDate(v.toString())) {
            throw DbError(QString(), QStringLiteral("【%1】不是正确的日期！").arg(field));
        }
    }
}

void RecordSet::post()
{
    if (!isEditing())
        return;
    if (m_table.isEmpty())
        throw DbError(QStringLiteral("save the row"), QStringLiteral("this list cannot be saved"));
    checkPendingRow();
    Row &row = m_rows[static_cast<size_t>(m_current)];
    const TableDef *def = shippedSchema().table(m_table);

    QList<int> columns(m_modified.cbegin(), m_modified.cend());
    std::sort(columns.begin(), columns.end());
    if (def) {
        columns.erase(std::remove_if(columns.begin(), columns.end(),
                                     [&](int c) { return def->column(m_fields.at(c)) == nullptr; }),
                      columns.end());
    }

    if (m_state == State::Insert) {
        QStringList names;
        QStringList marks;
        QVariantList binds;
        for (int c : columns) {
            if (!m_autoKey.isEmpty() && m_fields.at(c).compare(m_autoKey, Qt::CaseInsensitive) == 0
                && row.values.at(c).isNull())
                continue;
            names.append(bracket(m_fields.at(c)));
            marks.append(QStringLiteral("?"));
            binds.append(bindValue(c, row.values.at(c)));
        }
        const QString sql = names.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(bracket(m_table))
            : QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(bracket(m_table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        const int autoColumn = m_autoKey.isEmpty() ? -1 : fieldIndex(m_autoKey);
        if (autoColumn >= 0 && row.values.at(autoColumn).isNull()) {
            const qint64 key = m_db.insertReturningKey(sql, binds, m_autoKey, QStringLiteral("save the new row"));
            row.values[autoColumn] = key;
        } else {
            m_db.exec(sql, binds, QStringLiteral("save the new row"));
        }
    } else if (!columns.isEmpty()) {
        if (m_keys.isEmpty())
            throw DbError(QStringLiteral("save the row"), QStringLiteral("the table has no key"));
        QStringList sets;
        QVariantList binds;
        for (int c : columns) {
            sets.append(bracket(m_fields.at(c)) + QStringLiteral("=?"));
            binds.append(bindValue(c, row.values.at(c)));
        }
        binds.append(keyValues(m_old));
        const int n = m_db.exec(QStringLiteral("update %1 set %2 where %3")
                                    .arg(bracket(m_table), sets.join(QLatin1Char(',')), keyCondition()),
                                binds, QStringLiteral("save the row"));
        if (n == 0)
            throw DbError(QStringLiteral("save the row"), QStringLiteral("记录已被删除，无法保存！"));
    }
    for (int c : columns) {
        if (!m_blobFields.contains(schemaName(m_fields.at(c))))
            row.values[c] = normalise(c, bindValue(c, row.values.at(c)));
    }
    m_modified.clear();
    m_old.clear();
    setState(State::Browse);
    reloadRow(m_current);
    Q_EMIT rowChanged(m_current);
}

// Reads the row back by its key, so database defaults and conversions show.
void RecordSet::reloadRow(int rowIndex)
{
    if (m_table.isEmpty() || m_keys.isEmpty() || rowIndex < 0)
        return;
    Row &row = m_rows[static_cast<size_t>(rowIndex)];
    const QVariantList key = keyValues(row.values);
    for (const QVariant &k : key) {
        if (k.isNull())
            return;
    }
    const TableDef *def = shippedSchema().table(m_table);
    QList<int> columns;
    QStringList names;
    for (int c = 0; c < m_fields.size(); ++c) {
        if (m_blobFields.contains(schemaName(m_fields.at(c))))
            continue;
        if (def && !def->column(m_fields.at(c)))
            continue;
        columns.append(c);
        names.append(bracket(m_fields.at(c)));
    }
    if (names.isEmpty())
        return;
    const Rows fresh = m_db.query(QStringLiteral("select %1 from %2 where %3")
                                      .arg(names.join(QLatin1Char(',')), bracket(m_table), keyCondition()),
                                  key, QStringLiteral("read the saved row"));
    if (fresh.isEmpty())
        return;
    for (int i = 0; i < columns.size(); ++i)
        row.values[columns.at(i)] = normalise(columns.at(i), fresh.data.first().at(i));
}

void RecordSet::cancel()
{
    if (m_state == State::Insert) {
        m_modified.clear();
        m_state = State::Browse; // the row goes away as a browsed row
        removeCurrentRow();
        Q_EMIT stateChanged(m_state);
    } else if (m_state == State::Edit) {
        Row &row = m_rows[static_cast<size_t>(m_current)];
        for (int c : std::as_const(m_modified)) {
            if (m_blobFields.contains(schemaName(m_fields.at(c))))
                m_blobs[row.id].remove(c);
        }
        row.values = m_old;
        m_old.clear();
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
        throw DbError(QStringLiteral("delete the row"), QStringLiteral("this list cannot be changed"));
    m_db.exec(QStringLiteral("delete from %1 where %2").arg(bracket(m_table), keyCondition()),
              keyValues(m_rows.at(static_cast<size_t>(m_current)).values), QStringLiteral("delete the row"));
    removeCurrentRow();
}

void RecordSet::removeCurrentRow()
{
    const int row = m_current;
    Q_EMIT rowAboutToBeRemoved(row);
    m_blobs.remove(m_rows.at(static_cast<size_t>(row)).id);
    m_rows.erase(m_rows.begin() + row);
    m_indexDirty = true;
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
    const Row &row = m_rows.at(static_cast<size_t>(m_current));
    if (!m_blobFields.contains(schemaName(m_fields.at(c))))
        return row.values.at(c).toByteArray();
    const auto cached = m_blobs.constFind(row.id);
    if (cached != m_blobs.constEnd() && cached->contains(c))
        return cached->value(c);
    if (m_state == State::Insert)
        return {};
    const QVariantList key = keyValues(m_state == State::Edit ? m_old : row.values);
    const QVariant v = m_db.scalar(QStringLiteral("select %1 from %2 where %3")
                                       .arg(bracket(m_fields.at(c)), bracket(m_table), keyCondition()),
                                   key, QStringLiteral("read a picture"));
    const QByteArray bytes = v.toByteArray();
    m_blobs[row.id].insert(c, bytes);
    return bytes;
}

// ---- RecordSetSnapshot ------------------------------------------------------

RecordSetSnapshot::RecordSetSnapshot(RecordSet &rs)
    : m_rs(rs)
    , m_state(rs.m_state)
    , m_fields(rs.m_fields)
    , m_kinds(rs.m_kinds)
    , m_rows(rs.m_rows)
    , m_current(rs.m_current)
    , m_sort(rs.m_sort)
    , m_old(rs.m_old)
    , m_modified(rs.m_modified)
    , m_blobFields(rs.m_blobFields)
    , m_blobs(rs.m_blobs)
{
}

void RecordSetSnapshot::restore() const
{
    // Bookmarks keep their ids; m_nextId only grows, so ids handed out since
    // the snapshot are never given to another row.
    m_rs.m_state = m_state;
    m_rs.m_fields = m_fields;
    m_rs.m_kinds = m_kinds;
    m_rs.m_rows = m_rows;
    m_rs.m_current = m_current;
    m_rs.m_sort = m_sort;
    m_rs.m_old = m_old;
    m_rs.m_modified = m_modified;
    m_rs.m_blobFields = m_blobFields;
    m_rs.m_blobs = m_blobs;
    m_rs.m_indexDirty = true;
    Q_EMIT m_rs.reset();
    Q_EMIT m_rs.stateChanged(m_rs.m_state);
    Q_EMIT m_rs.currentChanged(m_rs.recNo());
}

// ---- end RecordSetSnapshot --------------------------------------------------
