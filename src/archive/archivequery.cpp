#include "archivequery.h"

#include "frame/dm.h"
#include "frame/scope.h"
#include "platform/db/schema.h"
#include "platform/text/storabletext.h"

#include <QTreeWidgetItem>

namespace ArchiveQuery {

namespace {
const QString kSelect = QStringLiteral("select * from [人事档案] ");

QString quickSearchColumn(int field)
{
    return field == 0 ? QStringLiteral("编号") : field == 1 ? QStringLiteral("姓名") : QStringLiteral("拼音");
}
} // namespace

Statement scopedList(const QString &scope)
{
    return {kSelect + whereDep(scope) + QStringLiteral(" order by [编号]"), {}};
}

std::optional<QString> quickSearchProblem(int field, const QString &value)
{
    const QString column = quickSearchColumn(field);
    return searchTextProblem(column, value.trimmed(), searchLength(QStringLiteral("人事档案"), column));
}

Statement quickSearch(const QString &scope, int field, bool fuzzy, const QString &value)
{
    const QString v = value.trimmed();
    const QString column = QLatin1Char('[') + quickSearchColumn(field) + QLatin1Char(']');
    const bool pinyin = field == 2;
    const QString left = pinyin ? QStringLiteral("upper(%1)").arg(column) : column;
    const QString right = pinyin ? QStringLiteral("upper(?)") : QStringLiteral("?");
    const QString op = fuzzy ? QStringLiteral(" like ") : QStringLiteral("=");
    const QVariant bound = fuzzy ? QVariant(QLatin1Char('%') + v + QLatin1Char('%')) : QVariant(v);
    return {kSelect + whereDep(scope) + QStringLiteral(" and ") + left + op + right, {bound}};
}

std::optional<Statement> attributeFilter(const TDataModule1 &dm, const QTreeWidgetItem *node)
{
    if (!node)
        return std::nullopt;
    if (node->text(0) == dm.companyName)
        return scopedList(dm.op.depRight);
    const QTreeWidgetItem *parent = node->parent();
    if (!parent)
        return std::nullopt;
    static const QStringList columns = {QStringLiteral("职务"), QStringLiteral("职称"), QStringLiteral("工种"),
                                        QStringLiteral("等级"), QStringLiteral("性别"), QStringLiteral("政治面貌")};
    const QString column = parent->text(0);
    if (!columns.contains(column))
        return std::nullopt;
    return Statement{kSelect + whereDep(dm.op.depRight) + QStringLiteral(" and [%1]=? order by [编号]").arg(column),
                     {node->text(0)}};
}

Statement easyFind(const QString &scope, const QString &field, const QString &value)
{
    if (field == QStringLiteral("编号"))
        return {kSelect + whereDep(scope) + QStringLiteral(" and [编号]=?"), {value}};
    return {kSelect + whereDep(scope) + QStringLiteral(" and [姓名] like ?"), {QLatin1Char('%') + value + QLatin1Char('%')}};
}

QList<GridColumn> gridLayout(Db &db)
{
    const Rows rows = db.query(QStringLiteral("select * from [人事档案界面] order by [顺序号],[编号]"), {},
                               QStringLiteral("read the archive layout"));
    QList<GridColumn> columns;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        GridColumn c;
        c.field = rows.value(r, QStringLiteral("列名")).toString();
        c.title = rows.value(r, QStringLiteral("标题名")).toString();
        c.width = rows.value(r, QStringLiteral("宽度")).toInt();
        c.visible = rows.value(r, QStringLiteral("是否显示")).toBool();
        columns.append(c);
    }
    // Properties that belong to positions, not to fields.
    if (columns.size() >= 1) {
        columns[0].footer = GridColumn::Footer::Text;
        columns[0].footerText = QStringLiteral("合计");
    }
    if (columns.size() >= 2)
        columns[1].footer = GridColumn::Footer::Count;
    if (columns.size() >= 47) {
        columns[46].format = QStringLiteral("￥,0.00;-￥,0.00");
        columns[46].footer = GridColumn::Footer::Sum;
    }
    return columns;
}

QString detailTable(const QString &tab)
{
    static const QHash<QString, QString> tables = {
        {QStringLiteral("社会关系"), QStringLiteral("社会关系")}, {QStringLiteral("工作经历"), QStringLiteral("工作经历")},
        {QStringLiteral("学习经历"), QStringLiteral("学习经历")}, {QStringLiteral("奖励处分"), QStringLiteral("奖励处分")},
        {QStringLiteral("职称评定"), QStringLiteral("职称评定")}, {QStringLiteral("证照资料"), QStringLiteral("证照管理")},
        {QStringLiteral("调动记录"), QStringLiteral("员工调动")}, {QStringLiteral("合同信息"), QStringLiteral("合同管理")},
        {QStringLiteral("保险记录"), QStringLiteral("保险管理")}, {QStringLiteral("培训记录"), QStringLiteral("培训管理")},
        {QStringLiteral("奖惩记录"), QStringLiteral("奖惩管理")}, {QStringLiteral("考核记录"), QStringLiteral("考核管理")},
    };
    return tables.value(tab);
}

Statement detailRows(const QString &table, const QString &employee)
{
    // Rows in the table's own order: by its key.
    return {QStringLiteral("select * from [%1] where [员工编号]=? order by [编号]").arg(table), {employee}};
}

} // namespace ArchiveQuery
