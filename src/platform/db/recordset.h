#pragma once

#include "cellcolumn.h"
#include "db.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Why `v` cannot be stored in a numeric column of `kind` (integer, number,
// money, decimal; `scale` for the last two), in the words of the box's
// field ("【基本工资】必须输入数字！"); nothing when it can. One domain on both
// engines: a plain decimal (plainNumber), a whole number within 32 bits for
// an integer column, below 10^(19-scale) for a decimal one
// (numeric(19,scale) on the server), finite for a floating one.
std::optional<QString> columnNumberProblem(const QString &field, const QString &kind, int scale, const QVariant &v);
// `value` as such a column stores it on both engines: a money or decimal
// value rounded to its scale, any other as it is.
double columnNumberValue(const QString &kind, int scale, double value);

struct ColumnDef;
struct TableDef;

struct LocateOptions {
    bool caseInsensitive = false;
    bool partial = false; // the value starts the field's text
};

struct SortKey {
    QString field;
    bool descending = false;
};

// A client-side record set: every row of a SELECT held in memory, a current
// row, Browse/Insert/Edit states, and writes back to one table by key with
// bound values. It stands where a window holds its list of rows; grids and
// bound controls follow it through its signals.
//
// Rows are written to the table named by setTable (by default the one after
// "from" in the SELECT) and found by its key: the table's auto-numbered
// column, else its unique column, unless setKeyFields says otherwise. An
// edited row is written by the key it had when it was read, so the key itself
// may be edited (as an employee number is).
//
// The rows are held column by column in compact form (cellcolumn.h); a value
// is made as a QVariant when it is asked for, so a list of years of salary
// sheets holds about what the table takes on disk. A sort reorders row
// numbers, not rows; the row being typed is held apart until it is saved.
class RecordSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };
    // A field's schema kind as the checks and the binding tell it apart.
    enum class CellKind : quint8 { Other, Text, Memo, Date, Boolean, Integer, Number, Money, Decimal, AutoKey };
    using Bookmark = qint64;

    explicit RecordSet(Db &db, QObject *parent = nullptr);

    Db &db() const { return m_db; }

    void setSql(const QString &sql, const QVariantList &binds = {});
    const QString &sql() const { return m_sql; }
    void setTable(const QString &table);
    const QString &table() const { return m_table; }
    void setKeyFields(const QStringList &fields);
    const QStringList &keyFields() const { return m_keys; }
    // The column the database numbers on insert, read back after a post.
    void setAutoKey(const QString &field) { m_autoKey = field; }
    const QString &autoKey() const { return m_autoKey; }

    // Runs the SELECT; the first row becomes current. Throws DbError.
    void open();
    // setSql + open.
    void open(const QString &sql, const QVariantList &binds = {});
    // setSql, then holds the rows of `rows` as open() would hold what the
    // SELECT gives, running nothing: the rows a statement of the same result
    // is giving (those a write hands back as it writes them). A refresh runs
    // the SELECT. A SELECT that would leave pictures out is run instead.
    void open(const QString &sql, const QVariantList &binds, RowReader &rows);
    // Opens the set without rows, for appending rows to `table`: the columns
    // `fields`, their kinds from the schema, and no statement run.
    void openEmpty(const QString &table, const QStringList &fields);
    void close();
    // Runs the SELECT again and keeps the current row where it still exists.
    void refresh();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Insert || m_state == State::Edit; }

    int recordCount() const { return static_cast<int>(m_order.size()); }
    bool isEmpty() const { return m_order.isEmpty(); }
    // 1-based number of the current row; 0 when there is none.
    int recNo() const { return m_current + 1; }
    bool setRecNo(int recNo);
    void first() { setRecNo(1); }
    void last() { setRecNo(recordCount()); }
    bool next() { return setRecNo(recNo() + 1); }
    bool prior() { return setRecNo(recNo() - 1); }

    Bookmark bookmark() const;
    Bookmark bookmarkAt(int row) const;
    // Row position (0-based) of a bookmark in the current order, -1 if gone.
    int rowOf(Bookmark bookmark) const;
    bool gotoBookmark(Bookmark bookmark);
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});

    const QStringList &fieldNames() const { return m_fields; }
    // ASCII-case-insensitive; -1 when absent.
    int fieldIndex(const QString &field) const;
    bool hasField(const QString &field) const { return fieldIndex(field) >= 0; }
    // The schema kind of a field of the table ("text", "date", "money", ...),
    // empty when the table is not in the schema.
    QString fieldKind(const QString &field) const;
    bool isNumericField(const QString &field) const;
    // Kinds of result columns the schema does not know, by name: the sums
    // and counts of a grouping query, e.g. {"金额合计", "money"}, are then
    // shown, sorted and exported as numbers. Taken by the next open().
    void setColumnKinds(const QHash<QString, QString> &kinds) { m_columnKinds = kinds; }

    // Values of the current row, including what is being typed.
    QVariant value(const QString &field) const;
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString &field) const;
    // Puts a browsed row into Edit first. Throws DbError for unknown fields.
    void setValue(const QString &field, const QVariant &value);
    // The same for the field at `column` (fieldIndex), for loops over many rows.
    void setValueAt(int column, const QVariant &value);
    // The value the current row had before this edit.
    QVariant oldValue(const QString &field) const;

    void append();
    void edit();
    // Refuses a value of the pending row that its column cannot hold, naming
    // the field by its title (setFieldTitles), fields taken in column order:
    // a number field that is not a number or out of its column's range, an
    // integer field that is not a whole number, a date field that is no
    // calendar date (ValueRefused), a text longer than its column or with
    // control characters (TextRefused). Runs no SQL and changes nothing;
    // post() runs it first.
    void checkPendingRow() const;
    // checkPendingRow on the pending row as `derive` leaves it (the amounts
    // a save computes from what was typed), each field of `names` called so
    // in the refusal and the others by their titles; then the pending row is
    // put back as it was typed, whether it passed or not. A save refuses
    // what it would store, computed values included, before it asks
    // anything. Runs no SQL of its own; nothing without a pending row.
    void checkPendingRowAs(const std::function<void(RecordSet &)> &derive, const QHash<QString, QString> &names);
    // Only the texts of checkPendingRow: the first text of the pending row
    // its column cannot store is refused (TextRefused). For a save that reads
    // the database with what was typed before it posts.
    void checkPendingTexts() const;
    // Asks the controls over the current row to hand over what they hold but
    // have not put into it yet (a grid cell still being typed in); a typed
    // change puts a browsed row into Edit. A window calls it before it checks
    // the pending row's values itself; post() calls it first.
    void updateRecord();
    // Writes the pending row; throws DbError and stays in Insert/Edit on failure.
    void post();
    // A condition every update of a stored row must meet in the database as
    // it is written ("coalesce([锁定],false)=false"): a row that no longer
    // meets it is not written, and post() throws RowRefused with `refusal`,
    // the row staying pending as typed. Empty: no condition.
    void setUpdateGuard(const QString &condition, const QString &refusal);
    // A check of the rows this set writes, run before each statement that
    // writes or deletes them, inside its transaction (a write outside one
    // runs in one of its own, the check with it): given the values of
    // `field` the rows hold, as stored and as they will be written, Null
    // left out. It refuses by throwing (RowRefused); the row stays pending
    // as typed and the set as it was. Empty: no check.
    using WriteCheck = std::function<void(Db &db, const QStringList &values)>;
    void setWriteCheck(const QString &field, WriteCheck check);
    // A check of the fields the pending row changes, run by post() before the
    // row is written, inside the transaction that writes it (a post outside
    // one runs in one of its own, the check with it): given the fields set
    // since Insert/Edit began, in column order. It refuses by throwing
    // (RowRefused); the row stays pending as typed and the set as it was.
    // Empty: no check.
    using ChangeCheck = std::function<void(Db &db, const QStringList &fields)>;
    void setChangeCheck(ChangeCheck check) { m_changeCheck = std::move(check); }
    // Runs the write check once over every row of the set as stored, inside
    // the caller's transaction: a batch about to write them all asks once,
    // not a row at a time. Nothing without a check.
    void checkStoredRows() const;
    // The names the operator knows fields by where they are not the
    // fields' own (a sheet's "工资2" is its item "岗位津贴"): the refusals of
    // checkPendingRow name a field so. Kept over reopenings; replaced whole.
    void setFieldTitles(const QHash<QString, QString> &titles) { m_titles = titles; }
    const QHash<QString, QString> &fieldTitles() const { return m_titles; }
    // The name a refusal gives `field`: its title, else the field itself.
    QString fieldTitle(const QString &field) const { return m_titles.value(field, field); }
    // While deferred, a row a post writes is read back later, by
    // readBackDeferred, together with the others (a batch of updates or
    // inserts reads its rows in a few statements instead of one each): an
    // edited row's inexactly stored cells, a new row whole.
    void deferReadBack(bool deferred);
    void readBackDeferred();
    // While inserts are deferred (and read-back with them), post() of a new
    // row checks it and takes it into the set as stored, but writes it only
    // at writeDeferredInserts(), together with the other rows kept so: a
    // batch of thousands of new rows goes to the database in a few
    // statements. Ending the deferral drops the rows not written.
    void deferInserts(bool deferred);
    // Writes the rows kept by deferInserts in the order they were posted,
    // many to a statement, all or nothing (inside the caller's transaction);
    // their new keys are taken into the set, their other cells are read back
    // by readBackDeferred. When the engine refuses a row, that row is made
    // current and the engine's refusal of it thrown (EngineError).
    void writeDeferredInserts();
    void cancel();
    // Deletes the current row from the table and from the set.
    void deleteCurrent();
    // Deletes the rows of `rows` from the table and from the set, many keys
    // to a statement; a bookmark already gone or given twice is passed over.
    // The current row ends where deleting them one by one in this order with
    // deleteCurrent leaves it. Throws DbError with the set as it was (the
    // caller's transaction undoes the statements already run).
    void deleteRows(const QList<Bookmark> &rows);

    // Client-side sort, stable; the current row stays current.
    void sort(const QList<SortKey> &keys);
    const QList<SortKey> &sortKeys() const { return m_sort; }

    // Blob fields are left out of the SELECT and read when first asked for.
    QByteArray blob(const QString &field);
    bool isBlobField(const QString &field) const;

Q_SIGNALS:
    void reset();
    void currentChanged(int recNo);
    void stateChanged(RecordSet::State state);
    void rowChanged(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // updateRecord: what the controls hold is wanted in the current row now.
    void updateRequested();

private:
    void setState(State s);
    void setCurrent(int row);
    void requireBrowse(const char *what) const;
    void detectTableAndKeys();
    QString selectText() const;
    // The fields of a result, their schema kinds, the pictures left out and
    // which are booleans.
    struct Layout {
        QStringList fields;
        QStringList kinds;
        QSet<QString> blobFields;
        QList<bool> isBool;
    };
    Layout layoutOf(const QStringList &fields, bool blobsLeftOut) const;
    // Reads every row of `reader` and takes them as the set's.
    void load(RowReader &reader, bool blobsLeftOut);
    // Runs `read`, which loads the set; closes the set when it throws.
    void closedOnFailure(const std::function<void()> &read);
    QVariant normalise(int column, const QVariant &v) const;
    QVariant bindValue(int column, const QVariant &v) const;
    // The schema's table of the set and the column of each field (nullptr
    // where there is none), looked up once for each table and fields: a
    // post asks for them for every field of every row.
    const TableDef *tableDef() const;
    const ColumnDef *columnDef(int column) const;
    void lookUpDefs() const;
    void setKinds(const QStringList &kinds);
    CellKind cellKind(int column) const;
    // The digits after the point a decimal column keeps (the schema's scale).
    int decimalScale(int column) const;
    // TextRefused when the pending value of text or memo `column` cannot be
    // stored; false for a column of another kind.
    bool checkText(int column) const;
    // Row position in the current order -> row in the columns.
    qsizetype physical(int row) const { return m_order.at(row); }
    qsizetype physicalCount() const { return m_columns.isEmpty() ? 0 : m_columns.constFirst().size(); }
    Bookmark idOf(qsizetype physicalRow) const;
    qsizetype physicalOf(Bookmark id) const;
    QVariant stored(qsizetype physicalRow, int column) const { return m_columns.at(column).value(physicalRow); }
    QVariantList storedKey(qsizetype physicalRow) const;
    QString keyCondition() const;
    void reloadRow(int row);
    // The columns a row is read back in: the table's own, pictures left out.
    QList<int> readBackColumns() const;
    void setFields(const QStringList &fields);
    // The fields set since Insert/Edit began, in column order.
    QList<int> modifiedColumns() const;
    // Whether the field is a picture or file column, left out of the SELECT.
    bool isBlob(int column) const;
    // Whether the engine stores a value bound in this form unchanged and
    // hands it back as the same type: a written cell that needs no reading back.
    bool storedAsBound(int column, const QVariant &bound) const;
    // post() without its transaction and check: writes the pending row,
    // whose fields set are `columns` (modifiedColumns()).
    void writePending(QList<int> columns);
    // checkPendingRow() of the fields set, `columns`.
    void checkPendingColumns(const QList<int> &columns) const;
    // Runs the write check over `values` (nothing without one).
    void checkWrite(const QStringList &values) const;
    // The check field's values of stored rows, and of the pending row.
    QStringList storedCheckValues(const QList<qsizetype> &physicalRows) const;
    QStringList pendingCheckValues() const;
    // The change check over the pending row's modified fields.
    void checkChanges() const;
    // The UPDATE of the current row that writes `columns`, by its key.
    QString updateSql(const QList<int> &columns) const;
    void removeCurrentRow(bool neverSaved);
    void rebuildPositions() const;

    Db &m_db;
    QString m_sql;
    QVariantList m_binds;
    QString m_table;
    bool m_tableSet = false;
    QStringList m_keys;
    bool m_keysSet = false;
    QString m_autoKey;

    State m_state = State::Inactive;
    QStringList m_fields;
    QHash<QString, int> m_fieldAt; // first position of each name as spelt in m_fields
    mutable QHash<QString, int> m_otherSpellings; // fieldIndex of names spelt otherwise (-1: none)
    QStringList m_kinds; // schema kind per field
    QHash<QString, QString> m_columnKinds;

    // The rows, column by column (cellcolumn.h); a row keeps its place in
    // the columns, and m_order lists the rows as shown: a sort permutes it,
    // a delete drops the row from it.
    QList<CellColumn> m_columns;
    QList<qint32> m_order;
    // Bookmarks: the rows read by the SELECT are numbered from m_firstId in
    // column order, rows appended later take theirs from m_appendedIds (in
    // column order too, and rising, as m_nextId only grows).
    Bookmark m_firstId = 1;
    qsizetype m_readCount = 0;
    QList<Bookmark> m_appendedIds;
    Bookmark m_nextId = 1;

    int m_current = -1;
    QList<SortKey> m_sort;

    QVariantList m_pending;      // the current row's values in Insert or Edit
    QList<bool> m_modified;      // per field: set since Insert/Edit began (empty: none)
    bool m_deferReadBack = false;
    // A new row posted while inserts are deferred: its place in the columns,
    // the columns it writes and their bound values, and the column of its
    // new key (-1 when the database numbers none).
    struct DeferredInsert {
        qsizetype row;
        QStringList fields; // the columns written, unbracketed
        QVariantList binds;
        int keyColumn;
        qsizetype bytes; // boundBytes of binds
    };
    std::optional<std::pair<QString, QVariantList>> jsonInsert(const QList<DeferredInsert> &rows, qsizetype from,
                                                               qsizetype to) const;
    // Whether the rows [from, to) bind one and the same picture or file in a column.
    static bool sharesBytes(const QList<DeferredInsert> &rows, qsizetype from, qsizetype to);
    bool m_deferInserts = false;
    QList<DeferredInsert> m_insertQueue;
    QList<qsizetype> m_deferred; // physical rows posted while read-back was deferred
    QSet<int> m_deferredColumns; // the columns those posts wrote
    QSet<QString> m_blobFields;  // lower-cased names left out of the SELECT
    QHash<Bookmark, QHash<int, QByteArray>> m_blobs;

    mutable QList<qint32> m_position; // column row -> row position, -1 when dropped
    mutable bool m_positionDirty = true;
    mutable QList<int> m_updateColumns; // the columns of the last UPDATE built
    mutable QString m_updateSql;
    QList<int> m_insertColumns;  // the columns of the last insert built
    QStringList m_insertFields;  // and their names
    mutable bool m_defsStale = true;
    mutable const TableDef *m_tableDef = nullptr;
    mutable QList<const ColumnDef *> m_columnDefs;
    mutable QList<CellKind> m_cellKinds;
    QString m_guard;
    QString m_guardRefusal;
    QString m_checkField;
    WriteCheck m_writeCheck;
    ChangeCheck m_changeCheck;
    QHash<QString, QString> m_titles;

    friend class RecordSetSnapshot;
};

// ---- RecordSetSnapshot ------------------------------------------------------
// The client-side state of a record set, taken before a save of several
// statements so that a refused save can put the set back as it was: the rows
// as they were (rows appended or changed by the failed save go again), the
// current row, and a pending row in Insert or Edit with the values typed and
// its old values. The database side is undone by the save's transaction.
class RecordSetSnapshot {
public:
    explicit RecordSetSnapshot(RecordSet &rs);
    // Puts the record set back as it was; views follow through reset().
    void restore() const;

private:
    RecordSet &m_rs;
    RecordSet::State m_state;
    QStringList m_fields;
    QStringList m_kinds;
    QList<CellColumn> m_columns;
    QList<qint32> m_order;
    RecordSet::Bookmark m_firstId;
    qsizetype m_readCount;
    QList<RecordSet::Bookmark> m_appendedIds;
    int m_current;
    QList<SortKey> m_sort;
    QVariantList m_pending;
    QList<bool> m_modified;
    QSet<QString> m_blobFields;
    QHash<RecordSet::Bookmark, QHash<int, QByteArray>> m_blobs;
};
// ---- end RecordSetSnapshot --------------------------------------------------
