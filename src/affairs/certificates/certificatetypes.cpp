/*
 * Describes the certificate type table through the shared termTypes shape.
 */
#include "affairs/codetables.h"

using namespace Qt::StringLiterals;

CodeTableSpec certificateTypesSpec()
{
    return AffairsCodes::termTypes(u"TfrmSetZzType"_s, u"证照类型设置"_s, u"证照类型"_s,
                                   u"设置证照类型："_s, 110, 70);
}
