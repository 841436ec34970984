#include "affairs/codetables.h"

CodeTableSpec trainingSettingsSpec()
{
    return CodeTableSpec::settingsTree(QStringLiteral("TfrmSetPx"), QStringLiteral("培训设置"),
                                       {QStringLiteral("培训课程"), QStringLiteral("培训类型"), QStringLiteral("培训形式")});
}
