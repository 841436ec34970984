/*
 * Clears each right through the column table, skipping entries without a flag.
 */
#include "operatorstate.h"

#include "rightcolumns.h"

void OperatorState::clearRights()
{
    for (const RightColumn &c : rightColumns()) {
        if (c.flag)
            this->*c.flag = false;
    }
}
