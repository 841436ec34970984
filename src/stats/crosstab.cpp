/*
 * Counts employees in a table of rows against categories. crossTab checks the names, reads the row
 * items and categories, lets groups count with one grouped query, and then adds the groups up per
 * item; departments gather all paths within their scope. The result is laid out for a scratch
 * table whose column order crossTabTable and crossTabValues must keep alike.
 */
#include "crosstab.h"

#include "deprows.h"

#include "frame/deppath.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/db/schema.h"
#include "platform/text/formatfloat.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {


QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Table and column names become SQL text: only plain names pass.
void checkName(const QString &name)
{
    // Letters and digits of any script and the underscore pass; blanks, quotes, brackets and an
    // empty name do not, so a name cannot end its own brackets.
    static const QRegularExpression plainName(u"^[\\p{L}\\p{N}_]+$"_s);
    if (!plainName.match(name).hasMatch())
        throw DbError(u"run the cross-tab"_s, u"【%1】不是有效的表名或列名！"_s.arg(name));
}

// " order by [<key>]" when the shipped table has an auto-numbered key: the
// order the rows were entered.
QString keyOrder(const QString &table)
{
    // A table the schema does not know, or one without such a key, gets no order clause, and its
    // rows come as the database gives them.
    if (const TableDef *def = shippedSchema().table(table)) {
        for (const ColumnDef &c : def->columns)
            if (c.kind == QLatin1String("autokey"))
                return u" order by "_s + bracketed(c.name);
    }
    return {};
}

// One column of the result. The bounds are filled for band tables and stay 0 for plain values,
// which are matched by label.
struct Category {
    QString label;
    int bage = 0;
    int eage = 0;
};

// Counts of one row key (a department path or a field value).
struct Group {
    QList<qint64> counts;
    qint64 total = 0;
    // Sum of the known ages and the number of employees having one; kept apart so groups can be
    // merged before the average is taken.
    double ages = 0;
    qint64 aged = 0;

    void add(const Group &g)
    {
        // Grows to the longer list first, so a default group can take in any other, and an empty
        // one changes nothing.
        if (counts.size() < g.counts.size())
            counts.resize(g.counts.size());
        for (qsizetype i = 0; i < g.counts.size(); ++i)
            counts[i] += g.counts.at(i);
        total += g.total;
        ages += g.ages;
        aged += g.aged;
    }
};

// An integer read from the database; 0 when it is none.
int wholeOf(const QVariant &v)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    return v.isNull() || !ok ? 0 : n;
}

QStringList rowValues(Db &db, const CrossTabSpec &spec, const QList<DepRow> &deps)
{
    QStringList out;
    // For the two department views the rows are the paths handed in, and no query is needed.
    const bool department = spec.rowField == kFirstLevelView || spec.rowField == kExpandedView;
    if (department) {
        for (const DepRow &d : deps)
            out << d.path;
        return out;
    }
    // The value table and its column both carry the field's name, hence %1 twice.
    const QList<QVariantList> rows = db.query(u"select %1 from %1"_s.arg(bracketed(spec.rowField)) + keyOrder(spec.rowField),
                                              {}, u"read the rows of the cross-tab"_s)
                                         .data;
    for (const QVariantList &r : rows) {
        // A Null value is no row; the run goes on with the next.
        if (!r.at(0).isNull())
            out << r.at(0).toString();
    }
    return out;
}

QList<Category> categories(Db &db, const QString &table)
{
    QList<Category> out;
    // Bands are ordered by lower bound and also need their limits; plain values keep the order of
    // entry.
    const bool band = isBandTable(table);
    const QString t = bracketed(table);
    const QString sql = band ? u"select %1,[bage],[eage] from %1 order by %2,[sid]"_s
                                   .arg(t, db.dialect().orderNullsSmallest(u"[bage]"_s))
                             : u"select %1 from %1"_s.arg(t) + keyOrder(table);
    const Rows rows = db.query(sql, {}, u"read the categories of the cross-tab"_s);
    for (const QVariantList &r : rows.data) {
        Category c;
        c.label = r.at(0).isNull() ? QString() : r.at(0).toString();
        if (band) {
            c.bage = wholeOf(r.at(1));
            c.eage = wholeOf(r.at(2));
        }
        out.append(c);
    }
    return out;
}

// The groups per row key, one query: value categories grouped by key and
// value then matched to the columns here; bands summed by CASE per key.
QHash<QString, Group> groups(Db &db, const CrossTabSpec &spec, const QString &key, const QList<Category> &cats, bool band)
{
    const QString col = bracketed(spec.colField);
    // Blank ages add 0 to the sum and are left out of the count, so they do not lower the average:
    // 30, blank and 40 give 70 over 2, that is 35.
    const QString ages = spec.archive ? u",sum(case when [年龄] is null then 0 else [年龄] end),count([年龄])"_s : QString();
    QString select;
    if (band) {
        QStringList sums;
        // Both bounds are inclusive, so bands 20-30 and 30-40 each count someone aged 30, and the
        // columns may add up to more than the total.
        for (const Category &c : cats)
            sums << u"sum(case when %1>=%2 and %1<=%3 then 1 else 0 end)"_s.arg(col, QString::number(c.bage), QString::number(c.eage));
        select = u"select %1,count(*)%2%3 from %4 where %1 is not null group by %1"_s
                     .arg(key, ages, sums.isEmpty() ? QString() : QLatin1Char(',') + sums.join(QLatin1Char(',')),
                          bracketed(spec.tabName));
    } else {
        select = u"select %1,count(*)%2,%3 from %4 where %1 is not null group by %1,%3"_s
                     .arg(key, ages, col, bracketed(spec.tabName));
    }
    const Rows rows = db.query(select, {}, u"count the cross-tab"_s);

    // The column positions of each category value (a value listed twice has two).
    QHash<QString, QList<int>> positions;
    if (!band) {
        for (qsizetype i = 0; i < cats.size(); ++i)
            positions[cats.at(i).label].append(int(i));
    }
    // Columns 0 and 1 hold the key and the count; the archive puts the age sum and age count in 2
    // and 3, which moves the category data to 4.
    const int firstCount = spec.archive ? 4 : 2;
    QHash<QString, Group> out;
    for (const QVariantList &r : rows.data) {
        Group g;
        g.counts.resize(cats.size());
        g.total = r.at(1).toLongLong();
        if (spec.archive) {
            g.ages = r.at(2).toDouble();
            g.aged = r.at(3).toLongLong();
        }
        if (band) {
            for (qsizetype i = 0; i < cats.size(); ++i)
                g.counts[i] = r.at(firstCount + i).toLongLong();
        } else if (!r.at(firstCount).isNull()) {
            // A value missing from the categories finds no position, so it counts in the total
            // alone, as a Null does.
            for (int i : positions.value(r.at(firstCount).toString()))
                g.counts[i] = g.total;
        }
        // In value mode a key comes back once per value, so the parts are added up: 3 of one value
        // and 2 of another give a total of 5.
        out[r.at(0).toString()].add(g);
    }
    return out;
}

QString averageText(double sum, qint64 count)
{
    // Without a known age the text is a plain 0, which also avoids dividing by zero.
    return count > 0 ? formatFloat(u"0.0"_s, sum / double(count)) : u"0"_s;
}

} // namespace

// Several employee columns draw on one code table; a field not named here has a table of its own
// name.
QString crossTabCategoryTable(const QString &colField)
{
    if (colField == u"第一学历"_s || colField == u"第二学历"_s)
        return u"学历"_s;
    if (colField == u"外语水平1"_s || colField == u"外语水平2"_s || colField == u"外语水平3"_s)
        return u"外语水平"_s;
    return colField;
}

// These tables hold ranges with bage and eage, so their categories are compared by number and not
// by label.
bool isBandTable(const QString &table)
{
    return table == u"年龄"_s || table == u"总工龄"_s || table == u"本单位工龄"_s;
}

CrossTab crossTab(Db &db, const CrossTabSpec &spec, const QList<DepRow> &deps, int employeeTotal)
{
    const bool department = spec.rowField == kFirstLevelView || spec.rowField == kExpandedView;
    const QString table = crossTabCategoryTable(spec.colField);
    // Done before the first query. The category table needs no check of its own, as it is either
    // the checked column or a fixed name.
    for (const QString &name : {spec.rowField, spec.colField, spec.tabName})
        checkName(name);

    const QStringList items = rowValues(db, spec, deps);
    QList<Category> cats = categories(db, table);
    CrossTab result;
    // Past the 20th value no column is left: those values count in 总人数 only.
    for (qsizetype i = kCrossTabColumns; i < cats.size(); ++i)
        result.leftOut << cats.at(i).label;
    // Cut after the left-out labels are collected and before counting, so titles, counts and
    // statement agree on the same categories.
    if (cats.size() > kCrossTabColumns)
        cats.resize(kCrossTabColumns);
    for (const Category &c : cats)
        result.titles << c.label;

    const QString key = department ? u"[所属部门]"_s : bracketed(spec.rowField);
    const QHash<QString, Group> byKey = groups(db, spec, key, cats, isBandTable(table));

    result.rows.reserve(items.size());
    for (const QString &item : items) {
        Group sum;
        // Gives an item without employees a zero in each column instead of an empty list.
        sum.counts.resize(cats.size());
        if (department) {
            // The scope is tested against each employee path, so employees of a lower department
            // can count in the row of a higher one as well; the rows therefore need not add up to
            // the staff.
            for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
                if (isWithinScope(it.key(), item))
                    sum.add(it.value());
        } else {
            sum.add(byKey.value(item));
        }
        CrossTabRow row;
        row.item = item;
        for (qint64 n : std::as_const(sum.counts))
            row.counts << int(n);
        row.total = int(sum.total);
        if (spec.archive) {
            row.average = averageText(sum.ages, sum.aged);
            // Measured against the total passed in, not the sum of the rows: 50 of 200 is 25%. A
            // total of 0 gives 0%.
            const double share = employeeTotal > 0 ? double(sum.total) / employeeTotal * 100 : 0;
            row.share = formatFloat(u"0"_s, share) + QLatin1Char('%');
        }
        result.rows.append(row);
    }
    return result;
}

const ScratchTable &crossTabTable()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const ScratchTable table = [] {
        QStringList columns{u"项目名称"_s};
        for (int i = 1; i <= kCrossTabColumns; ++i)
            columns << u"字段%1"_s.arg(i);
        columns << u"总人数"_s << u"平均年龄"_s << u"百分比"_s;
        return ScratchTable(u"统计分析高级"_s, columns);
    }();
    return table;
}

QVariantList crossTabValues(const CrossTabRow &row, bool archive)
{
    QVariantList values{row.item};
    // Unused columns become Null rather than 0, which keeps the total, average and share in their
    // fixed places however few categories there are.
    for (int i = 0; i < kCrossTabColumns; ++i)
        values << (i < row.counts.size() ? QVariant(row.counts.at(i)) : QVariant());
    values << row.total;
    values << (archive ? QVariant(row.average) : QVariant()) << (archive ? QVariant(row.share) : QVariant());
    return values;
}

QString crossTabLeftOutMessage(const QStringList &leftOut)
{
    // Tells the user which values are missing as columns, so a row total above the sum of its
    // counts can be explained.
    return u"分类超过20个，以下分类未单独列出，其数量只计入合计："_s + leftOut.join(u"、"_s);
}
