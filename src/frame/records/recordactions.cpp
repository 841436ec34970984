#include "recordactions.h"

#include "platform/db/schema.h"

#include "frame/archiveemployees.h"
#include "frame/rowidentity.h"
#include "frame/scope.h"
#include "platform/db/sqlliteral.h"

using namespace Qt::StringLiterals;

QStringList EditSave::pickedValues(const QString &field) const
{
    QStringList out;
    if (picked) {
        for (int row = 0; row < picked->recordCount(); ++row)
            out.append(picked->valueAt(row, field).toString());
    }
    return out;
}

namespace RecordActions {

void allOrNothing(RecordSet &list, const std::function<void()> &work)
{
    const RecordSetSnapshot before(list);
    try {
        Transaction tx(list.db());
        work();
        tx.commit();
    } catch (...) {
        // The transaction has been rolled back; the list follows it.
        before.restore();
        throw;
    }
}

QString scopedList(const RecordModule &module, const QString &scope)
{
    return selectFrom(module) + whereDep(scope) + module.listOrder;
}

QString easyFindList(const RecordModule &module, const QString &scope, const QString &field, const QString &value)
{
    const QString base = selectFrom(module) + whereDep(scope);
    if (field == u"编号"_s)
        return base + u" and [%1]="_s.arg(module.numberColumn) + sqlQuote(value);
    return base + u" and [%1] like "_s.arg(module.nameColumn) + sqlQuote(QLatin1Char('%') + value + QLatin1Char('%'));
}

QString selectFrom(const RecordModule &module)
{
    const QString columns = module.selectList.isEmpty() ? u"*"_s : module.selectList;
    return u"select %1 from [%2] "_s.arg(columns, module.table);
}

ListStatement allRows(const RecordModule &module)
{
    return {selectFrom(module) + module.listOrder.trimmed()};
}

ListStatement departmentRows(const RecordModule &module, const QString &path)
{
    // The one scope rule: the path itself or the path followed by "\".
    return {selectFrom(module) + u"where "_s + scopeCondition(path) + module.keyOrder};
}

ListStatement categoryRows(const RecordModule &module, const QString &column, const QString &value)
{
    QString name = column;
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return {selectFrom(module) + u"where [%1]=?"_s.arg(name)
                + module.categoryOrder.value_or(module.listOrder),
            {value}};
}

ListStatement easyFindRows(const RecordModule &module, const QString &scope, const QString &field, const QString &value)
{
    if (!module.unscoped)
        return {easyFindList(module, scope, field, value)};
    const QString base = selectFrom(module) + u"where "_s;
    const QString column = field == u"编号"_s ? module.numberColumn : module.nameColumn;
    checkSearchText(u"find the rows"_s, field, value, module.table, column);
    if (field == u"编号"_s)
        return {base + u"[%1]=?"_s.arg(column), {value}};
    return {base + u"[%1] like ?"_s.arg(column), {QLatin1Char('%') + value + QLatin1Char('%')}};
}

WrittenRow currentRow(const RecordSet &list)
{
    return rowAt(list, list.recNo() - 1);
}

WrittenRow rowAt(const RecordSet &list, int at)
{
    WrittenRow row;
    row.fields = list.fieldNames();
    row.values.reserve(row.fields.size());
    for (int c = 0; c < row.fields.size(); ++c)
        row.values.append(list.valueAt(at, c));
    return row;
}

void postAndFollow(RecordSet &list, const AfterWrite &after)
{
    const bool inserting = list.state() == RecordSet::State::Insert;
    list.post();
    if (after) {
        WrittenRow row = currentRow(list);
        row.write = inserting ? WrittenRow::Write::Insert : WrittenRow::Write::Modify;
        after(list.db(), row);
    }
}

namespace {

// "第 3 条记录（员工编号：1003）", or "第 3 条记录" for a row without a number.
QString rowWords(const RecordSet &list, qsizetype position)
{
    const QString identity = rowIdentity(list);
    const QString row = u"第 "_s + QString::number(position) + u" 条记录"_s;
    return identity.isEmpty() ? row : row + u"（"_s + identity + u"）"_s;
}

void deleteAndFollow(RecordSet &list, const AfterWrite &after)
{
    WrittenRow removed = after ? currentRow(list) : WrittenRow();
    removed.write = WrittenRow::Write::Delete;
    list.deleteCurrent();
    if (after)
        after(list.db(), removed);
}

} // namespace

void postRow(RecordSet &list, const AfterWrite &after)
{
    allOrNothing(list, [&] { postAndFollow(list, after); });
}

void deleteCurrent(RecordSet &list, const AfterWrite &after)
{
    if (list.isEmpty())
        return;
    allOrNothing(list, [&] { deleteAndFollow(list, after); });
}

void deleteRows(RecordSet &list, const QList<RecordSet::Bookmark> &rows, const AfterWrite &after)
{
    allOrNothing(list, [&] {
        qsizetype position = 0;
        for (RecordSet::Bookmark b : rows) {
            ++position;
            if (!list.gotoBookmark(b))
                continue;
            const QString row = rowWords(list, position);
            rowStep([&] { return u"批量删除在"_s + row + u"处失败，所选记录都没有删除。"_s; },
                    u"批量删除失败，所选记录都没有删除。"_s, [&] { deleteAndFollow(list, after); });
        }
    });
}

QStringList identityColumns(bool jobColumns)
{
    QStringList columns = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s};
    if (jobColumns)
        columns << u"职称"_s << u"职务"_s << u"工种"_s << u"等级"_s
                << u"身份证号"_s;
    return columns;
}

std::optional<WrittenRow> firstPickedEmployee(Db &db, const QString &scope, const QString &operatorName,
                                              const QStringList &identity)
{
    const QStringList picked = ArchiveEmployees::picked(db, operatorName);
    if (picked.isEmpty())
        return std::nullopt;
    const QString &n = picked.first();
    const ArchiveEmployees current = ArchiveEmployees::read(db, scope, {n}, identity);
    WrittenRow row;
    for (const QString &c : identity) {
        row.fields.append(c);
        row.values.append(current.value(n, c));
    }
    return row;
}

void takeCurrentIdentity(RecordSet &row, const QString &scope, const QStringList &identity)
{
    const QString number = row.value(u"员工编号"_s).toString();
    const ArchiveEmployees current = ArchiveEmployees::read(row.db(), scope, {number}, identity);
    for (const QString &c : identity)
        row.setValue(c, current.value(number, c));
}

void batchAdd(RecordSet &list, const RecordSet &picked, const QString &scope, bool jobColumns, const AfterWrite &after,
              const AfterInserts &afterAll)
{
    batchAdd(list, picked, scope, PickedCopy{identityColumns(jobColumns), {}, {}}, after, afterAll);
}

namespace {

// While it lives, the rows a post writes are read back by readBackDeferred.
struct DeferredReadBack {
    RecordSet &rs;
    explicit DeferredReadBack(RecordSet &r) : rs(r) { rs.deferReadBack(true); }
    ~DeferredReadBack() { rs.deferReadBack(false); }
};

// While it lives (when asked), the new rows a post takes are written by writeDeferredInserts.
struct DeferredInserts {
    RecordSet &rs;
    bool deferred;
    DeferredInserts(RecordSet &r, bool d) : rs(r), deferred(d)
    {
        if (deferred)
            rs.deferInserts(true);
    }
    ~DeferredInserts()
    {
        if (deferred)
            rs.deferInserts(false);
    }
};

} // namespace

void batchAdd(RecordSet &list, const RecordSet &picked, const QString &scope, const PickedCopy &copy,
              const AfterWrite &after, const AfterInserts &afterAll)
{
    if (picked.isEmpty())
        return;
    QStringList own = copy.identity;
    for (const auto &m : copy.mapped)
        own.append(m.second);
    allOrNothing(list, [&] {
        // The employee's columns: picked column -> list column by position,
        // the same few set on every row.
        QStringList pickedColumns;
        QList<int> rowColumns;
        for (const QString &c : copy.identity) {
            pickedColumns << c;
            rowColumns << list.fieldIndex(c);
        }
        for (const auto &[from, to] : copy.mapped) {
            pickedColumns << from;
            rowColumns << list.fieldIndex(to);
        }
        for (qsizetype i = 0; i < rowColumns.size(); ++i) {
            if (rowColumns.at(i) < 0)
                throw DbError(u"set a field"_s, u"no field "_s + own.at(i));
        }
        // Each employee as the archive holds him now, held until the commit:
        // the pick list may be days old.
        QStringList numbers;
        const int numberColumn = picked.fieldIndex(u"员工编号"_s);
        for (int e = 0; e < picked.recordCount(); ++e)
            numbers << picked.valueAt(e, numberColumn).toString();
        const ArchiveEmployees current =
            ArchiveEmployees::read(list.db(), scope, numbers, pickedColumns, u"不能保存"_s, copy.hold);
        auto setEmployee = [&](int employee) {
            for (qsizetype i = 0; i < rowColumns.size(); ++i)
                list.setValueAt(rowColumns.at(i), current.value(numbers.at(employee), pickedColumns.at(i)));
            if (copy.beforePost)
                copy.beforePost(list);
        };
        // A refusal names the employee whose row it was; a failure that is
        // not his row's names none.
        const auto failedAt = [&](int employee) {
            return [&numbers, employee] {
                return u"批量添加在员工编号 "_s + numbers.at(employee) + u" 处失败，没有添加任何记录。"_s;
            };
        };
        const QString failed = u"批量添加失败，没有添加任何记录。"_s;
        // Without a hook on each row the rows are stored together at the
        // end, and the hook of all of them follows.
        const bool together = afterAll || !after;
        const AfterWrite each = together ? AfterWrite() : after;
        const auto addRow = [&](int employee) {
            rowStep(failedAt(employee), failed,
                    [&] {
                        setEmployee(employee);
                        postAndFollow(list, each);
                    });
        };
        addRow(0);
        // The rows of the batch, by employee.
        QList<RecordSet::Bookmark> written = {list.bookmark()};
        // The first row as stored, database defaults included, is the model
        // of every further row: each column but the key and the employee's own.
        QList<std::pair<int, QVariant>> copied;
        // A picture is taken once (the first row holds it since its save)
        // and bound as it is into every further row; a row without one gets
        // a Null, so that nothing reads the new rows' pictures back.
        QList<std::pair<int, QVariant>> pictures;
        const QStringList fields = list.fieldNames();
        for (int c = 0; c < fields.size(); ++c) {
            const QString &f = fields.at(c);
            if (list.keyFields().contains(f, Qt::CaseInsensitive) || own.contains(f, Qt::CaseInsensitive))
                continue;
            if (list.isBlobField(f)) {
                const QByteArray bytes = list.blob(f);
                pictures.append({c, bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes)});
            } else if (QVariant v = list.value(f); !v.isNull()) {
                copied.append({c, std::move(v)});
            }
        }
        // The further rows are read back together at the end.
        const DeferredReadBack deferred(list);
        const DeferredInserts kept(list, together);
        for (int e = 1; e < picked.recordCount(); ++e) {
            list.append();
            for (const auto &[c, v] : std::as_const(copied))
                list.setValueAt(c, v);
            for (const auto &[c, v] : std::as_const(pictures))
                list.setValueAt(c, v);
            addRow(e);
            written.append(list.bookmark());
        }
        if (together) {
            try {
                list.writeDeferredInserts();
            } catch (const EngineError &e) {
                // The row refused is current.
                throw toldAtRow(e, failedAt(std::max<int>(0, int(written.indexOf(list.bookmark())))), failed);
            }
        }
        list.readBackDeferred();
        if (afterAll) {
            QList<WrittenRow> rows;
            rows.reserve(written.size());
            for (const RecordSet::Bookmark b : std::as_const(written)) {
                WrittenRow row = rowAt(list, list.rowOf(b));
                row.write = WrittenRow::Write::Insert;
                rows.append(std::move(row));
            }
            // The hook of all the rows is no one employee's.
            rowStep([&] { return failed; }, failed, [&] { afterAll(list.db(), rows); });
        }
    });
}

QStringList changedColumns(const RecordSet &list)
{
    QStringList out;
    for (const QString &f : list.fieldNames()) {
        if (list.value(f) != list.oldValue(f))
            out.append(f);
    }
    return out;
}

void batchModify(RecordSet &list, const AfterWrite &after, const std::function<void(RecordSet &)> &beforePost,
                 bool everyRow)
{
    allOrNothing(list, [&] {
        // Every listed row's write is checked at once, before the first.
        list.checkStoredRows();
        if (beforePost && list.isEditing())
            beforePost(list);
        const QStringList changed = list.state() == RecordSet::State::Edit ? changedColumns(list) : QStringList();
        const auto failed = [&] {
            return u"批量修改在"_s + rowWords(list, list.recNo()) + u"处失败，所有记录都没有修改。"_s;
        };
        const QString whole = u"批量修改失败，所有记录都没有修改。"_s;
        rowStep(failed, whole, [&] { postAndFollow(list, after); });
        QVariantList values;
        for (const QString &c : changed)
            values.append(list.value(c));
        const RecordSet::Bookmark edited = list.bookmark();
        // The rows written are read back together at the end.
        const DeferredReadBack deferred(list);
        for (int row = 1; row <= list.recordCount(); ++row) {
            list.setRecNo(row);
            if ((changed.isEmpty() && !everyRow) || list.bookmark() == edited)
                continue;
            list.edit();
            for (int i = 0; i < changed.size(); ++i)
                list.setValue(changed.at(i), values.at(i));
            if (beforePost)
                beforePost(list);
            rowStep(failed, whole, [&] { postAndFollow(list, after); });
        }
        list.readBackDeferred();
        list.gotoBookmark(edited);
    });
}

} // namespace RecordActions
