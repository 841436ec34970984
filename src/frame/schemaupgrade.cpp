/*
 * Brings an older database up to the shipped schema for a fixed list of columns, and renews its
 * indexes. The list holds names only: upgradeSchema fetches their definitions,
 * missingUpgradeColumns compares that partial schema with the database, and upgradeSchemaColumns
 * adds what is lacking. Order matters there, since the department numbering needs its column first
 * and the old indexes may go only after their replacements have been created.
 */
#include "schemaupgrade.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kDepartments = u"部门设置"_s;
const QString kOrderColumn = u"顺序号"_s;

// The upgrade's tables with their columns as the shipped schema defines them.
SchemaDef upgradeSchema()
{
    SchemaDef wanted;
    for (const UpgradeColumn &u : upgradeColumns()) {
        const TableDef *shipped = shippedSchema().table(u.table);
        const ColumnDef *column = shipped ? shipped->column(u.column) : nullptr;
        if (!column)
            throw std::logic_error("upgrade column missing from the shipped schema");
        auto table = std::find_if(wanted.tables.begin(), wanted.tables.end(),
                                  [&u](const TableDef &t) { return t.name == u.table; });
        if (table == wanted.tables.end()) {
            // Appending can move the list's elements and invalidate the iterator, so it is taken
            // again from the new end. Later columns of the same table find this entry: the six of
            // [部门设置] share one.
            wanted.tables.append(TableDef{u.table, {}});
            table = std::prev(wanted.tables.end());
        }
        table->columns.append(*column);
    }
    return wanted;
}

// Checks the database against a schema of just this table and column; nothing reported means the
// column is there.
bool hasColumn(Db &db, const QString &table, const QString &column)
{
    ColumnDef wanted;
    wanted.name = column;
    wanted.kind = u"integer"_s;
    SchemaDef one;
    one.tables.append(TableDef{table, {wanted}});
    return checkDatabase(db, one).isEmpty();
}

// Drops each replaced index whose table has its (month, employee) index of
// the shipped schema, so no lookup by month is left without an index.
void dropReplacedIndexes(Db &db)
{
    for (const IndexDef &old : replacedIndexes()) {
        const IndexDef wanted{old.table, {u"所属月份"_s, u"员工编号"_s}};
        const bool shipped = std::any_of(shippedSchema().indexes.cbegin(), shippedSchema().indexes.cend(),
                                         [&wanted](const IndexDef &ix) { return indexName(ix) == indexName(wanted); });
        const QStringList columns = db.columns(schemaName(old.table));
        // The wider index is inferred from the shipped schema and the two columns, not looked up
        // in the database, so addMissingIndexes has to run before this.
        if (!shipped || !columns.contains(schemaName(u"员工编号"_s)) || !columns.contains(schemaName(u"所属月份"_s)))
            continue;
        db.execRaw(u"drop index if exists \""_s + indexName(old) + u"\""_s,
                   u"drop the index [%1]"_s.arg(indexName(old)));
    }
}

} // namespace

// Each pair must also exist in the shipped schema, or upgradeSchema throws std::logic_error before
// anything is added.
const QList<UpgradeColumn> &upgradeColumns()
{
    static const QList<UpgradeColumn> columns = {
        {u"证照管理"_s, u"image"_s},  {u"管理员"_s, u"一级部门"_s}, {u"管理员"_s, u"打印导出"_s},
        {u"人事档案"_s, u"拼音"_s},   {u"员工复职"_s, u"拼音"_s},   {u"员工离职"_s, u"拼音"_s},
        {kDepartments, u"宽度"_s},    {kDepartments, u"高度"_s},    {kDepartments, u"颜色"_s},
        {kDepartments, u"形状"_s},    {kDepartments, kOrderColumn}, {kDepartments, u"部门文档"_s},
        {u"工资临时表"_s, u"顺序"_s},
    };
    return columns;
}

const QList<IndexDef> &replacedIndexes()
{
    static const QList<IndexDef> indexes = [] {
        QList<IndexDef> out;
        for (const QString &table : {u"考勤管理"_s, u"计件工资档案"_s, u"计时工资档案"_s, u"提成工资档案"_s, u"考核管理"_s})
            out.append(IndexDef{table, {u"所属月份"_s}});
        return out;
    }();
    return indexes;
}

QList<UpgradeColumn> missingUpgradeColumns(Db &db)
{
    // A table lacking as a whole is a gap with an empty column name, which matches none of the
    // pairs compared below.
    const QList<SchemaGap> missing = schemaGaps(db, upgradeSchema());
    QList<UpgradeColumn> out;
    for (const UpgradeColumn &u : upgradeColumns()) {
        if (missing.contains(SchemaGap{u.table, u.column}))
            out.append(u);
    }
    return out;
}

QList<UpgradeColumn> upgradeSchemaColumns(Db &db)
{
    Transaction tx(db);
    const QList<UpgradeColumn> missing = missingUpgradeColumns(db);
    for (const UpgradeColumn &u : missing) {
        // Neither lookup can give null here, as missingUpgradeColumns has already been through
        // upgradeSchema, which throws for an unknown column.
        const ColumnDef *column = shippedSchema().table(u.table)->column(u.column);
        db.execRaw(addColumnDdl(u.table, *column, db.engine()),
                   u"add the column [%1].[%2]"_s.arg(u.table, u.column));
    }
    // Asked even when no column was added, so Nulls left in an existing column are numbered too.
    // Without the test, a database lacking [部门设置] would fail on the update and lose the whole
    // upgrade.
    if (hasColumn(db, kDepartments, kOrderColumn))
        db.exec(u"update [部门设置] set [顺序号]=1 where [顺序号] is null"_s, {},
                u"number the departments"_s);
    // Month-wide runs find each employee's row by the (month, employee) keys
    // that older databases lack; the month-only indexes they replace go.
    addMissingIndexes(db);
    dropReplacedIndexes(db);
    tx.commit();
    return missing;
}
