#include "modulestats.h"

#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"
#include "platform/text/datetext.h"

#include <QRegularExpression>

namespace {

using S = QString;

// Names become SQL text: only plain names (letters, digits, _).
QString bracketed(const QString &name)
{
    static const QRegularExpression plainName(S("^[\\p{L}\\p{N}_]+$"));
    if (!plainName.match(name).hasMatch())
        throw DbError(S("build the statistic"), S("【%1】不是有效的列名！").arg(name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QStringList split(const char *items)
{
    return S::fromUtf8(items).split(QLatin1Char(','));
}

// The cross-tab items: first-level rows of every column, then expanded rows
// of every column.
QStringList crossItems(const QStringList &columns)
{
    QStringList items;
    for (const char *rows : {"按一级部门|", "按展开部门|"})
        for (const QString &c : columns)
            items << S::fromUtf8(rows) + c;
    return items;
}

} // namespace

FieldStatStatement fieldStatStatement(const FieldStatQuery &q, const SqlDialect &dialect)
{
    const QString field = bracketed(q.field);
    FieldStatStatement st;
    const QString measureName = q.measureAs.isEmpty() ? q.measure : q.measureAs;
    st.groupField = (!q.measure.isEmpty() && measureName == q.field) ? S("分组值") : q.field;
    st.groupFields << st.groupField;
    QString select = S("select %1").arg(field);
    if (st.groupField != q.field)
        select += S(" as ") + bracketed(st.groupField);
    QString grouping = field;
    for (const QString &more : q.moreFields) {
        select += QLatin1Char(',') + bracketed(more);
        grouping += QLatin1Char(',') + bracketed(more);
        st.groupFields << more;
    }
    select += S(",count(*) as ") + bracketed(q.countField);
    if (!q.measure.isEmpty())
        select += S(",sum(%1) as %2").arg(bracketed(q.measure), bracketed(measureName));
    select += S(" from ") + bracketed(q.table);
    if (!q.rangeColumn.isEmpty()) {
        const QString d = bracketed(q.rangeColumn);
        select += S(" where %1>=? and %1<=?").arg(d);
        st.binds = {DateText::date(q.from), DateText::date(q.to)};
    }
    // By position: a measure may carry the grouped column's name. Ties of
    // the first column follow the further ones, so both engines agree.
    QString order = dialect.orderNullsSmallest(S("1"), true);
    for (int i = 0; i < q.moreFields.size(); ++i)
        order += QLatin1Char(',') + dialect.orderNullsSmallest(QString::number(i + 2));
    st.sql = select + S(" group by %1 order by %2").arg(grouping, order);
    return st;
}

FieldStatResult runFieldStat(Db &db, const FieldStatStatement &statement)
{
    const Rows rows = db.query(statement.sql, statement.binds, S("count the rows by %1").arg(statement.groupField));
    return {rows.columns, rows.data};
}

std::optional<QString> fieldStatLabel(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    const QVariant v = DateText::fromVariant(value);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        break;
    }
    return v.toString();
}

QList<std::pair<QString, double>> fieldStatPoints(const FieldStatResult &result, int labelColumn, int valueColumn)
{
    QList<std::pair<QString, double>> points;
    points.reserve(result.rows.size());
    for (const QVariantList &r : result.rows) {
        const std::optional<QString> label = fieldStatLabel(r.value(labelColumn));
        if (!label)
            break;
        points.append({*label, r.value(valueColumn).toDouble()});
    }
    return points;
}

const QList<FieldStatMember> &moduleStatMembers()
{
    static const QList<FieldStatMember> members = [] {
        QList<FieldStatMember> m;
        FieldStatMember hetong{.window = S("TfrmfenxiHetong"), .caption = S("合同统计分析"), .table = S("合同管理"),
                               .titles = {S("数量")},
                               .simple = split("合同类型,合同状态,是否转正,合同名称,有无期限,签约时间,试用期限,合同期限,"
                                               "试用期基本工资,转正后基本工资"),
                               .pickerColumns = split("合同类型,合同状态,是否转正"),
                               .report = S("fenxihetong")};
        FieldStatMember px{.window = S("TfrmFenxiPx"), .caption = S("培训统计分析"), .table = S("培训管理"),
                           .titles = {S("人数"), S("培训费用")}, .measure = S("培训费用"),
                           .simple = split("培训计划,培训课程,培训类型,培训形式,培训机构,培训地址,授课教师,培训费用,培训结果"),
                           .pickerColumns = split("培训计划,培训课程,培训类型,培训形式"),
                           .report = S("fenxipx")};
        FieldStatMember kaohe{.window = S("TfrmFenxiKaohe"), .caption = S("考核统计分析"), .table = S("考核管理"),
                              .titles = {S("人数")}, .simple = split("考核项目,考核期间,考核等级,考核分值,考核日期,所属月份"),
                              .pickerColumns = split("考核项目,考核期间,考核等级"),
                              .report = S("fenxiKaohe")};
        FieldStatMember zhengzhao{.window = S("TfrmfenxiZhengzhao"), .caption = S("证照统计分析"), .table = S("证照管理"),
                                  .titles = {S("数量")}, .simple = split("证照类型,证照名称,发证机关"),
                                  .pickerColumns = split("证照类型"),
                                  .report = S("fenxizhengzhao")};
        FieldStatMember baoxian{.window = S("TfrmFenxiBaoxian"), .caption = S("保险统计分析"), .table = S("保险管理"),
                                .titles = {S("数量")}, .firstTitle = S("保险类型"),
                                .simple = split("保险类型,投保等级,保险周期"),
                                // Insurance alternates the two row kinds per column.
                                .crossItems = split("按一级部门|保险类型,按展开部门|保险类型,按一级部门|投保等级,按展开部门|投保等级"),
                                .pickerColumns = split("保险类型,投保等级"),
                                .report = S("fenxibaoxian")};
        for (FieldStatMember *member : {&hetong, &px, &kaohe, &zhengzhao, &baoxian}) {
            if (member->crossItems.isEmpty())
                member->crossItems = crossItems(member->pickerColumns);
            if (member->firstTitle.isEmpty())
                member->firstTitle = member->simple.first();
            member->printHeader = member->caption;
            m << *member;
        }
        return m;
    }();
    return members;
}

const FieldStatMember *moduleStatMember(const QString &window)
{
    for (const FieldStatMember &m : moduleStatMembers())
        if (m.window == window)
            return &m;
    return nullptr;
}
