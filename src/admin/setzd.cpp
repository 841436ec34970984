#include "setzd.h"

#include "frame/shell/shellcontext.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int CustomFieldCount = 16;

QString customGroupCaption()
{
    return u"用户自定义文本项目设置"_s;
}

QString customField(int n)
{
    return u"文本项目%1"_s.arg(n);
}

// The custom lists keep their field (and so their table) whatever their
// caption: two fields with one caption still open two lists, and no caption
// ever becomes part of a statement.
void retitleCustomLists(Db &db, QList<CodeTableGroup> &groups)
{
    const QHash<QString, QString> captions = customFieldCaptions(db);
    for (CodeTableGroup &group : groups) {
        if (group.caption != customGroupCaption())
            continue;
        for (CodeTableList &list : group.lists) {
            const auto found = captions.constFind(list.table);
            if (found != captions.cend())
                list.title = found.value();
        }
    }
}

} // namespace

QHash<QString, QString> customFieldCaptions(Db &db)
{
    QStringList marks;
    QVariantList fields;
    for (int n = 1; n <= CustomFieldCount; ++n) {
        marks << u"?"_s;
        fields << customField(n);
    }
    const Rows rows = db.query(u"select [列名],[标题名] from [人事档案界面] where [列名] in (%1) order by [编号]"_s
                                   .arg(marks.join(QLatin1Char(','))),
                               fields);
    QHash<QString, QString> captions;
    for (const QVariantList &r : rows.data) {
        const QString field = r.at(0).toString();
        if (!captions.contains(field))
            captions.insert(field, r.at(1).isNull() ? QString() : r.at(1).toString());
    }
    return captions;
}

CodeTableSpec dataDictionarySpec()
{
    // A settings tree's bar and messages over groups of its own; every
    // showing starts with no list.
    CodeTableSpec s = CodeTableSpec::settingsTree(u"TfrmSetZd"_s, u"设置数据字典"_s, {});
    s.keepLastList = false;
    s.size = QSize(509, 616);
    s.purgeEmptyOnClose = false;

    CodeTableGroup fixed{u"可以设置的数据字典"_s, {}};
    const QStringList tables{u"在职类别"_s, u"调动类型"_s, u"离职类型"_s,
                             u"复职类型"_s, u"民族"_s,     u"学历"_s,
                             u"学位"_s,     u"政治面貌"_s, u"婚否"_s,
                             u"工种"_s,     u"等级"_s,     u"职称"_s,
                             u"电脑水平"_s, u"外语种类"_s, u"外语水平"_s,
                             u"住房情况"_s, u"健康状况"_s, u"取得方式"_s};
    for (const QString &table : tables)
        fixed.lists.append({table, table});
    // The custom captions are unknown until the first showing reads them.
    CodeTableGroup custom{customGroupCaption(), {}};
    for (int n = 1; n <= CustomFieldCount; ++n)
        custom.lists.append({customField(n), QString()});
    s.groups = {fixed, custom};
    s.retitle = retitleCustomLists;
    return s;
}

void registerDictionaryEditor(WindowRegistry &windows)
{
    windows.add(u"TfrmSetZd"_s, [](ShellContext &ctx) { return new CodeTableEditor(ctx, dataDictionarySpec()); });
}
