/*
 * Reads the number format from the first row of [系统信息] as texts and writes a checked format back
 * into that row. Both directions open the same ordered query, so they meet the same row; an empty
 * table gets its row on the first save.
 */
#include "numberformat.h"

#include "platform/db/recordset.h"

using namespace Qt::StringLiterals;

namespace {

const QString kSelect = u"select * from [系统信息] order by [sid]"_s;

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
    return {textOf(rs, u"编号宽度"_s), textOf(rs, u"前置字符"_s),
            textOf(rs, u"后置字符"_s), textOf(rs, u"编号值"_s)};
}

void saveNumberFormat(Db &db, const NumberFormat::Verdict &format, const QString &shownCounter)
{
    RecordSet rs(db);
    rs.open(kSelect);
    const bool adding = rs.isEmpty();
    if (adding)
        rs.append();
    else
        rs.edit();
    rs.setValue(u"编号宽度"_s, format.width);
    rs.setValue(u"前置字符"_s, format.prefix);
    rs.setValue(u"后置字符"_s, format.suffix);
    bool shown = false;
    const int counter = shownCounter.trimmed().toInt(&shown);
    // The counters are compared as numbers: "0012" shown and 12 entered leaves the column alone. A
    // shown text that is no number forces the write.
    if (adding || !shown || counter != format.counter)
        rs.setValue(u"编号值"_s, format.counter);
    rs.post();
}
