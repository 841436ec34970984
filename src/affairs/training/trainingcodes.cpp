/*
 * Describes one settings tree for training courses, types and forms.
 */
#include "affairs/codetables.h"

using namespace Qt::StringLiterals;

CodeTableSpec trainingSettingsSpec()
{
    return CodeTableSpec::settingsTree(u"TfrmSetPx"_s, u"培训设置"_s,
                                       {u"培训课程"_s, u"培训类型"_s, u"培训形式"_s});
}
