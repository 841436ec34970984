#include "affairs/codetables.h"

using namespace Qt::StringLiterals;

CodeTableSpec contractTypesSpec()
{
    CodeTableSpec s = AffairsCodes::termTypes(u"TfrmSetHtType"_s, u"合同类型设置"_s,
                                              u"合同类型"_s, u"设置合同类型："_s, 110, 70);
    // A new contract type is fixed-term until the operator says otherwise.
    s.newRow = {{u"有无期限"_s, u"有期限"_s}};
    return s;
}
