/*
 * Builds the shape shared by type tables with a term kind and registers an editor window for each
 * of the affairs code tables. The specs are plain functions, and registration takes each window's
 * name from the spec itself.
 */
#include "codetables.h"

#include "frame/shell/shellcontext.h"

using namespace Qt::StringLiterals;

namespace AffairsCodes {

namespace {

using A = CodeTableButton::Action;

CodeTableButton button(A action, const char *objectName, const char *caption)
{
    return {action, QString::fromLatin1(objectName), QString::fromUtf8(caption), {}};
}

} // namespace

CodeTableSpec termTypes(const QString &name, const QString &caption, const QString &table, const QString &label,
                        int typeWidth, int termWidth)
{
    CodeTableSpec s;
    s.kind = CodeTableSpec::Kind::Type;
    s.name = name;
    s.caption = caption;
    s.label = label;
    s.table = table;
    // The type column bears the name of its table, as 证照类型 does, so termTypes fits only tables
    // built that way.
    s.nameColumn = table;
    GridColumn term = codeColumn(u"有无期限"_s, termWidth);
    term.pickList = {u"有期限"_s, u"无期限"_s};
    s.columns = {codeColumn(table, typeWidth), term};
    // A new type is fixed-term until the operator says otherwise.
    s.newRow = {{u"有无期限"_s, u"有期限"_s}};
    s.saveMessage = table + u"必须填写！"_s;
    s.deleteQuestion = u"是否确定删除当前%1？"_s.arg(table);
    s.toolbar = {button(A::Add, "SpeedButton1", "添加"), button(A::Save, "SpeedButton2", "保存"),
                 button(A::Delete, "SpeedButton3", "删除"), button(A::Close, "SpeedButton4", "退出")};
    s.purgeEmptyOnClose = true;
    // In SQL a Null compared with <> is not true, which is why rows without a value are passed
    // over.
    s.closeStatements = {u"update [%1] set [有无期限]='有期限' where [有无期限]<>'有期限' and [有无期限]<>'无期限'"_s
                             .arg(table)};
    s.size = QSize(320, 400);
    return s;
}

} // namespace AffairsCodes

void registerAffairsCodeTables(WindowRegistry &windows)
{
    for (CodeTableSpec (*spec)() : {trainingSettingsSpec, assessmentSettingsSpec, contractTypesSpec, certificateTypesSpec,
                                   rewardItemsSpec, insuranceTypesSpec, insuranceLevelsSpec}) {
        // This spec is built just for its name. The factory keeps the function pointer and builds
        // a fresh spec for each window opened.
        const CodeTableSpec s = spec();
        windows.add(s.name, [spec](ShellContext &ctx) { return new CodeTableEditor(ctx, spec()); });
    }
}
