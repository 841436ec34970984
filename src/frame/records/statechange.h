#pragma once

#include "platform/ui/prompt.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class RecordListForm;
class RecordSet;

// A list's own action that moves its current row to another state (解除保险,
// 恢复合同): a row whose values refuse the move has the refusal said ("提示",
// information icon) and nothing else happens; otherwise the operator is asked
// ("确认", Yes/No) and, on agreement, the columns are stored in the row and
// the success is said.
struct StateChange {
    // The refusal for the row as it is, or nullopt.
    std::function<std::optional<QString>(const RecordSet &row)> refusal;
    std::function<QString(const RecordSet &row)> question;
    // Exclamation: only Yes goes on; information: anything but No goes on.
    Prompt::Icon questionIcon = Prompt::Icon::Exclamation;
    // The columns stored and their values, from the row as it was.
    std::function<QList<std::pair<QString, QVariant>>(const RecordSet &row)> values;
    QString done;
};

// The first half of a change: on the list's current row, the refusal said or
// the question asked; true when the operator agreed (false without a row).
bool approveChange(RecordListForm &list, const StateChange &change);

// Runs the change on the list's current row. False when nothing was stored:
// no row, a refusal, no agreement, or the database's refusal (shown, the row
// as it was).
bool changeState(RecordListForm &list, const StateChange &change);

// Stores the columns in the list's current row; the database's refusal is
// shown and leaves the row as it was (false).
bool storeCurrent(RecordSet &rs, const QList<std::pair<QString, QVariant>> &values);
