#include "setzd.h"

#include "frame/shell/shellcontext.h"

namespace {

constexpr int CustomFieldCount = 16;

QString customGroupCaption()
{
    return QStringLiteral("用户自定义文本项目设置");
}

QString customField(int n)
{
    return QStringLiteral("文本项目%1").arg(n);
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
        marks << QStringLiteral("?");
        fields << customField(n);
    }
    const Rows rows = db.query(QStringLiteral("select [列名],[标题名] from [人事档案界面] where [列名] in (%1) order by [编号]")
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
    using A = CodeTableButton::Action;
    CodeTableSpec s;
    s.kind = CodeTableSpec::Kind::DictionaryTree;
    s.name = QStringLiteral("TfrmSetZd");
    s.caption = QStringLiteral("设置数据字典");
    s.size = QSize(509, 616);
    s.saveMessage = QStringLiteral("项目名称不能为空！");
    s.deleteQuestion = QStringLiteral("是否确定删除当前记录？");
    s.toolbar = {{A::Add, QStringLiteral("SpeedButton1"), QStringLiteral("添加"), {}},
                 {A::Delete, QStringLiteral("SpeedButton3"), QStringLiteral("删除"), {}},
                 {A::Save, QStringLiteral("SpeedButton2"), QStringLiteral("保存"), {}},
                 {A::Close, QStringLiteral("SpeedButton4"), QStringLiteral("退出"), {}}};
    s.purgeEmptyOnClose = false;

    CodeTableGroup fixed{QStringLiteral("可以设置的数据字典"), {}};
    const QStringList tables{QStringLiteral("在职类别"), QStringLiteral("调动类型"), QStringLiteral("离职类型"),
                             QStringLiteral("复职类型"), QStringLiteral("民族"),     QStringLiteral("学历"),
                             QStringLiteral("学位"),     QStringLiteral("政治面貌"), QStringLiteral("婚否"),
                             QStringLiteral("工种"),     QStringLiteral("等级"),     QStringLiteral("职称"),
                             QStringLiteral("电脑水平"), QStringLiteral("外语种类"), QStringLiteral("外语水平"),
                             QStringLiteral("住房情况"), QStringLiteral("健康状况"), QStringLiteral("取得方式")};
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
    windows.add(QStringLiteral("TfrmSetZd"), [](ShellContext &ctx) { return new CodeTableEditor(ctx, dataDictionarySpec()); });
}
