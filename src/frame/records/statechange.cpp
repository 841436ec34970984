/*
 * Moves a list's current row to another state in two steps, approval and then storing. Approval
 * may end in the row's own refusal or the operator's; storing posts the new columns or cancels the
 * edit on a database error.
 */
#include "statechange.h"

#include "recordlistform.h"

#include "frame/rowidentity.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/ui/korvanapplication.h"

using namespace Qt::StringLiterals;

bool storeCurrent(RecordSet &rs, const QList<std::pair<QString, QVariant>> &values)
{
    try {
        // An edit already under way is continued, so its pending values are posted, or cancelled,
        // together with these.
        if (!rs.isEditing())
            rs.edit();
        for (const auto &[field, value] : values)
            rs.setValue(field, value);
        rs.post();
        return true;
    } catch (const DbError &e) {
        // The sentence names the row, so it is composed before cancel can alter it.
        const QString sentence = failedOnRow(u"修改当前记录"_s, rs);
        if (rs.isEditing())
            rs.cancel();
        KorvanApplication::showFailure(e, sentence);
        return false;
    }
}

bool approveChange(RecordListForm &list, const StateChange &change)
{
    RecordSet &rs = list.recordSet();
    if (!rs.isOpen() || rs.isEmpty())
        return false;
    if (const auto refused = change.refusal(rs)) {
        prompt().message(*refused, u"提示"_s, Prompt::Icon::Information);
        return false;
    }
    const auto answer = prompt().ask(change.question(rs), u"确认"_s, Prompt::Buttons::YesNo, change.questionIcon);
    return change.questionIcon == Prompt::Icon::Exclamation ? answer == Prompt::Answer::Yes : answer != Prompt::Answer::No;
}

bool changeState(RecordListForm &list, const StateChange &change)
{
    // The values are computed only after approval, from the row before any of them is stored.
    if (!approveChange(list, change) || !storeCurrent(list.recordSet(), change.values(list.recordSet())))
        return false;
    prompt().message(change.done, u"提示"_s, Prompt::Icon::Information);
    return true;
}
