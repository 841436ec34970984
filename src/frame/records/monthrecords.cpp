/*
 * Derives the month key a dated record is filed under and builds the button strips of the lists
 * keyed by it. A date passes through monthOf first, and deriveMonth writes the result into the row
 * only when there was a date to read. The two strips are fixed lists that differ only in the
 * captions their callers pass in.
 */
#include "monthrecords.h"

#include "platform/db/recordset.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace MonthRecords {

namespace {

using A = ToolButton::Action;

} // namespace

QString monthOf(const QVariant &date)
{
    // Date values and text are both brought to text before parsing, so one parser decides what
    // counts as a date. Text it cannot read gives the same empty key as no date.
    const auto day = DateText::parseDate(DateText::fromVariant(date).toString());
    return day ? DateText::month(*day) : QString();
}

void deriveMonth(RecordSet &row, const QString &dateColumn)
{
    // The empty key has to be tested before writing, or a row without a readable date would lose
    // the month it already has.
    const QString month = monthOf(row.value(dateColumn));
    if (!month.isEmpty())
        row.setValue(u"所属月份"_s, month);
}

QList<ToolButton> fullToolbar(const QString &addCaption, const QString &queryCaption)
{
    return {toolButton(A::Add, u"SpeedButton1"_s, addCaption),
            toolButton(A::Edit, u"SpeedButton2"_s, u"单个修改"_s),
            toolButton(A::DeleteOne, u"SpeedButton3"_s, u"单个删除"_s),
            toolButton(A::AdvancedQuery, u"SpeedButton4"_s, queryCaption),
            toolButton(A::PrintMenu, u"SpeedButton6"_s, u"报表打印"_s),
            toolButton(A::Export, u"SpeedButton7"_s, u"导出数据"_s),
            toolButton(A::ToggleTree, u"SpeedButton11"_s, u"隐藏部门"_s),
            toolButton(A::ShowAll, u"SpeedButton14"_s, u"全部记录"_s),
            toolButton(A::Import, u"SpeedButton9"_s, u"导入数据"_s),
            toolButton(A::DeleteMarked, u"SpeedButton16"_s, u"批量删除"_s),
            toolButton(A::BatchEdit, u"SpeedButton17"_s, u"批量修改"_s),
            toolButton(A::Close, u"SpeedButton8"_s, u"关闭窗口"_s)};
}

QList<ToolButton> reducedToolbar(const QString &queryCaption)
{
    // None of these object names occurs in the full strip, so a name found in a window tells which
    // strip it has.
    return {toolButton(A::AdvancedQuery, u"SpeedButton10"_s, queryCaption),
            toolButton(A::Print, u"SpeedButton13"_s, u"报表打印"_s, 0, true),
            toolButton(A::Export, u"SpeedButton15"_s, u"导出数据"_s, 0, true),
            toolButton(A::ToggleTree, u"SpeedButton5"_s, u"隐藏部门"_s),
            toolButton(A::ShowAll, u"SpeedButton12"_s, u"全部记录"_s),
            toolButton(A::Close, u"SpeedButton18"_s, u"关闭窗口"_s)};
}

} // namespace MonthRecords
