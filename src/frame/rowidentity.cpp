/*
 * Words the messages for failed writes, deletes and reads, and converts imported cells for date
 * columns. For a message about a row, rowIdentity picks the number and failedAction puts it in
 * brackets, or drops the brackets when it is empty. importedValue works apart from these and
 * reports bad text by throwing.
 */
#include "rowidentity.h"

#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/text/datetext.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString rowIdentity(const RecordSet &rows)
{
    for (const QString &column : {u"员工编号"_s, u"编号"_s, u"物品编号"_s}) {
        // A column that is absent or blank passes the turn to the next: a blank 员工编号 beside 编号
        // 1003 gives "编号：1003".
        if (!rows.hasField(column))
            continue;
        const QString value = rows.value(column).toString().trimmed();
        if (!value.isEmpty())
            return column + u"："_s + value;
    }
    return {};
}

QString failedAction(const QString &action, const QString &identity)
{
    return action + (identity.isEmpty() ? QString() : u"（"_s + identity + u"）"_s) + u"失败，没有保存任何内容。"_s;
}

QString failedOnRow(const QString &action, const RecordSet &rows)
{
    return failedAction(action, rowIdentity(rows));
}

QString failedDelete(const QString &action, const QString &identity)
{
    return action + (identity.isEmpty() ? QString() : u"（"_s + identity + u"）"_s) + u"失败，没有删除任何内容。"_s;
}

QString failedRead(const QString &what, bool kept)
{
    return u"读取【"_s + what + (kept ? u"】失败，列表保持原样。"_s : u"】失败，列表是空的。"_s);
}

QString importedValue(const RecordSet &row, const QString &field, const QString &cell, bool date1904)
{
    if (row.fieldKind(field) != QLatin1String("date"))
        return cell;
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return cell;
    std::optional<QDate> date = DateText::parseTypedDate(text);
    if (!date) {
        // A cell a workbook holds as a number: its serial day.
        static const QRegularExpression serial(uR"(^\d{1,7}(\.\d+)?$)"_s);
        // Reached only when no typed form fits. Eight digits such as 19900307 are too long to
        // count as a serial day.
        if (serial.match(text).hasMatch())
            date = DateText::serialDate(text.toDouble(), date1904);
    }
    if (!date)
        throw DbError(QString(), u"【"_s + field + u"】不是正确的日期！"_s);
    return DateText::date(*date);
}
