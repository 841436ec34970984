#include "fieldlists.h"

#include "platform/db/db.h"

namespace {

// The values of a one-column dictionary table, in row order ([sid] when the
// table has it). Empty when the table or the column does not exist.
QStringList dictionaryValues(Db &db, const QString &table, const QString &column)
{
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
    QString sql = QStringLiteral("select [%1] from [%2]").arg(column, table);
    if (has(QStringLiteral("sid")))
        sql += QStringLiteral(" order by [sid]");
    QStringList values;
    const Rows rows = db.query(sql, {}, QStringLiteral("read the dictionary ") + table);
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
    const Rows rows = db.query(QStringLiteral("select [标题名],[类型],[查询依据] from [人事档案界面] order by [编号]"), {},
                               QStringLiteral("read the archive query fields"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows.value(i, QStringLiteral("查询依据")).toBool())
            continue;
        const QString title = rows.value(i, QStringLiteral("标题名")).toString();
        const QString kind = rows.value(i, QStringLiteral("类型")).toString();
        if (kind == QStringLiteral("文本"))
            lists.text.append(title);
        else if (kind == QStringLiteral("数字"))
            lists.number.append(title);
        else if (kind == QStringLiteral("日期"))
            lists.date.append(title);
        lists.sort.append(title);
    }
    return lists;
}

std::optional<QString> archiveColumnOfTitle(Db &db, const QString &title)
{
    const QVariant column = db.scalar(QStringLiteral("select [列名] from [人事档案界面] where [标题名]=? order by [编号]"),
                                      {title}, QStringLiteral("find the column of an archive title"));
    if (!column.isValid())
        return std::nullopt;
    return column.toString();
}

QStringList archiveColumns(Db &db)
{
    return db.columns(QStringLiteral("人事档案"));
}

FieldLists moduleFieldLists(const QStringList &text, const QStringList &number, const QStringList &date,
                            const QStringList &sort)
{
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
    const auto replace = [&c](QStringList values) {
        c.values = std::move(values);
        c.pickDepartment = false;
    };
    // Every builder: a dictionary table named exactly like the column.
    replace(dictionaryValues(db, column, column));

    switch (builder) {
    case BuilderKind::Archive:
        if (column.size() == 4 && column.mid(2, 2) == QStringLiteral("学历"))
            replace(dictionaryValues(db, QStringLiteral("学历"), QStringLiteral("学历")));
        if (column.startsWith(QStringLiteral("外语种类")))
            replace(dictionaryValues(db, QStringLiteral("外语种类"), QStringLiteral("外语种类")));
        if (column.startsWith(QStringLiteral("外语水平")))
            replace(dictionaryValues(db, QStringLiteral("外语水平"), QStringLiteral("外语水平")));
        if (column == QStringLiteral("性别"))
            replace(words({"男", "女"}));
        if (oneOf(column, {"常住人口", "外籍人士"}))
            replace(words({"是", "否"}));
        if (column == QStringLiteral("所属部门"))
            pickDepartment(c);
        break;
    case BuilderKind::Module:
        if (oneOf(column, {"新职务", "原职务"}))
            replace(dictionaryValues(db, QStringLiteral("职务"), QStringLiteral("职务")));
        if (column == QStringLiteral("与本人关系"))
            replace(words({"父亲", "母亲", "丈夫", "妻子", "兄弟", "姐妹", "儿子", "女儿", "祖父", "祖母", "其他"}));
        if (column == QStringLiteral("性别"))
            replace(words({"男", "女"}));
        if (column == QStringLiteral("是否转正"))
            replace(words({"是", "否"}));
        if (column == QStringLiteral("续签类型"))
            replace(words({"试用续签", "生效续签"}));
        if (oneOf(column, {"所属部门", "新部门", "原部门", "主办部门", "举办部门"}))
            pickDepartment(c);
        break;
    case BuilderKind::Recruit:
        if (column == QStringLiteral("文化程度"))
            replace(dictionaryValues(db, QStringLiteral("学历"), QStringLiteral("学历")));
        if (oneOf(column, {"职务", "招聘岗位", "应聘岗位"}))
            replace(dictionaryValues(db, QStringLiteral("职务"), QStringLiteral("职务")));
        if (column == QStringLiteral("性别"))
            replace(words({"男", "女"}));
        if (column == QStringLiteral("状态"))
            replace(words({"待聘", "录用"}));
        if (column == QStringLiteral("计划状态"))
            replace(words({"等待审批", "审批通过", "审批未通过", "开始招聘", "招聘筛选", "招聘完成"}));
        if (oneOf(column, {"初选结果", "筛选结果"}))
            replace(words({"通过", "未通过"}));
        if (oneOf(column, {"所属部门", "分配部门", "招聘部门"}))
            pickDepartment(c);
        break;
    case BuilderKind::Sheet:
        if (column == QStringLiteral("所属月份") && !sheetMonths.isEmpty()) {
            QStringList months;
            const Rows rows = db.query(sheetMonths, {}, QStringLiteral("read the months of the sheet"));
            for (const QVariantList &r : rows.data)
                months.append(r.at(0).toString());
            replace(months);
        }
        if (column == QStringLiteral("所属部门"))
            pickDepartment(c);
        break;
    }
    return c;
}
