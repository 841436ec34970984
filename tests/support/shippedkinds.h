#pragma once

// A new database ships the usual kinds of transfers, resignations, re-hires,
// contracts and insurance. Suites that set up a company's own kinds empty
// those tables first, so that they see only the kinds they wrote.
#include "platform/db/db.h"

inline void clearShippedKinds(Db &db)
{
    for (const char *table : {"调动类型", "离职类型", "复职类型", "合同类型", "保险类型"})
        db.exec(QStringLiteral("delete from [%1]").arg(QString::fromUtf8(table)));
}
