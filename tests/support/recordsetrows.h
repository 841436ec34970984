#pragma once

#include "platform/db/recordset.h"

#include <QList>
#include <QVariantList>

// Every value of a record set, row by row in its current order, as the grid
// would show them: for comparing a set before and after an action.
inline QList<QVariantList> rowsOf(const RecordSet &rs)
{
    QList<QVariantList> out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < rs.fieldNames().size(); ++c)
            row << rs.valueAt(r, c);
        out << row;
    }
    return out;
}
