#include "affairs/codetables.h"

using namespace Qt::StringLiterals;


CodeTableSpec rewardItemsSpec()
{
    const QString item = QStringLiteral("奖惩项目");
    const QString kind = QStringLiteral("奖惩类型");
    const QString amount = QStringLiteral("奖惩金额");
    CodeTableSpec s = CodeTableSpec::dialogList(QStringLiteral("TfrmSetJctype"), QStringLiteral("奖惩项目设置"), item, item);
    s.label = QStringLiteral("设置奖惩类型：");
    s.columns = {codeColumn(item, 100), codeColumn(kind, 70), codeColumn(amount, 70, {}, Qt::blue, true)};
    // Penalties stand out in light red; the list has no stripes.
    s.stripes = false;
    s.colorRules = {colourByValue(kind, {{u"惩罚"_s, winColor(13290239)}}, {})};
    s.newRow = {{amount, 0}};
    s.dialog.name = QStringLiteral("TfrmAddjctype");
    s.dialog.fields = {
        {item, QStringLiteral("奖惩项目："), QStringLiteral("DBEdit1"), {}, {}, QStringLiteral("奖惩项目必须填写！")},
        {kind, QStringLiteral("奖惩类型："), QStringLiteral("DBComboBox1"), {QStringLiteral("奖励"), QStringLiteral("惩罚")}, {},
         QStringLiteral("奖惩类型必须填写！"), amount},
        {amount, QStringLiteral("奖惩金额："), QStringLiteral("DBEdit2")},
    };
    s.size = QSize(300, 400);
    return s;
}
