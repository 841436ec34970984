/*
 * Describes the assessment settings window: one tree over three named lists.
 */
#include "affairs/codetables.h"

using namespace Qt::StringLiterals;

CodeTableSpec assessmentSettingsSpec()
{
    return CodeTableSpec::settingsTree(u"TfrmSetkh"_s, u"考核设置"_s,
                                       {u"考核项目"_s, u"考核期间"_s, u"考核等级"_s});
}
