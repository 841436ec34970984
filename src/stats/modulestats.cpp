/*
 * Builds and runs the grouping query behind the field statistics and turns its rows into chart
 * points. A FieldStatQuery goes through fieldStatStatement() to become SQL with binds,
 * runFieldStat() executes it, and fieldStatPoints() reads labels and values by column position.
 * The position of the columns in the select list is thus a contract between these steps.
 * moduleStatMembers() holds the descriptions of the affairs windows.
 */
#include "modulestats.h"

#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"
#include "platform/text/datetext.h"
#include "platform/text/formatfloat.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Names become SQL text: only plain names (letters, digits, _).
QString bracketed(const QString &name)
{
    // Names cannot be bound as parameters, so this test stands between them and the SQL text.
    // \p{L} admits Chinese names: 合同类型 becomes [合同类型], while "a b", "a]" or an empty name throws.
    static const QRegularExpression plainName(u"^[\\p{L}\\p{N}_]+$"_s);
    if (!plainName.match(name).hasMatch())
        throw DbError(u"build the statistic"_s, u"【%1】不是有效的列名！"_s.arg(name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QStringList split(const char *items)
{
    // The comma is the separator, so an item must not contain one.
    return QString::fromUtf8(items).split(QLatin1Char(','));
}

// The cross-tab items: first-level rows of every column, then expanded rows
// of every column.
QStringList crossItems(const QStringList &columns)
{
    QStringList items;
    for (const char *rows : {"按一级部门|", "按展开部门|"})
        for (const QString &c : columns)
            items << QString::fromUtf8(rows) + c;
    return items;
}

} // namespace

FieldStatStatement fieldStatStatement(const FieldStatQuery &q, const SqlDialect &dialect)
{
    const QString field = bracketed(q.field);
    FieldStatStatement st;
    const QString measureName = q.measureAs.isEmpty() ? q.measure : q.measureAs;
    // Grouping by the summed column would give two result columns of one name. For field and
    // measure 培训费用 the select becomes "[培训费用] as [分组值],count(*) as [数量],sum([培训费用]) as [培训费用]",
    // and the sum keeps the plain name.
    st.groupField = (!q.measure.isEmpty() && measureName == q.field) ? u"分组值"_s : q.field;
    st.groupFields << st.groupField;
    QString select = u"select %1"_s.arg(field);
    if (st.groupField != q.field)
        select += u" as "_s + bracketed(st.groupField);
    // Holds the source columns, never the alias 分组值, because the alias exists only in the result.
    QString grouping = field;
    for (const QString &more : q.moreFields) {
        select += QLatin1Char(',') + bracketed(more);
        grouping += QLatin1Char(',') + bracketed(more);
        st.groupFields << more;
    }
    select += u",count(*) as "_s + bracketed(q.countField);
    if (!q.measure.isEmpty())
        select += u",sum(%1) as %2"_s.arg(bracketed(q.measure), bracketed(measureName));
    select += u" from "_s + bracketed(q.table);
    if (!q.rangeColumn.isEmpty()) {
        const QString d = bracketed(q.rangeColumn);
        select += u" where %1>=? and %1<=?"_s.arg(d);
        // Same order as the two placeholders: start, then end. Without a range column there is no
        // condition and the binds stay empty.
        st.binds = {DateText::date(q.from), DateText::date(q.to)};
    }
    // By position: a measure may carry the grouped column's name. Ties of
    // the first column follow the further ones, so both engines agree.
    QString order = dialect.orderNullsSmallest(u"1"_s, true);
    // Position 1 is the grouped field and the further fields follow it directly, hence i + 2: the
    // first of them is position 2. Placing the count before them in the select list would make
    // this sort by the count.
    for (int i = 0; i < q.moreFields.size(); ++i)
        order += QLatin1Char(',') + dialect.orderNullsSmallest(QString::number(i + 2));
    st.sql = select + u" group by %1 order by %2"_s.arg(grouping, order);
    return st;
}

FieldStatResult runFieldStat(Db &db, const FieldStatStatement &statement)
{
    const Rows rows = db.query(statement.sql, statement.binds, u"count the rows by %1"_s.arg(statement.groupField));
    return {rows.columns, rows.data};
}

std::optional<QString> fieldStatLabel(const QVariant &value)
{
    // Null is kept apart from empty text: nullopt ends the chart points in fieldStatPoints(), an
    // empty label does not.
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    const QVariant v = DateText::fromVariant(value);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatFloat(QString(), v.toDouble());
    default:
        break;
    }
    return v.toString();
}

QList<std::pair<QString, double>> fieldStatPoints(const FieldStatResult &result, int labelColumn, int valueColumn)
{
    // Stopping at the first Null label relies on the order set by fieldStatStatement(), which puts
    // Null last in column 0. The rows (B, 2), (A, 5), (Null, 1) give two points. A label column
    // beyond the end of the row reads as an invalid value and stops the loop as well.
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
    // Built once, on the first call, and constant afterwards, so the pointers moduleStatMember()
    // returns into it stay valid.
    static const QList<FieldStatMember> members = [] {
        QList<FieldStatMember> m;
        FieldStatMember hetong{.window = u"TfrmfenxiHetong"_s, .caption = u"合同统计分析"_s, .table = u"合同管理"_s,
                               .titles = {u"数量"_s},
                               .simple = split("合同类型,合同状态,是否转正,合同名称,有无期限,签约时间,试用期限,合同期限,"
                                               "试用期基本工资,转正后基本工资"),
                               .pickerColumns = split("合同类型,合同状态,是否转正"),
                               .report = u"fenxihetong"_s};
        FieldStatMember px{.window = u"TfrmFenxiPx"_s, .caption = u"培训统计分析"_s, .table = u"培训管理"_s,
                           .titles = {u"人数"_s, u"培训费用"_s}, .measure = u"培训费用"_s,
                           .simple = split("培训计划,培训课程,培训类型,培训形式,培训机构,培训地址,授课教师,培训费用,培训结果"),
                           .pickerColumns = split("培训计划,培训课程,培训类型,培训形式"),
                           .report = u"fenxipx"_s};
        FieldStatMember kaohe{.window = u"TfrmFenxiKaohe"_s, .caption = u"考核统计分析"_s, .table = u"考核管理"_s,
                              .titles = {u"人数"_s}, .simple = split("考核项目,考核期间,考核等级,考核分值,考核日期,所属月份"),
                              .pickerColumns = split("考核项目,考核期间,考核等级"),
                              .report = u"fenxiKaohe"_s};
        FieldStatMember zhengzhao{.window = u"TfrmfenxiZhengzhao"_s, .caption = u"证照统计分析"_s, .table = u"证照管理"_s,
                                  .titles = {u"数量"_s}, .simple = split("证照类型,证照名称,发证机关"),
                                  .pickerColumns = split("证照类型"),
                                  .report = u"fenxizhengzhao"_s};
        FieldStatMember baoxian{.window = u"TfrmFenxiBaoxian"_s, .caption = u"保险统计分析"_s, .table = u"保险管理"_s,
                                .titles = {u"数量"_s}, .firstTitle = u"保险类型"_s,
                                .simple = split("保险类型,投保等级,保险周期"),
                                // Insurance alternates the two row kinds per column.
                                .crossItems = split("按一级部门|保险类型,按展开部门|保险类型,按一级部门|投保等级,按展开部门|投保等级"),
                                .pickerColumns = split("保险类型,投保等级"),
                                .report = u"fenxibaoxian"_s};
        // Iterates over pointers so that the defaults reach the members before they are copied
        // into the list. Only insurance brings its own cross items and first title. The others
        // take the title from simple.first(), such as 合同类型 for contracts, so `simple` must not be
        // empty there.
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
    // The name must match exactly, including case. Windows described elsewhere, such as
    // TfrmfenxiLizhi, are not in this list and give nullptr, which the caller has to expect.
    for (const FieldStatMember &m : moduleStatMembers())
        if (m.window == window)
            return &m;
    return nullptr;
}
