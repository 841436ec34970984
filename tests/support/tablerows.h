#pragma once

#include "platform/db/db.h"
#include "platform/text/datetext.h"

#include <QStringList>
#include <QVariantList>

// A value as the table-row comparisons write it: "<null>", "bytes:<hex>"
// for blobs, dates as 'yyyy-MM-dd', anything else as its text.
inline QString cellText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("bytes:") + QString::fromLatin1(v.toByteArray().toHex());
    return DateText::fromVariant(v).toString();
}

// The rows of a table over the given columns, one text per row with the
// cells joined by '|', in the order of `tail` (a where clause and an order
// by, with its bound values), for comparing tables before and after an action.
inline QStringList tableRows(Db &db, const QString &table, const QStringList &columns, const QString &tail = {},
                             const QVariantList &binds = {})
{
    QStringList cols;
    for (const QString &c : columns)
        cols << QLatin1Char('[') + c + QLatin1Char(']');
    const Rows rows = db.query(QStringLiteral("select %1 from [%2] %3").arg(cols.join(QLatin1Char(',')), table, tail), binds);
    QStringList out;
    for (const QVariantList &r : rows.data) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << cellText(v);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}
