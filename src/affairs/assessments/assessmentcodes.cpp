#include "affairs/codetables.h"

CodeTableSpec assessmentSettingsSpec()
{
    return CodeTableSpec::settingsTree(QStringLiteral("TfrmSetkh"), QStringLiteral("考核设置"),
                                       {QStringLiteral("考核项目"), QStringLiteral("考核期间"), QStringLiteral("考核等级")});
}
