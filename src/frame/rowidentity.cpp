#include "rowidentity.h"

#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/text/datetext.h"

#include <QRegularExpression>

QString rowIdentity(const RecordSet &rows)
{
    for (const QString &column : {QStringLiteral("员工编号"), QStringLiteral("编号"), QStringLiteral("物品编号")}) {
        if (!rows.hasField(column))
            continue;
        const QString value = rows.value(column).toString().trimmed();
        if (!value.isEmpty())
            return column + QStringLiteral("：") + value;
    }
    return {};
}

QString importRowFailure(const RecordSet &row)
{
    const QString identity = rowIdentity(row);
    return QStringLiteral("保存这一行") + (identity.isEmpty() ? QString() : QStringLiteral("（") + identity + QStringLiteral("）"))
        + QStringLiteral("时出错，没有导入任何数据。");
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
        static const QRegularExpression serial(QStringLiteral(R"(^\d{1,7}(\.\d+)?$)"));
        if (serial.match(text).hasMatch())
            date = DateText::serialDate(text.toDouble(), date1904);
    }
    if (!date)
        throw DbError(QString(), QStringLiteral("【") + field + QStringLiteral("】不是正确的日期！"));
    return DateText::date(*date);
}
