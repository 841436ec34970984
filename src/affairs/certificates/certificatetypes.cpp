#include "affairs/codetables.h"

CodeTableSpec certificateTypesSpec()
{
    return AffairsCodes::termTypes(QStringLiteral("TfrmSetZzType"), QStringLiteral("证照类型设置"), QStringLiteral("证照类型"),
                                   QStringLiteral("设置证照类型："), 110, 70);
}
