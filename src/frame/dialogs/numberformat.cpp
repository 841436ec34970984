#include "numberformat.h"

#include "platform/db/recordset.h"

namespace {

const QString kSelect = QStringLiteral("select * from [系统信息] order by [sid]");

QString textOf(const RecordSet &rs, const QString &field)
{
    if (!rs.hasField(field) || rs.recNo() == 0)
        return {};
    const QVariant v = rs.value(field);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

NumberFormatTexts readNumberFormat(Db &db)
{
    RecordSet rs(db);
    rs.open(kSelect);
    return {textOf(rs, QStringLiteral("编号宽度")), textOf(rs, QStringLiteral("前置字符")),
            textOf(rs, QStringLiteral("后置字符")), textOf(rs, QStringLiteral("编号值"))};
}

void saveNumberFormat(Db &db, const NumberFormat::Verdict &format)
{
    RecordSet rs(db);
    rs.open(kSelect);
    if (rs.isEmpty())
        rs.append();
    else
        rs.edit();
    rs.setValue(QStringLiteral("编号宽度"), format.width);
    rs.setValue(QStringLiteral("前置字符"), format.prefix);
    rs.setValue(QStringLiteral("后置字符"), format.suffix);
    rs.setValue(QStringLiteral("编号值"), format.counter);
    rs.post();
}
