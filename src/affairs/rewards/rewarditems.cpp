/*
 * Describes the window that maintains the reward and penalty items, where an item carries the kind
 * and standard amount that the edit window in rewardmodule.cpp copies into a record.
 */
#include "affairs/codetables.h"

using namespace Qt::StringLiterals;


CodeTableSpec rewardItemsSpec()
{
    const QString item = u"奖惩项目"_s;
    const QString kind = u"奖惩类型"_s;
    const QString amount = u"奖惩金额"_s;
    CodeTableSpec s = CodeTableSpec::dialogList(u"TfrmSetJctype"_s, u"奖惩项目设置"_s, item, item);
    s.label = u"设置奖惩类型："_s;
    s.columns = {codeColumn(item, 100), codeColumn(kind, 70), codeColumn(amount, 70, {}, Qt::blue, true)};
    // Penalties stand out in light red; the list has no stripes.
    s.stripes = false;
    s.colorRules = {colourByValue(kind, {{u"惩罚"_s, winColor(13290239)}}, {})};
    // A new item starts at amount 0; unlike item and kind, the amount has no required message in
    // the dialog below.
    s.newRow = {{amount, 0}};
    s.dialog.name = u"TfrmAddjctype"_s;
    s.dialog.fields = {
        {.column = item, .label = u"奖惩项目："_s, .objectName = u"DBEdit1"_s,
         .requiredMessage = u"奖惩项目必须填写！"_s},
        {.column = kind, .label = u"奖惩类型："_s, .objectName = u"DBComboBox1"_s, .items = {u"奖励"_s, u"惩罚"_s},
         .requiredMessage = u"奖惩类型必须填写！"_s, .focusAfterChoice = amount},
        {.column = amount, .label = u"奖惩金额："_s, .objectName = u"DBEdit2"_s},
    };
    s.size = QSize(300, 400);
    return s;
}
