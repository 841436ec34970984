#include "monthrecords.h"

#include "platform/db/recordset.h"
#include "platform/text/datetext.h"

namespace MonthRecords {

namespace {

using A = ToolButton::Action;
using S = QString;

} // namespace

QString monthOf(const QVariant &date)
{
    const auto day = DateText::parseDate(DateText::fromVariant(date).toString());
    return day ? DateText::month(*day) : QString();
}

void deriveMonth(RecordSet &row, const QString &dateColumn)
{
    const QString month = monthOf(row.value(dateColumn));
    if (!month.isEmpty())
        row.setValue(QStringLiteral("所属月份"), month);
}

QList<ToolButton> fullToolbar(const QString &addCaption, const QString &queryCaption)
{
    return {toolButton(A::Add, S("SpeedButton1"), addCaption),
            toolButton(A::Edit, S("SpeedButton2"), S("单个修改")),
            toolButton(A::DeleteOne, S("SpeedButton3"), S("单个删除")),
            toolButton(A::AdvancedQuery, S("SpeedButton4"), queryCaption),
            toolButton(A::PrintMenu, S("SpeedButton6"), S("报表打印")),
            toolButton(A::Export, S("SpeedButton7"), S("导出数据")),
            toolButton(A::ToggleTree, S("SpeedButton11"), S("隐藏部门")),
            toolButton(A::ShowAll, S("SpeedButton14"), S("全部记录")),
            toolButton(A::Import, S("SpeedButton9"), S("导入数据")),
            toolButton(A::DeleteMarked, S("SpeedButton16"), S("批量删除")),
            toolButton(A::BatchEdit, S("SpeedButton17"), S("批量修改")),
            toolButton(A::Close, S("SpeedButton8"), S("关闭窗口"))};
}

QList<ToolButton> reducedToolbar(const QString &queryCaption)
{
    return {toolButton(A::AdvancedQuery, S("SpeedButton10"), queryCaption),
            toolButton(A::Print, S("SpeedButton13"), S("报表打印"), 0, true),
            toolButton(A::Export, S("SpeedButton15"), S("导出数据"), 0, true),
            toolButton(A::ToggleTree, S("SpeedButton5"), S("隐藏部门")),
            toolButton(A::ShowAll, S("SpeedButton12"), S("全部记录")),
            toolButton(A::Close, S("SpeedButton18"), S("关闭窗口"))};
}

} // namespace MonthRecords
