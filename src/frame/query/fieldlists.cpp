/*
 * Supplies the query builders with the fields they can search and the values they offer for a text
 * field. Archive fields are read from an interface table, module fields come from the caller.
 * Value lists come from dictionary tables, from fixed words or from a statement passed in, chosen
 * by builder and column name. The database is read again on each call, as nothing is cached here.
 */
#include "fieldlists.h"

#include "platform/db/db.h"

using namespace Qt::StringLiterals;

namespace {

// The values of a one-column dictionary table, in row order ([sid] when the
// table has it). Empty when the table or the column does not exist.
QStringList dictionaryValues(Db &db, const QString &table, const QString &column)
{
    // valueChoices asks for a table named like whatever column was picked, and many columns have
    // none. Looking in the schema first turns that case into an empty list instead of a failing
    // query.
    QString stored;
    for (const QString &t : db.tables()) {
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            stored = t;
    }
    if (stored.isEmpty())
        return {};
    const QStringList columns = db.columns(stored);
    const auto has = [&columns](const QString &name) {
        return std::any_of(columns.begin(), columns.end(),
                           [&name](const QString &c) { return c.compare(name, Qt::CaseInsensitive) == 0; });
    };
    if (!has(column))
        return {};
    // Both names were matched against the schema above, ignoring case, before they are spliced
    // into the statement.
    QString sql = u"select [%1] from [%2]"_s.arg(column, table);
    // Without a [sid] column no order is requested and the rows come as the database returns them.
    if (has(u"sid"_s))
        sql += u" order by [sid]"_s;
    QStringList values;
    const Rows rows = db.query(sql, {}, u"read the dictionary "_s + table);
    for (const QVariantList &r : rows.data)
        values.append(r.at(0).toString());
    return values;
}

QStringList words(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *w : list)
        out.append(QString::fromUtf8(w));
    return out;
}

// The comparison is exact, including case, unlike the dictionary lookup above.
bool oneOf(const QString &column, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        if (column == QString::fromUtf8(n))
            return true;
    }
    return false;
}

void pickDepartment(ValueChoice &c)
{
    c.values.clear();
    c.pickDepartment = true;
}

} // namespace

QStringList FieldLists::all() const
{
    QStringList out;
    // The sort list usually repeats fields of the first three, so a field already taken is skipped
    // and keeps its first place.
    for (const QStringList *list : {&text, &number, &date, &sort}) {
        for (const QString &f : *list) {
            if (!out.contains(f))
                out.append(f);
        }
    }
    return out;
}

FieldLists archiveFieldLists(Db &db)
{
    FieldLists lists;
    const Rows rows = db.query(u"select [标题名],[类型],[查询依据] from [人事档案界面] order by [编号]"_s, {},
                               u"read the archive query fields"_s);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A null or false 查询依据 keeps the title out of the four lists, sorting included.
        if (!rows.value(i, u"查询依据"_s).toBool())
            continue;
        const QString title = rows.value(i, u"标题名"_s).toString();
        const QString kind = rows.value(i, u"类型"_s).toString();
        if (kind == u"文本"_s)
            lists.text.append(title);
        else if (kind == u"数字"_s)
            lists.number.append(title);
        else if (kind == u"日期"_s)
            lists.date.append(title);
        // This stands outside the type chain: a title of another type can still be sorted by,
        // though no condition can be built on it.
        lists.sort.append(title);
    }
    return lists;
}

std::optional<QString> archiveColumnOfTitle(Db &db, const QString &title)
{
    // Several rows may carry the same title; the order by keeps the choice among them from
    // depending on storage order.
    const QVariant column = db.scalar(u"select [列名] from [人事档案界面] where [标题名]=? order by [编号]"_s,
                                      {title}, u"find the column of an archive title"_s);
    if (!column.isValid())
        return std::nullopt;
    return column.toString();
}

QStringList archiveColumns(Db &db)
{
    return db.columns(u"人事档案"_s);
}

FieldLists moduleFieldLists(const QStringList &text, const QStringList &number, const QStringList &date,
                            const QStringList &sort)
{
    // With text {a}, number {b}, date {c} and no sort fields, the sort list becomes a, b, c.
    return FieldLists{text, number, date, sort.isEmpty() ? text + number + date : sort};
}

QStringList departmentColumns(BuilderKind builder)
{
    switch (builder) {
    case BuilderKind::Archive:
    case BuilderKind::Sheet:
        return words({"所属部门"});
    case BuilderKind::Module:
        return words({"所属部门", "新部门", "原部门"});
    case BuilderKind::Recruit:
        return words({"所属部门", "分配部门", "招聘部门"});
    }
    return {};
}

ValueChoice valueChoices(Db &db, BuilderKind builder, const QString &column, const QString &sheetMonths)
{
    ValueChoice c;
    // Each rule overwrites the whole choice, so the order of the tests below matters: the last one
    // that matches decides, and a word list also switches the department picker off.
    const auto replace = [&c](QStringList values) {
        c.values = std::move(values);
        c.pickDepartment = false;
    };
    // Every builder: a dictionary table named exactly like the column.
    replace(dictionaryValues(db, column, column));

    switch (builder) {
    case BuilderKind::Archive:
        // Matches four-character names ending in 学历, such as 最高学历. The plain column 学历 has two
        // characters and is already served by the same-name rule above.
        if (column.size() == 4 && column.mid(2, 2) == u"学历"_s)
            replace(dictionaryValues(db, u"学历"_s, u"学历"_s));
        // A prefix test, so numbered columns such as 外语种类1 share one dictionary.
        if (column.startsWith(u"外语种类"_s))
            replace(dictionaryValues(db, u"外语种类"_s, u"外语种类"_s));
        if (column.startsWith(u"外语水平"_s))
            replace(dictionaryValues(db, u"外语水平"_s, u"外语水平"_s));
        if (column == u"性别"_s)
            replace(words({"男", "女"}));
        if (oneOf(column, {"常住人口", "外籍人士"}))
            replace(words({"是", "否"}));
        if (column == u"所属部门"_s)
            pickDepartment(c);
        break;
    case BuilderKind::Module:
        if (oneOf(column, {"新职务", "原职务"}))
            replace(dictionaryValues(db, u"职务"_s, u"职务"_s));
        if (column == u"与本人关系"_s)
            replace(words({"父亲", "母亲", "丈夫", "妻子", "兄弟", "姐妹", "儿子", "女儿", "祖父", "祖母", "其他"}));
        if (column == u"性别"_s)
            replace(words({"男", "女"}));
        if (column == u"是否转正"_s)
            replace(words({"是", "否"}));
        if (column == u"续签类型"_s)
            replace(words({"试用续签", "生效续签"}));
        // 主办部门 and 举办部门 get the picker too, but departmentColumns does not list them, so their
        // conditions compare the whole text without the departments below.
        if (oneOf(column, {"所属部门", "新部门", "原部门", "主办部门", "举办部门"}))
            pickDepartment(c);
        break;
    case BuilderKind::Recruit:
        if (column == u"文化程度"_s)
            replace(dictionaryValues(db, u"学历"_s, u"学历"_s));
        if (oneOf(column, {"职务", "招聘岗位", "应聘岗位"}))
            replace(dictionaryValues(db, u"职务"_s, u"职务"_s));
        if (column == u"性别"_s)
            replace(words({"男", "女"}));
        if (column == u"状态"_s)
            replace(words({"待聘", "录用"}));
        if (column == u"计划状态"_s)
            replace(words({"等待审批", "审批通过", "审批未通过", "开始招聘", "招聘筛选", "招聘完成"}));
        if (oneOf(column, {"初选结果", "筛选结果"}))
            replace(words({"通过", "未通过"}));
        if (oneOf(column, {"所属部门", "分配部门", "招聘部门"}))
            pickDepartment(c);
        break;
    case BuilderKind::Sheet:
        // The statement is run exactly as passed. When it is empty, the list from the same-name
        // dictionary stays.
        if (column == u"所属月份"_s && !sheetMonths.isEmpty()) {
            QStringList months;
            const Rows rows = db.query(sheetMonths, {}, u"read the months of the sheet"_s);
            for (const QVariantList &r : rows.data)
                months.append(r.at(0).toString());
            replace(months);
        }
        if (column == u"所属部门"_s)
            pickDepartment(c);
        break;
    }
    return c;
}
