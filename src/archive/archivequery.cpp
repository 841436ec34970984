/*
 * Builds the archive list's statements as SQL text plus bound values; only gridLayout is handed a
 * database and reads from it. The employee statements put whereDep(scope) after kSelect, and the
 * filtered ones go on with "and", so they rely on whereDep giving a where clause for every scope.
 * quickSearch does not check its value itself: quickSearchProblem is asked with the same field and
 * value.
 */
#include "archivequery.h"

#include "frame/dm.h"
#include "frame/scope.h"
#include "platform/db/schema.h"
#include "platform/text/storabletext.h"

#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace ArchiveQuery {

namespace {
const QString kSelect = u"select * from [人事档案] "_s;

QString quickSearchColumn(int field)
{
    return field == 0 ? u"编号"_s : field == 1 ? u"姓名"_s : u"拼音"_s;
}
} // namespace

Statement scopedList(const QString &scope)
{
    return {kSelect + whereDep(scope) + u" order by [编号]"_s, {}};
}

// Trims as quickSearch does, so the length is measured on the text that gets bound.
std::optional<QString> quickSearchProblem(int field, const QString &value)
{
    const QString column = quickSearchColumn(field);
    return searchTextProblem(column, value.trimmed(), searchLength(u"人事档案"_s, column));
}

// Field 2, fuzzy, with " zs " gives "upper([拼音]) like upper(?)" and binds "%zs%"; both sides go
// through upper so that case does not matter.
Statement quickSearch(const QString &scope, int field, bool fuzzy, const QString &value)
{
    const QString v = value.trimmed();
    const QString column = QLatin1Char('[') + quickSearchColumn(field) + QLatin1Char(']');
    const bool pinyin = field == 2;
    const QString left = pinyin ? u"upper(%1)"_s.arg(column) : column;
    const QString right = pinyin ? u"upper(?)"_s : u"?"_s;
    const QString op = fuzzy ? u" like "_s : u"="_s;
    const QVariant bound = fuzzy ? QVariant(QLatin1Char('%') + v + QLatin1Char('%')) : QVariant(v);
    return {kSelect + whereDep(scope) + u" and "_s + left + op + right, {bound}};
}

std::optional<Statement> attributeFilter(const TDataModule1 &dm, const QTreeWidgetItem *node)
{
    if (!node)
        return std::nullopt;
    // Tested before the parent, because a top node has none and would otherwise give nothing.
    if (node->text(0) == dm.companyName)
        return scopedList(dm.op.depRight);
    const QTreeWidgetItem *parent = node->parent();
    if (!parent)
        return std::nullopt;
    // The parent's text becomes a column name in the SQL, where it cannot be bound, so only these
    // names pass.
    static const QStringList columns = {u"职务"_s, u"职称"_s, u"工种"_s,
                                        u"等级"_s, u"性别"_s, u"政治面貌"_s};
    const QString column = parent->text(0);
    if (!columns.contains(column))
        return std::nullopt;
    // arg applies to the last literal alone, so the scope's text is never searched for
    // placeholders. The node 女 under 性别 gives "[性别]=?" with 女 bound.
    return Statement{kSelect + whereDep(dm.op.depRight) + u" and [%1]=? order by [编号]"_s.arg(column),
                     {node->text(0)}};
}

Statement easyFind(const QString &scope, const QString &field, const QString &value)
{
    if (field == u"编号"_s)
        return {kSelect + whereDep(scope) + u" and [编号]=?"_s, {value}};
    return {kSelect + whereDep(scope) + u" and [姓名] like ?"_s, {QLatin1Char('%') + value + QLatin1Char('%')}};
}

QList<GridColumn> gridLayout(Db &db)
{
    const Rows rows = db.query(u"select * from [人事档案界面] order by [顺序号],[编号]"_s, {},
                               u"read the archive layout"_s);
    QList<GridColumn> columns;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        GridColumn c;
        c.field = rows.value(r, u"列名"_s).toString();
        c.title = rows.value(r, u"标题名"_s).toString();
        c.width = rows.value(r, u"宽度"_s).toInt();
        c.visible = rows.value(r, u"是否显示"_s).toBool();
        columns.append(c);
    }
    // Properties that belong to positions, not to fields.
    if (columns.size() >= 1) {
        columns[0].footer = GridColumn::Footer::Text;
        columns[0].footerText = u"合计"_s;
    }
    if (columns.size() >= 2)
        columns[1].footer = GridColumn::Footer::Count;
    // Index 46 is position 47; a shorter layout gets no sum.
    if (columns.size() >= 47) {
        columns[46].format = moneyFormat();
        columns[46].footer = GridColumn::Footer::Sum;
    }
    return columns;
}

QString moneyFormat()
{
    return u"￥,0.00;-￥,0.00"_s;
}

// The table name is pasted into the text, so it must be one of the program's own names; the
// employee is bound.
Statement detailRows(const QString &table, const QString &employee)
{
    // Rows in the table's own order: by its key.
    return {u"select * from [%1] where [员工编号]=? order by [编号]"_s.arg(table), {employee}};
}

} // namespace ArchiveQuery
