/*
 * Supplies what record lists kept by month have in common: the month derived from one of a row's
 * dates, and the full and reduced toolbars, which differ between modules in their captions.
 */
#include "monthrecords.h"

#include "platform/db/recordset.h"
#include "platform/text/datetext.h"

namespace MonthRecords {

namespace {

using A = ToolButton::Action;

ToolButton button(A action, const char *objectName, const QString &caption, bool guarded = false)
{
    return toolButton(action, QString::fromLatin1(objectName), caption, 0, guarded);
}

// The captions are narrow literals holding Chinese text, which fromLatin1 would garble; the object
// names are plain ASCII and can go through it.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString monthOf(const QVariant &date)
{
    // Going through text lets a date cell and a text cell take the same path. 15 March 2024 gives
    // 2024-03; a value that does not parse gives an empty string.
    const auto day = DateText::parseDate(DateText::fromVariant(date).toString());
    return day ? DateText::month(*day) : QString();
}

void deriveMonth(RecordSet &row, const QString &dateColumn)
{
    const QString month = monthOf(row.value(dateColumn));
    // Without this test a row lacking a usable date would have its stored month overwritten with
    // an empty string.
    if (!month.isEmpty())
        row.setValue(QStringLiteral("所属月份"), month);
}

QList<ToolButton> fullToolbar(const QString &addCaption, const QString &queryCaption)
{
    return {button(A::Add, "SpeedButton1", addCaption),
            button(A::Edit, "SpeedButton2", u8("单个修改")),
            button(A::DeleteOne, "SpeedButton3", u8("单个删除")),
            button(A::AdvancedQuery, "SpeedButton4", queryCaption),
            button(A::PrintMenu, "SpeedButton6", u8("报表打印")),
            button(A::Export, "SpeedButton7", u8("导出数据")),
            button(A::ToggleTree, "SpeedButton11", u8("隐藏部门")),
            button(A::ShowAll, "SpeedButton14", u8("全部记录")),
            button(A::Import, "SpeedButton9", u8("导入数据")),
            button(A::DeleteMarked, "SpeedButton16", u8("批量删除")),
            button(A::BatchEdit, "SpeedButton17", u8("批量修改")),
            button(A::Close, "SpeedButton8", u8("关闭窗口"))};
}

QList<ToolButton> reducedToolbar(const QString &queryCaption)
{
    return {button(A::AdvancedQuery, "SpeedButton10", queryCaption),
            button(A::Print, "SpeedButton13", u8("报表打印"), true),
            button(A::Export, "SpeedButton15", u8("导出数据"), true),
            button(A::ToggleTree, "SpeedButton5", u8("隐藏部门")),
            button(A::ShowAll, "SpeedButton12", u8("全部记录")),
            button(A::Close, "SpeedButton18", u8("关闭窗口"))};
}

} // namespace MonthRecords
