#include "affairs/codetables.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>

using namespace Qt::StringLiterals;

CodeTableSpec contractTypesSpec()
{
    // The type column is as wide as the longest type the program ships, so
    // every built-in name reads whole; the window grows by the same amount.
    const QFontMetrics metrics(QApplication::font("QTableView"));
    const int typeWidth = std::max(110, metrics.horizontalAdvance(u"以完成一定工作任务为期限的劳动合同"_s) + 16);
    CodeTableSpec s = AffairsCodes::termTypes(u"TfrmSetHtType"_s, u"合同类型设置"_s, u"合同类型"_s,
                                              u"设置合同类型："_s, typeWidth, 70);
    s.size.rwidth() += typeWidth - 110;
    // A new contract type is fixed-term until the operator says otherwise.
    s.newRow = {{u"有无期限"_s, u"有期限"_s}};
    return s;
}
