/*
 * Holds the statements and row rules for [人事档案界面], free of any widget. applyToEveryRow owns the
 * walk, the posting and the transaction, while change only sets values in the current row. The
 * closing check reads through a record set of its own, so it does not move the edit set.
 */
#include "renshiJm.h"

#include "platform/db/recordset.h"

using namespace Qt::StringLiterals;

namespace RenshiJm {

namespace {

const QString kShown = u"是否显示"_s;
const QString kQuery = u"查询依据"_s;

void change(RecordSet &rs, Bulk action)
{
    switch (action) {
    case Bulk::ShowAll:
    case Bulk::HideAll: {
        const bool on = action == Bulk::ShowAll;
        rs.setValue(kShown, on);
        rs.setValue(kQuery, on);
        break;
    }
    case Bulk::Invert: {
        // Each flag is inverted by itself: shown yes with query no becomes no and yes.
        const bool shown = rs.value(kShown).toBool();
        const bool query = rs.value(kQuery).toBool();
        rs.setValue(kShown, !shown);
        rs.setValue(kQuery, !query);
        break;
    }
    case Bulk::RestoreTitles:
        rs.setValue(u"标题名"_s, rs.value(u"列名"_s));
        break;
    }
}

} // namespace

QString editSql()
{
    return u"select * from [人事档案界面] order by [顺序号],[编号]"_s;
}

QString checkSql()
{
    return u"select * from [人事档案界面]"_s;
}

QStringList widthChoices()
{
    QStringList out;
    for (int w = 30; w <= 300; w += 10)
        out << QString::number(w);
    return out;
}

void applyToEveryRow(RecordSet &rs, Bulk action)
{
    // The snapshot and the transaction must both precede the first post, which stores a pending
    // row: otherwise a later failure could neither bring that row back as pending nor roll it
    // back.
    const RecordSetSnapshot before(rs);
    Transaction tx(rs.db());
    try {
        rs.post();
        for (int n = 1; n <= rs.recordCount(); ++n) {
            rs.setRecNo(n);
            rs.edit();
            change(rs, action);
            rs.post();
        }
    } catch (const DbError &) {
        before.restore();
        throw;
    }
    tx.commit();
}

int shownCount(RecordSet &check)
{
    check.open(checkSql());
    // valueAt counts rows from 0, unlike setRecNo in the walk above, which counts from 1.
    int shown = 0;
    for (int r = 0; r < check.recordCount(); ++r) {
        if (check.valueAt(r, kShown).toBool())
            ++shown;
    }
    return shown;
}

} // namespace RenshiJm
