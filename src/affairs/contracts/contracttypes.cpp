#include "affairs/codetables.h"

CodeTableSpec contractTypesSpec()
{
    CodeTableSpec s = AffairsCodes::termTypes(QStringLiteral("TfrmSetHtType"), QStringLiteral("合同类型设置"),
                                              QStringLiteral("合同类型"), QStringLiteral("设置合同类型："), 110, 70);
    // A new contract type is fixed-term until the operator says otherwise.
    s.newRow = {{QStringLiteral("有无期限"), QStringLiteral("有期限")}};
    return s;
}
