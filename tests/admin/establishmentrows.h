#pragma once

// Rows of [部门编制] written and read straight from the database, for the
// establishment tests.
#include "platform/db/db.h"

#include <QStringList>

inline void insertPost(Db &db, int bmid, const QString &path, const QString &post, const QVariant &count)
{
    db.exec(QStringLiteral("insert into [部门编制] ([bmid],[部门名],[岗位名称],[编制人数]) values (?,?,?,?)"),
            {bmid, path, post, count});
}

// The department's rows in row order: 部门名|岗位名称|编制人数 ("null" for Null).
inline QStringList storedPosts(Db &db, int bmid)
{
    const Rows rows = db.query(
        QStringLiteral("select [部门名],[岗位名称],[编制人数] from [部门编制] where [bmid]=? order by [sid]"), {bmid});
    QStringList out;
    for (const QVariantList &row : rows.data)
        out.append(row.value(0).toString() + QLatin1Char('|') + row.value(1).toString() + QLatin1Char('|')
                   + (row.value(2).isNull() ? QStringLiteral("null") : row.value(2).toString()));
    return out;
}
